#pragma once
// The drug and supply look-up: prices, stock and stock-card movements.
// SearchDrug and Generic.Search keep what they found as the current item or
// generic, which the members below describe until the next look-up; a failed
// search leaves them as they were.
#include "components/ComponentConnection.h"
#include <QVariant>

class clsDrug;
namespace db {
class Recordset;
}

// Stock and prices of the current item, at the location it was searched in.
struct clsInvent {
    double StockOnHand = 0;
    double SellingPriceIn = 0; // the in-patient price
    double SellingPriceOut = 0; // the out-patient price
    double averagecost = 0;
};

// Generic names of drugs.
class clsDrugGeneric {
public:
    explicit clsDrugGeneric(clsDrug& owner) : owner_(owner) {}
    // True when a generic has the code; it becomes the current generic.
    // Raises db::Error.
    bool Search(const QString& code);
    QString GenericID;
    QString GenericName;
    QString ClassificationName;

private:
    clsDrug& owner_;
};

// The credit-memo and adjustment-slip counters (one counter row). Each read
// or write runs on the component's connection, so within the caller's
// transaction; a failing statement raises db::Error.
class clsDrugChargeslip {
public:
    explicit clsDrugChargeslip(clsDrug& owner) : owner_(owner) {}
    // The numbers the next credit memo and adjustment slip will take ("" without a counter row).
    QString CurrentCreditMemo();
    QString CurrentAdjustmentSlip();
    // Moves the credit-memo counter on by one.
    void UpdateCreditMemo();
    // Takes the current credit-memo number and moves the counter past it in
    // one write, so that two workstations never take the same number.
    QString TakeCreditMemo();

private:
    clsDrug& owner_;
};

// The therapeutic class of the current item; ClassificationCode "I" marks
// the classes named on a credit memo's lines.
struct clsDrugClassification {
    QString ClassificationCode;
    QString Classification;
};

class clsDrugItem {
public:
    explicit clsDrugItem(clsDrug& owner) : Generic(owner), Chargeslip(owner), owner_(owner) {}

    // True when an item of that code exists, and is kept at the location
    // when one is given ("20" the pharmacy, "21" the central supply); then it
    // is the current item, and Status tells whether it is inactive. The admission number is taken for
    // the hospitals that price by room class and changes nothing here.
    // A failing read raises db::Error.
    bool SearchDrug(const QString& code, const QString& locationId = {},
                    const QVariant& omitted = {}, const QString& idNum = {});

    bool Status = false; // the current item is inactive
    QString DrugCode;
    QString DrugName;
    QString Description;
    clsInvent Invent;
    clsDrugGeneric Generic;
    // Also set by SearchDrug: the item's generic name ("" without one) and class.
    QString GenericName;
    clsDrugClassification Classification;

    // Every medicine (ListPostedDrugs) or supply (ListPostedCSR) line posted
    // to a stay, kind 2: issues, adjustments and returns in the order posted,
    // 14 columns (1 reference, 5 "ISSUED" / "ADJUSTED" / "Returned", 7 the
    // amount as "#,##0.00", 13 the line in words). Raises db::Error.
    db::Recordset ListPostedDrugs(const QString& idNum, short kind);
    db::Recordset ListPostedCSR(const QString& idNum, short kind);

    // One stock-card movement from 26 values by position (element 0 is
    // position 1; an invalid QVariant is an omitted position): 1 hospital
    // number, 2 admission, 3 item, 4 date-time, 5 reference, 6 quantity,
    // 7 quantity issued, 8 amount, 9 user, 10 doctor, 11 remarks,
    // 12 location, 13 credit memo, 14 room, 15 kind, 16 revenue, 17 the
    // revenue again, 19 movement type ("D" a cancellation, omitted for an
    // issue), 22 patient type, 26 home medicine. The other positions are
    // taken and not kept. Written on the component's connection, so within
    // the caller's transaction; a failing write raises db::Error.
    //
    // The return form takes 28 positions: 1 hospital number, 2 admission,
    // 3 item, 4 date-time, 5 the charge slip of the issue, 6 quantity
    // returned, 7 quantity issued, 8 amount, 11 doctor, 12 location, 13
    // remarks, 14 room, 15 kind, 16 revenue, 19 "C", 25 credit memo, 28 the
    // user who returns (the doctor is kept as the stay's attending doctor's
    // code). It stores the movement as a negative quantity and
    // amount against the charge slip and adds the item's print line to the
    // credit memo (INVENTORY..tbInvCMPrint).
    void AppendStockCard(const QVariantList& positions);

    // The quantity of the item issued to the admission and not yet returned
    // or cancelled; 0 for an empty code or none issued. Raises db::Error.
    double QuantityIssued(const QString& idNum, const QString& itemCode);

    clsDrugChargeslip Chargeslip;

private:
    clsDrug& owner_;
};

class clsDrug : public ConnectedComponent {
public:
    clsDrug() : Drug(*this) {}
    bool InitConnect(const QString& connectionString) { return connectTo(connectionString); }
    // The component's connection once connected, else the program's.
    db::Connection& lookupConnection();

    clsDrugItem Drug;
};
