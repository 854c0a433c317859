#include "shell/modGlobals.h"

#include "controls/ChildWindows.h"
#include "components/clsCurrentuser.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/ErrorReach.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "shell/globals.h"

#include <QApplication>
#include <QColor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QTextEdit>
#include <QVariant>
#include <cmath>

bool RunInTransaction(const std::function<void(db::Connection&)>& work,
                      const std::function<void(const std::exception&)>& report)
{
    try {
        db::runInTransaction(sharedConnection(), work);
        return true;
    } catch (const std::exception& e) {
        report(e); // rolled back already: the box holds no lock
        return false;
    }
}

bool HasRows(const QString& statement)
{
    db::Recordset rs = sharedConnection().open(statement);
    const bool found = !rs.eof();
    rs.close();
    return found;
}

void GetServerDate()
{
    db::Recordset rs = sharedConnection().open(QStringLiteral("select GETDATE() AS Tdate"));
    if (rs.eof())
        throw db::Error(QStringLiteral("The server did not return its date and time."));
    const QDateTime now = rs[QStringLiteral("Tdate")].toDateTime();
    rs.close();
    if (!now.isValid())
        throw db::Error(QStringLiteral("The server returned no valid date and time."));
    Shell.ServerDateTime = now;
}


void WriteStationLog(const QString& idNum, const QString& remarks, const QString& userId,
                     const QString& stationId)
{
    db::Connection* connection = nullptr;
    try {
        connection = &sharedConnection();
        connection->execute(
            QStringLiteral("Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) ")
            + QStringLiteral("Values(") + sql::quote(idNum) + QStringLiteral(",GetDate(), ") + sql::quote(remarks)
            + QLatin1Char(',') + sql::quote(userId) + QStringLiteral(",Host_Name(),") + sql::quote(stationId)
            + QLatin1Char(')'));
    } catch (const std::exception& e) {
        // A lost log line must not undo or interrupt the nurse's action. Inside
        // a save's transaction that holds only for an error that ended the log's
        // own statement, with the transaction still open: after any other it
        // may be gone (a deadlock victim's is, and under XACT_ABORT ON any
        // error's), and the save must not go on as if it were not.
        if (connection && connection->inTransaction() && !db::transactionSurvived(*connection, e))
            throw;
    }
}

QString NullToBlank(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral(" ");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QString NullToBlank(QVariant& value)
{
    const QString text = NullToBlank(std::as_const(value));
    value = text;
    return text;
}

QString PadRight(const QString& text, short width, short mode)
{
    if (mode != 1)
        return QString();
    const QString trimmed = text.trimmed();
    if (trimmed.size() >= width)
        return text;
    return trimmed.leftJustified(width, QLatin1Char(' '));
}

bool IsAllDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

void NumberKeyFilter(int& keyAscii)
{
    keyAscii = numericKeyOnly(keyAscii);
}

void AppendClinicalText(QTextEdit& box, const QString& text, short pointSize, const QString& fontName,
                        int colour, bool italic)
{
    QTextCursor cursor = box.textCursor();
    QTextCharFormat format;
    format.setFontFamilies({fontName});
    format.setForeground(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    format.setFontPointSize(pointSize);
    format.setFontItalic(italic);
    const QString selected = cursor.selectedText();
    cursor.insertText(selected + text, format);
    box.setTextCursor(cursor);
}

void AppendClinicalText(const QString& text, short pointSize, const QString& fontName, int colour, bool italic)
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() != QLatin1String("frmFinal"))
            continue;
        if (auto* box = w->findChild<QTextEdit*>(QStringLiteral("rtbClinical"))) {
            AppendClinicalText(*box, text, pointSize, fontName, colour, italic);
            return;
        }
    }
}

void UnloadAllForms()
{
    // The program's end: the nurse has answered each window's exit question
    // already (or the program is torn down), so none asks again.
    ClosingWithoutQuestions unasked;
    QWidget* main = hostWindow();
    // Child windows of the main window, newest first.
    QList<QPointer<QWidget>> windows;
    if (ChildWindowHost* host = childWindowHost()) {
        if (QMdiArea* area = host->childArea()) {
            const auto subs = area->subWindowList(QMdiArea::CreationOrder);
            for (auto it = subs.rbegin(); it != subs.rend(); ++it)
                windows.append(*it);
        }
    }
    // Then the other windows of the program (dialogs, viewers).
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible())
            windows.append(w);
    for (const QPointer<QWidget>& w : windows) {
        if (!w)
            continue;
        try {
            w->close(); // child windows are deleted when closed
        } catch (...) {
            // One window failing to close must not keep the others open.
        }
    }
}

void SetProgressRange(QProgressBar& bar, short first, short last)
{
    if (last == 0)
        return;
    bar.setMinimum(0);
    bar.setMaximum(last - first + 1);
}
