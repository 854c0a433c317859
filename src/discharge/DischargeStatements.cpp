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

void replaceProfessionalFees(db::Connection& conn, const QString& idNum, const QString& caseType,
                             const std::vector<ProfessionalFeeRow>& rows)
{
    conn.execute(QStringLiteral("DELETE STATION..TBNURSEPROFFEES WHERE IDNUM = ") + sql::quote(idNum) +
                 QStringLiteral(" and ISNULL(CASETYPE,'') = ") + sql::quote(caseType));
    for (const ProfessionalFeeRow& r : rows)
        conn.execute(QStringLiteral("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,"
                                    "CASETYPE) VALUES(") +
                     sql::quote(idNum) + u',' + sql::quote(r.doctorId) + QStringLiteral(", ") +
                     sql::quote(r.doctorName) + u',' + sql::quote(r.pf) + u',' +
                     sql::quote(QString::number(r.orderNumber)) + u',' + sql::quote(caseType) + u')');
}

void replaceCaseRateRows(db::Connection& conn, const QString& idNum, const std::vector<CaseRateRow>& rows)
{
    conn.execute(QStringLiteral("DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ") + sql::quote(idNum));
    int number = 0;
    for (const CaseRateRow& r : rows) {
        if (r.icd.isEmpty())
            continue;
        ++number;
        conn.execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM,DIAGNOSISID,ORDERNUMBER,"
                                    "PRIMARYDIAGNOSIS) VALUES (") +
                     sql::quote(idNum) + QStringLiteral(", ") + sql::quote(r.icd) + u',' +
                     sql::quote(QString::number(number)) + u',' +
                     sql::quote(number == 1 ? QStringLiteral("Y") : QStringLiteral("N")) + u')');
    }
    conn.execute(QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ") + sql::quote(idNum));
    for (const CaseRateRow& r : rows)
        conn.execute(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM,CASETYPE,RVS,ICD, ICDDEScRIPTION, "
                                    "RVSDESCRIPTION) VALUES (") +
                     sql::quote(idNum) + QStringLiteral(", ") + sql::quote(r.caseType) + u',' + sql::quote(r.rvs) +
                     u',' + sql::quote(r.icd) + u',' + sql::quote(r.icdDescription) + QStringLiteral(", ") +
                     sql::quote(r.rvsDescription) + u')');
}

void replaceBillingChecklist(db::Connection& conn, const QString& idNum, const std::vector<int>& doneItems,
                             const QString& userId)
{
    conn.execute(QStringLiteral("DELETE STATION..tbNurse_BillingCheckList Where IDNum =") +
                 sql::quote(idNum.trimmed()) + u';');
    for (int item : doneItems)
        conn.execute(sql::call(QStringLiteral("STATION..sp_Nurse_Save_Patient_BillingCheckList"),
                               {idNum.trimmed(), item, userId.trimmed()}));
}

void deleteCaseRateOrderRows(db::Connection& conn, const QString& idNum, bool withDiagnoses)
{
    conn.execute(QStringLiteral("DELETE STATION..TBNURSEPROFFEES WHERE IDNUM = ") + sql::quote(idNum));
    if (!withDiagnoses)
        return;
    conn.execute(QStringLiteral("DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ") + sql::quote(idNum));
    conn.execute(QStringLiteral("DELETE STATION..tbPxICDRVS WHERE IDNUM = ") + sql::quote(idNum));
}
