#include "components/clsConfinement.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"

#include <algorithm>
#include <vector>

namespace {

struct Stay {
    QDateTime admitted;
    db::Row row;
};

// The stays of one table: its admission number, dates and room columns.
void readStays(db::Connection& connection, const QString& statement, const QDateTime& until, std::vector<Stay>& into)
{
    for (db::Recordset rs = connection.open(statement); !rs.eof(); rs.moveNext()) {
        const QDateTime admitted = rs.field(1).toDateTime();
        if (until.isValid() && admitted.isValid() && admitted > until)
            continue;
        into.push_back({admitted,
                        {rs.field(0).trimmed(), listDateTime(rs.field(1)), listDateTime(rs.field(2)),
                         rs.field(3).trimmed()}});
    }
}

} // namespace

db::Recordset clsConfinement::GetConfinementPeriod(const QString& connectionString, const QString& hospNum,
                                                   const QDateTime& admissionDate)
{
    db::Connection connection;
    if (!resolveComponentConnection(connectionString, connection))
        throw db::Error(QStringLiteral("The confinement list could not reach the server."));

    const QString patient = sql::quote(hospNum.trimmed());
    std::vector<Stay> stays;
    readStays(connection,
              QStringLiteral("Select IDNum, AdmissionDate, DischargeDate, RoomID From PATIENT_DATA..tbPatient "
                             "Where HospNum = ") + patient,
              admissionDate, stays);
    readStays(connection,
              QStringLiteral("Select IDnum, AdmissionDate, DischargeDate, '' From PATIENT_DATA..tbOutPatient "
                             "Where HospNum = ") + patient,
              admissionDate, stays);
    std::stable_sort(stays.begin(), stays.end(),
                     [](const Stay& a, const Stay& b) { return a.admitted > b.admitted; });

    db::ResultSet list;
    for (const char* name : {"Admision No.", "Admision Date/Time", "Discharged Date/Time", "Room"})
        list.columns.push_back({QString::fromLatin1(name), db::ColumnType::Text});
    list.hasRows = true;
    for (Stay& stay : stays)
        list.rows.push_back(std::move(stay.row));
    return db::Recordset(std::move(list));
}
