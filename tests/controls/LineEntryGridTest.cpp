// The line editor on a small window of its own: CODE (1), a description the
// Enter rule fills (2), a numeric QTY (3) and a NOTE (4); a line is complete
// when the first three are filled.
#include "controls/FlexGrid.h"
#include "controls/LineEntryGrid.h"
#include "support/EntryBoxLine.h"
#include "support/LongEntryGrid.h"
#include "support/MsgBoxScript.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class LineEntryGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(800, 300);
        grid = new FlexGrid(&window);
        grid->setGeometry(10, 10, 700, 200);
        box = new QLineEdit(&window);
        box->hide();
        message = new QLabel(&window);
        grid->setRows(2);
        grid->setCols(6); // column 5 carries a value the window keeps
        engine = new LineEntryGrid(*grid, *box, *message, window);
        engine->columns = {{}, {10, false, "Type the code."}, {45, false, {}}, {2, true, {}}, {20, false, "A note."}};
        engine->locked[0] = 2;
        engine->completeRule = [this](int row) {
            for (int c : {1, 2, 3})
                if (grid->TextMatrix(row, c).isEmpty())
                    return false;
            return true;
        };
        engine->enterRule = [this](int col) {
            const int row = grid->Row();
            if (col == 1) {
                if (box->text() == "NONE")
                    return false; // nothing found: the box stays
                grid->setTextMatrix(row, 1, box->text());
                grid->setTextMatrix(row, 2, "EXAM " + box->text());
                grid->setTextMatrix(row, 3, "1");
            } else if (col == 3 || col == 4) {
                grid->setTextMatrix(row, col, box->text());
            }
            return true;
        };
        window.show();
        engine->start();
    }

    void type(const QString& text) { QTest::keyClicks(box, text); }
    void key(Qt::Key k) { QTest::keyClick(box, k); }
    void fillLine(int row, const QString& code)
    {
        grid->setTextMatrix(row, 1, code);
        grid->setTextMatrix(row, 2, "EXAM " + code);
        grid->setTextMatrix(row, 3, "1");
    }
    // One empty line again, and "CBC" entered on it: a complete line 1 and
    // an empty line 2, the box on line 1's QTY.
    void startWithCbc()
    {
        grid->setRows(2);
        for (int col = 1; col < grid->Cols(); ++col)
            grid->setTextMatrix(1, col, QString());
        engine->start();
        type("CBC");
        key(Qt::Key_Return);
    }
    QStringList numbers() const
    {
        QStringList n;
        for (int r = 1; r < grid->Rows(); ++r)
            n << grid->TextMatrix(r, 0);
        return n;
    }

    QWidget window;
    FlexGrid* grid = nullptr;
    QLineEdit* box = nullptr;
    QLabel* message = nullptr;
    LineEntryGrid* engine = nullptr;
};

TEST_F(LineEntryGridTest, StartsWithTheBoxOverTheFirstCodeCellAndItsPrompt)
{
    EXPECT_FALSE(box->isHidden());
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(message->text(), "Type the code.");
    EXPECT_EQ(box->maxLength(), 10);
}

TEST_F(LineEntryGridTest, KeysMoveToTheNextUnlockedCellAndTheBoxFollows)
{
    struct Case {
        const char* name;
        std::vector<int> locked;
        int fromCol;
        Qt::Key key;
        int col;
        bool boxShown;
    };
    const Case cases[] = {
        {"Home skips the locked columns", {2, 3}, 4, Qt::Key_Home, 1, true},
        {"Home stops at an open QTY", {2}, 4, Qt::Key_Home, 3, true},
        {"Home in column 1 stays", {2}, 1, Qt::Key_Home, 1, true},
        {"End in the last column stays", {2}, 4, Qt::Key_End, 4, true},
        {"End skips the locked columns", {2, 3}, 1, Qt::Key_End, 4, true},
        {"Enter skips a locked QTY", {2, 3}, 1, Qt::Key_Return, 4, true},
        {"Enter stops at an open QTY", {2}, 1, Qt::Key_Return, 3, true},
        {"Enter in the last column goes to CODE", {2}, 4, Qt::Key_Return, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::fill(std::begin(engine->locked), std::end(engine->locked), 0);
        std::copy(c.locked.begin(), c.locked.end(), engine->locked);
        grid->setTextMatrix(1, 1, "CBC");
        grid->setTextMatrix(1, 2, "EXAM CBC");
        grid->setCol(c.fromCol);
        if (c.key == Qt::Key_Return && c.fromCol == 1)
            box->setText("CBC");
        key(c.key);
        EXPECT_EQ(grid->Col(), c.col);
        EXPECT_EQ(box->isHidden(), !c.boxShown);
        EXPECT_EQ(box->text(), grid->TextMatrix(grid->Row(), grid->Col()));
        grid->setRow(1);
    }
}

TEST_F(LineEntryGridTest, UpAndDownStayWithinTheLines)
{
    fillLine(1, "CBC");
    engine->AddRow(1);
    ASSERT_EQ(grid->Rows(), 3);
    key(Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 1);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(LineEntryGridTest, ARuleThatFindsNothingLeavesTheBoxWhereItIs)
{
    type("NONE");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(box->text(), "NONE");
    EXPECT_EQ(grid->Rows(), 2);
}

TEST_F(LineEntryGridTest, ANewNumberedLineOnlyWhenTheLastLineIsComplete)
{
    type("CBC");
    key(Qt::Key_Return);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(numbers(), (QStringList{"", "2"}));
    EXPECT_EQ(grid->Col(), 3);

    // Line 1 completed again while line 2 is still empty: nothing is added.
    engine->AddRow(1);
    EXPECT_EQ(grid->Rows(), 3);
    fillLine(2, "TROP");
    engine->AddRow(1); // any complete line adds once the last one is complete
    EXPECT_EQ(numbers(), (QStringList{"", "2", "3"}));
}

TEST_F(LineEntryGridTest, F3EmptiesTheFirstLineAndRemovesAnyOther)
{
    fillLine(1, "CBC");
    engine->AddRow(1);
    fillLine(2, "TROP");
    engine->AddRow(2);
    ASSERT_EQ(grid->Rows(), 4);
    grid->setTextMatrix(1, 5, "carried");
    QStringList before;
    engine->beforeDeleteKey = [&](int row) { before << grid->TextMatrix(row, 1); };

    grid->setRow(1);
    QTest::keyClick(box, Qt::Key_F3);
    EXPECT_EQ(grid->Rows(), 4);
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(grid->TextMatrix(1, c), "") << c;

    grid->setRow(2);
    QTest::keyClick(box, Qt::Key_F3);
    EXPECT_EQ(grid->Rows(), 3);
    EXPECT_EQ(engine->lineCounter, 2);
    EXPECT_EQ(before, (QStringList{"CBC", "TROP"}));
}

// F3 puts the editor on the last line: the current cell goes with it, so that
// what is typed next lands on the line the editor shows and no other.
TEST_F(LineEntryGridTest, AfterF3WhatIsTypedGoesToTheLineTheBoxShows)
{
    const struct {
        bool renumber;
        int pressedOn;
        QStringList after; // the codes of the lines once "ECG" is typed
    } cases[] = {
        {false, 1, {"", "TROP", "ECG"}},
        {false, 2, {"CBC", "ECG"}},
        {true, 1, {"TROP", "ECG"}},
        {true, 2, {"CBC", "ECG"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "renumber " << c.renumber << ", F3 on line " << c.pressedOn);
        engine->renumberOnDelete = c.renumber;
        startWithCbc();
        fillLine(2, "TROP");
        engine->AddRow(2);
        ASSERT_EQ(grid->Rows(), 4);
        grid->setRow(c.pressedOn);
        grid->setCol(3);
        QTest::keyClick(box, Qt::Key_F3);
        EXPECT_FALSE(box->isHidden());
        EXPECT_EQ(cellUnderEntryBox(*grid, *box), (EntryBoxCell{grid->Rows() - 1, 1}));
        EXPECT_EQ(currentCell(*grid), cellUnderEntryBox(*grid, *box));
        box->selectAll();
        type("ECG");
        key(Qt::Key_Return);
        QStringList codes;
        for (int r = 1; r < grid->Rows(); ++r)
            if (!grid->TextMatrix(r, 1).isEmpty() || r < grid->Rows() - 1)
                codes << grid->TextMatrix(r, 1);
        EXPECT_EQ(codes, c.after);
    }
}

TEST_F(LineEntryGridTest, LeftAndRightBringBackTheStoredTextAndLeavingACellDropsTheTyped)
{
    fillLine(1, "CBC");
    grid->setCol(4);
    grid->setTextMatrix(1, 4, "FASTING");
    grid->setCol(3);
    grid->setCol(4);
    box->setText("NEW NOTE");
    key(Qt::Key_Left);
    EXPECT_EQ(box->text(), "FASTING");
    EXPECT_EQ(grid->Col(), 4);
    box->setText("NEW NOTE");
    key(Qt::Key_Right);
    EXPECT_EQ(box->text(), "FASTING");

    box->setText("TYPED");
    grid->setCol(3);
    EXPECT_EQ(grid->TextMatrix(1, 4), "FASTING");
    EXPECT_EQ(box->text(), "1");
}

TEST_F(LineEntryGridTest, WhatIsTypedInACellWithATextReplacesIt)
{
    type("CBC");
    key(Qt::Key_Return); // QTY holds "1", selected
    ASSERT_EQ(grid->Col(), 3);
    type("2");
    EXPECT_EQ(box->text(), "2");
}

TEST_F(LineEntryGridTest, TheBoxKeepsEachCellsWholeTextSelectedAsTheFocusComesAndGoes)
{
    // As on a desktop: the box is hidden and shown at every move, and a pick
    // list takes the window's activation away and gives it back.
    QApplication::setActiveWindow(&window);
    type("CBC");
    key(Qt::Key_Return); // QTY holds "1"
    ASSERT_EQ(grid->Col(), 3);
    EXPECT_EQ(box->selectedText(), "1");
    QWidget pickList;
    pickList.show();
    QApplication::setActiveWindow(&pickList);
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "1");
    type("2");
    EXPECT_EQ(box->text(), "2");
    box->deselect();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->selectedText(), "2") << "Ctrl+A in a numeric column";
}

TEST_F(LineEntryGridTest, QtyTakesOnlyDigitsPointAndSlashOtherColumnsTypeCapitals)
{
    fillLine(1, "CBC");
    grid->setCol(3);
    box->clear();
    type("a-,.5");
    EXPECT_EQ(box->text(), ".5");
    box->clear();
    type("x/9");
    EXPECT_EQ(box->text(), "/9");
    grid->setCol(4);
    box->clear();
    type("x ray's");
    EXPECT_EQ(box->text(), "X RAY'S"); // the window, not the engine, swallows the apostrophe
}

TEST_F(LineEntryGridTest, NoBoxPastCodeWhileTheDescriptionIsEmpty)
{
    message->setText("Type the code.");
    grid->setCol(4);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(message->text(), "Type the code.");
    grid->setCol(1);
    EXPECT_FALSE(box->isHidden());
}

// Past what the view shows, with the view at its foot: F3 shortens the grid
// and the view scrolls up by itself while the box goes to the last line. The
// box stays there, and the keys typed next reach it, not the window's next
// control.
TEST_F(LineEntryGridTest, PastTheViewF3LeavesTheBoxOnTheLastLineWithTheKeyboard)
{
    QLineEdit next(&window); // the control the focus would fall to
    next.setGeometry(10, 250, 100, 20);
    next.show();
    for (const bool renumber : {false, true}) {
        SCOPED_TRACE(renumber ? "F3 renumbers" : "F3 keeps the numbers");
        engine->renumberOnDelete = renumber;
        activate(window);
        ASSERT_TRUE(fillPastTheView(*grid, *engine, 11, "CBC"));
        const int line = lineInView(*grid);
        clickCell(*grid, line, 1);
        ASSERT_EQ(currentCell(*grid), (EntryBoxCell{line, 1}));
        // The scroll bar's lower end pressed at the foot moves nothing: the
        // grid's own scroll that follows is still its own.
        QScrollBar& bar = *grid->verticalScrollBar();
        QTest::mouseClick(&bar, Qt::LeftButton, {}, {bar.width() / 2, bar.height() - 3});
        ASSERT_EQ(bar.value(), bar.maximum());
        pressIntoFocus(Qt::Key_F3);
        ASSERT_EQ(grid->Rows(), 12);
        expectEditorOn(*grid, *box, {11, 1});
        typeIntoFocus("ecg");
        pressIntoFocus(Qt::Key_Return);
        EXPECT_EQ(grid->TextMatrix(11, 1), "ECG");
        EXPECT_EQ(next.text(), "");
    }
}

// A scroll the grid makes by itself (here the view put back at its top while
// the box is on the last line) leaves the box over its cell, with the text
// typed in it and the keyboard.
TEST_F(LineEntryGridTest, TheGridsOwnScrollKeepsTheBoxOverItsCellWithWhatIsTyped)
{
    activate(window);
    ASSERT_TRUE(fillPastTheView(*grid, *engine, 11, "CBC"));
    typeIntoFocus("TRO");
    grid->setTopRow(1);
    expectEditorOn(*grid, *box, {12, 1});
    EXPECT_EQ(box->text(), "TRO");
}

// The user's own scroll, by the scroll bar or the wheel, puts the box away
// until a cell is entered; the view stays where the user put it.
TEST_F(LineEntryGridTest, TheUsersScrollHidesTheBoxUntilACellIsEntered)
{
    struct Case {
        const char* name;
        std::function<void()> scroll;
    };
    QScrollBar& bar = *grid->verticalScrollBar();
    const Case cases[] = {
        {"the scroll bar's lower end", [&] { QTest::mouseClick(&bar, Qt::LeftButton, {}, {bar.width() / 2, bar.height() - 3}); }},
        {"the wheel over the lines",
         [&] {
             const QPointF at = grid->viewport()->rect().center();
             QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(grid->viewport(), &wheel);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        activate(window);
        ASSERT_TRUE(fillPastTheView(*grid, *engine, 11, "CBC"));
        grid->setTopRow(1);
        clickCell(*grid, 2, 1);
        ASSERT_FALSE(box->isHidden());
        c.scroll();
        EXPECT_GT(bar.value(), 0);
        EXPECT_TRUE(box->isHidden());
        EXPECT_EQ(grid->Col(), 0);
        const int shown = bar.value();
        clickCell(*grid, lineInView(*grid), 1);
        EXPECT_FALSE(box->isHidden());
        EXPECT_EQ(bar.value(), shown);
    }
}

// The keyboard stays in the grid through the user's scroll, whether the box
// is put away or goes along with its cell, and never falls to the window's
// next control.
TEST_F(LineEntryGridTest, TheUsersScrollLeavesTheKeyboardInTheGrid)
{
    QLineEdit next(&window);
    next.setGeometry(10, 250, 100, 20);
    next.show();
    userScrollsKeepTheKeyboardInTheGrid(window, *grid, *box, *engine);
    engine->scrollMovesBox = true;
    userScrollsTakeTheEditorAlong(window, *grid, *box, *engine);
    EXPECT_EQ(next.text(), "");
}

// A press on the scroll bar that moves nothing (its lower arrow with the
// view at its foot) leaves the keyboard with the box on show, whichever way
// the window's box meets a scroll.
TEST_F(LineEntryGridTest, APressOnTheScrollBarThatMovesNothingLeavesTheKeyboardInTheBox)
{
    for (const bool along : {false, true}) {
        SCOPED_TRACE(along ? "the box goes along" : "the box is put away");
        engine->scrollMovesBox = along;
        activate(window);
        ASSERT_TRUE(fillPastTheView(*grid, *engine, 11, "CBC"));
        expectEditorOn(*grid, *box, {12, 1});
        userScroll(*grid, ScrollBy::Arrow, true);
        expectEditorOn(*grid, *box, {12, 1});
        box->clear();
        typeIntoFocus("ecg");
        EXPECT_EQ(box->text(), "ECG");
    }
}

// F3 on the line being typed, under a complete last line: the box goes to a
// new empty line, never over the complete one, where the next code typed
// would replace its own.
TEST_F(LineEntryGridTest, F3UnderACompleteLineGivesTheBoxANewEmptyLine)
{
    for (const bool renumber : {false, true})
        for (const int fromCol : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "renumber " << renumber << ", from column " << fromCol);
            engine->renumberOnDelete = renumber;
            startWithCbc();
            ASSERT_EQ(grid->Rows(), 3);
            grid->setRow(2);
            grid->setCol(1);
            type("TRO"); // typed, not entered
            grid->setTextMatrix(2, 1, "TRO");
            grid->setCol(fromCol);
            QTest::keyClick(box, Qt::Key_F3);
            ASSERT_EQ(grid->Rows(), 3);
            EXPECT_EQ(cellsOf(*grid, 1, 1, 3), (QStringList{"CBC", "EXAM CBC", "1"}));
            EXPECT_EQ(cellsOf(*grid, 2, 1, 3).join(""), "");
            EXPECT_FALSE(box->isHidden());
            EXPECT_EQ(cellUnderEntryBox(*grid, *box), (EntryBoxCell{2, 1}));
            EXPECT_EQ(currentCell(*grid), (EntryBoxCell{2, 1}));
        }
}

TEST_F(LineEntryGridTest, QualifiedRowSeesAnyNonBlankCell)
{
    grid->setTextMatrix(1, 4, "   ");
    EXPECT_FALSE(engine->QualifiedRow(1));
    grid->setTextMatrix(1, 5, "0");
    EXPECT_TRUE(engine->QualifiedRow(1));
}

TEST_F(LineEntryGridTest, AFailingRuleEndsInTheErrorBoxAndTheWindowStaysUsable)
{
    MsgBoxScript msgbox;
    msgbox.answer(vbOK);
    engine->enterRule = [](int) -> bool { throw std::runtime_error("Invalid object name 'tbCoLabExam'."); };
    type("CBC");
    key(Qt::Key_Return);
    EXPECT_EQ(msgbox.last().text, "Invalid object name 'tbCoLabExam'.\n\nPlease notify your IT department.");
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_FALSE(box->isHidden());
}

} // namespace
