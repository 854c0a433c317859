#pragma once
// The statements of the results tab and of the verified-results window, as
// plain functions on a connection: the SQL text and its quoting live here, the
// windows do the talking. Each raises db::Error as the connection does.
#include "db/Recordset.h"

#include <QString>
#include <QStringList>

namespace db { class Connection; }

// The days the admission's laboratory results span: "maxcol" (the number of
// days) and "StartDate" (the first result's date); no row without a result.
db::Recordset openLabResultDayRange(db::Connection& connection, const QString& idNum);
// The admission's laboratory results with their normal values, by section
// and examination: "Section", "Exam", "NormalValue", "LabExamID",
// "Resultdate", "result".
db::Recordset openLabResultNormalValues(db::Connection& connection, const QString& idNum);

// ---- radiology

// The radiology departments as the result print numbers them; the result
// lists of the workspace number them otherwise (1 X-ray, 2 ultrasound, 3 CT).
enum class RadiologyResultKind { Xray = 1, CT = 2, Ultrasound = 3 };
// The workspace's radiology sub-tabs, in their order.
enum class RadiologyPage { Xray = 0, Ultrasound = 1, CT = 2 };

// The interpretation ("Interpretation", rich text) of a request in its
// department's result table; no row when the department has none (an
// ultrasound result also needs its examination in the catalogue).
db::Recordset openRadiologyInterpretation(db::Connection& connection, RadiologyPage page, const QString& requestNum);
// The result row the print stages: "XrayNum", "Interpretation", "TelNum",
// "ControlNum", "Radiologist2", "Remarks", "RadCode", "Radiologist3",
// "Radiologist4"; no row when the request has no result.
db::Recordset openRadiologyResultRow(db::Connection& connection, RadiologyResultKind kind, const QString& requestNum);
// Empties the user's staged result rows of the admission.
void deleteRadiologyPrintRows(db::Connection& connection, const QString& userId, const QString& admNum);
// Stages one result row from its 24 values in order (value 21 is sent empty
// whatever it holds).
void stageRadiologyPrintRow(db::Connection& connection, const QStringList& values);

// ---- the station's verified results waiting to be printed

// Laboratory: patient, examination, result date, charge slip, request
// number, admission number, by position.
db::Recordset openLabAutoPrint(db::Connection& connection, const QString& stationCode);
// One radiology department: the laboratory's six columns, then hospital
// number, room, sex, age, address, civil status, attending doctor and
// radiologist, by position.
db::Recordset openRadiologyAutoPrint(db::Connection& connection, const QString& stationCode, RadiologyResultKind kind);
// Marks a result printed ("LB", "XR", "CT", "US"): it leaves the lists and the poll.
void markResultPrinted(db::Connection& connection, const QString& requestNum, const QString& department);

// ---- heart station

// The admission's examinations: "Request No.", "EXAMINATION NAME",
// "TRANS. DATE", "RESULT DATE", "Form", "ATTN. DOCTOR", "CARDIOLOGIST". The
// admission number goes as the header shows it.
db::Recordset openHeartResults(db::Connection& connection, const QString& idNum);
// The members of a package request: "RequestNum", "FormType", in order.
db::Recordset openHeartPackageMembers(db::Connection& connection, const QString& idNum, const QString& requestNum);
// The ECG ("E") or pulmonary-function ("R") result of a request, for its
// report; run in the connection's current database.
db::Recordset openHeartReportResult(db::Connection& connection, const QString& code, const QString& requestNum);
// Stages an ECG (21 values) or pulmonary-function (12 values) report.
void stageEcgReport(db::Connection& connection, const QStringList& values);
void stagePulmonaryReport(db::Connection& connection, const QStringList& values);

// ---- rehabilitation, nuclear, pulmonary and neurology

// The admission's results of each department, the admission number as the
// header shows it. Rehabilitation: "REF. NO", "REQ. NO", "EXAM. NAME",
// "RESULT DATE", "result", "INITIALEVALUATION", "Endorsement". Nuclear and
// pulmonary: "TRANS. NO.", "EXAM. NAME", "TRANS. DATE", "RESULT DATE",
// "DR. LASTNAME", "DR. FIRSTNAME", "Dr. MiddleName", "Interpretation".
// Neurology: "Code", "Description", "Request Date/Time", "Charge Slip",
// "Request No.", "Section", "File Number".
db::Recordset openRehabilitationResults(db::Connection& connection, const QString& idNum);
db::Recordset openNuclearResults(db::Connection& connection, const QString& idNum);
db::Recordset openPulmonaryResults(db::Connection& connection, const QString& idNum);
db::Recordset openNeurologyResults(db::Connection& connection, const QString& idNum);

// ---- the radiology inquiry

// A patient's results of one radiology section ("XR", "US", "CT", exactly),
// run in the connection's current database; the eighth field is the
// interpretation. An unknown section reads nothing: false.
bool openRadiologyInquiry(db::Connection& connection, const QString& section, const QString& hospNum,
                          db::Recordset& rows);

// ---- the laboratory request-form reprint

// The admission's laboratory examinations posted at the station (mode '0',
// twelve columns by position), or those of one charge slip (mode '1'):
// "Code", "Specimen", "Section", "Type", "TRANSPLANT", "DIALYSIS",
// "CHARGE DATE", "NURSE", "RequestNum".
db::Recordset openPostedLabExams(db::Connection& connection, const QString& idNum, const QString& stationCode);
db::Recordset openPostedLabExamsOfSlip(db::Connection& connection, const QString& idNum, const QString& stationCode,
                                       const QString& chargeSlip);
// Empties the user's staged request-form lines.
void cleanUpRequestForm(db::Connection& connection, const QString& userId);
// Stages one line of the request form from its 11 values in order.
void stageRequestFormLine(db::Connection& connection, const QStringList& values);
