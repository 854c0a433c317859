#pragma once
// The statements of examination ordering, as plain functions on the shared
// connection. Database errors are raised as db::Error to the caller.
#include <QStringList>

namespace db {
class Connection;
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
