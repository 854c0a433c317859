#pragma once
// The statements of the discharge subsystem: the discharge notice the station
// sends to billing, its revocation, and the oxygen-tank question asked before
// a send. Plain functions on the connection; the windows do the talking.
#include <QDateTime>
#include <QString>
#include <vector>

namespace db {
class Connection;
}

// The admission's discharge notice as STATION..Nurse_CheckDcrNotice returns
// it (its first row). Null texts read as empty, a Null status as one blank.
struct DischargeNotice {
    bool exists = false;
    QString RecordStatus; // as read, not trimmed
    QDateTime OrderedDate;
    QDateTime BillUpTo;
    QDateTime OperationDate; // null: no operation
    QString procedures;
    QString FinalDiagnosis;
    QString medicalfees;
    QString Remarks;
    QDateTime Noticedate;

    QString status() const { return RecordStatus.trimmed(); }
};

// Reads the notice of the admission (trimmed). Raises db::Error.
DischargeNotice readDischargeNotice(db::Connection& conn, const QString& idNum);

// The fifteen values of STATION..Nurse_SendDcrNotice.
struct DischargeNoticeValues {
    QString idNum; // as shown in the header, not trimmed
    QString userId;
    QDateTime sentAt;
    QDateTime ordered;
    QDateTime billUpTo;
    QDateTime operation;
    QString diagnosis;
    QString operationText; // empty: no operation
    QString medicalFees;
    QString remarks; // not trimmed
    QString status;  // "S" or "F"
    QString patientName;
    QString patientType;
    bool autoOrderTime = false;
};

// The statement text of a send. Every date goes as "mm/dd/yyyy hh:mm:ss AM/PM",
// whatever the workstation's regional settings, so the server reads it one way.
QString dischargeNoticeStatement(const DischargeNoticeValues& values);
// Executes it on the connection, inside the caller's transaction. Raises db::Error.
void sendDischargeNotice(db::Connection& conn, const DischargeNoticeValues& values);

// Billing..sp_Billing_RevokeHBPS with the admission (trimmed), the acting user
// and the reason. Raises db::Error.
void revokeDischargeNotice(db::Connection& conn, const QString& idNum, const QString& userId,
                           const QString& reason);

// True while an oxygen tank of the admission is open (a tank row of status 1).
bool hasOpenOxygenTank(db::Connection& conn, const QString& idNum);

// The rows of a case-rate order (every value quoted as a text literal).
struct ProfessionalFeeRow {
    QString doctorId;
    QString doctorName;
    QString pf; // without thousands separators
    int orderNumber = 0;
};
struct CaseRateRow {
    QString caseType; // "1", "2" or ""
    QString rvs;
    QString icd; // empty: a procedure without a diagnosis (no diagnosis row)
    QString icdDescription;
    QString rvsDescription;
};

// Replaces the admission's fee rows of one case type ("1", "2" or "").
void replaceProfessionalFees(db::Connection& conn, const QString& idNum, const QString& caseType,
                             const std::vector<ProfessionalFeeRow>& rows);
// Replaces the admission's final diagnoses (the rows with an ICD code, the
// first one primary) and its case-rate rows (every row).
void replaceCaseRateRows(db::Connection& conn, const QString& idNum, const std::vector<CaseRateRow>& rows);
// Replaces the admission's stored checklist by the items done.
void replaceBillingChecklist(db::Connection& conn, const QString& idNum, const std::vector<int>& doneItems,
                             const QString& userId);
// What a revocation deletes: the fee rows, and the diagnosis and case-rate rows when asked.
void deleteCaseRateOrderRows(db::Connection& conn, const QString& idNum, bool withDiagnoses);
// ---- station queues: final discharge, instruction sheet, claim slips ----------

namespace db {
class Recordset;
}

// The three station queues, read for the trimmed station code. Raise db::Error.
db::Recordset openDischargeQueue(db::Connection& conn, const QString& stationCode);
db::Recordset openInstructionSheetQueue(db::Connection& conn, const QString& stationCode);
db::Recordset openClaimSlipQueue(db::Connection& conn, const QString& stationCode);

// The final diagnosis written into the patient history after a discharge.
QString finalDiagnosisStatement(const QString& idNum, const QString& diagnosis);

// The discharge instructions and medication sheet of one admission.
struct DischargeSheet {
    bool exists = false;
    QString CivilStatus, Sex, Age, Physician, FinalDiagnosis;
    QString Instructions, Medications, CheckUpTo, CheckUpInOn;
    long long TransNum = 0;
};
DischargeSheet readDischargeSheet(db::Connection& conn, const QString& idNum);

struct DischargeSheetValues {
    QString idNum, instructions, medications, userId, checkUpTo, checkUpInOn;
    bool changed = false;
    long long transNum = 0;
};
// The save call; the texts trimmed, each apostrophe doubled once by the quoting.
QString dischargeSheetStatement(const DischargeSheetValues& values);

// Marks the admission's claim slip printed by the user.
QString claimSlipPrintedStatement(const QString& idNum, const QString& userId);

// ---- room transfer, maintained rooms, transfer notifications ------------------

// A room rate as the transfer statements carry it: a plain decimal with "."
// and no thousands separator; a whole rate without a fraction.
QString rateText(double rate);

struct RoomTransferValues {
    QString idNum;   // as shown in the header, not trimmed
    QString newRoom;
    QDateTime when;  // the server's date with the picked time
    QString userId;
    double rate = 0; // already halved for an added bed
    QString station; // the station code (direct transfer only)
};
QString roomTransferStatement(const RoomTransferValues& values);
QString roomTransferRequestStatement(const RoomTransferValues& values);

// The room the admission keeps while it stays elsewhere.
struct MaintainedRoom {
    bool exists = false;
    QString OldRoomID, Station;
    double RoomRate = 0;
};
MaintainedRoom readMaintainedRoom(db::Connection& conn, const QString& idNum);
// Closes it: "C" revoked, "R" after a room transfer, "D" after the discharge.
QString closeMaintainedRoomStatement(const QString& idNum, const QString& userId, const QString& code);
QString changeMaintainedRoomStatement(const QString& idNum, const QString& room, const QString& station,
                                      qint64 rate, const QString& userId, const QString& previousRoom);

// The direct transfer and, when the admission keeps a maintained room, its
// closing with "R", in one transaction: a failure leaves neither written.
// Returns whether a maintained room was closed. Raises db::Error.
bool transferRoom(db::Connection& conn, const RoomTransferValues& values);
// The transfer request, in a transaction of its own. Both refuse with
// db::Error, writing nothing, a room that does not exist, an admission no
// longer in the hospital or the room the patient is in.
void sendRoomTransferRequest(db::Connection& conn, const RoomTransferValues& values);

// The status of the admission's discharge notice; null when there is none.
QString dischargeNoticeStatus(db::Connection& conn, const QString& idNum, bool* exists);
// Whether the admission has requests no department has processed.
bool hasPendingRequests(db::Connection& conn, const QString& idNum);

// The station's pending transfer notifications: kind 1 coming in, else sent out.
db::Recordset openTransferNotifications(db::Connection& conn, const QString& stationCode, int kind);
// Confirms (mode 1) or revokes (mode 2) a transfer notification.
QString transferNotificationStatement(const QString& hospNum, const QString& idNum, const QString& userId,
                                      const QString& oldRoom, const QString& newRoom, const QString& transNum,
                                      int mode);
