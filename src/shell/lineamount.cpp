#include "shell/lineamount.h"

#include "db/Text.h"
#include <charconv>
#include <cmath>
#include <string>

double moneyAmount(double value)
{
    if (!std::isfinite(value))
        return value;
    // The pages' own rounding, read back: what is stored is what prints.
    const std::string digits = db::text::fixedDecimal(value, 2).toStdString();
    double rounded = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), rounded);
    return rounded;
}

double lineAmount(double quantity, double unitPrice)
{
    return moneyAmount(quantity * unitPrice);
}

QString lineAmountText(double value)
{
    return db::text::displayNumber(moneyAmount(value));
}

double statSurcharge(double quantity, double surcharge)
{
    return quantity == 0 ? 0 : surcharge;
}
