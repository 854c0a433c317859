#include "controls/FlexGrid.h"
#include "controls/GridCellPainter.h"
#include "controls/KeyFilters.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Field.h"
#include "db/Recordset.h"
#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

struct Cell {
    QString text;
    quint32 back = 0; // 0: the grid's colour
    quint32 fore = 0;
    bool bold = false;
    QIcon picture;
};

struct GridRow {
    std::vector<Cell> cells;
    long long data = 0;
    int height = -1; // twips; -1: default
};

struct GridCol {
    int width = -1; // twips; -1: default
    int alignment = flexAlignGeneral;
};

constexpr int TextMargin = 4; // pixels left and right of a cell's text

bool looksNumeric(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

Qt::Alignment qtAlignment(int alignment, const QString& text, bool fixed)
{
    Qt::Alignment h = Qt::AlignLeft;
    Qt::Alignment v = Qt::AlignVCenter;
    switch (alignment) {
    case flexAlignGeneral:
        h = !fixed && looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft;
        break;
    default:
        h = alignment / 3 == 0 ? Qt::AlignLeft : alignment / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
        v = alignment % 3 == 0 ? Qt::AlignTop : alignment % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
        break;
    }
    return h | v;
}

FlexGridError outOfRange()
{
    return FlexGridError(381, QStringLiteral("Subscript out of range"));
}

} // namespace

QString gridText(const db::Field& field)
{
    const QVariant v = field.value();
    if (v.isNull())
        return QString();
    const QLocale c = QLocale::c();
    if (v.metaType().id() == QMetaType::QDate)
        return c.toString(v.toDate(), QStringLiteral("MM/dd/yyyy"));
    if (v.metaType().id() == QMetaType::QDateTime || field.type() == db::ColumnType::DateTime)
        if (const QDateTime at = field.toDateTime(); at.isValid())
            return c.toString(at, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    return field.text();
}

// The cells of the grid, fixed ones included; the view shows the non-fixed
// part (model row 0 is grid row FixedRows) and the headers paint the rest.
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    std::vector<GridRow> rows;
    std::vector<GridCol> cols;
    bool dirty = false; // cells changed while the grid did not redraw

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, int(rows.size()) - grid_->fixedRows_);
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : std::max(0, int(cols.size()) - grid_->fixedCols_);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        const size_t r = size_t(index.row() + grid_->fixedRows_);
        const size_t c = size_t(index.column() + grid_->fixedCols_);
        if (r >= rows.size() || c >= cols.size())
            return {};
        const Cell& cell = rows[r].cells[c];
        switch (role) {
        case Qt::DisplayRole:
            return cell.text;
        case Qt::TextAlignmentRole:
            return int(qtAlignment(cols[c].alignment, cell.text, false));
        case Qt::BackgroundRole:
            return QBrush(vbColor(cell.back ? cell.back : grid_->backColor_));
        case Qt::ForegroundRole:
            return QBrush(vbColor(cell.fore ? cell.fore : grid_->foreColor_));
        case Qt::FontRole:
            if (cell.bold) {
                QFont f = grid_->font();
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::DecorationRole:
            return cell.picture.isNull() ? QVariant() : QVariant(cell.picture);
        case Qt::ToolTipRole: {
            // A text longer than its column (the lists keep their set widths)
            // shows whole as the cell's tip.
            QFont f = grid_->font();
            f.setBold(cell.bold);
            const int room = grid_->colWidthPx(int(c)) - 8;
            return room > 0 && QFontMetrics(f).horizontalAdvance(cell.text.trimmed()) > room ? QVariant(cell.text)
                                                                                           : QVariant();
        }
        default:
            return {};
        }
    }

    GridRow newRow() const
    {
        GridRow r;
        r.cells.resize(cols.size());
        return r;
    }

    Cell& cell(int row, int col) { return rows[size_t(row)].cells[size_t(col)]; }
    // One property of one cell set, and the view told.
    template <typename T, typename V>
    void setCell(int row, int col, T Cell::*property, V&& value)
    {
        cell(row, col).*property = std::forward<V>(value);
        cellsChanged(row, col, row, col);
    }

    // Cells r0..r1, c0..c1 (grid numbering) changed their text or look.
    void cellsChanged(int r0, int c0, int r1, int c1)
    {
        if (r0 > r1 || c0 > c1)
            return;
        if (!grid_->redraw_) {
            dirty = true;
            return;
        }
        const int fr = grid_->fixedRows_;
        const int fc = grid_->fixedCols_;
        if (r0 < fr || c0 < fc)
            grid_->fixedCellsChanged();
        const int br0 = std::max(r0, fr);
        const int bc0 = std::max(c0, fc);
        if (br0 <= r1 && bc0 <= c1)
            emit dataChanged(index(br0 - fr, bc0 - fc), index(r1 - fr, c1 - fc));
    }

    void allChanged() { cellsChanged(0, 0, int(rows.size()) - 1, int(cols.size()) - 1); }

    // Rows at grid index `at` (not within the fixed rows).
    void insertLines(int at, std::vector<GridRow> lines)
    {
        const int fr = grid_->fixedRows_;
        const int n = int(lines.size());
        beginInsertRows(QModelIndex(), at - fr, at - fr + n - 1);
        rows.insert(rows.begin() + at, std::make_move_iterator(lines.begin()),
                    std::make_move_iterator(lines.end()));
        endInsertRows();
    }

    void removeLines(int at, int count)
    {
        const int fr = grid_->fixedRows_;
        beginRemoveRows(QModelIndex(), at - fr, at - fr + count - 1);
        rows.erase(rows.begin() + at, rows.begin() + at + count);
        endRemoveRows();
    }

    // A new column count not below the fixed columns.
    void setColumnTotal(int n)
    {
        const int fc = grid_->fixedCols_;
        const int old = int(cols.size());
        if (n > old) {
            beginInsertColumns(QModelIndex(), old - fc, n - fc - 1);
            cols.resize(size_t(n));
            for (GridRow& r : rows)
                r.cells.resize(size_t(n));
            endInsertColumns();
        } else if (n < old) {
            beginRemoveColumns(QModelIndex(), n - fc, old - fc - 1);
            cols.resize(size_t(n));
            for (GridRow& r : rows)
                r.cells.resize(size_t(n));
            endRemoveColumns();
        }
    }

    template <class F> void reset(F&& change)
    {
        beginResetModel();
        change();
        endResetModel();
    }

private:
    FlexGrid* grid_;
};

// The fixed rows (over the columns) and the fixed columns (beside the rows):
// they scroll with the cells in one direction and stay in view in the other.
class FlexGridHeader : public QHeaderView {
public:
    FlexGridHeader(Qt::Orientation orientation, FlexGrid* grid) : QHeaderView(orientation, grid), grid_(grid)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(0);
        setHighlightSections(false);
        setSectionsClickable(true);
    }

    // The layout Qt would do on its next timer tick, done now.
    void layOutNow() { executeDelayedItemsLayout(); }

    QSize sizeHint() const override
    {
        return orientation() == Qt::Horizontal ? QSize(length(), grid_->fixedHeightPx())
                                               : QSize(grid_->fixedWidthPx(), length());
    }

    static void paintFixedCell(const FlexGrid& grid, QPainter& p, const QRect& rect, int row, int col)
    {
        if (rect.width() <= 0 || rect.height() <= 0)
            return;
        const Cell& cell = grid.model_->rows[size_t(row)].cells[size_t(col)];
        p.save();
        p.setClipRect(rect);
        p.fillRect(rect, vbColor(cell.back ? cell.back : grid.backColorFixed_));
        p.setPen(vbColor(0x80000010u)); // button shadow: the lines between fixed cells
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
        QRect textRect = rect.adjusted(TextMargin, 0, -TextMargin, 0);
        if (!cell.picture.isNull()) {
            const QSize size = cell.picture.actualSize(rect.size());
            const QRect pic(QPoint(rect.left() + 1, rect.center().y() - size.height() / 2), size);
            cell.picture.paint(&p, pic);
            textRect.setLeft(pic.right() + TextMargin);
        }
        if (!cell.text.isEmpty()) {
            QFont f = grid.font();
            f.setBold(cell.bold);
            p.setFont(f);
            p.setPen(vbColor(cell.fore ? cell.fore : grid.foreColorFixed_));
            const int alignment = grid.model_->cols[size_t(col)].alignment;
            p.drawText(textRect, int(qtAlignment(alignment, cell.text, true)) | Qt::TextSingleLine,
                       cell.text);
        }
        p.restore();
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        if (orientation() == Qt::Horizontal) {
            const int col = logicalIndex + grid_->fixedCols_;
            int y = rect.top();
            for (int r = 0; r < grid_->fixedRows_; ++r) {
                const int h = grid_->rowHeightPx(r);
                paintFixedCell(*grid_, *painter, QRect(rect.left(), y, rect.width(), h), r, col);
                y += h;
            }
        } else {
            const int row = logicalIndex + grid_->fixedRows_;
            int x = rect.left();
            for (int c = 0; c < grid_->fixedCols_; ++c) {
                const int w = grid_->colWidthPx(c);
                paintFixedCell(*grid_, *painter, QRect(x, rect.top(), w, rect.height()), row, c);
                x += w;
            }
        }
    }

private:
    FlexGrid* grid_;
};

// Where the fixed rows and the fixed columns meet.
class FlexGridCorner : public QWidget {
public:
    explicit FlexGridCorner(FlexGrid* grid) : QWidget(grid), grid_(grid) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        int y = 0;
        for (int r = 0; r < grid_->fixedRows_; ++r) {
            const int h = grid_->rowHeightPx(r);
            int x = 0;
            for (int c = 0; c < grid_->fixedCols_; ++c) {
                const int w = grid_->colWidthPx(c);
                FlexGridHeader::paintFixedCell(*grid_, p, QRect(x, y, w, h), r, c);
                x += w;
            }
            y += h;
        }
    }

private:
    FlexGrid* grid_;
};

class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (isPlainTextCell(opt))
            paintTextCell(*painter, opt);
        else
            QStyledItemDelegate::paint(painter, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font = gridCellFont(option->font);
        option->textElideMode = Qt::ElideNone; // a narrow cell cuts its text off
        if (grid_->focusRect_ == 0)
            option->state &= ~QStyle::State_HasFocus;
    }

private:
    FlexGrid* grid_;
};

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent)
{
    model_ = new FlexGridModel(this);
    const int rowPx = fontMetrics().height() + 4;
    defaultRowTwips_ = toTwips(rowPx);

    top_ = new FlexGridHeader(Qt::Horizontal, this);
    left_ = new FlexGridHeader(Qt::Vertical, this);
    top_->setDefaultSectionSize(twips(defaultColTwips_));
    left_->setDefaultSectionSize(rowPx);
    setHorizontalHeader(top_);
    setVerticalHeader(left_);
    corner_ = new FlexGridCorner(this);
    setCornerButtonEnabled(false);
    setItemDelegate(new FlexGridDelegate(this));

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);

    // A new grid has two rows and two columns, one of each fixed.
    model_->cols.resize(2);
    model_->rows.assign(2, model_->newRow());
    setModel(model_);

    // A scroll bar announces the user's own scroll (its arrows, its page
    // area, its slider, the wheel) by an action first, with the position the
    // action leads to; a new value that arrives without one is the view's.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar] {
            userBar_ = bar;
            userValue_ = bar->sliderPosition();
        });
        connect(bar, &QAbstractSlider::valueChanged, this, [this, bar](int value) {
            const bool byUser = userBar_ == bar && userValue_ == value;
            userBar_ = nullptr;
            QScopedValueRollback<bool> announcing(scrolledByUser_, byUser);
            emit Scroll();
        });
    }
    connect(left_, &QHeaderView::sectionClicked, this, &FlexGrid::Click);
    connect(left_, &QHeaderView::sectionDoubleClicked, this, &FlexGrid::DblClick);

    applySelectionColours();
    applyAllSizes();
    fixedLayoutChanged();
    syncView();
}

FlexGrid::~FlexGrid() = default;

// ---- checks -----------------------------------------------------------------

void FlexGrid::checkCell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throw outOfRange();
}

void FlexGrid::checkRow(int row) const
{
    if (row < 0 || row >= Rows())
        throw outOfRange();
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= Cols())
        throw outOfRange();
}

template <class F> void FlexGrid::mutate(F&& change)
{
    {
        QScopedValueRollback<bool> guard(syncing_, true);
        change();
        clampCurrent();
    }
    syncView();
}

// ---- shape ------------------------------------------------------------------

int FlexGrid::Rows() const
{
    return int(model_->rows.size());
}

int FlexGrid::Cols() const
{
    return int(model_->cols.size());
}

void FlexGrid::setRows(int rows)
{
    if (rows < 0)
        throw FlexGridError(30009, QStringLiteral("Invalid Row value"));
    if (rows == Rows())
        return;
    mutate([&] {
        if (rows < fixedRows_) {
            model_->reset([&] {
                fixedRows_ = rows;
                model_->rows.resize(size_t(rows));
            });
            applyAllSizes();
            fixedLayoutChanged();
        } else if (rows > Rows()) {
            model_->insertLines(Rows(), std::vector<GridRow>(size_t(rows - Rows()), model_->newRow()));
        } else {
            model_->removeLines(rows, Rows() - rows);
        }
    });
}

void FlexGrid::setCols(int cols)
{
    if (cols < 0)
        throw FlexGridError(30010, QStringLiteral("Invalid Col value"));
    if (cols == Cols())
        return;
    mutate([&] {
        if (cols < fixedCols_) {
            model_->reset([&] {
                fixedCols_ = cols;
                model_->cols.resize(size_t(cols));
                for (GridRow& r : model_->rows)
                    r.cells.resize(size_t(cols));
            });
            applyAllSizes();
        } else {
            const int old = Cols();
            model_->setColumnTotal(cols);
            for (int c = old; c < cols; ++c)
                applyColWidth(c);
        }
        fixedLayoutChanged();
    });
}

void FlexGrid::setFixedRows(int n)
{
    if (n < 0 || n > Rows())
        throw FlexGridError(380, QStringLiteral("Invalid property value"));
    if (n == fixedRows_)
        return;
    mutate([&] {
        model_->reset([&] { fixedRows_ = n; });
        applyAllSizes();
        fixedLayoutChanged();
    });
}

void FlexGrid::setFixedCols(int n)
{
    if (n < 0 || n > Cols())
        throw FlexGridError(380, QStringLiteral("Invalid property value"));
    if (n == fixedCols_)
        return;
    mutate([&] {
        model_->reset([&] { fixedCols_ = n; });
        applyAllSizes();
        fixedLayoutChanged();
    });
}

// ---- sizes ------------------------------------------------------------------

int FlexGrid::colWidthPx(int col) const
{
    const int w = model_->cols[size_t(col)].width;
    const int px = w < 0 ? twips(defaultColTwips_) : twips(w);
    // A column on show is never narrower than its heading: the widths were
    // measured for a narrower face than the program's.
    return px > 0 ? std::max(px, headingRoomPx(col)) : 0;
}

int FlexGrid::headingRoomPx(int col) const
{
    int room = 0;
    for (int r = 0; r < fixedRows_ && r < int(model_->rows.size()); ++r) {
        const Cell& cell = model_->rows[size_t(r)].cells[size_t(col)];
        const QString text = cell.text.trimmed();
        if (text.isEmpty())
            continue;
        int need = headingTextPx(text, cell.bold) + 2 * TextMargin;
        if (!cell.picture.isNull())
            need += rowHeightPx(r) + TextMargin;
        room = std::max(room, need);
    }
    return room;
}

int FlexGrid::headingTextPx(const QString& text, bool bold) const
{
    QHash<QString, int>& known = headingTextPx_[bold ? 1 : 0];
    if (const auto it = known.constFind(text); it != known.constEnd())
        return *it;
    if (known.size() >= 256) // headings are few; bounded whatever a grid puts in its fixed cells
        known.clear();
    QFont f = font();
    f.setBold(bold);
    const int px = QFontMetrics(f).horizontalAdvance(text);
    known.insert(text, px);
    return px;
}

int FlexGrid::rowHeightPx(int row) const
{
    const int h = model_->rows[size_t(row)].height;
    return h < 0 ? twips(defaultRowTwips_) : twips(h);
}

int FlexGrid::fixedWidthPx() const
{
    int w = 0;
    for (int c = 0; c < fixedCols_; ++c)
        w += colWidthPx(c);
    return w;
}

int FlexGrid::fixedHeightPx() const
{
    int h = 0;
    for (int r = 0; r < fixedRows_; ++r)
        h += rowHeightPx(r);
    return h;
}

int FlexGrid::ColWidth(int col) const
{
    checkCol(col);
    const int w = model_->cols[size_t(col)].width;
    return w < 0 ? defaultColTwips_ : w;
}

void FlexGrid::setColWidth(int col, int twipsWidth)
{
    checkCol(col);
    model_->cols[size_t(col)].width = twipsWidth < 0 ? -1 : twipsWidth;
    applyColWidth(col);
    if (col < fixedCols_)
        fixedLayoutChanged();
}

int FlexGrid::RowHeight(int row) const
{
    checkRow(row);
    const int h = model_->rows[size_t(row)].height;
    return h < 0 ? defaultRowTwips_ : h;
}

void FlexGrid::setRowHeight(int row, int twipsHeight)
{
    checkRow(row);
    model_->rows[size_t(row)].height = twipsHeight < 0 ? -1 : twipsHeight;
    applyRowHeight(row);
    if (row < fixedRows_)
        fixedLayoutChanged();
}

// While Redraw is off the sizes wait: a refill that sets a width and then
// sets it back (a format string, then the window's widths) leaves the
// headings untouched, and the view has no resized column to paint again.
void FlexGrid::applyPendingSizes() const
{
    if (!colsPending_ && pendingRows_.empty() && !geometryPending_)
        return;
    auto* self = const_cast<FlexGrid*>(this);
    const bool cols = colsPending_;
    std::vector<int> rows;
    rows.swap(self->pendingRows_);
    self->colsPending_ = false;
    QScopedValueRollback<bool> on(self->redraw_, true);
    {
        // The view would answer each resized section on a timer of its own,
        // laying out (and so painting the scroll bars) once more after the
        // grid has been painted; it is laid out and painted here instead.
        const QSignalBlocker topQuiet(top_), leftQuiet(left_);
        if (cols)
            self->applyColWidths();
        for (const int row : rows)
            if (row < Rows())
                self->applyRowHeight(row);
    }
    self->updateGeometries();
    self->viewport()->update();
}

void FlexGrid::applyColWidth(int col)
{
    if (col < fixedCols_)
        return;
    if (!redraw_) {
        colsPending_ = true;
        return;
    }
    const int section = col - fixedCols_;
    const int px = colWidthPx(col);
    // A grid not yet shown is laid out when it is shown: told of each width,
    // the view would answer on a timer of its own, after the first paint,
    // and paint the whole grid a second time.
    std::optional<QSignalBlocker> quiet;
    if (!isVisible()) {
        quiet.emplace(top_);
        geometryPending_ = true;
    }
    setColumnHidden(section, px == 0);
    if (px > 0)
        top_->resizeSection(section, px);
}

void FlexGrid::applyRowHeight(int row)
{
    if (row < fixedRows_)
        return;
    if (!redraw_) {
        pendingRows_.push_back(row);
        return;
    }
    const int section = row - fixedRows_;
    const int px = rowHeightPx(row);
    setRowHidden(section, px == 0);
    if (px > 0)
        left_->resizeSection(section, px);
}

void FlexGrid::applyColWidths()
{
    for (int c = fixedCols_; c < Cols(); ++c)
        applyColWidth(c);
}

void FlexGrid::applyAllSizes()
{
    applyColWidths();
    for (int r = fixedRows_; r < Rows(); ++r)
        if (model_->rows[size_t(r)].height >= 0)
            applyRowHeight(r);
}

void FlexGrid::fixedLayoutChanged()
{
    top_->setHidden(fixedRows_ == 0);
    left_->setHidden(fixedCols_ == 0);
    updateGeometries();
    fixedCellsChanged();
}

void FlexGrid::fixedCellsChanged()
{
    applyColWidths(); // a heading may need more room now
    if (const int fixedWidth = fixedWidthPx(); fixedWidth != shownFixedWidth_) {
        shownFixedWidth_ = fixedWidth;
        updateGeometries();
    }
    top_->viewport()->update();
    left_->viewport()->update();
    corner_->update();
}

void FlexGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    applyPendingSizes();
}

void FlexGrid::updateGeometries()
{
    // Scroll bars and headings follow the final shape, not each step of a refill.
    if (!redraw_) {
        geometryPending_ = true;
        return;
    }
    geometryPending_ = false;
    QTableView::updateGeometries();
    if (!corner_)
        return;
    const int w = left_->isHidden() ? 0 : left_->width();
    const int h = top_->isHidden() ? 0 : top_->height();
    const QRect vg = viewport()->geometry();
    corner_->setGeometry(vg.left() - w, vg.top() - h, w, h);
    corner_->setVisible(w > 0 && h > 0);
    corner_->raise();
}

int FlexGrid::ColAlignment(int col) const
{
    checkCol(col);
    return model_->cols[size_t(col)].alignment;
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCol(col);
    if (alignment < flexAlignLeftTop || alignment > flexAlignGeneral)
        throw FlexGridError(380, QStringLiteral("Invalid property value"));
    model_->cols[size_t(col)].alignment = alignment;
    model_->cellsChanged(0, col, Rows() - 1, col);
}

void FlexGrid::setFormatString(const QString& format)
{
    formatString_ = format;
    const QStringList parts = format.split(QLatin1Char('|'));
    setCols(int(parts.size()));
    const QFontMetrics metrics = fontMetrics();
    for (int c = 0; c < int(parts.size()); ++c) {
        QString heading = parts[c];
        int alignment = flexAlignGeneral;
        if (!heading.isEmpty()) {
            const QChar marker = heading.at(0);
            if (marker == QLatin1Char('<'))
                alignment = flexAlignLeftCenter;
            else if (marker == QLatin1Char('^'))
                alignment = flexAlignCenterCenter;
            else if (marker == QLatin1Char('>'))
                alignment = flexAlignRightCenter;
            if (alignment != flexAlignGeneral)
                heading.remove(0, 1);
        }
        model_->cols[size_t(c)].alignment = alignment;
        if (Rows() > 0)
            model_->rows[0].cells[size_t(c)].text = heading;
        model_->cols[size_t(c)].width = toTwips(metrics.horizontalAdvance(heading) + 2 * TextMargin);
        applyColWidth(c);
    }
    fixedLayoutChanged();
    model_->allChanged();
}

// ---- text -------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    return model_->cell(row, col).text;
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(row, col);
    model_->setCell(row, col, &Cell::text, text);
}

QString FlexGrid::Text() const
{
    return TextMatrix(row_, col_);
}

void FlexGrid::setText(const QString& text)
{
    setTextMatrix(row_, col_, text);
}

long long FlexGrid::RowData(int row) const
{
    checkRow(row);
    return model_->rows[size_t(row)].data;
}

void FlexGrid::setRowData(int row, long long value)
{
    checkRow(row);
    model_->rows[size_t(row)].data = value;
}

// ---- the current cell -----------------------------------------------------------

void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows())
        throw FlexGridError(30009, QStringLiteral("Invalid Row value"));
    moveTo(row, col_);
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        throw FlexGridError(30010, QStringLiteral("Invalid Col value"));
    moveTo(row_, col);
}

void FlexGrid::moveTo(int row, int col)
{
    if (row == row_ && col == col_)
        return;
    emit LeaveCell();
    row_ = row;
    col_ = col;
    syncView();
    emit EnterCell();
}

void FlexGrid::clampCurrent()
{
    row_ = std::clamp(row_, 0, std::max(Rows() - 1, 0));
    col_ = std::clamp(col_, 0, std::max(Cols() - 1, 0));
}

// Shows the current row as selected; the view follows the grid, never the
// other way round, and a change made from code does not scroll.
void FlexGrid::syncView()
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return;
    QScopedValueRollback<bool> guard(syncing_, true);
    const bool autoScroll = hasAutoScroll();
    setAutoScroll(false);
    const int bodyRows = model_->rowCount();
    const int bodyCols = model_->columnCount();
    if (row_ >= fixedRows_ && row_ - fixedRows_ < bodyRows && bodyCols > 0) {
        const int c = std::clamp(col_ - fixedCols_, 0, bodyCols - 1);
        const QModelIndex index = model_->index(row_ - fixedRows_, c);
        if (selection->currentIndex() != index || !selection->isRowSelected(index.row(), QModelIndex()))
            selection->setCurrentIndex(index,
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selection->clear();
    }
    setAutoScroll(autoScroll);
}

int FlexGrid::TopRow() const
{
    applyPendingSizes();
    if (model_->rowCount() == 0)
        return fixedRows_;
    const int r = rowAt(0);
    return (r < 0 ? 0 : r) + fixedRows_;
}

void FlexGrid::setTopRow(int row)
{
    checkRow(row);
    if (row < fixedRows_)
        row = fixedRows_;
    applyPendingSizes();
    executeDelayedItemsLayout();
    int shown = 0;
    for (int r = 0; r < row - fixedRows_; ++r)
        if (!isRowHidden(r))
            ++shown;
    verticalScrollBar()->setValue(shown);
}

void FlexGrid::scrollToRow(int row)
{
    checkRow(row);
    if (row < fixedRows_ || row - fixedRows_ >= model_->rowCount())
        return;
    applyPendingSizes();
    executeDelayedItemsLayout();
    // Only up or down: the columns the user scrolled to stay in view.
    const int across = horizontalScrollBar()->value();
    scrollTo(model_->index(row - fixedRows_, 0), QAbstractItemView::EnsureVisible);
    horizontalScrollBar()->setValue(across);
}

int FlexGrid::ColPos(int col) const
{
    checkCol(col);
    applyPendingSizes();
    int x = 0;
    if (col < fixedCols_) {
        for (int c = 0; c < col; ++c)
            x += colWidthPx(c);
    } else {
        x = fixedWidthPx() + columnViewportPosition(col - fixedCols_);
    }
    return toTwips(x);
}

int FlexGrid::RowPos(int row) const
{
    checkRow(row);
    applyPendingSizes();
    int y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r)
            y += rowHeightPx(r);
    } else {
        y = fixedHeightPx() + rowViewportPosition(row - fixedRows_);
    }
    return toTwips(y);
}

int FlexGrid::CellWidth() const
{
    // As shown: wider than set where its heading needs it.
    const int shown = colWidthPx(col_);
    return shown > twips(ColWidth(col_)) ? toTwips(shown) : ColWidth(col_);
}

int FlexGrid::CellHeight() const
{
    return RowHeight(row_);
}

// ---- formatting ---------------------------------------------------------------

quint32 FlexGrid::CellBackColor(int row, int col) const
{
    checkCell(row, col);
    return model_->cell(row, col).back;
}

void FlexGrid::setCellBackColor(int row, int col, quint32 colour)
{
    checkCell(row, col);
    model_->setCell(row, col, &Cell::back, colour);
}

quint32 FlexGrid::CellForeColor(int row, int col) const
{
    checkCell(row, col);
    return model_->cell(row, col).fore;
}

void FlexGrid::setCellForeColor(int row, int col, quint32 colour)
{
    checkCell(row, col);
    model_->setCell(row, col, &Cell::fore, colour);
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    checkCell(row, col);
    return model_->cell(row, col).bold;
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    checkCell(row, col);
    model_->setCell(row, col, &Cell::bold, bold);
}

void FlexGrid::setCellPicture(const QPixmap& picture)
{
    checkCell(row_, col_);
    model_->setCell(row_, col_, &Cell::picture, picture.isNull() ? QIcon() : QIcon(picture));
}

bool FlexGrid::hasCellPicture(int row, int col) const
{
    checkCell(row, col);
    return !model_->cell(row, col).picture.isNull();
}

void FlexGrid::setRowBackColor(int row, quint32 colour, int fromCol)
{
    checkRow(row);
    const int from = fromCol < 0 ? fixedCols_ : fromCol;
    for (int c = from; c < Cols(); ++c)
        model_->rows[size_t(row)].cells[size_t(c)].back = colour;
    model_->cellsChanged(row, from, row, Cols() - 1);
}

void FlexGrid::setRowForeColor(int row, quint32 colour, int fromCol)
{
    checkRow(row);
    const int from = fromCol < 0 ? fixedCols_ : fromCol;
    for (int c = from; c < Cols(); ++c)
        model_->rows[size_t(row)].cells[size_t(c)].fore = colour;
    model_->cellsChanged(row, from, row, Cols() - 1);
}

void FlexGrid::setBackColor(quint32 colour)
{
    backColor_ = colour;
    model_->allChanged();
}

void FlexGrid::setForeColor(quint32 colour)
{
    foreColor_ = colour;
    model_->allChanged();
}

void FlexGrid::setBackColorFixed(quint32 colour)
{
    backColorFixed_ = colour;
    fixedCellsChanged();
}

void FlexGrid::setForeColorFixed(quint32 colour)
{
    foreColorFixed_ = colour;
    fixedCellsChanged();
}

void FlexGrid::setBackColorSel(quint32 colour)
{
    backColorSel_ = colour;
    applySelectionColours();
}

void FlexGrid::setForeColorSel(quint32 colour)
{
    foreColorSel_ = colour;
    applySelectionColours();
}

void FlexGrid::applySelectionColours()
{
    // The selected row keeps its colours when the grid loses the focus.
    QPalette p = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, vbColor(backColorSel_));
        p.setColor(group, QPalette::HighlightedText, vbColor(foreColorSel_));
    }
    setPalette(p);
}

void FlexGrid::setFocusRect(int focusRect)
{
    focusRect_ = focusRect;
    viewport()->update();
}

void FlexGrid::setRedraw(bool on)
{
    if (on == redraw_)
        return;
    redraw_ = on;
    if (!on)
        return;
    applyPendingSizes();
    if (model_->dirty) {
        model_->dirty = false;
        model_->allChanged();
    }
    // Laid out before the first paint rather than on a later tick, which
    // would paint the grid a second time.
    top_->layOutNow();
    left_->layOutNow();
    executeDelayedItemsLayout();
}

// ---- rows -------------------------------------------------------------------

void FlexGrid::AddItem(const QString& item, int index)
{
    const int at = index < 0 ? Rows() : index;
    if (at < fixedRows_ || at > Rows())
        throw outOfRange();
    GridRow line = model_->newRow();
    const QStringList parts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < std::min(int(parts.size()), Cols()); ++c)
        line.cells[size_t(c)].text = parts[c];
    std::vector<GridRow> lines;
    lines.push_back(std::move(line));
    mutate([&] { model_->insertLines(at, std::move(lines)); });
}

void FlexGrid::RemoveItem(int index)
{
    if (index < fixedRows_ || index >= Rows())
        throw outOfRange();
    if (Rows() - fixedRows_ <= 1)
        throw FlexGridError(30015, QStringLiteral("Cannot remove last non-fixed row"));
    mutate([&] { model_->removeLines(index, 1); });
}

void FlexGrid::Clear()
{
    for (GridRow& r : model_->rows)
        for (Cell& cell : r.cells)
            cell = Cell();
    model_->allChanged();
}

void FlexGrid::setDataSource(const db::Recordset& recordset)
{
    const db::ResultSet& result = recordset.result();
    const int fields = int(result.columns.size());
    const int records = int(result.rows.size());
    mutate([&] {
        model_->reset([&] {
            const size_t cols = size_t(fixedCols_ + fields);
            model_->cols.resize(cols); // the widths set before binding stay
            model_->rows.assign(size_t(fixedRows_ + std::max(records, 1)), model_->newRow());
            if (fixedRows_ > 0)
                for (int f = 0; f < fields; ++f)
                    model_->rows[0].cells[size_t(fixedCols_ + f)].text = result.columns[size_t(f)].name;
            for (int r = 0; r < records; ++r) {
                const db::Row& values = result.rows[size_t(r)];
                std::vector<Cell>& cells = model_->rows[size_t(fixedRows_ + r)].cells;
                for (int f = 0; f < fields && f < int(values.size()); ++f)
                    cells[size_t(fixedCols_ + f)].text =
                        gridText(db::Field(&result.columns[size_t(f)], &values[size_t(f)]));
            }
        });
        row_ = fixedRows_;
        col_ = fixedCols_;
        applyAllSizes();
        fixedLayoutChanged();
    });
}

void FlexGrid::setHeadings(const QStringList& headings)
{
    if (Rows() == 0)
        return;
    for (int c = 0; c < Cols(); ++c)
        setTextMatrix(0, c, c < headings.size() ? headings[c] : QString());
}

// ---- events -----------------------------------------------------------------

void FlexGrid::changeEvent(QEvent* event)
{
    const bool newFont = event->type() == QEvent::FontChange;
    if (newFont)
        for (QHash<QString, int>& known : headingTextPx_)
            known.clear();
    QTableView::changeEvent(event);
    if (newFont)
        fixedCellsChanged();
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (syncing_ || !current.isValid())
        return;
    moveTo(current.row() + fixedRows_, current.column() + fixedCols_);
}

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    // Only the left button moves the current cell; the right one is for menus.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid())
        moveTo(index.row() + fixedRows_, index.column() + fixedCols_);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    int code = vbKeyCode(*event);
    if (code != 0) {
        emit KeyDown(code, vbShift(event->modifiers()));
        if (code == 0) {
            event->accept();
            return;
        }
    }
    const int ascii = vbKeyAscii(*event);
    // Tab and Esc belong to the window (focus order, the Cancel button).
    if (ascii != 0 && ascii != 9 && ascii != 27) {
        int key = ascii;
        emit KeyPress(key);
        event->accept(); // the grid types nothing; Enter must not reach a default button
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        QTableView::keyPressEvent(event);
        break;
    default:
        event->ignore();
        break;
    }
}
