#pragma once
// The statements of the nursing tabs, as plain functions on a connection: the
// SQL text and its quoting live here, the tab pages do the talking. Each read
// raises db::Error as the connection does.
#include "db/Recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db { class Connection; }

// The notes of an admission, one row each: date and time, shift, author's
// name, author's employee code, note number (by position).
db::Recordset openNurseNotes(db::Connection& connection, const QString& idNum);
// One note by its number; nullopt, without asking the server, when the text
// is no note number.
std::optional<db::Recordset> openNurseNote(db::Connection& connection, const QString& transNum);

// The patient's allergies (kept across admissions).
db::Recordset openMasterAllergies(db::Connection& connection, const QString& hospNum);
// The station's profile of one admission.
db::Recordset openNurseProfile(db::Connection& connection, const QString& hospNum, const QString& idNum);
// The brief history and physical examination the hospital keeps for an
// in-patient admission, NULL read as empty.
db::Recordset openAdmissionHistoryTexts(db::Connection& connection, const QString& idNum);

// ---- nurse notes ------------------------------------------------------------

// A new note of an admission; the server gives it its number. `when` is the
// date and time the nurse picked, "mm/dd/yyyy hh:mm:ss AM/PM".
void saveNurseNote(db::Connection& connection, const QString& idNum, const QString& when, const QString& text,
                   const QString& shift, const QString& userId, const QString& stationCode);
// True when `userId` wrote note `transNum`. A text that is no note number
// was written by nobody: false without asking the server.
bool isNoteAuthor(db::Connection& connection, const QString& transNum, const QString& userId);
// The correction of a note: its shift, date and time and text; its number and
// author stay. Raises db::Error for a text that is no note number.
void updateNurseNote(db::Connection& connection, const QString& shift, const QString& when, const QString& text,
                     const QString& transNum);

// ---- vital signs -------------------------------------------------------------

struct VitalSignsReading {
    QString idNum, takenAt, bloodPressure, temperature, pulseRate, respiratoryRate, userId;
};
void saveVitalSigns(db::Connection& connection, const VitalSignsReading& reading);

// ---- patient profile ---------------------------------------------------------

// The patient's five allergy slots (codes, "" where none) and the free text.
void saveAllergies(db::Connection& connection, const QString& hospNum, const QStringList& codes,
                   const QString& others);
// The station profile of an admission, its values in the procedure's order.
void saveNurseProfile(db::Connection& connection, const QStringList& values);
// The hospital's admission history of an in-patient stay.
void updateAdmissionHistory(db::Connection& connection, const QString& idNum, const QString& admittingDiagnosis,
                            const QString& chiefComplaint, const QString& briefHistory,
                            const QString& physicalExamination);

// ---- operating-room schedule ---------------------------------------------------

// The operating rooms ("Room Name") and the schedule's day settings.
db::Recordset openOperatingRooms(db::Connection& connection);
db::Recordset openScheduleSettings(db::Connection& connection);
// The operations scheduled on a day.
db::Recordset openDaySchedule(db::Connection& connection, const QDate& day);
// The operation requests a station sent (columns by position: 6 and 7 the
// request's keys, 8 its status, 9 its number).
db::Recordset openScheduleRequests(db::Connection& connection, const QString& stationCode);
// Revokes a request by its keys; raises db::Error for a number that is none.
void revokeScheduleRequest(db::Connection& connection, const QString& key1, const QString& key2,
                           const QString& userId, const QString& requestNumber);

// ---- the admission's doctors ---------------------------------------------------

// Attending doctors 3 to 5 of an in-patient admission with their names.
db::Recordset openExtraAttendingDoctors(db::Connection& connection, const QString& idNum);
// The seven doctor codes of an admission, in the dialog's row order.
void savePatientDoctors(db::Connection& connection, const QString& idNum, const QStringList& codes);

// The scheduling database's clock ("Tdate").
QDateTime scheduleServerTime(db::Connection& connection);
// A ward's request for an operation; the schedule text goes first and third.
struct OperationRequest {
    QString schedule, details, idNum, userId, procedureCode, surgeonCode, anesthesiologistCode, hospNum, stationCode,
        remarks;
};
void saveOperationRequest(db::Connection& connection, const OperationRequest& request);

// The medicines posted to an admission, run as the clinical summary has
// always run it; its rows are not read.
void postedMedicines(db::Connection& connection, const QString& idNum);
