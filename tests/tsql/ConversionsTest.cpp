// Date, number and text rules the server applies to every value it converts or compares.
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/runtime/Runtime.h"

#include <gtest/gtest.h>

using namespace hospitaldb::tsql;

namespace {

TEST(ParseDateTime, EveryFormTheClientSends)
{
    struct {
        const char* text;
        const char* canonical; // nullptr: does not convert
    } cases[] = {
        {"03/08/2025 02:15:09 PM", "2025-03-08 14:15:09.000"},
        {"3/8/2025 1:00:00 PM", "2025-03-08 13:00:00.000"},
        {"05/12/2024 7:00:00 AM", "2024-05-12 07:00:00.000"},
        {"03/08/2025 12:30:00 AM", "2025-03-08 00:30:00.000"},
        {"03/08/2025 12:30:00 PM", "2025-03-08 12:30:00.000"},
        {"05/12/2024 ", "2024-05-12 00:00:00.000"},
        {"2025/03/08", "2025-03-08 00:00:00.000"},
        {"03/08/2025", "2025-03-08 00:00:00.000"},
        {"03/08/2025 17:00:00", "2025-03-08 17:00:00.000"},
        {"  2025-03-08 14:15:09.5 ", "2025-03-08 14:15:09.500"},
        {"2025-03-08T14:15:09", "2025-03-08 14:15:09.000"},
        {"2025-03-08 14:15:09.002", "2025-03-08 14:15:09.003"}, // datetime keeps 1/300 s
        {"2025-12-31 23:59:59.999", "2026-01-01 00:00:00.000"},
        {"20250308", "2025-03-08 00:00:00.000"},
        {"3/8/25", "2025-03-08 00:00:00.000"},
        {"Mar  8 2025  5:07PM", "2025-03-08 17:07:00.000"},
        {"02/29/2024", "2024-02-29 00:00:00.000"},
        {"", "1900-01-01 00:00:00.000"},
        {"   ", "1900-01-01 00:00:00.000"},
        {"02/29/2025", nullptr},
        {"13/08/2025", nullptr},
        {"03/08/2025 25:00:00", nullptr},
        {"03/08/2025 13:00:00 PM", nullptr},
        {"03/08/2025 10:61", nullptr},
        {"1/2", nullptr},
        {"12AB", nullptr},
        {"03/08/2025 xx", nullptr},
        {"03-08/2025", nullptr},
    };
    for (const auto& c : cases) {
        auto v = parseDateTime(c.text);
        if (c.canonical)
            EXPECT_EQ(v.value_or("<fails>"), c.canonical) << '"' << c.text << '"';
        else
            EXPECT_FALSE(v.has_value()) << '"' << c.text << "\" gave " << *v;
    }
}

TEST(ParseNumber, BlanksSignsAndPoints)
{
    struct {
        const char* text;
        double value;
        bool ok;
    } cases[] = {{"1500", 1500, true}, {" 250", 250, true}, {"02", 2, true},     {".50", 0.5, true},
                 {"12.", 12, true},    {"-150", -150, true}, {"+3 ", 3, true},   {"", 0, true},
                 {"33.3333333333333", 33.3333333333333, true},
                 {"1/2", 0, false},    {"12AB", 0, false},   {".", 0, false},    {"-", 0, false},
                 {"1 2", 0, false},    {"1e5", 0, false}};
    for (const auto& c : cases) {
        auto v = parseNumber(c.text);
        ASSERT_EQ(v.has_value(), c.ok) << '"' << c.text << '"';
        if (c.ok)
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
    EXPECT_FALSE(parseNumber("", false).has_value());
    // int refuses a decimal point; bit takes True/False.
    EXPECT_EQ(detail::parseInt(" -12 ").value_or(0), -12);
    EXPECT_FALSE(detail::parseInt("12.0").has_value());
    EXPECT_EQ(detail::parseBit("True").value_or(-1), 1);
    EXPECT_EQ(detail::parseBit("false").value_or(-1), 0);
    EXPECT_FALSE(detail::parseBit("yes").has_value());
}

TEST(CompareText, CaseAndTrailingBlanksDoNotCount)
{
    EXPECT_EQ(compareText("abc", "ABC"), 0);
    EXPECT_EQ(compareText("1234", "1234   "), 0);
    EXPECT_NE(compareText(" 1234", "1234"), 0);
    EXPECT_LT(compareText("Census", "diet list"), 0);
    EXPECT_LT(compareText("diet list", "Discharges"), 0);
    EXPECT_LT(compareText("ab", "abc"), 0);
    EXPECT_EQ(compareText("ÉCOLE", "école"), 0);
    EXPECT_NE(compareText("école", "ecole"), 0); // accent-sensitive
    EXPECT_GT(compareText("b\xff", "B"), 0);    // stray bytes order consistently
}

// SQL Server's default collation orders as a dictionary does: an accented
// letter beside its base letter, the accent deciding only between names that
// are otherwise the same; and it stays accent-sensitive for equality.
TEST(CompareText, AccentedLettersSortBesideTheirBaseLetter)
{
    // In the order a list must show them.
    const char* names[] = {"ALVAREZ", "ÁLVAREZ", "ALVES",   "CRUZ",  "ÇRUZ", "CRUZA",  "MULLER", "MÜLLER", "MULLERS",
                           "PENA",    "PEÑA",    "PEÑAS",   "PENB",  "PEREZ", "PÉREZ", "PEZ",   "SIMON",  "ŠIMON",
                           "SOTO",    "ZAMORA",  "ZÚÑIGA"};
    for (size_t i = 0; i < std::size(names); ++i)
        for (size_t j = 0; j < std::size(names); ++j) {
            const int expected = (i > j) - (i < j);
            const int got = compareText(names[i], names[j]);
            EXPECT_EQ((got > 0) - (got < 0), expected) << names[i] << " vs " << names[j];
        }
    // Letter case aside, every accent counts.
    const struct {
        const char *a, *b;
        bool equal;
    } pairs[] = {{"PEÑA", "peña", true},   {"ÁLVAREZ", "álvarez", true}, {"ŠIMON", "šimon", true},
                 {"ŸVES", "ÿves", true},   {"ŒUVRE", "œuvre", true},     {"PEÑA", "PENA", false},
                 {"ÁLVAREZ", "ALVAREZ", false}, {"é", "è", false},       {"MÜLLER", "MULLER", false}};
    for (const auto& p : pairs)
        EXPECT_EQ(compareText(p.a, p.b) == 0, p.equal) << p.a << " vs " << p.b;
}

// A sort on one key of bytes must list rows as a sort on the name parts
// under the collation does: NULL first, case and trailing blanks ignored, a
// shorter part before a longer one, the next part only when one ties.
TEST(SortKey, OrdersAsTheCollationPartByPart)
{
    using Part = std::optional<std::string_view>;
    auto key = [](Part a, Part b) {
        std::string k;
        appendSortKey(k, a);
        appendSortKey(k, b);
        return k;
    };
    // In the order a list must show them; each row's two forms tie.
    struct {
        Part last, first, lastAgain, firstAgain;
    } rows[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "ANA", std::nullopt, "ana "},
        {"", std::nullopt, "  ", std::nullopt},
        {"", "ZOE", "", "zoe"},
        {std::string_view("\0", 1), "A", std::string_view("\0", 1), "a"},
        {"\x01", "A", "\x01", "A"},
        {"ALVAREZ", "ZOE", "alvarez", "zoe"},
        {"ÁLVAREZ", "ANA", "álvarez", "ana"},
        {"ALVES", "ANA", "alves", "ana"},
        {"b\xff", "A", "B\xff", "a"}, // a stray byte stands for itself
        {"CRUZ", std::nullopt, "cruz", std::nullopt},
        {"CRUZ", "", "Cruz ", ""},
        {"CRUZ", "ANA", "cruz", "ANA"},
        {"CRUZ", "ANA MARIE", "CRUZ  ", "ana marie"},
        {"CRUZ", "ANAMARIE", "cruz", "anamarie"},
        {"CRUZ", "ZOE", "CRUZ", "Zoe"},
        {"CRUZ DE", "ANA", "Cruz de", "ANA"},
        {"CRUZADO", "ANA", "cruzado", "ana"},
        {"DELA CRUZ", "ANA", "dela cruz", "ANA"},
        {"PENA", "ZOE", "pena", "zoe"},
        {"PEÑA", "ANA", "peña", "ana"},
        {"PEÑA", "ÁNA", "peña", "ána"},
        {"PEÑAS", "ANA", "PEñAS", "ANA"},
        {"PENB", "ANA", "penb", "ana"},
        {"ZAMORA", "ANA", "zamora", "ana"},
    };
    const size_t n = std::size(rows);
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(key(rows[i].last, rows[i].first), key(rows[i].lastAgain, rows[i].firstAgain)) << "row " << i;
        for (size_t j = i + 1; j < n; ++j)
            EXPECT_LT(key(rows[i].last, rows[i].first), key(rows[j].last, rows[j].first)) << i << " before " << j;
    }
    // And pair by pair as the collation itself orders single parts.
    const char* texts[] = {"",     "a",    "A ",   "ab",   "aB c",  "abc",   "b",    "É",     "é",     "e",
                           "è",    "ea",   "éa",   "eb",   "z",     "ž",     "ÿ",    "y",     "ß",     "ss",
                           "st",   "æ",    "ae",   "pena", "peña",  "penb",  "pen",  "peñ",   "\x7f",  "a\xc3",
                           "\xf1", "日本", "ñ日", "n日"};
    for (const char* a : texts)
        for (const char* b : texts) {
            const int byCollation = compareText(a, b);
            const int byKey = key(a, std::nullopt).compare(key(b, std::nullopt));
            EXPECT_EQ((byCollation > 0) - (byCollation < 0), (byKey > 0) - (byKey < 0)) << a << " vs " << b;
        }
}

TEST(TypeFromDeclaration, MapsServerTypeNames)
{
    EXPECT_EQ(typeFromDeclaration("varchar(15) COLLATE TSQL"), SqlType::Text);
    EXPECT_EQ(typeFromDeclaration("char(1)"), SqlType::Text);
    EXPECT_EQ(typeFromDeclaration("\"varchar(max)\" COLLATE TSQL"), SqlType::Text);
    EXPECT_EQ(typeFromDeclaration("money"), SqlType::Decimal);
    EXPECT_EQ(typeFromDeclaration("decimal(18,4)"), SqlType::Decimal);
    EXPECT_EQ(typeFromDeclaration("SMALLINT"), SqlType::Int);
    EXPECT_EQ(typeFromDeclaration("bit"), SqlType::Bit);
    EXPECT_EQ(typeFromDeclaration("datetime"), SqlType::DateTime);
    EXPECT_EQ(typeFromDeclaration("geography"), SqlType::Unknown);
}

TEST(Like, SqlServerWildcards)
{
    struct {
        const char* value;
        const char* pattern;
        bool match;
    } cases[] = {{"Polysulfone", "po%", true},   {"apo", "po%", false},       {"POLY  ", "poly", true},
                 {"poly", "poly ", false},        {"abc", "a_c", true},        {"ac", "a_c", false},
                 {"b1", "[a-c]1", true},          {"d1", "[a-c]1", false},     {"d1", "[^a-c]1", true},
                 {"50%", "50[%]", true},          {"x", "%", true},            {"", "%", true},
                 {"abcabd", "%ab_", true},        {"ÉCOLE", "éco%", true},
                 // The value's trailing blanks need not match; the pattern's must.
                 {"xy ", "xy ", true},            {"xy  ", "xy ", true},       {"xy ", "xy", true},
                 {"xy", "xy ", false},            {"xy ", "xy_", true},        {"xy", "xy_", false},
                 {"xy  ", "%y", true},            {"x y", "x", false},         {" ", "", true},
                 // Accent-sensitive; a range is the collation's order.
                 {"PEÑA", "pen%", false},         {"PEÑA", "peñ%", true},      {"peña", "PE[Ñ]A", true},
                 {"ñ", "[a-z]", true},            {"Á1", "[a-c]1", true},      {"PEÑA", "PE[M-N]A", false},
                 {"PEÑA", "PE[N-O]A", true},      {"ž", "[a-z]", false},
                 {"", " ", false},                {"ab ", "ab[ ]", true},      {"a b ", "%b", true}};
    for (const auto& c : cases)
        EXPECT_EQ(detail::likeMatch(c.value, c.pattern), c.match) << c.value << " LIKE " << c.pattern;
}

} // namespace
