#pragma once
// The statements of examination ordering, as plain functions on the shared
// connection. Database errors are raised as db::Error to the caller.
#include <QList>
#include <QStringList>

class QVariant;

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

// The price of one examination at a price class ("E"), as the orders grid
// shows it (examAmountText): STATION..Nurse_GetExamAmount's Amount, or empty
// when the examination has no price row or a null one.
QString readExamAmount(db::Connection& conn, const QString& department, const QString& rateClass,
                       const QString& examCode);
// An amount with its sign position in front: " 150", " 12.5", "-20"; the
// period as decimal separator, no trailing zeros. Null gives "".
QString examAmountText(const QVariant& amount);

// The specimens a laboratory examination accepts, in the look-up's order.
struct LabSpecimen {
    QString code;
    QString description;
};
QList<LabSpecimen> readLabSpecimens(db::Connection& conn, const QString& examCode);

// True when the user has laboratory requests staged as STAT.
bool UserHasStatRequests(db::Connection& conn, const QString& userId);
