#pragma once
// The statements of the administered-medicines window and its advance-quantity
// dialog, as plain functions on a connection. Database errors are raised as
// db::Error to the caller.
#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace db {
class Connection;
class Recordset;
}

// Brings the station's medicine list of the admission up to date with what
// the pharmacy issued; then the list of the stay's medicines (eleven columns).
void refreshPatientMedicines(db::Connection& conn, const QString& idNum);
db::Recordset readPatientMedicines(db::Connection& conn, const QString& idNum);
// The posting transactions of one medicine of the stay (six columns).
db::Recordset readItemTransactions(db::Connection& conn, const QString& idNum, const QString& drugCode);
// The stock-card issues of one transaction (bound to the details grid).
db::Recordset readPostedDrugs(db::Connection& conn, const QString& idNum, const QString& drugCode,
                              const QString& requestNum);
// The administrations already recorded for one medicine line (five columns).
db::Recordset readAdministeredDetails(db::Connection& conn, const QString& idNum, const QString& drugCode,
                                      const QString& requestNum);

// An advance quantity measured in a unit of its own, as the advance dialog
// takes it; written together with the administration it belongs to. The
// amounts are the box texts as typed.
struct PendingAdvance {
    QString idNum, drugId, drugName;
    QString unit, postedAmount, currentAmount, amountAdministered;
};
// The INSERT of one advance row for the acting user, stamped with the
// administration's transaction number.
QString advanceInsertStatement(const PendingAdvance& advance, const QString& userId, const QString& transNo);
// The last advance entry of a drug for an admission (no row: none yet).
db::Recordset readLastAdvanceEntry(db::Connection& conn, const QString& idNum, const QString& drugId);
// What the last advance entry of a drug for an admission leaves (its current
// amount less what it gave); none without an entry.
std::optional<double> readAdvanceLeft(db::Connection& conn, const QString& idNum, const QString& drugId);
// The advance dialog's refusal of an amount beyond the current amount.
inline const QString kAdvanceBeyondCurrent =
    QStringLiteral("Amount administered must not be greater than current amount.");

struct IssueBalance;

// One administration, as the nurse records it.
struct Administration {
    QString idNum, drugCode;
    double quantity = 0;
    QString requestNum;
    QDateTime administered;
    QString userId;
    QString transRequestNum; // the request number of the picked transaction
    QString remarks;         // as typed
    QString chargeSlip;      // the slip of the issue ("": none to check against)
};
QString administrationStatement(const Administration& a);
// The refusal of an administration of `quantity` beyond what is left of its
// issue ("" while it is within): the window's own words and the figures.
QString administrationBeyondIssueMessage(const IssueBalance& balance, double quantity);
// An administration that what is left of its issue no longer holds.
struct AdministrationRefused : std::runtime_error {
    explicit AdministrationRefused(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};
// Records the administration and, when one is pending, its advance row: one
// transaction, so a failure leaves neither. The procedure takes the
// administration's transaction number inside it and the advance row is
// stamped with that number. What is left of the issue on its charge slip, and
// what the last advance entry of the drug leaves, are read again inside the
// transaction under their locks, so that a return, a revoke or another dose
// saved meanwhile at another workstation is counted: beyond either,
// AdministrationRefused and nothing written. The advance row's current amount
// is the one read then.
void saveAdministration(db::Connection& conn, const Administration& a, std::optional<PendingAdvance> advance);

// The unused or going-home quantity of an issue, onto its stock-card line.
QString unusedQuantityStatement(double quantity, double sequenceNumber, const QString& refNum);
// What may still go home of an issue of the medicine list (its stock-card line
// by number and reference): what is left of it after its returns, less what
// was administered, as the list gives it now. None when the list no longer
// holds the line.
std::optional<double> readGoingHomeLimit(db::Connection& conn, const QString& idNum, double sequenceNumber,
                                         const QString& refNum);
// The going-home save: under the lock of its line (the issue of `itemCode` on
// its slip `refNum`) the limit is read again inside its transaction (another
// workstation may have returned some since the pick), never above the one the
// window showed. Writes and gives none, or writes nothing and gives the limit.
std::optional<double> saveUnusedQuantity(db::Connection& conn, const QString& idNum, const QString& itemCode,
                                         double quantity, double sequenceNumber, const QString& refNum,
                                         double listedLimit);
// The quantity received from the patient and the doctor's order date (none:
// cleared) of one medicine line, under the validated user.
QString patientMedicinesUpdateStatement(double requestNum, double receivedFromPatient,
                                        const std::optional<QDateTime>& orderDate, const QString& userId);

// "mm/dd/yyyy hh:mm:ss AM/PM"
QString medicationDateText(const QDateTime& moment);

// ---- Returns of issued medicines and supplies (the return window) ----
#include <QVariantList>
#include <vector>

// The unit amount of an item on the charge slip that issued it, written
// "##########.##"; "0" when the slip did not issue it.
QString actualAmountStatement(const QString& chargeSlip, const QString& itemCode);
QString readActualAmount(db::Connection& conn, const QString& chargeSlip, const QString& itemCode);
// True while a return request of the item on that charge slip waits for the pharmacy.
QString pendingReturnRequestStatement(const QString& idNum, const QString& chargeSlip, const QString& itemCode);
bool hasPendingReturnRequest(db::Connection& conn, const QString& idNum, const QString& chargeSlip,
                             const QString& itemCode);

// One staged return line: the entry grid's cells as they stood.
struct ReturnLine {
    QString chargeSlip, code, description, qtyIssued, qtyReturned, stock, amount;
};

// Who returns what for which stay, and how.
struct ReturnPosting {
    bool direct = true;      // false: send mode, a pending request per line and nothing else
    bool supplies = false;   // "CC" and the central supply "21", else "PC" and the pharmacy "20"
    bool hiddenSave = false; // the hidden save's simpler form: stock card and a 12-value record only
    bool eraseFirst = false; // erase the print lines of the number taken before writing
    // The pharmacy's record takes the reason as a 13th value (asked before the posting).
    bool reasonInRecord = false;
    QString hospNum, idNum, doctor, room, stationCode;
    QString userId, supervisorId, reason;
};

QString returnRevenue(bool supplies);  // "PC" / "CC"
QString returnLocation(bool supplies); // "20" / "21"

QString returnLogBookStatement(const QString& stationCode, const QString& idNum, const QString& revenue,
                               const QString& itemCode, const QString& chargeSlip);
// The pharmacy's record of one returned line; the reason follows as a 13th
// value when given (the procedure declares it).
QString creditMemoCommunicationStatement(const ReturnPosting& posting, const ReturnLine& line,
                                         const QString& creditMemo, const std::optional<QString>& reason);
QString returnBillAdjustmentStatement(const ReturnPosting& posting, const ReturnLine& line, const QString& creditMemo);
QString creditMemoRemarksStatement(const QString& reason, const QString& creditMemo);
// The 28 positions of the return form of the stock card.
QVariantList returnStockCardPositions(const ReturnPosting& posting, const ReturnLine& line, const QString& creditMemo,
                                      const QDateTime& when);

// What is left of an item issued on one charge slip: the quantity issued
// (cancellations netted), what came back by returns, and what the station
// recorded as administered from it.
struct IssueBalance {
    double issued = 0, returned = 0, administered = 0;
    double issuedAmount = 0, returnedAmount = 0; // what the issue charged, and its returns credited
    bool onCard = false;   // the stock card holds a line of the item on that slip
    bool credited = false; // and a return or cancellation against it
    double left() const { return issued - returned - administered; }
    // "8 issued, 3 returned, 1 administered", with the quantities that are not
    // 0 after the first; `issuedWord` names the first ("issued", "posted").
    QString describe(const QString& issuedWord) const;
};
// The issue is keyed as the verify keys it: stay, slip, issuing department
// ("CS" the supply room, "PH" the pharmacy) and item, so that the same item
// issued on one slip by both counts apart; administrations count only
// against the pharmacy's issue, the one the medicine list holds.
IssueBalance readIssueBalance(db::Connection& conn, const QString& idNum, const QString& chargeSlip,
                              const QString& department, const QString& itemCode);
// The issuing department of a return: the supply room's or the pharmacy's.
QString issuingDepartment(bool supplies);
// The medicine list holds the pharmacy's issues: an administration draws on them.
inline const QString kMedicineListDepartment = QStringLiteral("PH");
// The refusal of a return of `quantity` beyond what is left of its issue; ""
// while it is within.
QString returnBeyondIssueMessage(const IssueBalance& balance, double quantity);

// Whether the installed sp_Nurse_Save_CreditMemo_CommunicationFile takes the
// reason (declares more than 12 parameters). Ask it before the posting's
// transaction begins: a failure shows its own box and answers false, and
// the records then go with 12 values.
bool communicationTakesReason();
// The first credit-memo number that no stock-card line carries yet; the
// counter moves past every number looked at. Run it inside the posting's
// transaction, so that a failed posting gives the number back.
QString takeCreditMemoNumber();
// Writes the lines under one credit memo on the shared connection and answers
// its number ("" without lines). Meant to run inside one transaction, which the
// caller opens: a failure leaves nothing written. Every line's lock is taken
// first, before any line is read again.
QString writeReturnLines(db::Connection& conn, const ReturnPosting& posting, const std::vector<ReturnLine>& lines);
// ---- Return requests and the credit memos of posted returns ----

// The stay's return requests, eight columns in the pending list's order
// (status "PENDING" while the pharmacy has not acted).
db::Recordset readPendingReturnedItems(db::Connection& conn, const QString& idNum);
// Marks one return request revoked, only while it is still pending: false
// when it no longer is (the pharmacy or another station acted since it was
// listed), and nothing changed then.
bool revokeReturnRequest(db::Connection& conn, const QString& idNum, const QString& chargeSlip,
                         const QString& itemId, const QString& creditMemo);

// Whether the stay's medicines are senior-discounted; nothing without the stay.
std::optional<bool> readPharmaSeniorDiscounted(db::Connection& conn, const QString& idNum);
// The reason recorded with a credit memo's bill adjustment ("" without one).
QString readCreditMemoReason(db::Connection& conn, const QString& creditMemo);
// The returned lines of a credit memo: ItemID, Quantity, Amount, REFNUM (the
// charge slip), DispenserName, Encoder.
db::Recordset readCreditMemoLines(db::Connection& conn, const QString& idNum, const QString& creditMemo);

// One print line of a credit memo, as its slip lists it.
struct CreditMemoLine {
    QString description;
    double quantity = 0;
    double amount = 0;
    QString chargeSlip;
};
// Replaces the memo's print lines under `userId` in one transaction on the
// program's connection: a failure keeps the lines it had.
void rebuildCreditMemoPrint(const QString& userId, const QString& idNum, const QString& creditMemo,
                            const std::vector<CreditMemoLine>& lines);
