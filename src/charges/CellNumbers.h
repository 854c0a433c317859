#pragma once
// How the entry windows read and write numbers in their text cells: a cell
// reads as its leading number (0 when it starts with none), and a computed
// number is written as its plain decimal text ("19", "37.5", no separators).
#include "db/Text.h"
#include <QString>

inline double cellNumber(const QString& text)
{
    return db::text::leadingNumber(text).value_or(0);
}

inline QString plainNumber(double value)
{
    return db::text::displayNumber(value);
}
