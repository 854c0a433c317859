#include "charges/ChargesStatements.h"

#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"

namespace {

bool hasRow(db::Connection& conn, const QString& statement)
{
    db::Recordset rs = conn.open(statement);
    return !rs.eof();
}

} // namespace

QString chargeDateTime(const QDateTime& when)
{
    return QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

bool HasOpenTank(db::Connection& conn, const QString& idNum)
{
    return hasRow(conn, QStringLiteral("Select 1 from STATION..tbOpenClosetank WHERE IDNUM = ") + sql::quote(idNum)
                            + QStringLiteral(" AND STATUS = 1"));
}

bool TankRecordExists(db::Connection& conn, const QString& refnum, const QString& idNum)
{
    return hasRow(conn, QStringLiteral("Select 1 from STATION..tbOpenClosetank WHERE IDNUM = ") + sql::quote(idNum)
                            + QStringLiteral(" and Refnum = ") + sql::quote(refnum));
}

bool IsTankOpen(db::Connection& conn, const QString& refnum, const QString& idNum)
{
    return hasRow(conn, QStringLiteral("Select 1 from STATION..tbOpenClosetank WHERE IDNUM = ") + sql::quote(idNum)
                            + QStringLiteral(" and Refnum = ") + sql::quote(refnum) + QStringLiteral(" and Status = 1"));
}

long long CloseTank(db::Connection& conn, const QString& idNum, const QString& refnum, const QString& userId,
                    const QDateTime& closingTime)
{
    conn.execute(sql::call(QStringLiteral("Station..Nurse_ComputePipeOxygen"), {idNum}));
    long long closed = 0;
    conn.execute(QStringLiteral("Update Station..tbOpenClosetank Set CloseBy = ") + sql::quote(userId)
                     + QStringLiteral(", status = '0',closingtime = ") + sql::quote(chargeDateTime(closingTime))
                     + QStringLiteral(" Where IDNum = ") + sql::quote(idNum) + QStringLiteral(" and refnum = ")
                     + sql::quote(refnum) + QStringLiteral(" And Status = 1"),
                 &closed);
    return closed;
}

std::optional<TankReading> LatestTankReading(db::Connection& conn, const QString& itemCode, const QString& tankNum,
                                             bool siteQVR)
{
    const QString statement =
        siteQVR ? QStringLiteral("SELECT top 1 CSR.*,OT.OTHERREVENUE AS ITEMNAME From INVENTORY..tbCSROxygen CSR LEFT "
                                 "OUTER JOIN BUILD_FILE..TBCOOTHERREVENUE OT ON OT.OTHERREVENUEID = CSR.ITEMID WHERE "
                                 "TankNum = ")
                      + sql::quote(tankNum.trimmed()) + QStringLiteral(" ORDER BY TransDate DESC")
                : QStringLiteral("SELECT top 1 * From INVENTORY..tbCSROxygen Where ItemID = ") + sql::quote(itemCode.trimmed())
                      + QStringLiteral(" and TankNum = ") + sql::quote(tankNum.trimmed())
                      + QStringLiteral(" ORDER BY ItemID, TransDate DESC");
    db::Recordset rs = conn.open(statement);
    if (rs.eof())
        return std::nullopt;
    TankReading r;
    r.itemId = rs[QStringLiteral("ItemID")].text();
    r.tankNum = rs[QStringLiteral("TankNum")].text();
    if (siteQVR)
        r.itemName = rs[QStringLiteral("ITEMNAME")].text();
    r.initialR = rs[QStringLiteral("InitialR")].value().toDouble();
    r.lastR = rs[QStringLiteral("LastR")].value().toDouble();
    return r;
}

std::optional<int> AdmissionTypeOf(db::Connection& conn, const QString& idNum)
{
    db::Recordset rs = conn.open(QStringLiteral("Select AdmissiontypeID from Patient_data..tbPatient2 where idnum = ")
                                 + sql::quote(idNum));
    if (rs.eof())
        return std::nullopt;
    return rs[QStringLiteral("AdmissiontypeID")].value().toInt();
}

bool HasDoctorFee(db::Connection& conn, const QString& doctorCode)
{
    return hasRow(conn, QStringLiteral("Select TOP 1 1 from BUILD_FILE..tbCoDoctorBill Where DoctorID =")
                            + sql::quote(doctorCode.trimmed()) + QStringLiteral(" and Status = 1 and Amount >0"));
}

std::vector<std::pair<QString, QString>> DoctorFees(db::Connection& conn, const QString& doctorCode)
{
    std::vector<std::pair<QString, QString>> fees;
    db::Recordset rs = conn.open(QStringLiteral("Select Description,Amount from BUILD_FILE..tbCoDoctorBill Where DoctorID =")
                                 + sql::quote(doctorCode.trimmed())
                                 + QStringLiteral(" and Status = 1 and Amount >0 Order By Description"));
    for (; !rs.eof(); rs.moveNext())
        fees.emplace_back(rs[QStringLiteral("Description")].text(), rs[QStringLiteral("Amount")].text());
    return fees;
}
