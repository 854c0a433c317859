#pragma once
// Where a grid's floating editor stands, as the nurse sees it: the line and
// the column under the middle of the box, read from the screen geometry
// (not from the grid's current cell, which is what the typing goes to); no
// line where the box stands outside the lines the grid shows.
#include "controls/FlexGrid.h"
#include "controls/Twips.h"

#include <QLineEdit>
#include <QPoint>
#include <ostream>

struct EntryBoxCell {
    int row = -1, col = -1;
    bool operator==(const EntryBoxCell&) const = default;
};

inline EntryBoxCell cellUnderEntryBox(FlexGrid& grid, const QLineEdit& box)
{
    const QPoint middle = grid.mapFromGlobal(box.mapToGlobal(box.rect().center()));
    EntryBoxCell at;
    // Over no line at all where the box stands outside the grid's lines in view.
    if (!grid.viewport()->geometry().contains(middle))
        return at;
    const int x = toTwips(middle.x()), y = toTwips(middle.y());
    // Each band ends where the next begins: a column is shown wider than set
    // where its heading needs it.
    for (int r = 0; r < grid.Rows() && at.row < 0; ++r) {
        const int end = r + 1 < grid.Rows() ? grid.RowPos(r + 1) : grid.RowPos(r) + grid.RowHeight(r);
        if (y >= grid.RowPos(r) && y < end)
            at.row = r;
    }
    for (int c = 0; c < grid.Cols() && at.col < 0; ++c) {
        const int end = c + 1 < grid.Cols() ? grid.ColPos(c + 1) : grid.ColPos(c) + grid.ColWidth(c);
        if (x >= grid.ColPos(c) && x < end)
            at.col = c;
    }
    return at;
}

// The grid's current cell, to compare with cellUnderEntryBox.
inline EntryBoxCell currentCell(const FlexGrid& grid)
{
    return {grid.Row(), grid.Col()};
}

inline void PrintTo(const EntryBoxCell& c, std::ostream* os)
{
    *os << "line " << c.row << ", column " << c.col;
}
