#pragma once
// The drug and supply look-up: prices, stock and stock-card movements.
#include "components/ComponentConnection.h"
#include <QVariant>

// Stock and prices of the item found, at the location it was searched in.
struct clsInvent {
    double StockOnHand = 0;
    double SellingPriceIn = 0; // the in-patient price
    double SellingPriceOut = 0; // the out-patient price
    double averagecost = 0;
};

class clsDrug;

// The item the component found last; a failed search leaves it as it was.
class clsDrugItem {
public:
    explicit clsDrugItem(clsDrug& owner) : owner_(owner) {}

    // True when an active item of that code is kept at the location; then
    // DrugCode, DrugName and Invent describe it. The admission number is
    // taken for the hospitals that price by room class and changes nothing
    // here. A failing read raises db::Error.
    bool SearchDrug(const QString& code, const QString& locationId, const QVariant& omitted = {},
                    const QString& idNum = {});

    QString DrugCode;
    QString DrugName;
    QString Description;
    clsInvent Invent;

    // One stock-card movement from 26 values by position (element 0 is
    // position 1; an invalid QVariant is an omitted position): 1 hospital
    // number, 2 admission, 3 item, 4 date-time, 5 reference, 6 quantity,
    // 7 quantity issued, 8 amount, 9 user, 10 doctor, 11 remarks,
    // 12 location, 13 credit memo, 14 room, 15 kind, 16 revenue, 17 the
    // revenue again, 19 movement type ("D" a cancellation, omitted for an
    // issue), 22 patient type, 26 home medicine. The other positions are
    // taken and not kept. Written on the component's connection, so within
    // the caller's transaction; a failing write raises db::Error.
    void AppendStockCard(const QVariantList& positions);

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
