#include "controls/LineEntryGrid.h"

#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/Twips.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

QLineEdit* newEntryBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtEntry"));
    box->setFrame(false);
    box->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    box->setStyleSheet(QStringLiteral("QLineEdit { background: #C0FFFF; color: palette(window-text); }"));
    box->hide();
    return box;
}

LineEntryGrid::LineEntryGrid(FlexGrid& grid, QLineEdit& box, QLabel& message, QWidget& window)
    : QObject(&window), grid_(grid), box_(box), message_(message)
{
    // Every handler ends an error in the standard box: the window stays usable.
    connect(&grid_, &FlexGrid::EnterCell, this, [this] { reportErrors([this] { mshflexEntry_EnterCell(); }); });
    connect(&grid_, &FlexGrid::LeaveCell, this, [this] { reportErrors([this] { mshflexEntry_LeaveCell(); }); });
    connect(&grid_, &FlexGrid::Scroll, this, [this] { reportErrors([this] { mshflexEntry_Scroll(); }); });
    // A press on a scroll bar gives the keyboard to the grid, as a click on
    // any part of a scroll area does: the box on show keeps it, even where
    // the bar moves nothing.
    for (QScrollBar* bar : {grid_.verticalScrollBar(), grid_.horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] {
            if (!box_.isHidden() && grid_.hasFocus())
                box_.setFocus();
        });
    onKeyDown(box_, [this](int& keyCode, int shift) {
        reportErrors([&] { txtEntry_KeyDown(keyCode, shift); });
    });
    onKeyPress(box_, [this](int& keyAscii) { reportErrors([&] { txtEntry_KeyPress(keyAscii); }); });
    box_.installEventFilter(this);
    onKeyDown(window, [this](int& keyCode, int) {
        if (keyCode != vbKeyF3 || !deleteKey)
            return;
        keyCode = 0;
        reportErrors([this] {
            if (deleteKeyAction) {
                deleteKeyAction();
                return;
            }
            const int row = grid_.Row();
            if (beforeDeleteKey)
                beforeDeleteKey(row);
            DeleteRow(row);
            editLastLine();
        });
    });
}

int LineEntryGrid::maxLengthOf(int col) const
{
    const int n = col >= 0 && col < int(columns.size()) ? columns[size_t(col)].maxLength : 0;
    return n > 0 ? n : 32767; // the box's own "no limit"
}

QString LineEntryGrid::lineNumberText(int number) const
{
    return blankLedNumbers ? QLatin1Char(' ') + QString::number(number) : QString::number(number);
}

bool LineEntryGrid::ExcemptCol(int col) const
{
    for (int slot = 0; slot < 6; ++slot)
        if (locked[slot] == col)
            return true;
    return false;
}

void LineEntryGrid::PutTextBox(int intCol, int introw)
{
    const bool hasPrompt = intCol >= 0 && intCol < int(columns.size()) && !columns[size_t(intCol)].prompt.isEmpty();
    if (promptOnLocked && hasPrompt)
        message_.setText(columns[size_t(intCol)].prompt);
    if (!ExcemptCol(intCol)) {
        if (descriptionCol >= 0 && grid_.TextMatrix(introw, descriptionCol).isEmpty() && intCol > 1)
            return;
        if (!promptOnLocked) {
            message_.clear();
            if (hasPrompt)
                message_.setText(columns[size_t(intCol)].prompt);
        }
        placeBox(intCol, introw);
        awayWithCell_ = false;
        if (box_.isHidden())
            box_.show();
    }
    // The same text again would lose the selection that typing replaces.
    const QString text = grid_.TextMatrix(introw, intCol);
    if (box_.text() != text)
        box_.setText(text);
}

void LineEntryGrid::placeBox(int col, int row)
{
    // A line out of view comes into it first, so that the box stands on it.
    {
        const QSignalBlocker quiet(grid_);
        grid_.scrollToRow(row);
    }
    setBoxOver(col, row);
}

void LineEntryGrid::setBoxOver(int col, int row)
{
    const int left = toTwips(grid_.x()) + grid_.ColPos(col) + 25;
    const int top = toTwips(grid_.y()) + grid_.RowPos(row) + 25;
    box_.setGeometry(twips(left), twips(top), twips(grid_.ColWidth(col) - 20), box_.height());
}

bool LineEntryGrid::cellInView(int col, int row) const
{
    // The whole line, and the middle of the cell across (the last column in
    // view may be cut by the grid's edge and still take the box).
    const int line = row - grid_.FixedRows(), column = col - grid_.FixedCols();
    if (line < 0 || column < 0)
        return false;
    const int top = grid_.rowViewportPosition(line);
    const int middle = grid_.columnViewportPosition(column) + grid_.columnWidth(column) / 2;
    const QWidget& view = *grid_.viewport();
    return top >= 0 && top + grid_.rowHeight(line) <= view.height() && middle >= 0 && middle < view.width();
}

bool LineEntryGrid::CompleteRow(int introw) const
{
    return completeRule && completeRule(introw);
}

void LineEntryGrid::AddRow(int introw)
{
    const int last = grid_.Rows() - 1;
    if (grid_.Rows() > 2 && !CompleteRow(last))
        return;
    if (!CompleteRow(introw))
        return;
    ++lineCounter;
    grid_.setRows(grid_.Rows() + 1);
    grid_.setTextMatrix(grid_.Rows() - 1, 0, lineNumberText(lineCounter));
}

void LineEntryGrid::DeleteRow(int introw)
{
    if (renumberOnDelete) {
        if (grid_.Rows() - grid_.FixedRows() <= 1) {
            for (int c = 1; c < grid_.Cols(); ++c)
                grid_.setTextMatrix(introw, c, QString());
        } else {
            grid_.RemoveItem(introw);
        }
        lineCounter = grid_.Rows() - grid_.FixedRows();
        for (int r = grid_.FixedRows(); r < grid_.Rows(); ++r)
            grid_.setTextMatrix(r, 0, lineNumberText(r - grid_.FixedRows() + 1));
    } else if (introw == grid_.FixedRows()) {
        for (int c = 1; c < grid_.Cols(); ++c)
            grid_.setTextMatrix(introw, c, QString());
    } else {
        grid_.RemoveItem(introw);
        --lineCounter;
    }
    // The editor goes to the last line's first column, and the current cell
    // with it: what is typed next goes to the line the editor shows.
    toLastLine();
}

void LineEntryGrid::toLastLine()
{
    // Column first, on the line the grid holds: leaving a complete line may
    // append one, so the last line is read after that.
    bool moved = false;
    if (grid_.Col() != 1) {
        grid_.setCol(1);
        moved = true;
    }
    const int last = grid_.Rows() - 1;
    if (grid_.Row() != last)
        grid_.setRow(last);
    else if (!moved)
        mshflexEntry_EnterCell();
}

bool LineEntryGrid::QualifiedRow(int introw) const
{
    for (int c = 1; c < grid_.Cols(); ++c)
        if (!grid_.TextMatrix(introw, c).trimmed().isEmpty())
            return true;
    return false;
}

void LineEntryGrid::start()
{
    box_.clear();
    lineCounter = 1;
    grid_.setRow(1);
    grid_.setCol(1);
    box_.resize(box_.width(), twips(grid_.CellHeight()));
    box_.setMaxLength(maxLengthOf(1));
    PutTextBox(1, 1);
}

void LineEntryGrid::mshflexEntry_EnterCell()
{
    if (enterCellRule && !enterCellRule())
        return;
    const int col = grid_.Col();
    if (col > lastEditable())
        return;
    box_.setMaxLength(maxLengthOf(col));
    box_.setText(grid_.TextMatrix(grid_.Row(), col));
    box_.selectAll();
    PutTextBox(col, grid_.Row());
    if (!box_.isHidden())
        box_.setFocus();
}

bool LineEntryGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &box_ && event->type() == QEvent::FocusIn)
        txtEntry_GotFocus();
    return QObject::eventFilter(watched, event);
}

void LineEntryGrid::txtEntry_GotFocus()
{
    // The focus comes back after every move and after a pick list: setting
    // the length resets the box's text, which would drop the selection that
    // the nurse's typing is meant to replace.
    const int length = maxLengthOf(grid_.Col());
    if (box_.maxLength() == length)
        return;
    const bool whole = !box_.text().isEmpty() && box_.selectedText() == box_.text();
    box_.setMaxLength(length);
    if (whole)
        box_.selectAll();
}

void LineEntryGrid::mshflexEntry_LeaveCell()
{
    // Text typed and not confirmed with Enter is dropped.
    awayWithCell_ = false;
    box_.hide();
    box_.clear();
    if (CompleteRow(grid_.Row()) && grid_.Col() < lastEditable())
        AddRow(grid_.Row());
}

void LineEntryGrid::mshflexEntry_Scroll()
{
    // Only the user's own scroll puts the box away. The grid also scrolls by
    // itself (a line removed below the view's foot, a line brought into
    // view): a box on show then stays over its cell, with what is typed in it
    // and the focus, and a box put away by the move under way waits for the
    // cell it enters.
    if (!grid_.scrolledByUser()) {
        if (!box_.isHidden())
            placeBox(grid_.Col(), grid_.Row());
        return;
    }
    if (scrollMovesBox) {
        followScroll();
        return;
    }
    // The keyboard stays in the grid, where a click or an arrow brings the
    // box back: put away with the box, it would fall to the window's next
    // control, and Enter meant for the line would press a button there.
    if (box_.hasFocus())
        grid_.setFocus();
    box_.hide();
    grid_.setCol(0);
}

void LineEntryGrid::followScroll()
{
    if (box_.isHidden() && !awayWithCell_)
        return; // this cell takes no box
    const int col = grid_.Col(), row = grid_.Row();
    if (cellInView(col, row)) {
        // What is typed in the box stays: the cell is the same one.
        setBoxOver(col, row);
        box_.show();
        if (grid_.hasFocus())
            box_.setFocus();
        awayWithCell_ = false;
        return;
    }
    // Out of view the box would stand over the window's other controls: it
    // waits for its cell to come back, and the keyboard waits in the grid.
    if (box_.hasFocus())
        grid_.setFocus();
    box_.hide();
    awayWithCell_ = true;
}

void LineEntryGrid::editLastLine()
{
    const int last = grid_.Rows() - 1;
    if (CompleteRow(last))
        AddRow(last);
    toLastLine();
}

bool LineEntryGrid::enterSequence()
{
    const int col = grid_.Col();
    if (enterRule && !enterRule(col))
        return false;
    if (CompleteRow(grid_.Row()))
        AddRow(grid_.Row());
    if (col == (lastEntryCol >= 0 ? lastEntryCol : lastEditable())) {
        const int row = grid_.Row();
        grid_.setCol(1);
        if (row < grid_.Rows() - 1)
            grid_.setRow(row + 1);
        return true;
    }
    int next = col + 1;
    while (next < lastEditable() && ExcemptCol(next))
        ++next;
    if (stayWhenAllLocked && (next > lastEditable() || ExcemptCol(next)))
        return true;
    grid_.setCol(next);
    return true;
}

void LineEntryGrid::txtEntry_KeyDown(int& keyCode, int shift)
{
    // Ctrl+A selects the whole text, in the numeric columns too, whose key
    // filter would drop it.
    if (keyCode == 'A' && (shift & vbCtrlMask)) {
        box_.selectAll();
        keyCode = 0;
        return;
    }
    const int col = grid_.Col();
    const int row = grid_.Row();
    switch (keyCode) {
    case vbKeyHome:
        for (int c = col - 1; c >= 1; --c)
            if (!ExcemptCol(c)) {
                grid_.setCol(c);
                break;
            }
        break;
    case vbKeyEnd:
        for (int c = col + 1; c <= (endLastCol >= 0 ? endLastCol : lastEditable()); ++c)
            if (!ExcemptCol(c)) {
                grid_.setCol(c);
                break;
            }
        break;
    case vbKeyReturn:
        keyCode = 0;
        if (!enterSequence())
            return; // the rule ended the handling: the box stays where it is
        break;
    case vbKeyUp:
        if (row > 1)
            grid_.setRow(row - 1);
        break;
    case vbKeyDown:
        if (row < grid_.Rows() - 1)
            grid_.setRow(row + 1);
        break;
    case vbKeyLeft:
    case vbKeyRight:
        if (arrowsInBox)
            return;
        keyCode = 0;
        mshflexEntry_EnterCell();
        return;
    default:
        return;
    }
    keyCode = 0;
    box_.setMaxLength(maxLengthOf(grid_.Col()));
    mshflexEntry_EnterCell();
}

void LineEntryGrid::txtEntry_KeyPress(int& keyAscii)
{
    const int col = grid_.Col();
    if (col >= 0 && col < int(columns.size()) && columns[size_t(col)].numeric)
        keyAscii = numericKeyOnly(keyAscii);
    else
        keyAscii = KeyPressHelper2.AllUppers(keyAscii);
}
