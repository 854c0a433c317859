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
