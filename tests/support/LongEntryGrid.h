#pragma once
// An entry grid longer than its view, as the nurse has it after typing a
// dozen charges: the lines filled, the empty line after them holding the
// editor, and the view scrolled to its foot. The window is the active one,
// so that the keyboard goes where the program puts the focus; keys are typed
// into whichever widget holds it, as on a desktop.
#include "controls/FlexGrid.h"
#include "controls/LineEntryGrid.h"
#include "controls/MsgBoxButtons.h"
#include "support/EntryBoxLine.h"
#include "support/OnScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

// Lines 1 to `lines`: department `dept`, code "Cn", description "EXAM n",
// quantity 1, price and amount 100 (as far as the grid has columns); then one empty line, which takes the
// editor; then the view at its foot. False when the grid still fits its view.
inline bool fillPastTheView(FlexGrid& grid, LineEntryGrid& entry, int lines, const QString& dept)
{
    grid.setRows(lines + 2);
    for (int r = 1; r <= lines; ++r) {
        const QString n = QString::number(r);
        const QStringList cells{n, dept, "C" + n, "EXAM " + n, "1", "100", "100"};
        for (int c = 0; c < std::min(int(cells.size()), grid.Cols()); ++c)
            grid.setTextMatrix(r, c, cells[c]);
    }
    grid.setTextMatrix(lines + 1, 0, QString::number(lines + 1));
    entry.lineCounter = lines + 1;
    grid.setCol(1);
    grid.setRow(lines + 1);
    QScrollBar& bar = *grid.verticalScrollBar();
    bar.setValue(bar.maximum());
    return bar.maximum() > 0;
}

inline void activate(QWidget& window)
{
    window.window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.window()));
}

// A line the view shows whole, below its first: the second line in view.
inline int lineInView(const FlexGrid& grid)
{
    return grid.TopRow() + 1;
}

inline void clickCell(FlexGrid& grid, int row, int col)
{
    const QModelIndex cell = grid.model()->index(row - grid.FixedRows(), col - grid.FixedCols());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
}

inline void typeIntoFocus(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing holds the keyboard";
    QTest::keyClicks(focus, text);
}

inline void pressIntoFocus(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing holds the keyboard";
    QTest::keyClick(focus, key);
}

// The editor on show over `cell`, which is the grid's current cell, and
// holding the keyboard.
inline void expectEditorOn(FlexGrid& grid, QLineEdit& box, EntryBoxCell cell)
{
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(cellUnderEntryBox(grid, box), cell);
    EXPECT_EQ(currentCell(grid), cell);
    EXPECT_TRUE(box.hasFocus()) << "the keyboard is in "
                                << (QApplication::focusWidget()
                                        ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nothing"));
}

// F3 pressed on a line in view (clicked first, as the nurse does): the line
// goes and the editor stands on the code cell of the last line, `last`, with
// the keyboard; `dept` typed and Enter land there.
inline void f3OnALineInView(FlexGrid& grid, QLineEdit& box, int last, const QString& dept)
{
    const int line = lineInView(grid);
    clickCell(grid, line, 1);
    ASSERT_EQ(currentCell(grid), (EntryBoxCell{line, 1}));
    pressIntoFocus(Qt::Key_F3);
    ASSERT_EQ(grid.Rows(), last + 1);
    expectEditorOn(grid, box, {last, 1});
    typeIntoFocus(dept);
    pressIntoFocus(Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(last, 1), dept);
}

// The Delete button clicked on a line in view, picked by its description
// (a cell the editor does not cover), and its question answered Yes on
// screen: the line goes, `rows` are left, and the editor stands on the code
// cell of the line now current, with the keyboard: `dept` typed lands in it,
// in place of the code it shows selected.
inline void deleteALineInView(FlexGrid& grid, QLineEdit& box, QAbstractButton& deleteButton, OnScreen& screen,
                              int rows, const QString& dept)
{
    const int line = lineInView(grid);
    clickCell(grid, line, 3);
    ASSERT_EQ(currentCell(grid), (EntryBoxCell{line, 3}));
    ASSERT_TRUE(box.isHidden());
    screen.answer(vbYes);
    QTest::mouseClick(&deleteButton, Qt::LeftButton);
    EXPECT_EQ(screen.boxes(), QStringList{"Are you sure to delete EXAM " + QString::number(line) + "?"});
    screen.clear();
    ASSERT_EQ(grid.Rows(), rows);
    expectEditorOn(grid, box, {line, 1});
    typeIntoFocus(dept);
    EXPECT_EQ(box.text(), dept);
}
