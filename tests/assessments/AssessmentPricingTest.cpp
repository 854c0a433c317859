// The price rules of an assessment line, as one table per rule.
#include "assessments/AssessmentPricing.h"
#include "charges/CellNumbers.h"
#include "components/clsCodeSearch.h"
#include "shell/lineamount.h"

#include <gtest/gtest.h>

namespace {

TEST(AssessmentPricing, RateClassLettersAThroughHAndNoOther)
{
    clsPricedRecord r;
    r.RateA = "100";
    r.RateB = "110";
    r.RateC = "120";
    r.RateD = "130";
    r.RateE = "140";
    r.RateF = "150";
    r.RateG = "165";
    r.RateH = "180";
    const std::pair<const char*, const char*> cases[] = {{"A", "100"}, {"B", "110"}, {"C", "120"},
                                                         {"D", "130"}, {"E", "140"}, {"F", "150"},
                                                         {"G", "165"}, {"H", "180"}};
    for (const auto& [letter, price] : cases)
        EXPECT_EQ(priceForRateClass(r, letter), QString(price)) << letter;
    for (const char* none : {"", "I", "a", "AB", " A"})
        EXPECT_FALSE(priceForRateClass(r, none).has_value()) << '"' << none << '"';
}

TEST(AssessmentPricing, StockPriceByPackagePatientTypeAndSite)
{
    struct Case {
        const char* name;
        StockPriceInputs in;
        QString price;
    } cases[] = {
        {"in-patient", {"CS", "2001", "I", "", 10, 12.5, ""}, "10"},
        {"out-patient", {"CS", "2001", "O", "", 10, 12.5, ""}, "12.5"},
        {"package", {"CS", "PKG1P", "I", "", 10, 12.5, "850"}, "850"},
        {"KOVET pharmacy", {"PH", "1001", "I", "KOVET", 3.5, 4.25, ""}, "4.25"},
        {"KOVET pharmacy package", {"PH", "PK1P", "I", "KOVET", 3.5, 4.25, "900"}, "4.25"},
        {"KOVET typed in small letters", {"PH", "1001", "I", " kovet ", 3.5, 4.25, ""}, "4.25"},
        {"KOVET supply", {"CS", "2001", "I", "KOVET", 10, 12.5, ""}, "10"},
        {"other site pharmacy", {"PH", "1001", "I", "QVR", 3.5, 4.25, ""}, "3.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stockUnitPrice(c.in), c.price) << c.name;
}

TEST(AssessmentPricing, PortableMachineAddsItsAmountOrAHundred)
{
    EXPECT_EQ(portablePrice(900, 0), 1000);
    EXPECT_EQ(portablePrice(900, 250), 1150);
}

TEST(AssessmentPricing, QuantityRefusals)
{
    const QString whole = "You are only allowed to enter whole number for quantity.";
    struct Case {
        const char* typed;
        QString lab; // with a maximum of 3
        QString other;
    } cases[] = {
        {"1", "", ""},
        {"3", "", ""},
        {"02", "", ""},
        {"4", "Quantity should be > 0 and <=  3.", ""},
        {"0", "Quantity should be > 0 and <=  3.", "Quantity should be greater than zero(0)."},
        {"", "Quantity should be > 0 and <=  3.", "Quantity should be greater than zero(0)."},
        {"1.5", whole, whole},
        {"1/2", whole, whole},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labQuantityRefusal(c.typed, 3), c.lab) << c.typed;
        EXPECT_EQ(quantityRefusal(c.typed), c.other) << c.typed;
    }
}

TEST(AssessmentPricing, OxygenAndStatAmounts)
{
    // By PSI consumed: one unit below 100, then per 100 PSI.
    for (const auto& [consumed, amount] : {std::pair{0, 40.0}, {99, 40.0}, {100, 40.0}, {250, 100.0}})
        EXPECT_EQ(psiAmount(40, consumed), amount) << consumed;
    // The surcharge on every unit, or once for the line.
    EXPECT_EQ(statAmount(100, 2, 10, true), 220);
    EXPECT_EQ(statAmount(100, 2, 30, false), 230);
    // The rules' own figures, for the window to round once as it writes the
    // line: 99.99 + 3 x 3.333 = 109.989 -> 109.99; 150 PSI of 33.33 is 49.995
    // -> 50; 100 + 10% of 33.335 is 103.3335 -> 103.33.
    EXPECT_DOUBLE_EQ(statAmount(33.33, 3, 10, true), 109.989);
    EXPECT_EQ(lineAmountText(statAmount(33.33, 3, 10, true)), "109.99");
    EXPECT_DOUBLE_EQ(psiAmount(33.33, 150), 49.995);
    EXPECT_EQ(lineAmountText(psiAmount(33.33, 150)), "50");
    EXPECT_DOUBLE_EQ(psiStatAmount(100, 33.335, 10), 103.3335);
    EXPECT_EQ(lineAmountText(psiStatAmount(100, 33.335, 10)), "103.33");
    // No surcharge on a line of no quantity, once a line or per unit.
    EXPECT_EQ(statAmount(100, 0, 30, false), 0);
    EXPECT_EQ(statAmount(100, 0, 30, true), 0);
    // A pressure-read line keeps its PSI amount and takes the rate on its base.
    EXPECT_EQ(psiStatAmount(100, 100, 10), 110);
    EXPECT_EQ(psiStatAmount(100, 40, 30), 112);
}

} // namespace
