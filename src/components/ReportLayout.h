#pragma once
// How a report's document goes onto pages. The document is laid out as one
// long flow in the house style, its tables' columns sized to their contents,
// and then cut into pages only where a cut splits nothing: between lines of
// a paragraph and between table rows, never inside a row (a row taller than
// a page goes over between the lines of its cells). A page draws only the
// text of its own stretch, so a PDF's text holds no other page's. A page that begins
// inside a table repeats the table's heading rows (its <thead>) at its top,
// but only where rows of the table follow: a heading never stands alone.
// Likewise a page that begins among a group's lines (below a row of class
// "group") repeats that row under the table's heading, so it says whose
// lines it goes on with.
// A line of class "keep" and a total line never begin a page: they go over
// with the line above them (the blank lines between included), so a group's
// subtotal and the closing lines of a report never stand alone on a page.
// Where a table is wider than the page, the columns whose heading is of class
// "wrap" (the free texts) wrap first, so dates, names and codes keep to one line;
// a date with its time counts as one word, so no column is made narrower than it.
#include <QFont>
#include <QRectF>
#include <vector>

class QPainter;
class QPaintDevice;
class QRect;
class QString;
class QTextDocument;

// The part of the flow one page shows: [top, bottom), below the repeated
// heading [headingTop, headingBottom) when the page begins inside a table,
// and below that the repeated group heading [groupTop, groupBottom) when it
// begins among a group's lines.
struct ReportPageSlice {
    double top = 0;
    double bottom = 0;
    double headingTop = 0;
    double headingBottom = 0;
    double groupTop = 0;
    double groupBottom = 0;
    std::vector<int> across; // the numbers of the paragraphs that its edges cut
    double headingHeight() const { return headingBottom - headingTop; }
    double groupHeight() const { return groupBottom - groupTop; }
};

struct ReportPages {
    QFont footerFont;
    QRectF body; // the page's area for the flow, above the footer band
    std::vector<ReportPageSlice> pages;
    // The page that shows the point `y` of the flow.
    int pageOf(double y) const;
};

// Lays `html` out in `doc` for `device` and cuts it into pages of the
// printable `page` (device pixels).
ReportPages layOutReport(QTextDocument& doc, QPaintDevice& device, const QRect& page, const QString& html);

// Paints page `index` of the laid-out document, its headings first, at the
// painter's origin (the footer is the caller's).
void paintReportPage(QPainter& painter, const QTextDocument& doc, const ReportPages& pages, int index);
