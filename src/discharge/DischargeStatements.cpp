#include "discharge/DischargeStatements.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "workspace/WorkspaceState.h"

DischargeNotice readDischargeNotice(db::Connection& conn, const QString& idNum)
{
    DischargeNotice notice;
    db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..Nurse_CheckDcrNotice"), {idNum.trimmed()}));
    if (rs.eof()) {
        rs.close();
        return notice;
    }
    const auto text = [&rs](const char* column) { return rs[QString::fromLatin1(column)].text(); };
    const auto stamp = [&rs](const char* column) {
        const db::Field f = rs[QString::fromLatin1(column)];
        return f.isNull() ? QDateTime() : f.toDateTime();
    };
    notice.exists = true;
    const db::Field status = rs[QStringLiteral("RecordStatus")];
    notice.RecordStatus = status.isNull() ? QStringLiteral(" ") : status.text();
    notice.OrderedDate = stamp("OrderedDate");
    notice.BillUpTo = stamp("BillUpTo");
    notice.OperationDate = stamp("OperationDate");
    notice.procedures = text("procedures");
    notice.FinalDiagnosis = text("FinalDiagnosis");
    notice.medicalfees = text("medicalfees");
    notice.Remarks = text("Remarks");
    notice.Noticedate = stamp("Noticedate");
    rs.close();
    return notice;
}

QString dischargeNoticeStatement(const DischargeNoticeValues& v)
{
    return sql::call(QStringLiteral("STATION..Nurse_SendDcrNotice"),
                     {v.idNum, v.userId, formatDateTimeAmPm(v.sentAt), formatDateTimeAmPm(v.ordered),
                      formatDateTimeAmPm(v.billUpTo), formatDateTimeAmPm(v.operation), v.diagnosis, v.operationText,
                      v.medicalFees, v.remarks, v.status, v.patientName.trimmed(), v.patientType, sql::Arg::null(),
                      sql::Arg::bare(v.autoOrderTime ? QStringLiteral("1") : QStringLiteral("0"))});
}

void sendDischargeNotice(db::Connection& conn, const DischargeNoticeValues& values)
{
    conn.execute(dischargeNoticeStatement(values));
}

void revokeDischargeNotice(db::Connection& conn, const QString& idNum, const QString& userId, const QString& reason)
{
    conn.execute(sql::call(QStringLiteral("Billing..sp_Billing_RevokeHBPS"), {idNum.trimmed(), userId, reason}));
}

bool hasOpenOxygenTank(db::Connection& conn, const QString& idNum)
{
    db::Recordset rs = conn.open(
        QStringLiteral("SELECT A.Idnum, Status FROM PATIENT_DATA..tbpatient2 AS A LEFT OUTER JOIN "
                       "station..tbOpenCloseTank AS B ON A.idnum = B.idnum where A.Idnum = ") +
        sql::quote(idNum) + QStringLiteral(" and B.status = 1"));
    const bool open = !rs.eof() && rs[QStringLiteral("Status")].text().trimmed() == QLatin1String("1");
    rs.close();
    return open;
}

// ---- station queues: final discharge, instruction sheet, claim slips ----------

db::Recordset openDischargeQueue(db::Connection& conn, const QString& stationCode)
{
    return conn.open(sql::call(QStringLiteral("Station..sp_Nurse_Get_Patient_ForDischarge"), {stationCode.trimmed()}));
}

db::Recordset openInstructionSheetQueue(db::Connection& conn, const QString& stationCode)
{
    return conn.open(sql::call(
        QStringLiteral("STATION..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet"), {stationCode.trimmed()}));
}

db::Recordset openClaimSlipQueue(db::Connection& conn, const QString& stationCode)
{
    return conn.open(sql::call(QStringLiteral("Station..sp_Nurse_Get_Patient_ClaimSlip"), {stationCode.trimmed()}));
}

QString finalDiagnosisStatement(const QString& idNum, const QString& diagnosis)
{
    return QStringLiteral("Update PATIENT_DATA..tbPatientHistory Set FinalDiagnosis =") + sql::quote(diagnosis.trimmed())
           + QStringLiteral(" Where IDNum = ") + sql::quote(idNum.trimmed()) + QStringLiteral(";");
}

DischargeSheet readDischargeSheet(db::Connection& conn, const QString& idNum)
{
    DischargeSheet sheet;
    db::Recordset rs = conn.open(
        sql::call(QStringLiteral("Station..sp_Nurse_Get_DischargeInstructions_MedicationsSheet"), {idNum.trimmed()}));
    if (!rs.eof()) {
        const auto text = [&rs](const char* column) { return rs[QString::fromLatin1(column)].text(); };
        sheet.exists = true;
        sheet.CivilStatus = text("CivilStatus");
        sheet.Sex = text("Sex");
        sheet.Age = text("Age");
        sheet.Physician = text("Physician");
        sheet.FinalDiagnosis = text("FinalDiagnosis");
        sheet.Instructions = text("Instructions");
        sheet.Medications = text("Medications");
        sheet.CheckUpTo = text("CheckUpTo");
        sheet.CheckUpInOn = text("CheckUpInOn");
        sheet.TransNum = rs[QStringLiteral("TransNum")].toLongLong();
    }
    rs.close();
    return sheet;
}

QString dischargeSheetStatement(const DischargeSheetValues& v)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet"),
                     {v.idNum.trimmed(), v.instructions.trimmed(), v.medications.trimmed(), v.userId.trimmed(),
                      v.userId.trimmed(), v.checkUpTo.trimmed(), v.checkUpInOn.trimmed(),
                      sql::Arg::bare(v.changed ? QStringLiteral("True") : QStringLiteral("False")),
                      sql::Arg(v.transNum)})
           + QStringLiteral(";");
}

QString claimSlipPrintedStatement(const QString& idNum, const QString& userId)
{
    return QStringLiteral("Update BILLING..tbBillClaimSlip Set NurseID =") + sql::quote(userId.trimmed())
           + QStringLiteral(", status = 'P' where IDNum =") + sql::quote(idNum.trimmed()) + QStringLiteral(";");
}
