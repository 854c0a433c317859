#pragma once
// The statements of the request-form reprint and the pharmacy transcription
// notes, as plain functions on a connection. Database errors are raised as
// db::Error to the caller.
#include <QDateTime>
#include <QString>
#include <vector>

namespace db {
class Connection;
class Recordset;
}

// The stay's request saves of a revenue ("PH", "CS"): when, who, how many
// lines, the save's key; and the lines of one save (code, description,
// frequency, quantity, remarks).
db::Recordset readRequestTransactions(db::Connection& conn, const QString& revenueId, const QString& idNum);
db::Recordset readRequestDetails(db::Connection& conn, const QString& revenueId, const QString& idNum,
                                 const QString& transKey);

// One line of a transcription save, its cells as they stand in the grid.
struct TranscriptionLine {
    QString code, amount, quantity, dosage, remarks, description, genericFlag;
};
// What every line of one save shares.
struct TranscriptionSave {
    QString hospNum, idNum;
    QDateTime requested; // the server's time of the save
    QString doctorCode;  // the stay's first attending doctor
    QString employeeCode;
    QString stationCode;
    QString room;
};
QString transcriptionStatement(const TranscriptionSave& save, const TranscriptionLine& line,
                               const QString& transcriptionNumber);
// Writes the lines under one transcription number ("AS" and the counter of
// BILLING..tbAssessmentNum, which goes up by one; no counter row: no number),
// in one transaction. Returns the number.
QString saveTranscription(db::Connection& conn, const TranscriptionSave& save,
                          const std::vector<TranscriptionLine>& lines);

// The stay's transcription note lines with their status (seven columns).
db::Recordset readTranscriptionStatus(db::Connection& conn, const QString& idNum);
QString revokeTranscriptionStatement(const QString& idNum, const QString& code, const QString& transcriptionNumber);

// Where a note stands by its status text: revoked, processed by the pharmacy,
// or pending (the only one that can be revoked).
enum class TranscriptionState { Pending, Revoked, Processed };
TranscriptionState transcriptionState(const QString& status);
