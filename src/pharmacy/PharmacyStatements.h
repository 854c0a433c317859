#pragma once
// The statements of the request-form reprint and the pharmacy transcription
// notes, as plain functions on a connection. Database errors are raised as
// db::Error to the caller.
#include <QDateTime>
#include <QString>
#include <optional>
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

// ---- pharmacy and central-supply requests ---------------------------------

// One complete line of a request grid, its cells as they stand.
struct RequestLine {
    QString code, description, dosage, quantity, amount, remarks, stat, genericFlag;
};
// What every line of one request save shares.
struct RequestSave {
    QString hospNum, idNum, patientType;
    QString requestDate; // "mm/dd/yyyy hh:mm:ss AM/PM", the same for every line
    QString revenue;     // "PH" or "CS"
    QString doctorCode, doctorName, userId, station;
    // A supervisor's STAT by-pass of the cash basis: each line gets a
    // bill-adjustment note under this supervisor. Empty: none.
    QString supervisorId, bypassReason;
};
// STATION..Nurse_AppendNurseLogBook with its 23 values.
QString requestLogBookStatement(const RequestSave& save, const RequestLine& line);
// The open request number of the stay's item of that revenue ("" when none).
QString readOpenRequestNumber(db::Connection& conn, const QString& idNum, const QString& revenue,
                              const QString& code);
// Station..sp_Nurse_Append_tbBillAdjustInfo for a by-passed line.
QString requestBypassStatement(const RequestSave& save, const RequestLine& line, const QString& requestNum);
// Writes every line (log-book row, then its by-pass note when a supervisor
// approved) in one transaction; nothing is kept when one fails.
void saveRequests(db::Connection& conn, const RequestSave& save, const std::vector<RequestLine>& lines);

// True when the stay is charged to an account other than the patient's own.
bool chargedToCompany(db::Connection& conn, const QString& idNum);
// The company price of the item at the location; none when no row says.
std::optional<double> readCompanyPrice(db::Connection& conn, const QString& code, const QString& location);
// The high-alert / refrigerated notice of an item; "" when it has neither tag.
QString highAlertNotice(db::Connection& conn, const QString& code);
