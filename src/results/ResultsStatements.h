#pragma once
// The statements of the results tab, as plain functions on a connection: the
// SQL text and its quoting live here, the tab page does the talking. Each
// read raises db::Error as the connection does.
#include "db/Recordset.h"

#include <QString>

namespace db { class Connection; }

// The days the admission's laboratory results span: "maxcol" (the number of
// days) and "StartDate" (the first result's date); no row without a result.
db::Recordset openLabResultDayRange(db::Connection& connection, const QString& idNum);
// The admission's laboratory results with their normal values, by section
// and examination: "Section", "Exam", "NormalValue", "LabExamID",
// "Resultdate", "result".
db::Recordset openLabResultNormalValues(db::Connection& connection, const QString& idNum);
