#include "assessments/AssessmentPricing.h"

#include "charges/CellNumbers.h"
#include "shell/lineamount.h"
#include "shell/modGlobals.h"

bool isPackageCode(const QString& itemCode)
{
    return itemCode.trimmed().endsWith(QLatin1Char('P'));
}

QString stockUnitPrice(const StockPriceInputs& in)
{
    if (in.department == QLatin1String("PH") && in.siteCode.trimmed().compare(QLatin1String("KOVET"), Qt::CaseInsensitive) == 0)
        return plainNumber(in.sellingPriceOut);
    if (isPackageCode(in.itemCode))
        return in.packageRate;
    return plainNumber(in.patientType == QLatin1String("I") ? in.sellingPriceIn : in.sellingPriceOut);
}

double portablePrice(double price, int portableAmount)
{
    return price + (portableAmount == 0 ? 100 : portableAmount);
}

QString labQuantityRefusal(const QString& typed, double maximum)
{
    const double quantity = cellNumber(typed);
    if (quantity <= 0 || quantity > maximum)
        return QStringLiteral("Quantity should be > 0 and <= ") + QLatin1Char(' ') + plainNumber(maximum) +
               QLatin1Char('.');
    if (!IsAllDigits(typed))
        return QStringLiteral("You are only allowed to enter whole number for quantity.");
    return QString();
}

QString quantityRefusal(const QString& typed)
{
    if (cellNumber(typed) <= 0)
        return QStringLiteral("Quantity should be greater than zero(0).");
    if (!IsAllDigits(typed))
        return QStringLiteral("You are only allowed to enter whole number for quantity.");
    return QString();
}

double psiAmount(double unitPrice, int psiConsumed)
{
    return psiConsumed < 100 ? unitPrice : unitPrice * psiConsumed / 100.0;
}

double statAmount(double unitPrice, double quantity, double ratePercent, bool surchargePerUnit)
{
    const double surcharge = cellNumber(plainNumber(unitPrice * ratePercent / 100.0));
    const double base = cellNumber(plainNumber(unitPrice * quantity));
    return base + statSurcharge(quantity, cellNumber(plainNumber(surchargePerUnit ? quantity * surcharge : surcharge)));
}

double psiStatAmount(double psiLineAmount, double base, double ratePercent)
{
    return psiLineAmount + base * ratePercent / 100.0;
}
