#include "shell/accountchecks.h"
#include "shell/PatientStay.h"
#include "components/clsPatientSearch.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/settings.h"
#include <QLocale>
#include <QVariant>

namespace {

db::Recordset open(const QString& statement)
{
    return sharedConnection().open(statement);
}

QString callText(const char* procedure, std::initializer_list<sql::Arg> args)
{
    return sql::call(QString::fromLatin1(procedure), args);
}

// How the request messages show a time: "03/08/2025 02:15:09 PM"; "" for none.
QString messageTime(const db::Field& field)
{
    const QDateTime t = field.toDateTime();
    if (!t.isValid())
        return QString();
    return QLocale::c().toString(t, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

} // namespace

bool IsAccountClosed(const PatientStay& stay)
{
    clsPatientSearch& search = pointPatientSearchAt(stay);
    QDateTime billingDate;
    // Re-read so that a billing date set a moment ago counts.
    if (stay.isInPatient()) {
        search.Admission.Refresh();
        billingDate = search.Admission.BillingDate;
    } else {
        search.PatientClass.clsOutPatient.Refresh();
        billingDate = search.PatientClass.clsOutPatient.BillingDate;
    }
    if (billingDate.isNull())
        return false;
    MsgBox(QStringLiteral("The patient's account has already been closed. \r\n\r\n"
                          "If you have transactions to make, please notify the Billing staff"
                          " immediately for further instructions."),
           vbOKOnly + vbExclamation, QStringLiteral("Notification"));
    return true;
}

bool IsDepartmentCleared(const QString& idNum, const QString& departmentCode)
{
    db::Recordset rs = open(
        callText("STATION..sp_Nurse_Check_ClearedDepartment", {idNum.trimmed(), departmentCode.trimmed()}));
    bool cleared = false;
    if (!rs.eof()) {
        const db::Field clearDate = rs[QStringLiteral("ClearDate")];
        cleared = !clearDate.isNull() && !clearDate.text().isEmpty();
    }
    rs.close();
    return cleared;
}

bool IsCashBasisBlocked(const QString& idNum)
{
    db::Recordset rs =
        open(QStringLiteral("Select Isnull(OkeyCU,0) as OKeyCU from Patient_data..tbPatient2 where IDNum =") +
             sql::quote(idNum.trimmed()));
    bool blocked = false;
    if (!rs.eof())
        blocked =
            !HospitalSettings.IsAllowCCUPostChargesIfCashBasis && !rs[QStringLiteral("OKeyCU")].toBool();
    rs.close();
    return blocked;
}

bool HasDischargeNotice(const QString& idNum)
{
    return HasRows(QStringLiteral("SELECT TOP 1 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ") +
                  sql::quote(idNum.trimmed()) +
                  QStringLiteral(" AND (RECORDSTATUS = 'F' OR RECORDSTATUS = 'P') "));
}

bool IsReceivableUpdate(const QString& idNum)
{
    db::Recordset rs =
        open(callText("PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate", {idNum.trimmed()}));
    const bool allowed = !rs.eof() && rs[QStringLiteral("IsReceivableUpdate")].toBool();
    rs.close();
    return allowed;
}

bool IsRequestClosed(const QString& requestNumber)
{
    db::Recordset rs = open(callText("STATION..sp_Nurse_Check_Request", {requestNumber.trimmed()}));
    if (rs.eof()) {
        rs.close();
        return false;
    }
    const QString stationId = rs[QStringLiteral("StationID")].text();
    QString message;
    // Station codes compare as the server compares them (letter case aside),
    // so that a station's own request is never taken for another's.
    if (stationId.trimmed().compare(Shell.StationCode.trimmed(), Qt::CaseInsensitive) != 0) {
        if (HospitalSettings.IsAllowRoomTransferWithPendingRequest) {
            rs.close();
            return false;
        }
        message = QStringLiteral("You can't revoked item(s)/exam(s) requested from station: ") + stationId;
    } else {
        const QString status = rs[QStringLiteral("RecordStatus")].text();
        if (status == QLatin1String("R"))
            message = QStringLiteral("Item(s)/exam(s) requested has been revoked By: ") +
                      rs[QStringLiteral("RevokeBy")].text() + QStringLiteral(" at ") +
                      messageTime(rs[QStringLiteral("RevokeDate")]);
        else if (status == QLatin1String("X"))
            message = QStringLiteral("Item(s)/exam(s) requested has been processed By: ") +
                      rs[QStringLiteral("ProcessBy")].text() + QStringLiteral(" at ") +
                      messageTime(rs[QStringLiteral("ProcessDate")]);
    }
    rs.close();
    if (message.isEmpty())
        return false;
    MsgBox(message, vbOKOnly + vbInformation, QStringLiteral("Notification"));
    return true;
}

bool HasUnpaidAssessments(const QString& idNum, const QString& departmentCode)
{
    try {
        return HasRows(callText("STATION..Check_UnpaidAssessments", {idNum, departmentCode}));
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
        return true; // unchecked: the caller must refuse
    }
}

bool HasNotAdministeredMeds(const QString& idNum, const QString& itemCode, short number)
{
    try {
        db::Recordset rs =
            open(callText("STATION..Check_NotAdministeredMeds", {idNum, itemCode, QString::number(number)}));
        const bool unused = !rs.eof() && rs[QStringLiteral("Unused")].toDouble() > 0;
        rs.close();
        return unused;
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
        return true; // unchecked: the caller must refuse
    }
}

bool HasMaintainedRoom(const QString& idNum)
{
    return HasRows(callText("STATION..sp_Nurse_Check_Maintained_Room", {idNum.trimmed()}));
}

bool HasAdmissionPackage(const QVariant& idNum)
{
    try {
        return HasRows(QStringLiteral("SELECT 1 FROM Patient_Data..tbPatient2 WHERE IDNum = ") +
                      sql::quote(idNum.toString().trimmed()) +
                      QStringLiteral(" and isnull(PackageId,'') <> ''"));
    } catch (const std::exception&) {
        return false;
    }
}

QString GetAdmissionPackage(const QString& idNum, const QString& patientType)
{
    const QString table = patientType.trimmed() == QLatin1String("I")
                              ? QStringLiteral("Patient_data..tbPatient2")
                              : QStringLiteral("Patient_data..tbOutPatient");
    db::Recordset rs = open(QStringLiteral("Select A.*,Isnull(B.Package,'') AS Package from ") + table +
                            QStringLiteral(" A Left Outer Join Build_file..tbCoADmPackage B On A.PackageID = "
                                           "B.PackageID Where A.IDnum =") +
                            sql::quote(idNum.trimmed()));
    const QString package = rs.eof() ? QString() : rs[QStringLiteral("Package")].text();
    rs.close();
    return package;
}

bool IsPatientsMed(const QString& idNum)
{
    db::Recordset rs =
        open(QStringLiteral(
                 "Select Isnull(PatientsMed,0) as PatientsMed from Patient_data..tbPatient2 where IDNum =") +
             sql::quote(idNum.trimmed()));
    const bool patientsMed = !rs.eof() && rs[QStringLiteral("PatientsMed")].toBool();
    rs.close();
    return patientsMed;
}

bool HasICRow(const FlexGrid& grid)
{
    if (grid.Cols() < 2)
        return false;
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, 1).trimmed() == QLatin1String("IC"))
            return true;
    }
    return false;
}

bool IsSeniorCitizen(const QString& idNum)
{
    return HasRows(callText("Station..sp_Nurse_Check_Patient_IsSeniorCitizen", {idNum.trimmed()}));
}

QString GetGuarantor(const QString& idNum)
{
    QString guarantor;
    try {
        db::Recordset rs =
            open(QStringLiteral(
                     "Select isnull(HospNum,'') as HospNum,isnull(P.AccountNum,'') as AccountNum, "
                     "ISNULL(C.COMPANY,'') as CompanyName  From PATIENT_DATA..tbpatient P  LEFT OUTER JOIN "
                     "BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUM  Where Idnum = ") +
                 sql::quote(idNum));
        if (!rs.eof()) {
            if (rs[QStringLiteral("AccountNum")].text() == rs[QStringLiteral("HospNum")].text())
                guarantor = QStringLiteral("PERSONAL");
            else
                guarantor = rs[QStringLiteral("CompanyName")].text();
        }
        rs.close();
    } catch (const std::exception&) {
        // The header shows what could be read.
    }
    try {
        db::Recordset rs =
            open(QStringLiteral(
                     "Select isnull(HospNum,'') as HospNum,isnull(AccountNumII,'') as AccountNum, "
                     "ISNULL(C.COMPANY,'') as CompanyName  From PATIENT_DATA..tbpatient P  LEFT OUTER JOIN "
                     "BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUMII  Where Idnum = ") +
                 sql::quote(idNum));
        if (!rs.eof()) {
            const QString second = rs[QStringLiteral("AccountNum")].text();
            if (second == rs[QStringLiteral("HospNum")].text())
                guarantor += QStringLiteral("/PERSONAL");
            else if (!second.trimmed().isEmpty())
                guarantor += QLatin1Char('/') + rs[QStringLiteral("CompanyName")].text();
        }
        rs.close();
    } catch (const std::exception&) {
    }
    return guarantor;
}
