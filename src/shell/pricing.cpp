#include "shell/pricing.h"
#include "components/clsCodeSearch.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "db/Text.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include <QVariant>
#include <cmath>
#include <limits>
#include <utility>

namespace {

db::Recordset open(const QString& statement)
{
    return sharedConnection().open(statement);
}

QString callText(const char* procedure, std::initializer_list<sql::Arg> args)
{
    return sql::call(QString::fromLatin1(procedure), args);
}

// The first row's column as text ("" for Null or no row).
QString firstText(const QString& statement, const QString& column)
{
    db::Recordset rs = open(statement);
    const QString value = rs.eof() ? QString() : rs[column].text();
    rs.close();
    return value;
}

// The first row's column as a number (0 for Null or no row).
double firstNumber(const QString& statement, const QString& column)
{
    db::Recordset rs = open(statement);
    const double value = rs.eof() ? 0.0 : rs[column].toDouble();
    rs.close();
    return value;
}

// A number as the grids take a price: a blank before a number that is not
// negative, a minus sign before a negative one (" 1500", "-12.5").
QString signedText(double value)
{
    const QString digits = db::text::displayNumber(value);
    return value < 0 ? digits : QLatin1Char(' ') + digits;
}

// Rounds to the nearest whole number, halves to the even one, and refuses
// what does not fit rather than wrap it.
long long roundHalfEven(double value, long long low, long long high)
{
    const double r = std::nearbyint(value);
    if (!std::isfinite(r) || r < double(low) || r > double(high))
        throw db::Error(QStringLiteral("Overflow"));
    return (long long)r;
}

bool isIdentifier(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    }
    return true;
}

} // namespace

QString GetRateClass(const QString& idNum, const QString& patientType, const QString& room)
{
    db::Recordset rs =
        open(callText("STATION..sp_Nurse_Get_PatientType", {idNum.trimmed(), patientType.trimmed()}));
    if (rs.eof()) {
        rs.close();
        return QStringLiteral("A");
    }
    const db::Field special = rs[QStringLiteral("isSpecial")];
    const QString code = special.isNull() ? QStringLiteral("0") : special.trimmed();
    rs.close();
    if (code == QLatin1String("0"))
        // The type as the caller holds it: " O" is not an out-patient here.
        return patientType == QLatin1String("O") ? QStringLiteral("A") : GetRoomClassification(room);
    if (code == QLatin1String("1") || code == QLatin1String("9"))
        return QStringLiteral("F");
    return GetRoomClassification(room);
}

QString GetRoomClassification(const QString& room)
{
    return firstText(callText("STATION..sp_Nurse_Get_RoomClassification", {room.trimmed()}),
                     QStringLiteral("RoomClassID"));
}

QString GetOPDRateType(const QString& idNum)
{
    return firstText(callText("PATIENT_DATA..sp_Get_OPD_Classification", {idNum.trimmed()}),
                     QStringLiteral("RateType"));
}

bool IsHMOPatient(const QString& idNum)
{
    try {
        return firstText(callText("RADIOLOGY..Radiology_CheckIfHMO", {idNum.trimmed()}),
                         QStringLiteral("Class"))
                   .trimmed() == QLatin1String("P");
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
        return false;
    }
}

QString GetPackageRate(const QString& packageId, const QString& rateClass)
{
    db::Recordset rs = open(QStringLiteral("Select * from INVENTORY..tbInvPackage where packageid =") +
                            sql::quote(packageId.trimmed()));
    QString rate;
    if (!rs.eof()) {
        const QString letter = rateClass.trimmed();
        // Packages are priced for classes A to E only.
        if (letter.size() == 1 && letter[0] >= QLatin1Char('A') && letter[0] <= QLatin1Char('E')) {
            const db::Field value = rs[QStringLiteral("Rate") + letter];
            if (!value.isNull())
                rate = signedText(value.toDouble());
        }
    }
    rs.close();
    return rate;
}

double GetDoctorRate(const QString& doctorCode, const QString& rateClass)
{
    return firstNumber(
        callText("STATION..sp_Nurse_Get_Doctors_Rate", {doctorCode.trimmed(), rateClass.trimmed()}),
        QStringLiteral("Amount"));
}

double GetDoctorRateForStay(const QString& doctorCode, const QString& idNum, const QString& room)
{
    const QString rateClass =
        idNum.trimmed().endsWith(QLatin1Char('B')) ? GetOPDRateType(idNum) : GetRoomClassification(room);
    return GetDoctorRate(doctorCode, rateClass);
}

bool HasDoctorBill(const QString& doctorId)
{
    return HasRows(QStringLiteral("Select * from BUILD_FILE..tbCoDoctorBill Where DoctorID =") +
                   sql::quote(doctorId.trimmed()) + QStringLiteral(" and Status = 1 and Amount >0"));
}

double GetICURate(const QString& departmentCode, const QString& itemCode)
{
    return firstNumber(callText("STATION..GetICURate", {departmentCode, itemCode}),
                       QStringLiteral("ICURate"));
}

std::optional<QString> priceForRateClass(const clsPricedRecord& r, const QString& rateClass)
{
    const QString* rates[] = {&r.RateA, &r.RateB, &r.RateC, &r.RateD, &r.RateE, &r.RateF, &r.RateG, &r.RateH};
    if (rateClass.size() != 1)
        return std::nullopt;
    const int index = rateClass.at(0).unicode() - 'A';
    if (index < 0 || index > 7)
        return std::nullopt;
    return *rates[index];
}

QString GetInventoryType(const QString& locationId)
{
    return firstText(
        QStringLiteral("Select Isnull(InventoryType,'') As InventoryType From INVENTORY..tbInvLocation "
                       "Where LocationID =") +
            sql::quote(locationId.trimmed()),
        QStringLiteral("InventoryType"));
}

bool GetRevenueLocation(const QString& revenueId)
{
    db::Recordset rs = open(QStringLiteral("Select isnull(locationid,'') AS LocationID from "
                                           "BUILD_FILE..tbCoRevenueCode where revenueid = ") +
                            sql::quote(revenueId.trimmed()));
    if (rs.eof()) {
        rs.close();
        return false; // the previous location stays
    }
    const QString location = rs[QStringLiteral("LocationID")].trimmed();
    rs.close();
    Shell.RevenueLocationID = location;
    return !location.isEmpty();
}

int GetDrugOnHand(const QString& locationId, const QString& itemCode)
{
    const double onHand =
        firstNumber(callText("INVENTORY..Drug_Invent", {locationId, itemCode}), QStringLiteral("OnHand"));
    return int(roundHalfEven(onHand, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QString GetARCode(const QString& departmentCode, const QString& station, const QString& kind)
{
    return firstText(
        callText("STATION..sp_Get_ARCodes", {departmentCode.trimmed(), station.trimmed(), kind.trimmed()}),
        QStringLiteral("ARCode"));
}

bool IsReferenceUsed(const QString& referenceNumber)
{
    const QString r = sql::quote(referenceNumber.trimmed());
    return HasRows(QStringLiteral("Select Refnum From BILLING..tbBillDailyBill Where Refnum = ") + r +
                   QStringLiteral(" Union All  Select Refnum From BILLING..tbBillOPDailyOut Where Refnum = ") + r +
                   QStringLiteral(" Union All  Select Refnum From BILLING..tbBillOPDailyOut Where ChargeSlip = ") + r +
                   QStringLiteral(" Union All  Select Refnum From INVENTORY..tbInvStockcard Where Refnum = ") + r);
}

bool IsCreditMemoUsed(const QString& creditMemoNumber)
{
    db::Recordset rs =
        open(QStringLiteral("Select IdNum from INVENTORY..tbInvStockCard Where CreditMemoNum = ") +
             sql::quote(creditMemoNumber.trimmed()));
    const bool used = rs.recordCount() > 0;
    rs.close();
    return used;
}

void EraseCreditMemo(const QString& userId, const QString& idNum, const QString& referenceNumber)
{
    sharedConnection()
        .command(QStringLiteral("Inventory.dbo.Pharma_EraseCM"))
        .addParameter(QStringLiteral("@strID"), db::ParamType::VarChar, 10, userId)
        .addParameter(QStringLiteral("@strIdNum"), db::ParamType::VarChar, 10, idNum)
        .addParameter(QStringLiteral("@strRefNum"), db::ParamType::VarChar, 10, referenceNumber)
        .execute();
}

void AppendCreditMemo(const QString& userId, const QString& referenceNumber, const QString& description,
                      double quantity, double amount, const QString& chargeSlip, short quantityIssued,
                      const QString& idNum)
{
    sharedConnection()
        .command(QStringLiteral("Inventory.dbo.Pharma_AppendCM"))
        .addParameter(QStringLiteral("@strUserID"), db::ParamType::VarChar, 10, userId)
        .addParameter(QStringLiteral("@strRefNum"), db::ParamType::VarChar, 10, referenceNumber)
        .addParameter(QStringLiteral("@strDescription"), db::ParamType::VarChar, 90, description.left(90))
        .addParameter(QStringLiteral("@intQuantity"), db::ParamType::Double, 0, quantity)
        .addParameter(QStringLiteral("@monQuantity"), db::ParamType::Currency, 0, amount)
        .addParameter(QStringLiteral("@strChargeSlip"), db::ParamType::VarChar, 10, chargeSlip)
        .addParameter(QStringLiteral("@intQtyIssued"), db::ParamType::Integer, 0, int(quantityIssued))
        .addParameter(QStringLiteral("@strIdNum"), db::ParamType::VarChar, 10, idNum)
        .execute();
}

namespace {
ChargeSlipDisplay& chargeSlipDisplay()
{
    static ChargeSlipDisplay display;
    return display;
}
} // namespace

std::optional<QString> NextChargeSlip()
{
    db::Recordset rs = open(QStringLiteral("Select * from STATION..tbCCUChargeSlip"));
    std::optional<QString> number;
    if (!rs.eof()) {
        const db::Field slip = rs[QStringLiteral("Chargeslip")];
        number = slip.isNull() ? QString() : signedText(slip.toDouble()).trimmed();
    }
    rs.close();
    return number;
}

void RefreshNextChargeSlip()
{
    const std::optional<QString> number = NextChargeSlip();
    if (number && chargeSlipDisplay())
        chargeSlipDisplay()(*number);
}

ChargeSlipDisplay setChargeSlipDisplay(ChargeSlipDisplay display)
{
    return std::exchange(chargeSlipDisplay(), std::move(display));
}

short GetParamCount(const QString& database, const QString& procedureName)
{
    db::Connection* connection = nullptr;
    QString previous;
    bool switched = false;
    // Later statements without a database prefix must still run where the
    // connection was opened: always switch back.
    const auto switchBack = [&] {
        if (!switched || previous.isEmpty())
            return;
        switched = false;
        connection->execute(QStringLiteral("USE ") + previous);
    };
    try {
        connection = &sharedConnection();
        previous = connection->currentDatabase();
        if (!isIdentifier(database))
            throw db::Error(
                QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.")
                    .arg(database));
        connection->execute(QStringLiteral("USE ") + database);
        switched = true;
        db::Recordset rs = connection->open(
            QStringLiteral(
                "select COUNT(1) as ParamCount from information_schema.parameters where specific_name=") +
            sql::quote(procedureName));
        const double count = rs.eof() ? 0.0 : rs[QStringLiteral("ParamCount")].toDouble();
        rs.close();
        const short n =
            short(roundHalfEven(count, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
        switchBack();
        return n;
    } catch (const std::exception& e) {
        // Inside a save's transaction the failure is the save's: the box would
        // hold the transaction's locks, and the transaction may be gone (a
        // deadlock victim's is), with the save's later statements landing in
        // a new one.
        const bool insideSave = connection && connection->inTransaction();
        if (!insideSave)
            ShowErrorMessage(e);
        try {
            switchBack();
        } catch (const std::exception& again) {
            if (!insideSave)
                ShowErrorMessage(again);
        }
        if (insideSave)
            throw;
        return 0;
    }
}
