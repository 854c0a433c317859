#pragma once
// A quantity as the bills keep it.
#include <QString>

// The quantity cell's text as the charge procedures are to receive it: a
// fraction such as 1/2 or 3/4 becomes its value (0.5, 0.75), rounded to the
// four places the bills keep (half away from zero); any other text, and a
// fraction over 0, goes as typed. The program sends the value itself so that
// no installation's procedure has to read the slash.
QString quantityValueText(const QString& typed);
