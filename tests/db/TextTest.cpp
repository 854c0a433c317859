// How figures show with two decimals: from the decimal they stand for, halves
// away from zero, as SQL Server converts money; and how a text's leading
// number reads.
#include "db/Text.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(FixedDecimal, HalvesRoundAwayFromZeroFromTheStoredDecimal)
{
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {14.605, "14.61"}, {2.675, "2.68"},  {1.005, "1.01"},    {0.125, "0.13"},  {1.115, "1.12"},
        {-2.675, "-2.68"}, {-1.005, "-1.01"}, {0.004, "0.00"},   {-0.004, "0.00"}, {-0.005, "-0.01"},
        {999.995, "1000.00"}, {0, "0.00"},  {-0.0, "0.00"},      {1234.5, "1234.50"}, {0.0001, "0.00"},
        {123456789.125, "123456789.13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::text::fixedDecimal(c.value, 2), QLatin1String(c.shown)) << c.value;
    EXPECT_EQ(db::text::fixedDecimal(2.5, 0), "3");
    EXPECT_EQ(db::text::fixedDecimal(-1234567.895, 2, QLocale(QLocale::English)), "-1,234,567.90");
    EXPECT_EQ(db::text::fixedDecimal(999.995, 2, QLocale(QLocale::English)), "1,000.00");
}

// Five lines of half cents total 19.525, which shows 19.53, summed in any order.
TEST(FixedDecimal, AnExactTotalShowsItsOwnHalfCent)
{
    db::text::ExactTotal total, reversed;
    const double lines[] = {14.605, 2.675, 1.005, 0.125, 1.115};
    for (double v : lines)
        total.add(v);
    for (int i = 4; i >= 0; --i)
        reversed.add(lines[i]);
    EXPECT_EQ(db::text::fixedDecimal(total.value(), 2), "19.53");
    EXPECT_EQ(db::text::fixedDecimal(reversed.value(), 2), "19.53");
}

// A number too long for a double is still a number, and larger than any:
// the checks of size refuse it rather than take it for none (0).
TEST(LeadingNumber, ANumberTooLongForADoubleReadsAsInfinite)
{
    const QString nines(10000, QLatin1Char('9'));
    EXPECT_EQ(db::text::leadingNumber(nines), std::numeric_limits<double>::infinity());
    EXPECT_EQ(db::text::leadingNumber(QStringLiteral(" -") + nines + QStringLiteral("abc")),
              -std::numeric_limits<double>::infinity());
    EXPECT_EQ(db::text::leadingNumber(QStringLiteral("1E400")), std::numeric_limits<double>::infinity());
    EXPECT_FALSE(db::text::fitsQuantityColumn(*db::text::leadingNumber(nines)));
    EXPECT_EQ(db::text::leadingNumber(QStringLiteral("12abc")), 12);
    EXPECT_EQ(db::text::leadingNumber(QStringLiteral("abc")), std::nullopt);
}

} // namespace
