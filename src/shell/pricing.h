#pragma once
// Look-ups the posting windows ask before they price, number or write a
// line: the patient's price class, prices, stock facts, receivable codes, the
// uniqueness of slip and credit-memo numbers, and the credit-memo print lines.
//
// Each runs one statement on the shared connection. Unless a function says
// otherwise, a failing statement raises db::Error to the calling window. A
// Null price, rate, class or stock figure reads as 0 or "".
#include <QString>
#include <functional>
#include <optional>

class QLabel;
struct clsPricedRecord;

// The price class letter: "A" when the station knows no patient type for
// the stay or for an ordinary out-patient ("O" exactly), "F" for a special
// patient, otherwise the room's class. (Callers put "H" in its place for
// insurer-plan patients when the hospital prices them apart.)
QString GetRateClass(const QString& idNum, const QString& patientType, const QString& room);
// The room's price class, "" when the room is unknown.
QString GetRoomClassification(const QString& room);
// The price class of an out-patient visit, "" when unknown.
QString GetOPDRateType(const QString& idNum);
// True when an insurer plan covers the stay. Never raises: a failure shows
// the standard error box and answers False.
bool IsHMOPatient(const QString& idNum);

// The package's price for rate class "A" to "E" as the grids take it, with a
// leading blank for a number that is not negative (" 1500"); "" for any other
// class, an unknown package or a price not set.
QString GetPackageRate(const QString& packageId, const QString& rateClass);
double GetDoctorRate(const QString& doctorCode, const QString& rateClass);
// The doctor's rate for a stay: an out-patient visit (its number ends in "B")
// by the visit's rate type, an admission by its room's class.
double GetDoctorRateForStay(const QString& doctorCode, const QString& idNum, const QString& room);
// True when the doctor has an active fee with an amount.
bool HasDoctorBill(const QString& doctorId);
double GetICURate(const QString& departmentCode, const QString& itemCode);
// The record's price for a rate-class letter "A" to "H"; none for any other
// letter (the caller then keeps the price it had).
std::optional<QString> priceForRateClass(const clsPricedRecord& record, const QString& rateClass);

// "C" for central supply, anything else is pharmacy; "" when unknown.
QString GetInventoryType(const QString& locationId);
// True when the revenue code keeps stock; sets Shell.RevenueLocationID to its
// location ("" for a code without one). An unknown code leaves it as it was.
bool GetRevenueLocation(const QString& revenueId);
// Stock on hand, rounded to a whole number (halves to even).
int GetDrugOnHand(const QString& locationId, const QString& itemCode);
// The receivable account code of a department for a station and kind.
QString GetARCode(const QString& departmentCode, const QString& station, const QString& kind);

// True when the number is already some bill line's or stock line's reference.
bool IsReferenceUsed(const QString& referenceNumber);
// True when a stock line already carries the credit memo number.
bool IsCreditMemoUsed(const QString& creditMemoNumber);
// The print lines of a credit memo: erased before a memo is printed again,
// then appended one per returned item (the description cut to 90 characters).
void EraseCreditMemo(const QString& userId, const QString& idNum, const QString& referenceNumber);
void AppendCreditMemo(const QString& userId, const QString& referenceNumber, const QString& description,
                      double quantity, double amount, const QString& chargeSlip, short quantityIssued,
                      const QString& idNum);

// The next charge-slip number as the counter row holds it; nullopt without a
// row (a null counter gives "").
std::optional<QString> NextChargeSlip();
// Reads the next number and hands it to the display the main window has
// installed (its hidden label); without a counter row nothing is handed on.
void RefreshNextChargeSlip();
// Installs the display of the next number; returns the one it replaces.
using ChargeSlipDisplay = std::function<void(const QString& number)>;
ChargeSlipDisplay setChargeSlipDisplay(ChargeSlipDisplay display);

// The number of parameters a stored procedure of `database` declares. The
// connection is back in its own database afterwards. Outside a transaction it
// never raises: a failure shows the standard error box and answers 0. Inside
// one a failure is raised to the save, which rolls back before it tells; ask
// before the save's transaction begins.
short GetParamCount(const QString& database, const QString& procedureName);
