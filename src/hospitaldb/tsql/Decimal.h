#pragma once
// Exact decimal numbers, for what SQL Server does with a number it stores in
// a numeric column: it rounds the number to the column's scale and refuses it
// when it does not fit. Done on the number as written, not on its nearest
// double (which, past fifteen digits, may round into or out of range).
#include "hospitaldb/tsql/Catalog.h"
#include <optional>
#include <string>
#include <string_view>

namespace hospitaldb::tsql {

struct Decimal {
    bool negative = false;
    std::string digits; // the coefficient without leading zeros; empty for zero
    int exponent = 0;   // the value is digits x 10^exponent
};

// A numeric or float literal: "12.50", "-.5", "12.", "1e20", "-1.5E-3";
// nullopt for anything else.
std::optional<Decimal> decimalFromLiteral(std::string_view text);
// The shortest decimal that reads back as `value`: the number most likely
// written (0.33335 rather than 0.33334999999999998).
Decimal decimalFromDouble(double value);
Decimal decimalFromInteger(long long value);

// The places a column keeps after the point: a decimal's scale, money's 4;
// -1 for the types that round nothing (the integers, float).
int storedScale(const NumericLimit& limit);

// Rounded to `scale` places after the point, halves away from zero.
Decimal roundedTo(const Decimal& d, int scale);
// In fixed notation: "-0.3334", "100000000000000", "0".
std::string decimalText(const Decimal& d);

// SQL Server's message when `value` does not fit a column with `limit` once
// rounded to the column's scale (cut to a whole number for the integer
// types); empty when it fits. `source` is the value's type as the message
// names it: "int", "numeric" or "float".
std::string overflowMessage(const NumericLimit& limit, const Decimal& value, std::string_view source);

// Exact arithmetic on the numbers the server keeps as doubles, as SQL Server
// adds, subtracts and multiplies money and decimal values: each double is
// read as the decimal it stands for, by its shortest digits, so that a stored
// 35.37 reads as 35.37 and a money amount of sixteen digits keeps them all.
__extension__ typedef __int128 ExactInt;
struct ExactNumber {
    ExactInt coefficient = 0; // the value is coefficient x 10^exponent
    int exponent = 0;
};
// nullopt for infinity and NaN. `significant`: the digits kept, at most 17;
// fewer (15) read a value of unknown type that binary arithmetic left a unit
// or two off as the number meant.
std::optional<ExactNumber> exactFromDouble(double value, int significant = 17);
ExactNumber exactFromInteger(long long value);
// nullopt when the result needs more than 37 digits: the caller falls back
// on doubles (only a float's value can get there).
std::optional<ExactNumber> exactSum(const ExactNumber& a, const ExactNumber& b);
std::optional<ExactNumber> exactProduct(const ExactNumber& a, const ExactNumber& b);
ExactNumber exactNegated(ExactNumber a);
// Rounded to `scale` places after the point, halves away from zero.
ExactNumber exactRounded(const ExactNumber& value, int scale);
// The double nearest the exact value; infinite past a double's range.
double exactToDouble(const ExactNumber& value);

// A value of at most four places whose double stands for exactly that
// number, in ten-thousandths: what most money and decimal values are, and
// what whole-number arithmetic on them keeps exact without reading digits.
inline bool tenThousandths(double value, long long& units)
{
    const double t = value * 1e4;
    if (!(t > -9e15 && t < 9e15)) // also NaN
        return false;
    const long long r = (long long)(t < 0 ? t - 0.5 : t + 0.5);
    if (double(r) / 1e4 != value)
        return false;
    units = r;
    return true;
}
// The value as a whole number when it is one within a long long's range.
std::optional<long long> exactToInteger(const ExactNumber& value);

// A double rounded to `scale` places as a decimal is (by the number it most
// likely was), so that 0.33335 rounds up although its double is a little less.
double roundedDouble(double value, int scale);

} // namespace hospitaldb::tsql
