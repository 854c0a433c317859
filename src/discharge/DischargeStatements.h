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
