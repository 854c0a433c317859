#include "medication/ReturnCredit.h"

#include "db/Text.h"
#include "medication/MedicationStatements.h"
#include "shell/lineamount.h"

#include <algorithm>
#include <cmath>

namespace {
// A money column keeps four places: figures are compared and sent at those.
double toMoneyPlaces(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}
} // namespace

double returnCredit(const IssueBalance& balance, double quantity)
{
    const double left = toMoneyPlaces(balance.issuedAmount - balance.returnedAmount);
    if (left <= 0 || quantity <= 0 || balance.issued <= 0)
        return 0;
    // Quantities are typed with a few decimals at most: a rounding error of
    // the sums is not a unit that stays.
    const double staying = balance.issued - balance.returned - quantity;
    if (staying <= 1e-9)
        return left;
    const double stays = moneyAmount(balance.issuedAmount * staying / balance.issued);
    return std::clamp(toMoneyPlaces(left - stays), 0.0, left);
}

QString returnCreditText(double credit)
{
    return db::text::displayNumber(toMoneyPlaces(credit));
}
