#include "pharmacy/PharmacyStatements.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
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
