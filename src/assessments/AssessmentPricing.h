#pragma once
// The price rules of an assessment line, as pure functions: the clinical and
// cash assessment windows (and the receivable update) price their lines
// through these and differ only in the flags they pass.
#include <QString>
#include <optional>

#include "shell/pricing.h" // priceForRateClass, which Post Charges prices by too

// What the drug look-up found, with the package rate when the code is a package.
struct StockPriceInputs {
    QString department; // the line's department code, as typed
    QString itemCode;
    QString patientType; // "I" in-patient; anything else is priced out-patient
    QString siteCode;    // the configured site
    double sellingPriceIn = 0;
    double sellingPriceOut = 0;
    QString packageRate; // GetPackageRate of the code, asked only for packages
};
// A code ending in "P" is a package and takes its package rate; any other item
// its selling price by patient type; a pharmacy line at site "KOVET" always
// takes the out-patient price, packages included.
bool isPackageCode(const QString& itemCode);
QString stockUnitPrice(const StockPriceInputs& in);

// An X-ray done with the portable machine: the price plus the portable
// amount (100 when the setting is not given).
double portablePrice(double price, int portableAmount);

// The refusal of a typed quantity, empty when it passes. A laboratory exam
// takes whole numbers up to its maximum; any other line whole numbers above 0.
QString labQuantityRefusal(const QString& typed, double maximum);
QString quantityRefusal(const QString& typed);

// Each amount below is the rule's own figure, not rounded: the window rounds
// the line once, as it writes it (lineAmountText), a surcharge included.
// An oxygen line read by pressure: one unit up to 99 PSI consumed, else the
// price per 100 PSI.
double psiAmount(double unitPrice, int psiConsumed);

// The Stat/Holiday amount of quantity x price. Per unit: the surcharge on
// every unit (clinical assessments); otherwise once for the line (cash),
// and not on a quantity of 0.
double statAmount(double unitPrice, double quantity, double ratePercent, bool surchargePerUnit);

// A pressure-read oxygen line keeps its PSI amount on Stat/Holiday; Yes adds
// the rate on `base` (the PSI amount, or the unit price once).
double psiStatAmount(double psiLineAmount, double base, double ratePercent);
