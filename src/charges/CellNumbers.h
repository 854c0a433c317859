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

// A line's quantity is stored in decimal(18,4) columns and its amount in money
// columns, which the server refuses to overflow: the windows refuse such a
// line first. The refusal naming the line, or empty when both fit.
inline QString tooLargeToPost(double quantity, double amount, const QString& description)
{
    if (!db::text::fitsQuantityColumn(quantity))
        return QStringLiteral("The quantity of %1 is too large. A quantity must be less than 100000000000000.")
            .arg(description.trimmed());
    if (!db::text::fitsMoneyColumn(amount))
        return QStringLiteral("The amount of %1 is too large. Please enter a smaller quantity or price.")
            .arg(description.trimmed());
    return QString();
}

// An oxygen line's quantity is taken as typed, a fraction such as 1/2
// included; a text that is no number is refused, naming the line.
inline QString notAQuantity(const QString& description)
{
    return QStringLiteral(
               "The quantity of %1 is not a number. Please enter a number or a fraction such as 1/2.")
        .arg(description.trimmed());
}

// A price or fee is typed as a plain number: a fraction or a number with
// text after it would show as typed and be charged at its first number.
inline QString notAPrice(const QString& description)
{
    return QStringLiteral("The unit price of %1 is not a number. Please enter a number such as 1500 or 1500.50.")
        .arg(description.trimmed());
}

// The first described line of an entry grid (rows 1 to rows - 1) whose
// numbers do not fit, as tooLargeToPost words it; `cell(row, col)` reads the grid.
template <class Cell>
QString firstLineTooLarge(int rows, int descriptionCol, int quantityCol, int amountCol, const Cell& cell)
{
    for (int r = 1; r < rows; ++r) {
        const QString description = cell(r, descriptionCol);
        if (description.trimmed().isEmpty())
            continue;
        const QString refusal =
            tooLargeToPost(cellNumber(cell(r, quantityCol)), cellNumber(cell(r, amountCol)), description);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}
