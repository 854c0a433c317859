#include "workspace/frmHtWt.h"

#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/actinguser.h"
#include "shell/dialogparts.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// What the key filter lets through: digits, "." and "/". A pasted text
// bypasses the keys, so the save looks again.
bool isMeasure(const QString& text)
{
    for (const QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'/')
            return false;
    return true;
}

// What a nurse may type into a box; a stored value shown in it is never cut.
constexpr int TypedLength = 6;
// What the history's Height and Weight columns (varchar(20)) hold.
constexpr int StoredLength = 20;

} // namespace

frmHtWt::frmHtWt(frmFinal& workspace, QWidget* parent) : QDialog(parent), workspace_(workspace)
{
    setObjectName(QStringLiteral("frmHtWt"));
    setWindowTitle(QStringLiteral("Height and Weight Entry"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(3900), twips(1980));

    const char* captions[] = {"Weight                       kg.", "Height                        cm."};
    const int tops[] = {660, 180};
    QLabel* labels[2] = {};
    for (int i = 0; i < 2; ++i) {
        labels[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        labels[i]->setObjectName(QStringLiteral("lblHeight_%1").arg(i));
        setTwipsGeometry(*labels[i], 240, tops[i] + 60, 2700, 255);
        txtHeight[i] = new QLineEdit(this);
        txtHeight[i]->setObjectName(QStringLiteral("txtHeight_%1").arg(i));
        setTwipsGeometry(*txtHeight[i], 1080, tops[i], 1455, 375);
        QLineEdit* box = txtHeight[i];
        onKeyPress(*box, [box](int& key) {
            key = numericKeyOnly(key);
            if (key >= 32 && box->text().size() - box->selectedText().size() >= TypedLength)
                key = 0;
        });
    }
    // Each box sits in the blanks of its caption, between the word and the
    // unit, so that "cm." and "kg." stay readable whatever the font.
    int boxLeft = 0, boxRight = width();
    for (QLabel* label : labels) {
        const QFontMetrics fm(label->font());
        const QString text = label->text();
        const int wordEnd = fm.horizontalAdvance(text.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' '));
        const int unitStart = fm.horizontalAdvance(text.left(text.trimmed().lastIndexOf(QLatin1Char(' ')) + 1));
        boxLeft = qMax(boxLeft, label->x() + wordEnd);
        boxRight = qMin(boxRight, label->x() + unitStart - fm.horizontalAdvance(QLatin1Char(' ')));
        label->resize(qMax(label->width(), fm.horizontalAdvance(text) + 4), label->height());
    }
    if (boxRight - boxLeft >= twips(600))
        for (QLineEdit* box : txtHeight)
            box->setGeometry(boxLeft, box->y(), boxRight - boxLeft, box->height());
    // Tab order: height first, as the boxes stand.
    setTabOrder(txtHeight[1], txtHeight[0]);

    saveCloseButtons(this, "cmdOption", cmdOption, 1320, 1200, 1260, [this] { save(); });
    swallowApostrophe(*this);

    txtHeight[1]->setText(workspace_.txtHt->text());
    txtHeight[0]->setText(workspace_.txtWt->text());
    OldHeight = txtHeight[1]->text();
    OldWeight = txtHeight[0]->text();
}

void frmHtWt::save()
{
    const QString height = txtHeight[1]->text();
    const QString weight = txtHeight[0]->text();
    // A box the nurse did not change goes back as stored, whatever it holds.
    // An emptied box clears the measure, and "170/2" is the nurse's to
    // write: only what the keys could not have typed and what the columns
    // cannot hold is refused.
    for (QLineEdit* box : {txtHeight[1], txtHeight[0]}) {
        const QString stored = box == txtHeight[1] ? OldHeight : OldWeight;
        if (box->text() == stored)
            continue;
        const char* refusal = !isMeasure(box->text()) ? "Please enter the height and weight in numbers only."
                              : box->text().size() > StoredLength
                                  ? "Please enter the height and weight in at most 20 characters."
                                  : nullptr;
        if (refusal) {
            MsgBox(QString::fromLatin1(refusal), vbInformation, QStringLiteral("Notification"));
            box->setFocus();
            return;
        }
    }
    try {
        if (!ValidateActingUser(0))
            return;
        const QString idNum = workspace_.txtId->text();
        // The measures and their log line are one change: both or neither.
        const bool saved = RunInTransaction(
            [&](db::Connection& conn) {
                conn.execute(
                    sql::call(QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT"), {idNum, height, weight}));
                conn.execute(QStringLiteral(" ") +
                             sql::call(QStringLiteral("STATION..sp_Save_Station_Logs"),
                                       {idNum.trimmed(),
                                        QStringLiteral("OLDH:") + OldHeight + QStringLiteral(" OLDW:") + OldWeight +
                                            QStringLiteral(" NEWH:") + height + QStringLiteral(" NEWW:") + weight,
                                        Shell.ValidatedUserID, Shell.StationCode}));
            },
            [](const std::exception& e) { MsgBox(errorText(e), vbInformation, QStringLiteral("Notification")); });
        if (!saved)
            return;
        MsgBox(QStringLiteral("Height and Weight was succesfully updated."), vbInformation,
               QStringLiteral("Notification"));
        workspace_.txtHt->setText(height);
        workspace_.txtWt->setText(weight);
        accept();
    } catch (const std::exception& e) {
        MsgBox(errorText(e), vbInformation, QStringLiteral("Notification"));
    }
}
