#include "components/clsRequest.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"

#include <QHash>

namespace {

struct Released {
    QString when;
    QString by;
};

// The first released result of each request of the admission, from the
// laboratory and the three radiology result tables.
QHash<QString, Released> releasedResults(db::Connection& connection, const QString& idNum)
{
    const QString id = sql::quote(idNum);
    const QStringList queries = {
        QStringLiteral("Select RequestNum, ResultDate, MedTech From LABORATORY..tbLabResult Where IDNum = %1 "
                       "and Verified = 1 Order By ResultDate"),
        QStringLiteral("Select Requestnum, ResultDate, Radiologist From RADIOLOGY..tbXRResult Where IDNum = %1 "
                       "and Verified = 1 Order By ResultDate"),
        QStringLiteral("Select Requestnum, ResultDate, Radiologist From RADIOLOGY..tbUlResult Where IDNum = %1 "
                       "and Verified = 1 Order By ResultDate"),
        QStringLiteral("Select Requestnum, ResultDate, Radiologist From RADIOLOGY..tbCTResult Where IDNum = %1 "
                       "and Verified = 1 Order By ResultDate"),
    };
    QHash<QString, Released> found;
    for (const QString& q : queries) {
        for (db::Recordset rs = connection.open(q.arg(id)); !rs.eof(); rs.moveNext()) {
            const QString number = rs.field(0).trimmed().toUpper();
            if (!number.isEmpty() && !found.contains(number))
                found.insert(number, {listDateTime(rs.field(1)), rs.field(2).trimmed()});
        }
    }
    return found;
}

// The vital-sign readings of an admission, oldest first.
db::Recordset vitalSigns(db::Connection& connection, const QString& idNum)
{
    db::Recordset readings = connection.open(
        QStringLiteral("Select TransDate, BloodPressure, Temperature, RespiratoryRate, PulseRate, UserID "
                       "From STATION..tbNurseVitalSigns Where IDNum = %1 Order By TransDate, TransNum")
            .arg(sql::quote(idNum)));
    db::ResultSet list;
    for (const char* name : {"DATE / TIME", "BLOOD PRESSURE", "Temperature", "RESPIRATORY RATE", "PULSE RATE", "Encoder"})
        list.columns.push_back({QString::fromLatin1(name), db::ColumnType::Text});
    list.hasRows = true;
    for (; !readings.eof(); readings.moveNext())
        list.rows.push_back({listDateTime(readings[QStringLiteral("TransDate")]),
                             readings[QStringLiteral("BloodPressure")].text(),
                             readings[QStringLiteral("Temperature")].text(),
                             readings[QStringLiteral("RespiratoryRate")].text(),
                             readings[QStringLiteral("PulseRate")].text(),
                             readings[QStringLiteral("UserID")].trimmed()});
    return db::Recordset(std::move(list));
}

} // namespace

db::Recordset clsRequest::GetRequests(const QString& connectionString, const QString& idNum, const QString& kind)
{
    const QString k = kind.trimmed();
    if (k != QLatin1String("1") && k != QLatin1String("2") && k != QLatin1String("3") && k != QLatin1String("4"))
        throw db::Error(QStringLiteral("Unknown kind of request list: ") + kind);

    db::Connection connection;
    if (!resolveComponentConnection(connectionString, connection))
        throw db::Error(QStringLiteral("The request list could not reach the server."));
    if (k == QLatin1String("4"))
        return vitalSigns(connection, idNum);

    const bool pending = k == QLatin1String("2");
    db::Recordset lines = connection.open(
        QStringLiteral("Select Description, Quantity, RevenueID, RequestDate, ItemID, UserID, ProcessDate, ProcessBy, "
                       "Remarks, Requestnum From STATION..tbNurseCommunicationFile Where IDNum = %1 and %2 "
                       "Order By RequestDate, Requestnum")
            .arg(sql::quote(idNum), pending ? QStringLiteral("Isnull(RecordStatus,'') = ''")
                                            : QStringLiteral("RecordStatus = 'X'")));
    QHash<QString, Released> results;
    if (!pending && !lines.eof())
        results = releasedResults(connection, idNum);

    db::ResultSet list;
    for (const char* name : {"ITEM DESCRIPTION", "QTY", "DEPT", "Request Date/Time", "Code", "REQUESTED BY",
                             "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME", "RESULT BY", "Remarks"})
        list.columns.push_back({QString::fromLatin1(name), db::ColumnType::Text});
    if (pending)
        list.columns.push_back({QStringLiteral("Request #"), db::ColumnType::Text});
    list.hasRows = true;

    for (; !lines.eof(); lines.moveNext()) {
        const QString number = lines[QStringLiteral("Requestnum")].trimmed();
        const auto result = results.constFind(number.toUpper());
        const bool hasResult = result != results.constEnd();
        // A processed request belongs to the results list once its result is released.
        if (k == QLatin1String("1") && hasResult)
            continue;
        if (k == QLatin1String("3") && !hasResult)
            continue;
        db::Row row = {lines[QStringLiteral("Description")].text(),
                       lines[QStringLiteral("Quantity")].text(),
                       lines[QStringLiteral("RevenueID")].text(),
                       listDateTime(lines[QStringLiteral("RequestDate")]),
                       lines[QStringLiteral("ItemID")].text(),
                       lines[QStringLiteral("UserID")].text(),
                       listDateTime(lines[QStringLiteral("ProcessDate")]),
                       lines[QStringLiteral("ProcessBy")].text(),
                       hasResult ? result->when : QString(),
                       hasResult ? result->by : QString(),
                       lines[QStringLiteral("Remarks")].text()};
        if (pending)
            row.push_back(number);
        list.rows.push_back(std::move(row));
    }
    return db::Recordset(std::move(list));
}
