#pragma once
// The statements of the nursing tabs, as plain functions on a connection: the
// SQL text and its quoting live here, the tab pages do the talking. Each read
// raises db::Error as the connection does.
#include "db/Recordset.h"

#include <QString>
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
