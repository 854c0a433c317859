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

// A double rounded to `scale` places as a decimal is (by the number it most
// likely was), so that 0.33335 rounds up although its double is a little less.
double roundedDouble(double value, int scale);

} // namespace hospitaldb::tsql
