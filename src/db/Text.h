#pragma once
// Conversions shared by the client layer: how numbers and dates are shown,
// written into SQL text, and read back leniently from text.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace db::text {

// A double as the program shows it: at most 15 significant digits, no
// needless zeros, no exponent ("1250.5", "15000", "33.3333333333333").
QString displayNumber(double value);
// A double that reads back as exactly the same value, without an exponent
// (for comparisons the server must match bit for bit).
QString exactNumber(double value);
// The leading number of a text, as VB's Val reads it: blanks before it are
// skipped, reading stops at the first character that does not fit; nullopt
// when the text does not start with a number. A number beyond a double's
// range reads as infinite (with its sign), one too small for it as none.
std::optional<double> leadingNumber(QStringView text);
// The date forms the program and the servers use: "yyyy-MM-dd[ hh:mm[:ss[.zzz]]]",
// "yyyy/MM/dd", "M/d/yyyy[ h:mm[:ss][ AM|PM]]". Invalid when the text is none of these.
QDateTime parseDateTime(QStringView text);

// A figure as every screen and page shows it with `places` decimals: rounded
// from the decimal it stands for (its shortest digits, at most fifteen
// significant ones, so that a stored 2.675 is 2.675 and not the double just
// below it), halves away from zero as SQL Server converts money: 2.675 shows
// 2.68, 1.005 shows 1.01. Plain digits ("-1234.50"); one that rounds to
// nothing shows without a sign. The second form groups the whole part by
// thousands and writes the point as `locale` does ("1,234.50").
QString fixedDecimal(double value, int places);
QString fixedDecimal(double value, int places, const QLocale& locale);

// A total of money and quantity figures, kept exact in the money's four
// places: each figure counts to four places, so that 0.30 less 0.10 and 0.20
// is 0, where adding doubles leaves -5.55e-17.
class ExactTotal {
public:
    void add(double value);
    double value() const;
    void clear() { units_ = 0; }

private:
    __extension__ __int128 units_ = 0; // ten-thousandths
};

// Whether a number fits the columns the program writes quantities to
// (decimal(18,4): under 10^14) and amounts to (money): SQL Server refuses
// to overflow them, so the windows refuse such a number first.
inline bool fitsQuantityColumn(double value)
{
    return value < 1e14 && value > -1e14; // false for NaN too
}
inline bool fitsMoneyColumn(double value)
{
    return value <= 922337203685477.5807 && value >= -922337203685477.5808;
}
// Whether a whole number fits an int column (counters such as the next
// charge-slip number): -2147483648 to 2147483647.
inline bool fitsIntColumn(double value)
{
    return value <= 2147483647.0 && value >= -2147483648.0;
}

} // namespace db::text
