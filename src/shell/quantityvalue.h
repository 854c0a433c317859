#pragma once
// A quantity as the bills keep it.
#include <QString>
#include <optional>

// The value of a typed quantity: a plain decimal number ("2", "1.5", ".5",
// a sign before it counts) or a fraction of two such numbers ("1/2", "3/2"),
// each number and the quotient taken to the four places the bills keep (half
// away from zero), as the server takes them. Nothing for a text that is no
// number: "", "1/0", "1/2/3", "2..", "a/2". A number too long to read is
// infinite, so that it is refused as too large rather than read as 0.
std::optional<double> quantityValue(const QString& typed);

// The value of a typed price or fee: a plain decimal number only, as
// quantityValue reads one; nothing for a fraction or any other text.
std::optional<double> priceValue(const QString& typed);

// The quantity cell's text as the charge procedures are to receive it: a
// fraction such as 1/2 or 3/4 becomes its value (0.5, 0.75); any other text,
// and a fraction over 0, goes as typed. The program sends the value itself
// so that no installation's procedure has to read the slash.
QString quantityValueText(const QString& typed);
