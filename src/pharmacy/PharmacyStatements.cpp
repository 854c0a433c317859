#include "pharmacy/PharmacyStatements.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "medication/MedicationNumbers.h"
#include "medication/MedicationStatements.h"

db::Recordset readRequestTransactions(db::Connection& conn, const QString& revenueId, const QString& idNum)
{
    return conn.open(QStringLiteral("STATION..GetRequestByRevenueID ") + sql::quote(revenueId) + QLatin1Char(',') +
                     sql::quote(idNum) + QStringLiteral(", 1"));
}

db::Recordset readRequestDetails(db::Connection& conn, const QString& revenueId, const QString& idNum,
                                 const QString& transKey)
{
    return conn.open(QStringLiteral("STATION..GetRequestByRevenueID ") + sql::quote(revenueId) + QLatin1Char(',') +
                     sql::quote(idNum) + QStringLiteral(", 0,") + sql::quote(transKey));
}

QString transcriptionStatement(const TranscriptionSave& s, const TranscriptionLine& l, const QString& number)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_SaveTranscriptionNote"),
                     {s.hospNum, s.idNum, QStringLiteral("I"), l.code, l.amount, l.quantity, l.dosage,
                      QStringLiteral(" "), medicationDateText(s.requested), QStringLiteral("PH"), s.doctorCode, QStringLiteral(" "),
                      s.employeeCode, l.remarks, l.description, s.stationCode, QStringLiteral("Y"),
                      l.genericFlag.trimmed(), number, s.room});
}

QString saveTranscription(db::Connection& conn, const TranscriptionSave& save,
                          const std::vector<TranscriptionLine>& lines)
{
    QString number;
    conn.beginTrans();
    try {
        db::Recordset counter = conn.openForUpdate(QStringLiteral("Select * from BILLING..tbAssessmentNum"));
        if (!counter.eof()) {
            const long long next = counter[QStringLiteral("AssessmentNum")].value().toLongLong();
            number = QStringLiteral("AS") + QString::number(next);
            counter.setValue(QStringLiteral("AssessmentNum"), next + 1);
            counter.update();
        }
        counter.close();
        for (const TranscriptionLine& line : lines)
            conn.execute(transcriptionStatement(save, line, number));
        conn.commitTrans();
    } catch (...) {
        conn.rollbackTrans();
        throw;
    }
    return number;
}

db::Recordset readTranscriptionStatus(db::Connection& conn, const QString& idNum)
{
    return conn.open(sql::call(QStringLiteral("STATION..sp_Nurse_TranscriptionStatus"), {idNum.trimmed()}));
}

QString revokeTranscriptionStatement(const QString& idNum, const QString& code, const QString& transcriptionNumber)
{
    return sql::call(QStringLiteral("STATION..sp_Nurse_RevokeTranscriptionNotes"),
                     {idNum.trimmed(), code.trimmed(), transcriptionNumber.trimmed()});
}

TranscriptionState transcriptionState(const QString& status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("REVOKED"))
        return TranscriptionState::Revoked;
    if (s.startsWith(QLatin1String("OR")))
        return TranscriptionState::Processed;
    return TranscriptionState::Pending;
}

// ---- pharmacy and central-supply requests ---------------------------------

namespace {
QString plainNumber(const QString& text) { return QString::number(number(text.trimmed()), 'g', 15); }
} // namespace

QString requestLogBookStatement(const RequestSave& s, const RequestLine& l)
{
    const QString zero = QStringLiteral("0");
    return sql::call(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                     {s.hospNum, s.idNum, s.patientType, l.code, l.amount, l.quantity, l.dosage, QStringLiteral(" "),
                      s.requestDate, s.revenue, s.doctorCode, QStringLiteral(" "), s.userId, l.remarks,
                      l.description, s.station, l.stat, l.genericFlag.trimmed(), zero, zero, zero,
                      sql::Arg::bare(zero), s.doctorName});
}

QString readOpenRequestNumber(db::Connection& conn, const QString& idNum, const QString& revenue,
                              const QString& code)
{
    db::Recordset rs = conn.open(
        QStringLiteral("Select Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile Where IDNum =") +
        sql::quote(idNum.trimmed()) + QStringLiteral(" and RevenueID =") + sql::quote(revenue) +
        QStringLiteral(" and ItemID = ") + sql::quote(code.trimmed()) +
        QStringLiteral(" and Isnull(RecordStatus,'') = ''"));
    const QString requestNum = rs.eof() ? QString() : rs[QStringLiteral("Requestnum")].text();
    rs.close();
    return requestNum;
}

QString requestBypassStatement(const RequestSave& s, const RequestLine& l, const QString& requestNum)
{
    return sql::call(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
                     {s.idNum.trimmed(), s.revenue, l.code.trimmed(), sql::Arg::bare(plainNumber(l.amount)),
                      s.supervisorId.trimmed(), sql::Arg::bare(plainNumber(l.quantity)), requestNum.trimmed(),
                      s.bypassReason.trimmed() +
                          QStringLiteral(" Note: By pass Cash Basis Condition For STAT Request.")});
}

void saveRequests(db::Connection& conn, const RequestSave& save, const std::vector<RequestLine>& lines)
{
    conn.beginTrans();
    try {
        for (const RequestLine& line : lines) {
            conn.execute(requestLogBookStatement(save, line));
            if (save.supervisorId.trimmed().isEmpty())
                continue;
            const QString requestNum = readOpenRequestNumber(conn, save.idNum, save.revenue, line.code);
            conn.execute(requestBypassStatement(save, line, requestNum));
        }
        conn.commitTrans();
    } catch (...) {
        conn.rollbackTrans();
        throw;
    }
}

bool chargedToCompany(db::Connection& conn, const QString& idNum)
{
    db::Recordset rs = conn.open(
        QStringLiteral("Select isnull(HospNum,'') as HospNum,isnull(AccountNum,'') as AccountNum ") +
        QStringLiteral(" From Patient_data..tbpatient ") + QStringLiteral(" Where Idnum = ") + sql::quote(idNum));
    const bool company = !rs.eof() && rs[QStringLiteral("HospNum")].text() != rs[QStringLiteral("AccountNum")].text();
    rs.close();
    return company;
}

std::optional<double> readCompanyPrice(db::Connection& conn, const QString& code, const QString& location)
{
    db::Recordset rs = conn.open(sql::call(QStringLiteral("Inventory..sp_Get_CompanyPrice"), {code.trimmed(), location}));
    std::optional<double> price;
    if (!rs.eof())
        price = rs[QStringLiteral("CompanyPrice")].value().toDouble();
    rs.close();
    return price;
}

QString highAlertNotice(db::Connection& conn, const QString& code)
{
    db::Recordset rs = conn.open(sql::call(QStringLiteral("Inventory..CheckHAlertRefrigerated"), {code}));
    QString notice;
    if (!rs.eof()) {
        const bool alert = rs[QStringLiteral("HighAlert")].value().toBool();
        const bool cold = rs[QStringLiteral("Refrigerated")].value().toBool();
        if (alert && cold)
            notice = QStringLiteral("ITEM IS TAGGED AS HIGH ALERT AND REFRIGERATED!");
        else if (alert)
            notice = QStringLiteral("ITEM IS TAGGED AS HIGH ALERT!");
        else if (cold)
            notice = QStringLiteral("ITEM IS TAGGED AS REFRIGERATED!");
    }
    rs.close();
    return notice;
}
