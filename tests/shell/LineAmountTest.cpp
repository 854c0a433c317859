// A line's amount is money to the cent, rounded as the pages print money.
#include "db/Text.h"
#include "shell/lineamount.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(LineAmount, IsTheCentsThePagesPrint)
{
    const struct {
        double quantity, price, amount;
        const char* text;
    } cases[] = {
        {0.3333, 20, 6.67, "6.67"},     // 6.666
        {1.3333, 20, 26.67, "26.67"},   // 26.666
        {0.5, 20, 10, "10"},
        {3, 3.335, 10.01, "10.01"},     // 10.005: a half cent goes away from zero
        {1, 2.675, 2.68, "2.68"},       // the decimal 2.675, not the double just below it
        {100, 0.125, 12.5, "12.5"},
        {-0.3333, 20, -6.67, "-6.67"},  // a credit rounds as its charge does
        {1, -0.004, 0, "0"},            // nothing left: no "-0"
        {2, 1500, 3000, "3000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quantity << " x " << c.price);
        EXPECT_EQ(lineAmount(c.quantity, c.price), c.amount);
        EXPECT_EQ(lineAmountText(c.quantity * c.price), c.text);
        // What the page prints of the stored amount is the amount itself.
        EXPECT_EQ(db::text::fixedDecimal(lineAmount(c.quantity, c.price), 2),
                  db::text::fixedDecimal(c.quantity * c.price, 2));
    }
    // A figure too large stays too large, for the window to refuse it.
    EXPECT_EQ(moneyAmount(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

} // namespace
