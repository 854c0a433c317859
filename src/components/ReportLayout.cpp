#include "components/ReportLayout.h"
#include "components/ReportChart.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <map>
#include <set>
#include <numeric>

namespace {

// The house style every layout starts from; a layout's own <style> adds to it.
// The user state of a block carries where a page may not end: class "keep"
// (on a paragraph, a row or a table) and a total line never begin a page but
// stay with the line above them; a heading and a group's heading row never
// end one, and a group's heading row is repeated at the top of a page that
// goes on with the group's lines. A heading of class "wrap" marks the column of free text that
// takes the wrapping when the page is too narrow for every entry.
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
td.right, th.right { padding-right: 10px; }
.small { font-size: 8pt; }
.muted { color: #555555; }
.total td { font-weight: bold; border-top: 1px solid #000000; }
.group td { font-weight: bold; background-color: #f2f2f2; }
.hospital { font-size: 13pt; font-weight: bold; }
.keep, .keep td, .total td { -qt-user-state: 1; }
h2, h3 { -qt-user-state: 2; }
.group td { -qt-user-state: 10; }
th.wrap { -qt-user-state: 4; }
.title { font-size: 11pt; font-weight: bold; }
)";

constexpr double Eps = 0.5;
constexpr int WrapColumn = 4; // the user state of a "wrap" heading

// ---- column widths -------------------------------------------------------------

// The words of one cell, line by line as its text breaks them, measured in
// the cell's own fonts.
struct CellWords {
    std::vector<std::vector<double>> lines; // word widths of each forced line
    double space = 0;
    double natural = 0; // the widest line unwrapped
    double widestWord = 0;
    int weight = 1; // a heading cell counts as much as the rows under it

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

// A date and its time ("12/08/2026 02:40 AM") read as one entry: the column
// that holds it is never narrower than the whole of it, so it never wraps.
void joinDateAndTime(std::vector<double>& widths, std::vector<QString>& words, double space)
{
    static const QRegularExpression date(QStringLiteral(R"(^\d{1,2}/\d{1,2}/\d{4}$)"));
    static const QRegularExpression time(QStringLiteral(R"(^\d{1,2}:\d\d(:\d\d)?$)"));
    static const QRegularExpression meridiem(QStringLiteral("^[AaPp][Mm]$"));
    for (size_t i = 0; i + 1 < words.size();) {
        const bool join = (date.match(words[i]).hasMatch() && time.match(words[i + 1]).hasMatch())
                          || (time.match(words[i].section(QLatin1Char(' '), -1)).hasMatch()
                              && meridiem.match(words[i + 1]).hasMatch());
        if (!join) {
            ++i;
            continue;
        }
        words[i] += QLatin1Char(' ') + words[i + 1];
        widths[i] += space + widths[i + 1];
        words.erase(words.begin() + qsizetype(i) + 1);
        widths.erase(widths.begin() + qsizetype(i) + 1);
    }
}

CellWords measureCell(const QTextDocument& doc, QPaintDevice& device, const QTextTableCell& cell)
{
    CellWords cw;
    std::vector<double> line;
    std::vector<QString> lineWords;
    QString text;
    double word = 0, lineWidth = 0;
    bool inWord = false;
    auto endWord = [&] {
        if (inWord) {
            line.push_back(word);
            lineWords.push_back(text);
        }
        word = 0;
        text.clear();
        inWord = false;
    };
    auto endLine = [&] {
        endWord();
        joinDateAndTime(line, lineWords, cw.space);
        for (double w : line)
            cw.widestWord = std::max(cw.widestWord, w);
        cw.natural = std::max(cw.natural, lineWidth);
        cw.lines.push_back(std::move(line));
        line.clear();
        lineWords.clear();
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
                    text += ch;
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

// Widths for a table whose contents need more room than the page gives it.
// From each column's widest word on, the room goes step by step where it
// unwraps the most lines of the column's cells for its width: so that short
// entries (codes, dates, names), which every row has, keep to one line, and
// the long free texts of a few rows take the wrapping. A cell's lines count
// by themselves, not by its row's tallest cell: two columns that wrap in the
// same rows (a date and a name) each earn their room. What no line needs
// goes where the longest texts are.
std::vector<double> shareWidth(const std::vector<std::vector<CellWords>>& columns, const std::vector<bool>& wraps,
                               double room)
{
    const size_t n = columns.size();
    if (std::find(wraps.begin(), wraps.end(), true) != wraps.end()) {
        // The columns of free text give up their room first, down to a width
        // they share (none below its widest word); where that is not enough,
        // the others do likewise.
        std::vector<double> natural(n, 0), least(n, 0);
        for (size_t c = 0; c < n; ++c)
            for (const CellWords& cell : columns[c]) {
                natural[c] = std::max(natural[c], std::max(cell.natural, cell.widestWord));
                least[c] = std::max(least[c], cell.widestWord);
            }
        auto widthAt = [&](size_t c, bool capped, double cap) {
            return capped ? std::max(least[c], std::min(natural[c], cap)) : natural[c];
        };
        // Phase 0 caps the free texts alone; phase 1 holds them at their
        // widest words and caps the others.
        for (int phase = 0; phase < 2; ++phase) {
            auto total = [&](double cap) {
                double sum = 0;
                for (size_t c = 0; c < n; ++c)
                    sum += phase == 0 ? widthAt(c, wraps[c], cap) : wraps[c] ? least[c] : widthAt(c, true, cap);
                return sum;
            };
            if (phase == 0 && total(0) > room)
                continue;
            double low = 0, high = *std::max_element(natural.begin(), natural.end());
            for (int i = 0; i < 60 && high - low > Eps / 4; ++i) {
                const double cap = (low + high) / 2;
                (total(cap) > room ? high : low) = cap;
            }
            std::vector<double> width(n);
            for (size_t c = 0; c < n; ++c)
                width[c] = phase == 0 ? widthAt(c, wraps[c], low) : wraps[c] ? least[c] : widthAt(c, true, low);
            return width;
        }
    }
    std::vector<double> minimum(n, 0), maximum(n, 0);
    std::vector<std::vector<double>> candidates(n);
    constexpr size_t MaxCandidates = 24;
    for (size_t c = 0; c < n; ++c) {
        for (const CellWords& cell : columns[c]) {
            minimum[c] = std::max(minimum[c], cell.widestWord);
            maximum[c] = std::max(maximum[c], cell.natural);
        }
        // The widths worth trying: where one cell or another fits on one line.
        std::vector<double> widths{minimum[c]};
        for (const CellWords& cell : columns[c])
            if (cell.natural > minimum[c])
                widths.push_back(cell.natural);
        std::sort(widths.begin(), widths.end());
        widths.erase(std::unique(widths.begin(), widths.end(), [](double a, double b) { return b - a < Eps; }),
                     widths.end());
        if (widths.size() <= MaxCandidates) {
            candidates[c] = widths;
        } else {
            for (size_t k = 0; k < MaxCandidates; ++k)
                candidates[c].push_back(widths[k * (widths.size() - 1) / (MaxCandidates - 1)]);
        }
    }
    // lines[c][k]: the lines of column c's cells at its candidate width k.
    std::vector<std::vector<long long>> lines(n);
    for (size_t c = 0; c < n; ++c)
        for (double w : candidates[c]) {
            long long total = 0;
            for (const CellWords& cell : columns[c])
                total += (long long)cell.weight * cell.linesAt(w);
            lines[c].push_back(total);
        }

    std::vector<double> width = minimum;
    std::vector<size_t> at(n, 0);
    double budget = room - std::accumulate(minimum.begin(), minimum.end(), 0.0);
    if (budget <= 0)
        return minimum;
    for (;;) {
        size_t bestColumn = n, bestAt = 0;
        double bestRate = 0;
        for (size_t c = 0; c < n; ++c)
            for (size_t k = at[c] + 1; k < candidates[c].size(); ++k) {
                const double cost = candidates[c][k] - width[c];
                if (cost > budget + Eps)
                    break;
                const double rate = double(lines[c][at[c]] - lines[c][k]) / std::max(cost, Eps);
                if (rate > bestRate) {
                    bestRate = rate;
                    bestColumn = c;
                    bestAt = k;
                }
            }
        if (bestColumn == n)
            break;
        budget -= candidates[bestColumn][bestAt] - width[bestColumn];
        width[bestColumn] = candidates[bestColumn][bestAt];
        at[bestColumn] = bestAt;
    }
    double wanting = 0;
    for (size_t c = 0; c < n; ++c)
        wanting += maximum[c] - width[c];
    if (budget > 0 && wanting > 0)
        for (size_t c = 0; c < n; ++c)
            width[c] += budget * (maximum[c] - width[c]) / wanting;
    return width;
}

// Gives the columns of every table that leaves their widths to its contents
// the widths those contents need, where the page has room for them. True
// when a table took new widths (its layout is then out of date).
bool sizeColumns(QTextDocument& doc, QPaintDevice& device, double textWidth)
{
    bool changed = false;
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

        // Each column's needs, from the cells that lie in it alone: a cell
        // across columns (a group heading, a total line) does not size them.
        std::vector<std::vector<CellWords>> cells(static_cast<size_t>(columns));
        std::vector<bool> wraps(static_cast<size_t>(columns), false);
        std::vector<double> padding(size_t(columns), 2 * format.cellPadding() * scale);
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c || cell.columnSpan() != 1)
                    continue;
                cells[size_t(c)].push_back(measureCell(doc, device, cell));
                if (r < format.headerRowCount()) {
                    cells[size_t(c)].back().weight = table->rows();
                    if (std::max(doc.findBlock(cell.firstPosition()).userState(), 0) & WrapColumn)
                        wraps[size_t(c)] = true;
                }
                // A side the cell does not set has the table's padding.
                const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                auto side = [&](QTextFormat::Property p) {
                    return cf.hasProperty(p) ? cf.doubleProperty(p) : format.cellPadding();
                };
                padding[size_t(c)] = std::max(padding[size_t(c)], (side(QTextFormat::TableCellLeftPadding)
                                                                   + side(QTextFormat::TableCellRightPadding)) * scale);
            }

        double tableWidth = textWidth;
        if (format.width().type() == QTextLength::PercentageLength)
            tableWidth = textWidth * format.width().rawValue() / 100;
        else if (format.width().type() == QTextLength::FixedLength)
            tableWidth = std::min(textWidth, format.width().rawValue() * scale);
        const double frameRoom = tableWidth - scale * (2 * (format.border() + format.padding() + format.margin())
                                                       + (columns + 1) * format.cellSpacing());
        const double room = frameRoom - std::accumulate(padding.begin(), padding.end(), 0.0);
        std::vector<double> widest(static_cast<size_t>(columns), 0);
        for (int c = 0; c < columns; ++c)
            for (const CellWords& cell : cells[size_t(c)])
                widest[size_t(c)] = std::max(widest[size_t(c)], cell.natural);
        const double natural = std::accumulate(widest.begin(), widest.end(), 0.0);

        std::vector<double> width(static_cast<size_t>(columns));
        if (natural <= room) {
            // Everything fits on one line. A table as wide as its contents
            // needs no help; one wider than them spreads the room over its
            // columns by their widths, so no entry wraps.
            if (format.width().type() == QTextLength::VariableLength || natural <= 0)
                continue;
            for (int c = 0; c < columns; ++c)
                width[size_t(c)] = widest[size_t(c)] * room / natural;
        } else {
            width = shareWidth(cells, wraps, room);
        }
        double total = 0;
        for (int c = 0; c < columns; ++c)
            total += width[size_t(c)] + padding[size_t(c)];
        QList<QTextLength> constraints;
        for (int c = 0; c < columns; ++c)
            constraints << QTextLength(QTextLength::PercentageLength,
                                       100.0 * (width[size_t(c)] + padding[size_t(c)]) / total);
        format.setColumnWidthConstraints(constraints);
        table->setFormat(format);
        changed = true;
    }
    return changed;
}

// ---- pages -----------------------------------------------------------------------

// What the house style marks on a block through its user state: a line that
// never begins a page (it stays with the line above it) or never ends one.
constexpr int KeepWithPrevious = 1;
constexpr int KeepWithNext = 2;
constexpr int GroupHeading = 8;

struct Span {
    double top;
    double bottom;
    bool keepWithPrevious = false;
    bool keepWithNext = false;
    bool blank = false; // holds no text: goes with whatever it stands between
};

int keepFlags(const QTextBlock& block)
{
    return std::max(block.userState(), 0) & (KeepWithPrevious | KeepWithNext);
}

// A table whose heading rows repeat on the pages it continues on.
struct Heading {
    double tableTop;
    double headingBottom; // where its first body row begins
    double rowsBottom;    // where its last row ends: a page that begins below it holds none of its rows
};

// A group's heading row in a table and the stretch of the group's lines below
// it: a page that begins among them repeats the row.
struct GroupRow {
    double top;
    double bottom;
    double rowsBottom; // where the group's last line ends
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
std::vector<Span> unbreakable(const QTextDocument& doc, double pageHeight, std::vector<Heading>& headings,
                              std::vector<GroupRow>& groups, std::vector<double>& breaks,
                              std::vector<std::pair<double, double>>& lines)
{
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    std::vector<Span> spans;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* text = b.layout();
        const double base = layout->blockBoundingRect(b).top() - text->boundingRect().top();
        for (int i = 0; i < text->lineCount(); ++i)
            lines.emplace_back(base + text->lineAt(i).y(), base + text->lineAt(i).y() + text->lineAt(i).height());
    }
    std::sort(lines.begin(), lines.end());
    struct Rows {
        std::map<int, Span> byRow;
        std::map<int, int> lastRowOf; // a row joined to the rows below it by a spanning cell
        std::set<int> groupRows;      // the rows that head a group
    };
    std::map<QTextTable*, Rows> tables;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QRectF rect = layout->blockBoundingRect(b);
        const int keep = keepFlags(b);
        if (QTextTable* table = outerTable(doc, b)) {
            const QTextTableCell cell = table->cellAt(b.position());
            Rows& rows = tables[table];
            const int row = cell.row();
            auto [it, fresh] = rows.byRow.try_emplace(row, Span{rect.top(), rect.bottom()});
            Span& span = it->second;
            if (!fresh) {
                span.top = std::min(span.top, rect.top());
                span.bottom = std::max(span.bottom, rect.bottom());
            }
            // A row keeps with its neighbour when any of its cells asks to.
            span.keepWithPrevious = span.keepWithPrevious || (keep & KeepWithPrevious);
            span.keepWithNext = span.keepWithNext || (keep & KeepWithNext);
            if (std::max(b.userState(), 0) & GroupHeading)
                rows.groupRows.insert(row);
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
        const size_t first = spans.size();
        if (text->lineCount() == 0)
            spans.push_back({rect.top(), rect.bottom()});
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            spans.push_back({base + line.y(), base + line.y() + line.height()});
            spans.back().blank = b.text().mid(line.textStart(), line.textLength()).trimmed().isEmpty();
        }
        if (text->lineCount() == 0)
            spans.back().blank = true;
        // The paragraph's first line keeps with what is above it, its last
        // with what is below.
        spans[first].keepWithPrevious = keep & KeepWithPrevious;
        spans.back().keepWithNext = keep & KeepWithNext;
    }
    for (auto& [table, rows] : tables) {
        const QRectF frame = layout->frameBoundingRect(table);
        if (table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            breaks.push_back(frame.top());
        if (table->format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            breaks.push_back(frame.bottom());
        // Each group runs from its heading row to the last row before the next one.
        const int headingRowCount = table->format().headerRowCount();
        for (auto g = rows.groupRows.begin(); g != rows.groupRows.end(); ++g) {
            const auto next = std::next(g);
            const Span& head = rows.byRow.at(*g);
            GroupRow group{head.top, head.bottom, head.bottom};
            for (auto r = rows.byRow.upper_bound(*g);
                 r != rows.byRow.end() && (next == rows.groupRows.end() || r->first < *next); ++r)
                if (r->first >= headingRowCount)
                    group.rowsBottom = std::max(group.rowsBottom, r->second.bottom);
            groups.push_back(group);
        }
        // Rows joined by spanning cells become one.
        std::vector<Span> joined;
        int joinedUntil = -1;
        for (const auto& [row, span] : rows.byRow) {
            if (row <= joinedUntil && !joined.empty()) {
                joined.back().top = std::min(joined.back().top, span.top);
                joined.back().bottom = std::max(joined.back().bottom, span.bottom);
                joined.back().keepWithNext = span.keepWithNext;
            } else {
                joined.push_back(span);
            }
            joinedUntil = std::max(joinedUntil, rows.lastRowOf[row]);
        }
        const int headingRows = std::min(table->format().headerRowCount(), table->rows() - 1);
        if (headingRows > 0) {
            double headingEnd = frame.top(), bodyStart = frame.bottom(), bodyEnd = frame.top();
            for (const auto& [row, span] : rows.byRow) {
                if (row < headingRows) {
                    headingEnd = std::max(headingEnd, span.bottom);
                } else {
                    bodyStart = std::min(bodyStart, span.top);
                    bodyEnd = std::max(bodyEnd, span.bottom);
                }
            }
            headings.push_back({frame.top(), (headingEnd + bodyStart) / 2, bodyEnd});
            // The heading never ends a page alone: it goes with the first body row.
            while (joined.size() > 1 && joined[0].bottom <= bodyStart + Eps) {
                joined[1].top = std::min(joined[0].top, joined[1].top);
                joined[1].keepWithPrevious = joined[0].keepWithPrevious;
                joined.erase(joined.begin());
            }
        }
        // A row taller than a page goes over between the lines of its cells.
        for (const Span& row : joined) {
            if (row.bottom - row.top <= pageHeight) {
                spans.push_back(row);
                continue;
            }
            const size_t first = spans.size();
            for (const auto& [top, bottom] : lines) {
                if (top < row.top - Eps || top > row.bottom + Eps)
                    continue;
                if (spans.size() > first && top < spans.back().bottom - Eps)
                    spans.back().bottom = std::max(spans.back().bottom, bottom);
                else
                    spans.push_back({top, bottom});
            }
            if (spans.size() == first) {
                spans.push_back(row);
                continue;
            }
            spans[first].top = row.top;
            spans[first].keepWithPrevious = row.keepWithPrevious;
            spans.back().bottom = std::max(spans.back().bottom, row.bottom);
            spans.back().keepWithNext = row.keepWithNext;
        }
    }
    std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.top < b.top; });
    std::vector<Span> merged;
    for (const Span& s : spans) {
        if (!merged.empty() && s.top < merged.back().bottom - Eps) {
            Span& m = merged.back();
            // A blank line that overlaps what keeps with the line above it
            // (the empty block before a table) keeps with it too.
            if (m.blank)
                m.keepWithPrevious = m.keepWithPrevious || s.keepWithPrevious;
            if (s.bottom > m.bottom) {
                m.bottom = s.bottom;
                m.keepWithNext = s.keepWithNext;
            } else {
                m.keepWithNext = m.keepWithNext || s.keepWithNext;
            }
            m.blank = m.blank && s.blank;
        } else {
            merged.push_back(s);
        }
    }
    std::sort(breaks.begin(), breaks.end());
    return merged;
}

// glued[i]: no page may end between span i - 1 and span i. A span that keeps
// with its neighbour takes the blank lines between them along.
std::vector<bool> glue(const std::vector<Span>& spans)
{
    std::vector<bool> glued(spans.size(), false);
    for (size_t i = 0; i < spans.size(); ++i) {
        if (spans[i].keepWithPrevious)
            for (size_t j = i; j > 0; --j) {
                glued[j] = true;
                if (!spans[j - 1].blank)
                    break;
            }
        if (spans[i].keepWithNext)
            for (size_t j = i + 1; j < spans.size(); ++j) {
                glued[j] = true;
                if (!spans[j].blank)
                    break;
            }
    }
    return glued;
}

std::vector<ReportPageSlice> cutIntoPages(const QTextDocument& doc, double pageHeight)
{
    std::vector<Heading> headings;
    std::vector<GroupRow> groups;
    std::vector<double> breaks;
    std::vector<std::pair<double, double>> lines; // every line of text, top and bottom, by top
    const std::vector<Span> spans = unbreakable(doc, pageHeight, headings, groups, breaks, lines);
    // The lowest point in (from, to] that cuts no line of text (a table row
    // taller than a page goes over between the lines of its cells); `to`
    // itself where every point there cuts one.
    auto betweenLines = [&](double from, double to) {
        double best = -1, reach = -1; // reach: the lowest bottom of the lines seen so far
        for (const auto& [top, bottom] : lines) {
            if (top > to + Eps)
                break;
            if (top > from + Eps && top >= reach - Eps)
                best = top;
            reach = std::max(reach, bottom);
        }
        if (reach > from + Eps && reach <= to + Eps)
            best = std::max(best, reach);
        return best > from + Eps ? best : to;
    };
    const std::vector<bool> glued = glue(spans);
    const double end = doc.documentLayout()->documentSize().height();

    std::vector<ReportPageSlice> pages;
    double pos = 0;
    size_t next = 0; // the first span not yet on a page
    do {
        ReportPageSlice page;
        page.top = pos;
        for (const Heading& h : headings)
            if (pos >= h.headingBottom - Eps && pos < h.rowsBottom - Eps
                && h.headingBottom - h.tableTop < pageHeight / 2) {
                page.headingTop = h.tableTop;
                page.headingBottom = h.headingBottom;
            }
        // A page that goes on with a group's lines says whose they are.
        for (const GroupRow& g : groups)
            if (pos >= g.bottom - Eps && pos < g.rowsBottom - Eps
                && page.headingHeight() + g.bottom - g.top < pageHeight / 2) {
                page.groupTop = g.top;
                page.groupBottom = g.bottom;
            }
        const double limit = pos + pageHeight - page.headingHeight() - page.groupHeight();
        while (next < spans.size() && spans[next].bottom <= pos + Eps)
            ++next;
        size_t fits = next;
        while (fits < spans.size() && spans[fits].bottom <= limit + Eps)
            ++fits;
        double cut;
        if (fits == spans.size() && end <= limit + Eps) {
            cut = end; // the rest fits
        } else if (fits == next) {
            cut = betweenLines(pos, limit); // a stretch taller than a page: cut through it
        } else {
            // The page ends before the last span that may begin one; where
            // the stretch kept together is longer than a page, it is cut
            // between its spans after all.
            size_t before = fits;
            while (before > next + 1 && before < spans.size() && glued[before])
                --before;
            if (before < spans.size() && glued[before])
                before = fits;
            const double after = before < spans.size() ? spans[before].top : end;
            cut = std::min((spans[before - 1].bottom + after) / 2, limit);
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
    installReportCharts(doc);
    if (sizeColumns(doc, device, pages.body.width())) {
        // New column widths: the whole flow is laid out again before it is cut.
        doc.markContentsDirty(0, doc.characterCount());
    }
    pages.pages = cutIntoPages(doc, pages.body.height());
    // The paragraphs that an edge of a page's stretch (or of its repeated
    // heading) cuts: the page draws their lines itself.
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.layout()->lineCount() == 0)
            continue;
        const QRectF rect = layout->blockBoundingRect(b);
        auto cuts = [&](double edge) { return rect.top() < edge - Eps && rect.bottom() > edge + Eps; };
        for (ReportPageSlice& slice : pages.pages)
            if (cuts(slice.top) || cuts(slice.bottom)
                || (slice.headingHeight() > 0 && (cuts(slice.headingTop) || cuts(slice.headingBottom)))
                || (slice.groupHeight() > 0 && (cuts(slice.groupTop) || cuts(slice.groupBottom))))
                slice.across.push_back(b.blockNumber());
    }
    return pages;
}

void paintReportPage(QPainter& painter, const QTextDocument& doc, const ReportPages& pages, int index)
{
    const ReportPageSlice& slice = pages.pages.at(size_t(index));
    const double width = std::max(pages.body.width(), doc.size().width());
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    // Only what belongs to the stretch [from, to) is drawn: the clip hides the
    // rest on paper, but text drawn under it would stay in a PDF's text layer.
    // The layout draws a paragraph that an edge cuts with one line beyond its
    // clip, and one that ends right at the edge whole: so it gets a clip a hair
    // inside the stretch, and the paragraphs across its edges are hidden from
    // it and their lines on the page drawn here.
    auto draw = [&](double from, double to, double at) {
        painter.save();
        painter.translate(0, at - from);
        const QRectF clip(0, from, width, to - from);
        painter.setClipRect(clip);
        std::vector<QTextBlock> across;
        for (int number : slice.across) {
            QTextBlock b = doc.findBlockByNumber(number);
            const QRectF rect = layout->blockBoundingRect(b);
            if (rect.bottom() > from + Eps && rect.top() < to - Eps) {
                across.push_back(b);
                b.setVisible(false);
            }
        }
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip.adjusted(0, Eps, 0, -Eps);
        layout->draw(&painter, context);
        painter.setPen(context.palette.color(QPalette::Text));
        for (QTextBlock& b : across) {
            b.setVisible(true);
            const QTextLayout* lines = b.layout();
            const QPointF origin = layout->blockBoundingRect(b).topLeft() - lines->boundingRect().topLeft();
            for (int i = 0; i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const double middle = origin.y() + line.y() + line.height() / 2;
                if (middle >= from && middle < to)
                    line.draw(&painter, origin);
            }
        }
        painter.restore();
    };
    if (slice.headingHeight() > 0)
        draw(slice.headingTop, slice.headingBottom, 0);
    if (slice.groupHeight() > 0)
        draw(slice.groupTop, slice.groupBottom, slice.headingHeight());
    draw(slice.top, slice.bottom, slice.headingHeight() + slice.groupHeight());
}
