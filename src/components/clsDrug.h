#pragma once
// The drug and supply look-up: prices, stock and stock-card movements.
// SearchDrug and Generic.Search keep what they found as the current item or
// generic, which the members below describe until the next look-up.
#include "components/ComponentConnection.h"

class clsDrug;

// The current item's stock figures.
struct clsDrugInvent {
    double SellingPriceIn = 0;
    double StockOnHand = 0;
};

// Generic names of drugs.
class clsDrugGeneric {
public:
    explicit clsDrugGeneric(clsDrug& drug) : drug_(drug) {}
    // True when a generic has the code; it becomes the current generic.
    bool Search(const QString& code);
    QString GenericID;
    QString GenericName;
    QString ClassificationName;

private:
    clsDrug& drug_;
};

class clsDrug : public ConnectedComponent {
public:
    bool InitConnect(const QString& connectionString) { return connectTo(connectionString); }

    // True when the item exists at the location ("20" the pharmacy, "21" the
    // central supply); it becomes the current item. Raises db::Error.
    bool SearchDrug(const QString& code, const QString& location = QStringLiteral("20"));
    bool Status = false; // the current item is inactive
    QString DrugCode;
    QString DrugName;
    QString Description;
    clsDrugInvent Invent;
    clsDrugGeneric Generic{*this};
};
