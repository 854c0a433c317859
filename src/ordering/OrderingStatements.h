#pragma once
// The statements of examination ordering, as plain functions on the shared
// connection. Database errors are raised as db::Error to the caller.
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <optional>

class QVariant;

namespace db {
class Connection;
class Recordset;
}

// The entries (ExamListItem.h) of an examination catalogue of the station
// database, opened by its bare name ("STATION..LaboratoryExams"): the rows
// whose Status is exactly "A" and, where `commonOnly`, whose Common is exactly
// "Y". Rows the entry layout cannot carry are left out. A catalogue that
// cannot be read whole gives nothing: it raises.
QStringList readExamCatalogue(db::Connection& conn, const QString& catalogue, const QString& department,
                              bool commonOnly);

// The entries of "Other Departments" (STATION..OtherExams, every row that has
// a revenue code).
QStringList readOtherDepartments(db::Connection& conn);

// The price of one examination at a price class ("E"), as the orders grid
// shows it (examAmountText): STATION..Nurse_GetExamAmount's Amount, or empty
// when the examination has no price row or a null one.
QString readExamAmount(db::Connection& conn, const QString& department, const QString& rateClass,
                       const QString& examCode);
// The price of a pick-list examination for a patient of rate class "F":
// rateF of the department's own catalogue ("CT", "HS", "NU", "PT", "PA"),
// written as examAmountText; empty when the code is not there or has no rateF,
// and for a department without such a catalogue.
QString readRateFAmount(db::Connection& conn, const QString& department, const QString& examCode);
// An amount with its sign position in front: " 150", " 12.5", "-20"; the
// period as decimal separator, no trailing zeros. Null gives "".
QString examAmountText(const QVariant& amount);

// Whether the admission is under cash basis for MRI ("MI") or the centre for
// women ("WC"), from its own flags: true when charges may go to the account.
// Nothing when the admission has no row; a flag without value is false.
std::optional<bool> readOtherDepartmentFlag(db::Connection& conn, const QString& idNum,
                                            const QString& department);
// The cash-basis answer for any other department of "Other Departments".
struct OtherDepartmentCashBasis {
    bool cashBasis = false;
    QString department; // its name
};
std::optional<OtherDepartmentCashBasis>
readOtherDepartmentCashBasis(db::Connection& conn, const QString& idNum, const QString& department);

// The specimens a laboratory examination accepts, in the look-up's order.
struct LabSpecimen {
    QString code;
    QString description;
};
QList<LabSpecimen> readLabSpecimens(db::Connection& conn, const QString& examCode);

// True when the user has laboratory requests staged as STAT.
bool UserHasStatRequests(db::Connection& conn, const QString& userId);

// ---- the save of the orders grid

// The room and station the admission has moved to, when they differ from
// `room`; nothing while the ward's room is current.
struct RoomMove {
    QString roomId;
    QString stationId;
};
std::optional<RoomMove> readPatientRoomMove(db::Connection& conn, const QString& idNum, const QString& hospNum,
                                            const QString& room);
// The admitting diagnosis of the stay's history ("" when none or no row).
QString readAdmittingDiagnosis(db::Connection& conn, const QString& idNum);

// Empties the acting user's laboratory and department staging of the last save.
void clearSaveStaging(db::Connection& conn, const QString& userId);

// One examination of a save as the request log book takes it; every text is
// sent as given (the caller trims what is to be trimmed).
struct LogBookLine {
    QString hospNum, idNum, code, amount, quantity, section, requestDate, department, doctorCode, userId,
        remarks, description, station, stat, specimen, transplant, dialysis, amPickUp, doctorName, portable,
        procedureReason;
};
// STATION..Nurse_AppendNurseLogBook with its 25 values; the AM pick-up and
// portable flags go bare, 0 when blank. A flag that is no whole number raises.
void appendNurseLogBook(db::Connection& conn, const LogBookLine& line);
// One laboratory line staged for the acting user.
void saveLabStaging(db::Connection& conn, const QString& code, const QString& specimen, const QString& section,
                    const QString& userId, const QString& stat, const QString& station, const QString& requestDate);
// The request number of the admission's open line of that examination ("" when none).
QString readOpenRequestNum(db::Connection& conn, const QString& idNum, const QString& department,
                           const QString& code);
// The leading number of a text as a plain number ("350", "1250.5"); 0 when it starts with none.
QString leadingNumber(const QString& text);
// The record of a STAT request let past the cash basis by a supervisor.
void appendStatBypassRecord(db::Connection& conn, const QString& idNum, const QString& department,
                            const QString& code, const QString& amount, const QString& supervisorId,
                            const QString& requestNum, const QString& reason);

// Direct charging. The laboratory batch's request number (first look-up) and
// its reference number (second); nothing when the look-up gives no row.
std::optional<QString> readLabBatchRequestNum(db::Connection& conn, const QString& idNum, const QString& userId);
std::optional<QString> readLabBatchReferenceNum(db::Connection& conn, const QString& idNum, const QString& userId,
                                                const QString& requestNum);
void readPrintToWard(db::Connection& conn, const QString& requestDate, const QString& station);
void chargeLaboratory(db::Connection& conn, const QString& idNum);
// "XR", "US", "CT" or "HS": the department's own charging procedure.
void chargeDepartment(db::Connection& conn, const QString& department, const QString& idNum,
                      const QString& userId);

// The laboratory lines of the acting user's save with their request numbers.
struct LabStatLine {
    QString section, stat, exam, specimen, requestNum;
};
// Raises db::Error when a value is missing.
QList<LabStatLine> readLabStatRequests(db::Connection& conn, const QString& idNum, const QString& userId,
                                       const QString& referenceNum);
void cleanUpLabRequestForm(db::Connection& conn, const QString& userId);
// One line of the laboratory request form staged for `printedBy`.
struct LabRequestFormLine {
    QString exam, specimen, user, section, nurse, priority, accountNumber, requestNum, doctorCode,
        requestDate, printedBy;
};
void saveLabRequestForm(db::Connection& conn, const LabRequestFormLine& line);

// A laboratory examination charged for the admission at a station.
struct PostedLabExam {
    QString code, specimen, section, type, transplant, dialysis, nurse, requestNum;
    QDateTime chargeDate;
};
// Those of one batch (its reference number), in the order they were requested.
QList<PostedLabExam> readPostedLabBatch(db::Connection& conn, const QString& idNum, const QString& station,
                                        const QString& referenceNum);

// ---- hemodialysis

// The dialyzers whose description begins with `typed`, by description
// (columns Code, Description).
db::Recordset openDialyzers(db::Connection& conn, const QString& typed);
// The admission's patient class ("" for none); nothing without a stay row.
std::optional<QString> readPatientClass(db::Connection& conn, const QString& idNum);
// When the admission's pending notification was sent; nothing when none is pending.
std::optional<QString> readPendingHemoRequest(db::Connection& conn, const QString& idNum);
// The station's requests as the station's list shows them (ten columns, the key second).
db::Recordset openHemodialysisRequests(db::Connection& conn, const QString& station);
// A notification with its nineteen values, in order.
void saveHemodialysisRequest(db::Connection& conn, const QStringList& values);
void revokeHemodialysisRequest(db::Connection& conn, const QString& requestKey);
