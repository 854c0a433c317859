// What the program sees of a value: its text and its lenient typed reads.
#include "db/Error.h"
#include "db/Recordset.h"
#include <gtest/gtest.h>
#include <limits>

using db::ColumnType;

namespace {

struct FieldCase {
    const char* what;
    ColumnType type;
    QVariant value;
    QString text;
    long long whole;
    double number;
    bool flag;
};

db::Recordset oneValue(ColumnType type, const QVariant& value)
{
    db::ResultSet r;
    r.hasRows = true;
    r.columns = {{QStringLiteral("V"), type}};
    r.rows = {{value}};
    return db::Recordset(std::move(r));
}

const QDateTime kStamp(QDate(2025, 3, 8), QTime(14, 15, 9, 123));

} // namespace

TEST(Field, ConversionsAsTheProgramReadsThem)
{
    const FieldCase cases[] = {
        {"null text", ColumnType::Text, QVariant(), "", 0, 0, false},
        {"null number", ColumnType::Integer, QVariant(), "", 0, 0, false},
        {"datetime drops milliseconds", ColumnType::DateTime, kStamp, "2025-03-08 14:15:09", 0, 0, false},
        {"datetime sent as canonical text", ColumnType::DateTime, QStringLiteral("2025-03-08 14:15:09.000"), "2025-03-08 14:15:09", 2025, 2025, true},
        {"bit true", ColumnType::Bit, true, "True", 1, 1, true},
        {"bit false", ColumnType::Bit, false, "False", 0, 0, false},
        {"bit column holding 2", ColumnType::Bit, qlonglong(2), "True", 2, 2, true},
        {"integer", ColumnType::Integer, qlonglong(57), "57", 57, 57, true},
        {"negative integer", ColumnType::Integer, qlonglong(-150), "-150", -150, -150, true},
        {"money with a fraction", ColumnType::Decimal, 1250.5, "1250.5", 1250, 1250.5, true},
        {"whole money", ColumnType::Decimal, 15000.0, "15000", 15000, 15000, true},
        {"binary fraction noise", ColumnType::Decimal, 0.1 + 0.2, "0.3", 0, 0.1 + 0.2, true},
        {"negative zero", ColumnType::Decimal, -0.0, "0", 0, 0, false},
        {"half rounds to even (down)", ColumnType::Decimal, 2.5, "2.5", 2, 2.5, true},
        {"half rounds to even (up)", ColumnType::Decimal, 3.5, "3.5", 4, 3.5, true},
        {"large amount, no exponent", ColumnType::Decimal, 1e17, "100000000000000000", 100000000000000000LL, 1e17, true},
        {"small amount, no exponent", ColumnType::Decimal, 0.00001, "0.00001", 0, 0.00001, true},
        {"leading blank number text", ColumnType::Text, QStringLiteral(" 250"), " 250", 250, 250, true},
        {"number followed by letters", ColumnType::Text, QStringLiteral("12AB"), "12AB", 12, 12, true},
        {"leading point", ColumnType::Text, QStringLiteral(".50"), ".50", 0, 0.5, true},
        {"not a number", ColumnType::Text, QStringLiteral("abc"), "abc", 0, 0, false},
        {"empty text", ColumnType::Text, QStringLiteral(""), "", 0, 0, false},
        {"True as text", ColumnType::Text, QStringLiteral(" true "), " true ", 1, 1, true},
        {"False as text", ColumnType::Text, QStringLiteral("False"), "False", 0, 0, false},
        {"zero text", ColumnType::Text, QStringLiteral("0"), "0", 0, 0, false},
        {"minus one text", ColumnType::Text, QStringLiteral("-1"), "-1", -1, -1, true},
        {"trailing blanks kept", ColumnType::Text, QStringLiteral("CBC  "), "CBC  ", 0, 0, false},
        {"unknown column holding a bool", ColumnType::Unknown, true, "True", 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const db::Recordset rs = oneValue(c.type, c.value);
        const db::Field f = rs[QStringLiteral("v")];
        EXPECT_EQ(f.isNull(), c.value.isNull());
        EXPECT_EQ(f.text(), c.text);
        EXPECT_EQ(f.toLongLong(), c.whole);
        EXPECT_DOUBLE_EQ(f.toDouble(), c.number);
        EXPECT_EQ(f.toBool(), c.flag);
    }
}

TEST(Field, DatesReadFromEveryFormTheServersSend)
{
    const QDateTime pm(QDate(2025, 3, 8), QTime(14, 15, 9));
    const struct {
        QVariant value;
        QDateTime expected;
    } cases[] = {
        {kStamp, kStamp},
        {QStringLiteral("2025-03-08 14:15:09.123"), kStamp},
        {QStringLiteral("2025-03-08 14:15:09"), pm},
        {QStringLiteral("03/08/2025 02:15:09 PM"), pm},
        {QStringLiteral("3/8/2025 2:15:09 PM"), pm},
        {QStringLiteral("03/08/2025 12:00:00 AM"), QDate(2025, 3, 8).startOfDay()},
        {QStringLiteral("2025/03/08"), QDate(2025, 3, 8).startOfDay()},
        {QVariant(), QDateTime()},
        {QStringLiteral("02/30/2025"), QDateTime()},
        {QStringLiteral("not a date"), QDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(oneValue(ColumnType::DateTime, c.value)[QStringLiteral("V")].toDateTime(), c.expected);
    }
}
