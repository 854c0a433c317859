#include "components/ReportLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <map>
#include <numeric>

namespace {

// The house style every layout starts from; a layout's own <style> adds to it.
const char* const houseStyle = R"(
body { font-family: 'DejaVu Sans', Arial, sans-serif; font-size: 9pt; color: #000000; }
h1 { font-size: 14pt; font-weight: bold; margin: 0; }
h2 { font-size: 11pt; font-weight: bold; margin-top: 4pt; margin-bottom: 2pt; }
h3 { font-size: 9.5pt; font-weight: bold; margin-top: 6pt; margin-bottom: 2pt; }
p { margin-top: 0; margin-bottom: 0; }
table { border-collapse: collapse; }
th { font-weight: bold; background-color: #e6e6e6; border-bottom: 1px solid #000000; text-align: left; }
td { vertical-align: top; }
.center { text-align: center; }
.right { text-align: right; }
.small { font-size: 8pt; }
.muted { color: #555555; }
.total td { font-weight: bold; border-top: 1px solid #000000; }
.group td { font-weight: bold; background-color: #f2f2f2; }
.hospital { font-size: 13pt; font-weight: bold; }
.title { font-size: 11pt; font-weight: bold; }
)";

constexpr double Eps = 0.5;

// ---- column widths -------------------------------------------------------------

// The words of one cell, line by line as its text breaks them, measured in
// the cell's own fonts.
struct CellWords {
    std::vector<std::vector<double>> lines; // word widths of each forced line
    double space = 0;
    double natural = 0; // the widest line unwrapped
    double widestWord = 0;

    // The lines the cell takes at content width `width`.
    int linesAt(double width) const
    {
        int n = 0;
        for (const std::vector<double>& words : lines) {
            int count = 1;
            double used = -1;
            for (double w : words) {
                if (used < 0)
                    used = w;
                else if (used + space + w <= width + Eps)
                    used += space + w;
                else {
                    ++count;
                    used = w;
                }
            }
            n += count;
        }
        return std::max(n, 1);
    }
};

CellWords measureCell(const QTextDocument& doc, QPaintDevice& device, const QTextTableCell& cell)
{
    CellWords cw;
    std::vector<double> line;
    double word = 0, lineWidth = 0;
    bool inWord = false;
    auto endWord = [&] {
        if (inWord) {
            line.push_back(word);
            cw.widestWord = std::max(cw.widestWord, word);
        }
        word = 0;
        inWord = false;
    };
    auto endLine = [&] {
        endWord();
        cw.natural = std::max(cw.natural, lineWidth);
        cw.lines.push_back(std::move(line));
        line.clear();
        lineWidth = 0;
    };
    for (QTextBlock b = doc.findBlock(cell.firstPosition()); b.isValid() && b.position() <= cell.lastPosition();
         b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QFontMetricsF fm(fragment.charFormat().font().resolve(doc.defaultFont()), &device);
            if (cw.space == 0)
                cw.space = fm.horizontalAdvance(QLatin1Char(' '));
            for (const QChar ch : fragment.text()) {
                if (ch == QChar::LineSeparator) {
                    endLine();
                } else if (ch == u' ' || ch == u'\t') {
                    endWord();
                    lineWidth += fm.horizontalAdvance(ch);
                } else {
                    const double w = fm.horizontalAdvance(ch);
                    word += w;
                    lineWidth += w;
                    inWord = true;
                }
            }
        }
        endLine();
    }
    // A blank's room to spare: the layout's own measure of a line may round
    // a little above the sum of its glyphs.
    cw.natural += cw.space;
    cw.widestWord += cw.space;
    return cw;
}

// Widths for a table whose contents need more room than the page gives it:
// from each column's widest word on, the room goes step by step to the column
// where it saves the most lines of the table, so that short entries (codes,
// dates, names) stay on one line and long free texts take the wrapping.
std::vector<double> shareWidth(const std::vector<std::vector<const CellWords*>>& rows, int columns, double room)
{
    std::vector<double> minimum(size_t(columns), 0), maximum(size_t(columns), 0);
    std::vector<std::vector<double>> candidates(static_cast<size_t>(columns));
    for (const auto& row : rows)
        for (int c = 0; c < columns; ++c)
            if (const CellWords* cell = row[size_t(c)]) {
                minimum[size_t(c)] = std::max(minimum[size_t(c)], cell->widestWord);
                maximum[size_t(c)] = std::max(maximum[size_t(c)], cell->natural);
            }
    // The widths worth trying: where one cell or another fits on one line, at
    // most a couple of dozen per column.
    constexpr size_t MaxCandidates = 24;
    for (int c = 0; c < columns; ++c) {
        std::vector<double> widths{minimum[size_t(c)]};
        for (const auto& row : rows)
            if (const CellWords* cell = row[size_t(c)]; cell && cell->natural > minimum[size_t(c)])
                widths.push_back(cell->natural);
        std::sort(widths.begin(), widths.end());
        widths.erase(std::unique(widths.begin(), widths.end(), [](double a, double b) { return b - a < Eps; }),
                     widths.end());
        std::vector<double>& kept = candidates[size_t(c)];
        if (widths.size() <= MaxCandidates) {
            kept = widths;
        } else {
            for (size_t k = 0; k < MaxCandidates; ++k)
                kept.push_back(widths[k * (widths.size() - 1) / (MaxCandidates - 1)]);
        }
    }
    // lines[r][c][k]: the lines of cell (r, c) at candidate k of its column.
    std::vector<std::vector<std::vector<int>>> lines(rows.size(), std::vector<std::vector<int>>(size_t(columns)));
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns; ++c)
            for (double w : candidates[size_t(c)])
                lines[r][size_t(c)].push_back(rows[r][size_t(c)] ? rows[r][size_t(c)]->linesAt(w) : 1);

    std::vector<double> width = minimum;
    std::vector<size_t> at(size_t(columns), 0);
    double budget = room - std::accumulate(minimum.begin(), minimum.end(), 0.0);
    if (budget <= 0)
        return minimum;
    for (;;) {
        // Each row's tallest cell, and the tallest but for each column.
        std::vector<int> top(rows.size(), 0), second(rows.size(), 0), topColumn(rows.size(), -1);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < columns; ++c) {
                const int n = lines[r][size_t(c)][at[size_t(c)]];
                if (n > top[r]) {
                    second[r] = top[r];
                    top[r] = n;
                    topColumn[r] = c;
                } else if (n > second[r]) {
                    second[r] = n;
                }
            }
        int bestColumn = -1;
        size_t bestAt = 0;
        double bestRate = 0;
        for (int c = 0; c < columns; ++c) {
            for (size_t k = at[size_t(c)] + 1; k < candidates[size_t(c)].size(); ++k) {
                const double cost = candidates[size_t(c)][k] - width[size_t(c)];
                if (cost > budget + Eps)
                    break;
                long long saved = 0;
                for (size_t r = 0; r < rows.size(); ++r) {
                    const int others = topColumn[r] == c ? second[r] : top[r];
                    saved += top[r] - std::max(others, lines[r][size_t(c)][k]);
                }
                const double rate = double(saved) / std::max(cost, Eps);
                if (saved > 0 && rate > bestRate) {
                    bestRate = rate;
                    bestColumn = c;
                    bestAt = k;
                }
            }
        }
        if (bestColumn < 0)
            break;
        budget -= candidates[size_t(bestColumn)][bestAt] - width[size_t(bestColumn)];
        width[size_t(bestColumn)] = candidates[size_t(bestColumn)][bestAt];
        at[size_t(bestColumn)] = bestAt;
    }
    // What no line needs goes where the longest texts are.
    double wanting = 0;
    for (int c = 0; c < columns; ++c)
        wanting += maximum[size_t(c)] - width[size_t(c)];
    if (budget > 0 && wanting > 0)
        for (int c = 0; c < columns; ++c)
            width[size_t(c)] += budget * (maximum[size_t(c)] - width[size_t(c)]) / wanting;
    return width;
}

// Gives the columns of every table that leaves their widths to its contents
// the widths those contents need, where the page has room for them.
void sizeColumns(QTextDocument& doc, QPaintDevice& device, double textWidth)
{
    const double scale = device.logicalDpiY() / 96.0;
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->columns() < 2)
            continue;
        QTextTableFormat format = table->format();
        const int columns = table->columns();
        const QList<QTextLength> given = format.columnWidthConstraints();
        if (std::any_of(given.begin(), given.end(),
                        [](const QTextLength& l) { return l.type() != QTextLength::VariableLength; }))
            continue; // the layout sets its own widths

        std::vector<CellWords> cells;
        cells.reserve(size_t(table->rows() * columns));
        std::vector<std::vector<const CellWords*>> rows(size_t(table->rows()),
                                                        std::vector<const CellWords*>(size_t(columns), nullptr));
        std::vector<std::pair<int, int>> placed;
        std::vector<double> padding(size_t(columns), 2 * format.cellPadding() * scale);
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // A cell across columns (a total line) does not size them.
                if (cell.row() != r || cell.column() != c || cell.columnSpan() != 1)
                    continue;
                cells.push_back(measureCell(doc, device, cell));
                placed.emplace_back(r, c);
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                if (cf.hasProperty(QTextFormat::TableCellLeftPadding) || cf.hasProperty(QTextFormat::TableCellRightPadding))
                    padding[size_t(c)] = std::max(padding[size_t(c)], (cf.leftPadding() + cf.rightPadding()) * scale);
            }
        for (size_t i = 0; i < cells.size(); ++i)
            rows[size_t(placed[i].first)][size_t(placed[i].second)] = &cells[i];

        const double frameRoom = textWidth - scale * (2 * (format.border() + format.padding() + format.margin())
                                                      + (columns + 1) * format.cellSpacing());
        const double room = frameRoom - std::accumulate(padding.begin(), padding.end(), 0.0);
        double natural = 0;
        for (int c = 0; c < columns; ++c) {
            double widest = 0;
            for (const auto& row : rows)
                if (row[size_t(c)])
                    widest = std::max(widest, row[size_t(c)]->natural);
            natural += widest;
        }
        if (natural <= room)
            continue; // everything fits on one line: the layout's own sharing does

        const std::vector<double> width = shareWidth(rows, columns, room);
        double total = 0;
        for (int c = 0; c < columns; ++c)
            total += width[size_t(c)] + padding[size_t(c)];
        QList<QTextLength> constraints;
        for (int c = 0; c < columns; ++c)
            constraints << QTextLength(QTextLength::PercentageLength,
                                       100.0 * (width[size_t(c)] + padding[size_t(c)]) / total);
        format.setColumnWidthConstraints(constraints);
        table->setFormat(format);
    }
}

// ---- pages -----------------------------------------------------------------------

struct Span {
    double top;
    double bottom;
};

// A table whose heading rows repeat on the pages it continues on.
struct Heading {
    double tableTop;
    double headingBottom; // where its first body row begins
    double tableBottom;
};

// The outermost table that holds `block`, or null.
QTextTable* outerTable(const QTextDocument& doc, const QTextBlock& block)
{
    QTextFrame* frame = QTextCursor(block).currentFrame();
    QTextTable* found = nullptr;
    for (; frame && frame != doc.rootFrame(); frame = frame->parentFrame())
        if (auto* t = qobject_cast<QTextTable*>(frame))
            found = t;
    return found;
}

// The stretches of the flow that no page may cut: each line of a paragraph,
// each table row (rows joined by a cell across them count as one, and the
// heading rows go with the first body row), in order and without overlaps.
std::vector<Span> unbreakable(const QTextDocument& doc, std::vector<Heading>& headings, std::vector<double>& breaks)
{
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    std::vector<Span> spans;
    struct Rows {
        std::map<int, Span> byRow;
        std::map<int, int> lastRowOf; // a row joined to the rows below it by a spanning cell
    };
    std::map<QTextTable*, Rows> tables;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF rect = layout->blockBoundingRect(b);
        if (QTextTable* table = outerTable(doc, b)) {
            const QTextTableCell cell = table->cellAt(b.position());
            Rows& rows = tables[table];
            const int row = cell.row();
            auto [it, fresh] = rows.byRow.try_emplace(row, Span{rect.top(), rect.bottom()});
            if (!fresh) {
                it->second.top = std::min(it->second.top, rect.top());
                it->second.bottom = std::max(it->second.bottom, rect.bottom());
            }
            int& last = rows.lastRowOf[row];
            last = std::max({last, row, row + cell.rowSpan() - 1});
            continue;
        }
        const QTextBlockFormat format = b.blockFormat();
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            breaks.push_back(rect.top());
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            breaks.push_back(rect.bottom());
        const QTextLayout* text = b.layout();
        const double base = rect.top() - text->boundingRect().top();
        if (text->lineCount() == 0)
            spans.push_back({rect.top(), rect.bottom()});
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            spans.push_back({base + line.y(), base + line.y() + line.height()});
        }
    }
    for (auto& [table, rows] : tables) {
        const QRectF frame = layout->frameBoundingRect(table);
        if (table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            breaks.push_back(frame.top());
        if (table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            breaks.push_back(frame.bottom());
        // Rows joined by spanning cells become one.
        std::vector<Span> joined;
        int joinedUntil = -1;
        for (const auto& [row, span] : rows.byRow) {
            if (row <= joinedUntil && !joined.empty()) {
                joined.back().top = std::min(joined.back().top, span.top);
                joined.back().bottom = std::max(joined.back().bottom, span.bottom);
            } else {
                joined.push_back(span);
            }
            joinedUntil = std::max(joinedUntil, rows.lastRowOf[row]);
        }
        const int headingRows = std::min(table->format().headerRowCount(), table->rows() - 1);
        if (headingRows > 0) {
            double headingEnd = frame.top(), bodyStart = frame.bottom();
            for (const auto& [row, span] : rows.byRow) {
                if (row < headingRows)
                    headingEnd = std::max(headingEnd, span.bottom);
                else
                    bodyStart = std::min(bodyStart, span.top);
            }
            headings.push_back({frame.top(), (headingEnd + bodyStart) / 2, frame.bottom()});
            // The heading never ends a page alone: it goes with the first body row.
            while (joined.size() > 1 && joined[0].bottom <= bodyStart + Eps) {
                joined[1].top = std::min(joined[0].top, joined[1].top);
                joined.erase(joined.begin());
            }
        }
        spans.insert(spans.end(), joined.begin(), joined.end());
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.top < b.top; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
        if (!merged.empty() && s.top < merged.back().bottom - Eps)
            merged.back().bottom = std::max(merged.back().bottom, s.bottom);
        else
            merged.push_back(s);
    }
    std::sort(breaks.begin(), breaks.end());
    return merged;
}

std::vector<ReportPageSlice> cutIntoPages(const QTextDocument& doc, double pageHeight)
{
    std::vector<Heading> headings;
    std::vector<double> breaks;
    const std::vector<Span> spans = unbreakable(doc, headings, breaks);
    const double end = doc.documentLayout()->documentSize().height();

    std::vector<ReportPageSlice> pages;
    double pos = 0;
    size_t next = 0; // the first span not yet on a page
    do {
        ReportPageSlice page;
        page.top = pos;
        for (const Heading& h : headings)
            if (pos >= h.headingBottom - Eps && pos < h.tableBottom - Eps
                && h.headingBottom - h.tableTop < pageHeight / 2) {
                page.headingTop = h.tableTop;
                page.headingBottom = h.headingBottom;
            }
        const double limit = pos + pageHeight - page.headingHeight();
        while (next < spans.size() && spans[next].bottom <= pos + Eps)
            ++next;
        size_t fits = next;
        while (fits < spans.size() && spans[fits].bottom <= limit + Eps)
            ++fits;
        double cut;
        if (fits == spans.size() && end <= limit + Eps) {
            cut = end; // the rest fits
        } else if (fits == next) {
            cut = limit; // a stretch taller than a page: cut through it
        } else {
            const double after = fits < spans.size() ? spans[fits].top : end;
            cut = std::min((spans[fits - 1].bottom + after) / 2, limit);
        }
        // A page break the layout asks for comes first.
        const auto forced = std::upper_bound(breaks.begin(), breaks.end(), pos + Eps);
        if (forced != breaks.end() && *forced < cut - Eps)
            cut = *forced;
        if (cut <= pos + Eps)
            cut = std::min(limit, end); // never stand still
        page.bottom = cut;
        pages.push_back(page);
        pos = cut;
    } while (pos < end - Eps);
    return pages;
}

} // namespace

int ReportPages::pageOf(double y) const
{
    for (size_t i = 0; i < pages.size(); ++i)
        if (y < pages[i].bottom - Eps)
            return int(i);
    return pages.empty() ? 0 : int(pages.size()) - 1;
}

ReportPages layOutReport(QTextDocument& doc, QPaintDevice& device, const QRect& page, const QString& html)
{
    doc.setDefaultStyleSheet(QString::fromLatin1(houseStyle));
    QFont base(QStringLiteral("DejaVu Sans"));
    base.setPointSizeF(9);
    doc.setDefaultFont(base);
    doc.documentLayout()->setPaintDevice(&device);
    doc.setDocumentMargin(0);

    ReportPages pages;
    pages.footerFont = base;
    pages.footerFont.setPointSizeF(7.5);
    const QFontMetricsF fm(pages.footerFont, &device);
    pages.body = QRectF(0, 0, page.width(), page.height() - fm.height() * 2.2);
    // One long flow, cut into pages below. The width comes before the text,
    // which is then laid out once, at that width.
    doc.setTextWidth(pages.body.width());
    doc.setHtml(html);
    sizeColumns(doc, device, pages.body.width());
    pages.pages = cutIntoPages(doc, pages.body.height());
    return pages;
}

void paintReportPage(QPainter& painter, const QTextDocument& doc, const ReportPages& pages, int index)
{
    const ReportPageSlice& slice = pages.pages.at(size_t(index));
    const double width = std::max(pages.body.width(), doc.size().width());
    auto draw = [&](double from, double to, double at) {
        painter.save();
        painter.translate(0, at - from);
        const QRectF clip(0, from, width, to - from);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
    };
    if (slice.headingHeight() > 0)
        draw(slice.headingTop, slice.headingBottom, 0);
    draw(slice.top, slice.bottom, slice.headingHeight());
}
