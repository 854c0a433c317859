#pragma once
// The statements of the assessment windows: SQL text, quoting and the
// numbering in one place. Each runs on the connection given and raises
// db::Error on a failure; the windows do the talking.
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
class Recordset;
} // namespace db

// Takes the next assessment number, "CU<counter>", advances the counter and
// empties that number's assessment print staging. None, and nothing
// written, when the counter row is missing. Runs within the caller's
// transaction, so a failed save gives the number back.
std::optional<QString> TakeAssessmentNumber(db::Connection& conn);

// Empties the assessment print staging of one number; other workstations'
// slips, staged meanwhile, stay for their prints.
void ClearAssessmentPrint(db::Connection& conn, const QString& assessmentNumber);

// The station's charging departments, RevenueID and ItemName, in order.
QList<QPair<QString, QString>> ChargingDepartmentRows(db::Connection& conn);

// One assessment line: 14 values (clinical) or the first 12 (cash), sent as
// they stand but for a quantity such as 1/2, which goes as its value.
void AppendAssessmentLine(db::Connection& conn, const QStringList& values);

// Stages the lines of an assessment for its slip; a reprint sends the call as
// the reprint always has (two blanks before the number).
void StageAssessmentPrint(db::Connection& conn, const QString& assessmentNumber, bool reprint);

// The clinical assessment lines of an admission, as the list shows them.
db::Recordset OpenClinicalAssessments(db::Connection& conn, const QString& idNum);
// Every assessment line of an admission or visit, as the cash list shows them.
db::Recordset OpenCashAssessments(db::Connection& conn, const QString& idNum);

// Revokes the listed line `listedId` (the list's first column) of the admission.
void RevokeAssessment(db::Connection& conn, const QString& idNum, const QString& listedId,
                      const QString& userId, const QString& reason);
