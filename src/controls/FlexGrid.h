#pragma once
// The program's grid: rows and columns of text cells, the first FixedRows rows
// and FixedCols columns fixed (headings that stay in view). Rows, columns and
// the current cell are numbered from 0 across the fixed part too, so row 0 is
// the heading row and the first line is row 1. Sizes are in twips, colours
// 0x00BBGGRR or system colours (VbColor.h).
#include <QHash>
#include <QStringList>
#include <QTableView>
#include <stdexcept>
#include <vector>

class QPixmap;
class QScrollBar;
namespace db {
class Field;
class Recordset;
}

class FlexGridModel;
class FlexGridHeader;
class FlexGridCorner;

// A field as a list shows it: dates in the hospital's form
// ("12/09/2026 08:00:00 AM", a date alone "12/09/2026"), the rest as the
// field's text. Binding a recordset fills the cells with it; a list filled
// field by field uses it too.
QString gridText(const db::Field& field);

// Cell alignments (ColAlignment).
inline constexpr int flexAlignLeftTop = 0;
inline constexpr int flexAlignLeftCenter = 1;
inline constexpr int flexAlignLeftBottom = 2;
inline constexpr int flexAlignCenterTop = 3;
inline constexpr int flexAlignCenterCenter = 4;
inline constexpr int flexAlignCenterBottom = 5;
inline constexpr int flexAlignRightTop = 6;
inline constexpr int flexAlignRightCenter = 7;
inline constexpr int flexAlignRightBottom = 8;
inline constexpr int flexAlignGeneral = 9; // text left, numbers right

// What the grid raises for a request it cannot carry out (a cell outside the
// grid, removing its last line), with the run-time error number and text the
// windows were written against.
class FlexGridError : public std::runtime_error {
public:
    FlexGridError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {
    }
    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Shape. Fewer rows or columns drop the cells beyond them; more add empty ones.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n);

    // Sizes in twips; a width or height of 0 hides the column or row, -1
    // gives back the default. A column on show is drawn at least as wide as
    // its headings need in the grid's font (ColWidth still gives the width set).
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    // "<Code|^Name|>Amount": one column per "|"-separated part, its heading
    // in row 0 and its alignment from the marker ("<" left, "^" centre,
    // ">" right, none general); each column is made as wide as its heading,
    // so trailing blanks widen it.
    QString FormatString() const { return formatString_; }
    void setFormatString(const QString& format);

    // Cell text. A cell outside the grid raises FlexGridError 381.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString Text() const; // the current cell
    void setText(const QString& text);
    long long RowData(int row) const;
    void setRowData(int row, long long value);

    // The current cell. Setting it from code raises LeaveCell and EnterCell as a
    // click does; it does not scroll the grid.
    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);
    int TopRow() const; // first line in view
    void setTopRow(int row);
    // Scrolls the least that brings `row` into view (a row already in view stays put).
    void scrollToRow(int row);
    // While Scroll is raised: True when the user scrolled (a scroll bar or the
    // wheel), False when the grid scrolled by itself (a line removed, a row
    // brought into view, the current cell moved).
    bool scrolledByUser() const { return scrolledByUser_; }

    // Positions within the grid's client area, in twips (for an editor laid
    // over a cell): the left of a column, the top of a row, and the current cell.
    int ColPos(int col) const;
    int RowPos(int row) const;
    int CellLeft() const { return ColPos(col_); }
    int CellTop() const { return RowPos(row_); }
    int CellWidth() const;
    int CellHeight() const;

    // Formatting of the current cell. A colour of 0 means the grid's own colour
    // (and is what an untouched cell reports).
    quint32 CellBackColor() const { return CellBackColor(row_, col_); }
    void setCellBackColor(quint32 colour) { setCellBackColor(row_, col_, colour); }
    quint32 CellForeColor() const { return CellForeColor(row_, col_); }
    void setCellForeColor(quint32 colour) { setCellForeColor(row_, col_, colour); }
    bool CellFontBold() const { return CellFontBold(row_, col_); }
    void setCellFontBold(bool bold) { setCellFontBold(row_, col_, bold); }
    void setCellPicture(const QPixmap& picture); // the current cell; a null picture removes it
    bool hasCellPicture(int row, int col) const;
    // The same for any cell.
    quint32 CellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, quint32 colour);
    quint32 CellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, quint32 colour);
    bool CellFontBold(int row, int col) const;
    void setCellFontBold(int row, int col, bool bold);
    // Every cell of a row from `fromCol` (-1: the first non-fixed column) on.
    void setRowBackColor(int row, quint32 colour, int fromCol = -1);
    void setRowForeColor(int row, quint32 colour, int fromCol = -1);

    // Colours of the whole grid.
    quint32 BackColor() const { return backColor_; } // non-fixed cells
    void setBackColor(quint32 colour);
    quint32 ForeColor() const { return foreColor_; }
    void setForeColor(quint32 colour);
    quint32 BackColorFixed() const { return backColorFixed_; }
    void setBackColorFixed(quint32 colour);
    quint32 ForeColorFixed() const { return foreColorFixed_; }
    void setForeColorFixed(quint32 colour);
    quint32 BackColorSel() const { return backColorSel_; } // the selected row
    void setBackColorSel(quint32 colour);
    quint32 ForeColorSel() const { return foreColorSel_; }
    void setForeColorSel(quint32 colour);
    int FocusRect() const { return focusRect_; } // 0: no focus rectangle on the current cell
    void setFocusRect(int focusRect);

    // While Redraw is False the grid is not painted: fill and colour it, then
    // switch it back on to paint once.
    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);

    // Rows. AddItem takes the cells separated by tabs from column 0 on and
    // inserts the row at `index` (-1: at the end). RemoveItem refuses the last
    // line below the fixed rows (FlexGridError 30015). Clear empties every cell
    // and its formatting and keeps the shape.
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();

    // Takes over the rows of a recordset: one column per field after the fixed
    // columns, the field names as headings in row 0, one row per record, and
    // one empty line when there is none. The column widths set before stay.
    void setDataSource(const db::Recordset& recordset);
    // Heads a bound list in words: row 0 takes `headings` from column 0 on,
    // and the columns past them (fields the list does not name) stay blank.
    void setHeadings(const QStringList& headings);

signals:
    void EnterCell();
    void LeaveCell();
    void Click();
    void DblClick();
    void KeyDown(int& keyCode, int shift); // set keyCode to 0 to cancel a navigation key
    void KeyPress(int& keyAscii);
    void Scroll(); // any scroll: the user's, or the view's own (see scrolledByUser)

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void updateGeometries() override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class FlexGridModel;
    friend class FlexGridHeader;
    friend class FlexGridCorner;
    friend class FlexGridDelegate;

    void checkCell(int row, int col) const;
    void checkRow(int row) const;
    void checkCol(int col) const;
    void moveTo(int row, int col);
    void syncView();
    void clampCurrent();
    void applyColWidth(int col);
    void applyRowHeight(int row);
    void applyColWidths();
    void applyAllSizes();
    void applyPendingSizes() const;
    void fixedLayoutChanged();
    void fixedCellsChanged();
    int colWidthPx(int col) const;
    int headingRoomPx(int col) const; // what the column's headings need
    int headingTextPx(const QString& text, bool bold) const;
    // Heading widths as measured in the grid's font, plain and bold: every
    // width set and every change of the fixed cells asks again for the same
    // few headings, and shaping a text costs more than the rest of it.
    mutable QHash<QString, int> headingTextPx_[2];
    int shownFixedWidth_ = -1;
    int rowHeightPx(int row) const;
    int fixedWidthPx() const;
    int fixedHeightPx() const;
    template <class F> void mutate(F&& change);

    void applySelectionColours();

    FlexGridModel* model_ = nullptr;
    FlexGridHeader* top_ = nullptr;
    FlexGridHeader* left_ = nullptr;
    FlexGridCorner* corner_ = nullptr;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int defaultColTwips_ = 960;
    int defaultRowTwips_ = 240;
    QString formatString_;
    quint32 backColor_ = 0x80000005u;
    quint32 foreColor_ = 0x80000008u;
    quint32 backColorFixed_ = 0x8000000Fu;
    quint32 foreColorFixed_ = 0x80000012u;
    quint32 backColorSel_ = 0x8000000Du;
    quint32 foreColorSel_ = 0x8000000Eu;
    int focusRect_ = 1;
    bool redraw_ = true;
    bool colsPending_ = false;     // widths set while Redraw was off
    std::vector<int> pendingRows_; // likewise heights
    bool geometryPending_ = false; // scroll bars and headings not laid out since
    bool syncing_ = false;
    QScrollBar* userBar_ = nullptr; // the bar of the user's last action, until its value comes
    int userValue_ = 0;             // and where that action leads
    bool scrolledByUser_ = false;
};
