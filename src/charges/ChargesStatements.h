#pragma once
// The statements of charge posting: SQL text, quoting and transactions in
// one place. Each runs on the connection given and raises db::Error on a
// failure; the windows do the talking.
#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Connection;
}

// Oxygen tanks of an admission (STATION..tbOpenClosetank).
// The admission has a tank still open.
bool HasOpenTank(db::Connection& conn, const QString& idNum);
// A tank row exists for the admission and slip, open or closed.
bool TankRecordExists(db::Connection& conn, const QString& refnum, const QString& idNum);
// The admission's tank of that slip is still open.
bool IsTankOpen(db::Connection& conn, const QString& refnum, const QString& idNum);
// Closes the admission's open tanks of the slip, after the piped-oxygen
// computation the server runs first; the number of tank rows closed (0 when
// another workstation closed them meanwhile).
long long CloseTank(db::Connection& conn, const QString& idNum, const QString& refnum, const QString& userId,
                    const QDateTime& closingTime);

// The latest reading recorded for a tank. At site QVR the tank is found
// whatever its item, and the item's name comes along.
struct TankReading {
    QString itemId;
    QString tankNum;
    QString itemName;
    double initialR = 0;
    double lastR = 0;
};
std::optional<TankReading> LatestTankReading(db::Connection& conn, const QString& itemCode, const QString& tankNum,
                                             bool siteQVR);

// The admission type of a stay (tbPatient2), none without a row.
std::optional<int> AdmissionTypeOf(db::Connection& conn, const QString& idNum);

// Doctors' fees (BUILD_FILE..tbCoDoctorBill): a fee is active with an amount.
bool HasDoctorFee(db::Connection& conn, const QString& doctorCode);
// Description and amount text of each fee, by description.
std::vector<std::pair<QString, QString>> DoctorFees(db::Connection& conn, const QString& doctorCode);

// The date-time form the charge statements send: "MM/dd/yyyy hh:mm:ss AP".
QString chargeDateTime(const QDateTime& when);
