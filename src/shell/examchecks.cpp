#include "shell/examchecks.h"
#include "controls/CheckList.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include <QAbstractButton>

namespace {

// The first row's column of a procedure answering for (admission, item,
// department), a date in the hospital's form; a null string when no row
// comes back.
QString firstRowOf(const QString& procedure, const QString& idNum, const QString& itemCode,
                   const QString& departmentCode, const QString& column)
{
    db::Recordset rs = sharedConnection().open(
        sql::call(procedure, {idNum.trimmed(), itemCode.trimmed(), departmentCode.trimmed()}));
    if (rs.eof())
        return QString();
    const QString value = gridText(rs[column]).trimmed();
    rs.close();
    return value.isNull() ? QStringLiteral("") : value;
}

bool declinesRepeat(const QString& idNum, const QString& itemCode, const QString& departmentCode,
                    const QString& question, const QString& title)
{
    const QString processed =
        firstRowOf(QStringLiteral("STATION..Nurse_CheckExam_Posted"), idNum, itemCode, departmentCode,
                   QStringLiteral("ProcessDate"));
    if (processed.isNull())
        return false;
    return MsgBox(question + processed + QStringLiteral("! Do you wish to REPEAT it ?"), vbCritical + vbYesNo,
                  title) == vbNo;
}

// A grid with its heading and one blank line holds nothing.
bool isGridEmpty(const FlexGrid& grid)
{
    return grid.Rows() == 2 && grid.TextMatrix(1, 1).isEmpty();
}

// The code of an order line that a laboratory profile may hold: on the
// workspace's orders grid (code column 2) only laboratory lines count, so an
// X-ray or ultrasound exam sharing a member's code is left alone.
QString profileCandidate(const FlexGrid& orderGrid, int row, int codeColumn)
{
    if (codeColumn == 2 && orderGrid.TextMatrix(row, 1).trimmed() != QLatin1String("LB"))
        return QString();
    return orderGrid.TextMatrix(row, codeColumn).trimmed();
}

// Puts an exam taken off the workspace's orders back into the laboratory list
// it was ticked in (column 9 names it), unticked and in its sorted place.
void giveBackToLabList(FlexGrid& orderGrid, int row, int codeColumn, QListWidget* labList)
{
    if (codeColumn != 2 || !labList || orderGrid.Cols() <= 11)
        return;
    if (orderGrid.TextMatrix(row, 9).trimmed() != labList->objectName())
        return;
    const QString index = orderGrid.TextMatrix(row, 11).trimmed();
    if (index.isEmpty())
        return;
    bool ok = false;
    const int i = index.toInt(&ok);
    putBackUnticked(*labList, ok ? i : -1, orderGrid.TextMatrix(row, 10));
}

double maxQty(const QString& tablePiece, const QString& examCode)
{
    db::Recordset rs = sharedConnection().open(
        QStringLiteral("Select Case ") +
        QStringLiteral("           When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 then MaxQty ") +
        QStringLiteral("           Else 1 ") + QStringLiteral("       End As MaxQty ") + tablePiece +
        sql::quote(examCode.trimmed()) + QStringLiteral(";"));
    if (rs.eof())
        return 1;
    const db::Field f = rs[QStringLiteral("MaxQty")];
    // A flagged exam without a maximum in the catalogue still allows one unit.
    const double value = f.isNull() ? 1 : f.toDouble();
    rs.close();
    return value;
}

} // namespace

bool IsExamPending(const QString& idNum, const QString& itemCode, const QString& departmentCode)
{
    const QString requested = firstRowOf(QStringLiteral("STATION..Nurse_CheckExamStatus"), idNum, itemCode,
                                         departmentCode, QStringLiteral("Requestdate"));
    if (requested.isNull())
        return false;
    MsgBox(Shell.PendingExamPrefix + requested + Shell.PendingExamSuffix, vbOKOnly, QStringLiteral("Confirmation"));
    return true;
}

bool ConfirmRepeatProcessed(const QString& idNum, const QString& itemCode, const QString& departmentCode)
{
    return declinesRepeat(idNum, itemCode, departmentCode, QStringLiteral("This Request has been PROCCESSED TODAY AT "),
                          QStringLiteral("Confirmation "));
}

bool ConfirmRepeatPosted(const QString& idNum, const QString& itemCode, const QString& departmentCode)
{
    return declinesRepeat(idNum, itemCode, departmentCode, QStringLiteral("This Item has been POSTED TODAY AT "),
                          QStringLiteral("Confirmation"));
}

QString GetLabSpecimen(const QString& examCode, QString& specimenCode)
{
    db::Recordset rs =
        sharedConnection().open(sql::call(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {examCode.trimmed()}));
    const long long rows = rs.recordCount();
    Shell.SeveralSpecimens = rows > 1;
    QString description;
    if (rows > 1) {
        specimenCode = QString();
    } else if (rows == 1) {
        specimenCode = rs[QStringLiteral("Code")].text();
        description = rs[QStringLiteral("Description")].text();
    } else {
        specimenCode = QStringLiteral("0");
        description = QStringLiteral("None");
    }
    rs.close();
    Shell.SpecimenCode = specimenCode;
    return description;
}

void SetStatDefault(const QString& examCode, QAbstractButton& routine, QAbstractButton& stat)
{
    db::Recordset rs = sharedConnection().open(
        QStringLiteral("Select isnull(stat,'') AS Stat, datepart(dw,GETDATE()) as DayofWeek, case When "
                       "convert(varchar(10),getdate(),101) +' 17:00:00' >= GEtDATE() then 'F' When "
                       "convert(varchar(10),getdate(),101) +' 17:00:00' < GEtDATE() then 'T' END AS 'AFter5' from "
                       "BUILD_FILE..tbcoLabExam Where LabexamID =") +
        sql::quote(examCode));
    if (rs.eof())
        return;
    const QString statRule = rs[QStringLiteral("Stat")].text();
    const int dayOfWeek = rs[QStringLiteral("DayofWeek")].toInt();
    const QString after5 = rs[QStringLiteral("AFter5")].text();
    rs.close();

    if (statRule == QLatin1String("Y")) {
        stat.setChecked(true);
        routine.setEnabled(false);
        stat.setEnabled(true);
    } else if (statRule == QLatin1String("N")) {
        routine.setChecked(true);
        stat.setEnabled(false);
        routine.setEnabled(true);
    } else {
        routine.setEnabled(true);
        stat.setEnabled(true);
        // Saturdays and evenings default to STAT: the routine run is over.
        if (dayOfWeek == 7 || after5 == QLatin1String("T"))
            stat.setChecked(true);
        else
            routine.setChecked(true);
    }
}

bool LoadProfileExams(const QString& examCode, FlexGrid& profileGrid)
{
    db::Recordset rs =
        sharedConnection().open(sql::call(QStringLiteral("STATION..sp_Nurse_Get_ProfileList"), {examCode.trimmed()}));
    if (rs.eof())
        return false;
    for (; !rs.eof(); rs.moveNext()) {
        int row = 1;
        if (!profileGrid.TextMatrix(1, 1).isEmpty()) {
            profileGrid.setRows(profileGrid.Rows() + 1);
            row = profileGrid.Rows() - 1;
        }
        profileGrid.setTextMatrix(row, 1, rs[QStringLiteral("ExamID")].text());
        profileGrid.setTextMatrix(row, 2, rs[QStringLiteral("ExamName")].text());
        profileGrid.setTextMatrix(row, 3, rs[QStringLiteral("ProfileID")].text());
        profileGrid.setTextMatrix(row, 4, rs[QStringLiteral("ProfileName")].text());
    }
    rs.close();
    return true;
}

bool IsOrderInProfile(FlexGrid& profileGrid, FlexGrid& orderGrid, int codeColumn)
{
    for (int i = 1; i < orderGrid.Rows(); ++i) {
        const QString code = profileCandidate(orderGrid, i, codeColumn);
        if (code.isEmpty())
            continue; // a blank line is no order
        for (int j = 1; j < profileGrid.Rows(); ++j) {
            if (code != profileGrid.TextMatrix(j, 1).trimmed())
                continue;
            MsgBox(QStringLiteral("The Exam ") + profileGrid.TextMatrix(j, 2).trimmed() +
                       QStringLiteral(" in the ORDER LIST is included in this Profile(") +
                       profileGrid.TextMatrix(j, 4).trimmed() + QStringLiteral(")"),
                   vbExclamation, QStringLiteral("Notification"));
            return true;
        }
    }
    return false;
}

void RemoveProfileExams(FlexGrid& profileGrid, FlexGrid& orderGrid, int codeColumn, QListWidget* labList)
{
    bool removed = true;
    while (removed && !isGridEmpty(orderGrid)) {
        removed = false;
        for (int i = 1; i < orderGrid.Rows() && !removed; ++i) {
            const QString code = profileCandidate(orderGrid, i, codeColumn);
            if (code.isEmpty())
                continue;
            for (int j = 1; j < profileGrid.Rows(); ++j) {
                if (code != profileGrid.TextMatrix(j, 1).trimmed())
                    continue;
                giveBackToLabList(orderGrid, i, codeColumn, labList);
                if (orderGrid.Rows() - 1 > 1) {
                    orderGrid.RemoveItem(i);
                } else {
                    // The last order line stays as the grid's blank line.
                    const int lastCol = qMin(15, orderGrid.Cols() - 1);
                    for (int c = 1; c <= lastCol; ++c)
                        orderGrid.setTextMatrix(i, c, QString());
                }
                removed = true; // scan again from the first row
                break;
            }
        }
    }
}

bool IsExamInProfile(const QString& examCode, FlexGrid& profileGrid)
{
    for (int j = 1; j < profileGrid.Rows(); ++j) {
        const QString member = profileGrid.TextMatrix(j, 1).trimmed();
        if (member.isEmpty() || examCode != member)
            continue;
        MsgBox(QStringLiteral("This Exam ") + profileGrid.TextMatrix(j, 2).trimmed() +
                   QStringLiteral(" is included in this Profile(") + profileGrid.TextMatrix(j, 4).trimmed() +
                   QStringLiteral(")"),
               vbExclamation, QStringLiteral("Notification"));
        return true;
    }
    return false;
}

void RemoveProfileRows(const QString& profileCode, FlexGrid& profileGrid)
{
    const QString code = profileCode.trimmed();
    if (code.isEmpty())
        return; // an order line without a code takes no profile with it
    bool removed = true;
    while (removed) {
        removed = false;
        for (int j = 1; j < profileGrid.Rows(); ++j) {
            if (profileGrid.TextMatrix(j, 3).trimmed() != code)
                continue;
            if (profileGrid.Rows() - 1 > 1) {
                profileGrid.RemoveItem(j);
                removed = true;
            } else {
                for (int c = 1; c <= 4; ++c)
                    profileGrid.setTextMatrix(j, c, QString());
            }
            break;
        }
    }
}

double GetLabMaxQty(const QString& examCode)
{
    return maxQty(QStringLiteral("From BUILD_FILE..tbCoLabExam Where LabexamID = "), examCode);
}

double GetXrayMaxQty(const QString& examCode)
{
    return maxQty(QStringLiteral("From BUILD_FILE..tbCoXrayExam Where XrayexamID = "), examCode);
}

double GetUltraMaxQty(const QString& examCode)
{
    return maxQty(QStringLiteral("From BUILD_FILE..tbCoultraExam Where UltraexamID = "), examCode);
}

void ResetProfileList(FlexGrid& profileGrid)
{
    FlexGrid& g = profileGrid;
    g.Clear();
    g.setRows(2);
    g.setCols(5);
    g.setFormatString(QStringLiteral(
        " |<ExamID|<ExamName                         |<ProfileID|<ProfileName                      "));
    const int widths[] = {1, 700, 2000, 700, 2000};
    for (int c = 0; c < 5; ++c)
        g.setColWidth(c, widths[c]);
}
