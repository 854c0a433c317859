#pragma once
// Paints a grid's plain text cell as the style paints an item view's cell,
// without the style's general layout of check box, picture and elided text,
// which a list of thousands of patients pays for on every visible cell.
#include <QStyleOptionViewItem>

class QPainter;

// Whether paintTextCell draws this cell as the style would: text alone on
// one line, no picture, no check box, no focus frame.
bool isPlainTextCell(const QStyleOptionViewItem& option);

// Draws the cell's background, selection and text, in the option's font.
void paintTextCell(QPainter& painter, const QStyleOptionViewItem& option);

// The font a grid cell's text is drawn in: `font` without the cosmetic
// shaping (kerning, ligatures) of Latin script.
QFont gridCellFont(QFont font);
