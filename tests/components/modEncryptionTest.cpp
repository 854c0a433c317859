#include "components/modEncryption.h"

#include <gtest/gtest.h>

namespace {

const QString key = QString::fromLatin1(AccessCodeKey);

struct EncodeCase {
    const char* what;
    QString text;
    QString encoded;
};

class EncodeTable : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTable, EncodesWithTheProgramKey)
{
    const EncodeCase& c = GetParam();
    EXPECT_EQ(CryptAccessCode(QStringLiteral("E"), key, c.text), c.encoded) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    CryptAccessCode, EncodeTable,
    ::testing::Values(EncodeCase{"empty text: the starting value only", QString(), QStringLiteral("3C")},
                      // (97 + 60) mod 255 = 157, XOR 'Q' (81) = 0xCC
                      EncodeCase{"one character", QStringLiteral("a"), QStringLiteral("3CCC")},
                      // the second value is 14: written as a blank and one digit
                      EncodeCase{"value below 16", QStringLiteral("hello"), QStringLiteral("3CF5 E33D115")},
                      EncodeCase{"demo nurse", QStringLiteral("nurse1"), QStringLiteral("3CFB24DF1DD649")},
                      EncodeCase{"apostrophe kept as a character", QStringLiteral("O'Brien"),
                                 QStringLiteral("3CDA57D0 D22C679")},
                      // the key wraps after its thirteenth letter
                      EncodeCase{"16 characters give 34", QStringLiteral("ABCDEFGHIJKLMNOP"),
                                 QStringLiteral("3C2C3B37352E3530353129222B3AD97C85")},
                      // e-acute is 0xE9 and the euro sign 0x80 in Windows-1252, not their Unicode values
                      EncodeCase{"Windows-1252 codes", QString::fromUtf8("\u00E9\u20AC"),
                                 QStringLiteral("3C77A2")}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(CryptAccessCode, CharacterOutsideTheCodePageCountsAsQuestionMark)
{
    EXPECT_EQ(CryptAccessCode(QStringLiteral("E"), key, QString::fromUtf8("a\u0436b")),
              CryptAccessCode(QStringLiteral("E"), key, QStringLiteral("a?b")));
}

TEST(CryptAccessCode, UnknownModeGivesEmptyText)
{
    for (const char* mode : {"", "e", "d", "X", "ED"})
        EXPECT_EQ(CryptAccessCode(QString::fromLatin1(mode), key, QStringLiteral("admin")), QString())
            << mode;
}

TEST(CryptAccessCode, DecodeInvertsEncodeForPrintableTexts)
{
    QString everyPrintable;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        everyPrintable += QChar(c);
    const QStringList texts = {QString(), QStringLiteral("admin"), QStringLiteral("  padded  "),
                               everyPrintable, QString::fromUtf8("Pe\u00F1a \u00C9\u00FF\u20AC\u2122")};
    for (const QString& t : texts) {
        const QString encoded = CryptAccessCode(QStringLiteral("E"), key, t);
        EXPECT_EQ(encoded.size(), 2 + 2 * t.size());
        EXPECT_EQ(CryptAccessCode(QStringLiteral("D"), key, encoded), t) << t.toStdString();
    }
    // Another key gives another code, and still decodes with that key.
    const QString other =
        CryptAccessCode(QStringLiteral("E"), QStringLiteral("XYZ"), QStringLiteral("admin"));
    EXPECT_NE(other, CryptAccessCode(QStringLiteral("E"), key, QStringLiteral("admin")));
    EXPECT_EQ(CryptAccessCode(QStringLiteral("D"), QStringLiteral("XYZ"), other), QStringLiteral("admin"));
}

TEST(CryptAccessCode, MalformedCodeDecodesToEmptyText)
{
    for (const char* bad : {"", "3", "3CD", "3CZZ", "G1DE"})
        EXPECT_EQ(CryptAccessCode(QStringLiteral("D"), key, QString::fromLatin1(bad)), QString()) << bad;
}

} // namespace
