#pragma once
// The keyboard line editor of the entry windows: a grid of numbered lines
// and one floating box over the current cell, the only place where the user
// types. Enter runs the window's rule for the column and moves on to the next
// unlocked column; a new line comes only when the last one is complete. The
// window gives the column table, the completeness rule and the Enter rules;
// everything else is here, once.
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class FlexGrid;
class QLabel;
class QLineEdit;
class QWidget;

// The floating box of an entry grid, "txtEntry": frameless, Arial 9 bold on
// light cyan, hidden until a cell is edited.
QLineEdit* newEntryBox(QWidget* parent);

class LineEntryGrid : public QObject {
    Q_OBJECT
public:
    struct Column {
        int maxLength = 0; // 0: no limit
        bool numeric = false;
        QString prompt;
    };

    // The box and the label belong to the window; `window` sees keys first
    // (F3 is taken there).
    LineEntryGrid(FlexGrid& grid, QLineEdit& box, QLabel& message, QWidget& window);

    // Column 0 to the last editable column; columns past it are carriers.
    std::vector<Column> columns;
    // Six slots of locked columns (two more that nobody reads); an unset slot
    // holds 0, so column 0 is always locked. Window-wide, not per line.
    int locked[8] = {};
    int lineCounter = 1;
    int descriptionCol = 2; // no box past column 1 while it is empty; -1: no such rule

    // Per-window variations of the common behaviour (the defaults are the
    // request grid's).
    int lastEntryCol = -1;          // Enter here goes to the next line; -1: the last editable column
    int endLastCol = -1;            // End looks no further right than this column; -1: the last editable column
    bool promptOnLocked = false;    // a column's prompt shows even where the box is not, and stays until another column has one
    bool stayWhenAllLocked = false; // Enter with no unlocked column to the right keeps the box where it is
    bool arrowsInBox = false;       // Left and Right move the caret instead of reselecting the cell
    bool renumberOnDelete = false;  // DeleteRow removes the line given (empties it when it is the only one) and renumbers
    bool blankLedNumbers = false;   // the numbers it writes lead with the sign's blank (" 2"), as line 1 does
    bool deleteKey = true;          // F3 on the window deletes the current line
    bool scrollMovesBox = false;    // the user's scroll takes the box along with its cell instead of putting it away
    // Runs first on every cell entry; False leaves the box hidden.
    std::function<bool()> enterCellRule;

    // The window's rules. completeRule decides CompleteRow; enterRule runs
    // on Enter in a column and answers False to end the handling there.
    std::function<bool(int row)> completeRule;
    std::function<bool(int col)> enterRule;
    // Runs before F3 deletes the current line (a profile's members go).
    std::function<void(int row)> beforeDeleteKey;
    // When set, F3 runs this in place of deleting the current line.
    std::function<void()> deleteKeyAction;

    int lastEditable() const { return int(columns.size()) - 1; }
    // The window's label that shows the prompts.
    QLabel& promptLabel() const { return message_; }

    void PutTextBox(int intCol, int introw);
    bool ExcemptCol(int col) const;
    bool CompleteRow(int introw) const;
    void AddRow(int introw);
    void DeleteRow(int introw);
    bool QualifiedRow(int introw) const;

    // After the user deleted a line (F3, the window's Delete button): the
    // box, the current cell and the keyboard on the empty line at the foot,
    // in its code column. A complete last line gets an empty one after it
    // first: the program never puts the box over a filled line by itself, as
    // the next charge typed would replace it.
    void editLastLine();

    // The load's part: an empty box, one empty line (the grid already shaped),
    // the box over its first code cell.
    void start();

    // The handlers, public so that a window can run them as the grid does.
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void mshflexEntry_Scroll();
    void txtEntry_KeyDown(int& keyCode, int shift);
    void txtEntry_KeyPress(int& keyAscii);
    void txtEntry_GotFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int maxLengthOf(int col) const;
    QString lineNumberText(int number) const;
    bool enterSequence(); // False when the rule ended the handling
    void toLastLine();    // the current cell and the box onto the last line's column 1
    void placeBox(int col, int row); // the box over the cell, the line brought into view
    void setBoxOver(int col, int row); // the box over the cell where the view has it
    bool cellInView(int col, int row) const;
    void followScroll(); // the user's scroll, with scrollMovesBox

    FlexGrid& grid_;
    QLineEdit& box_;
    QLabel& message_;
    bool awayWithCell_ = false; // the box put away while the user's scroll holds its cell out of view
};
