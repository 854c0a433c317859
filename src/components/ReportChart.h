#pragma once
// The line graph of a report query that names "@chart Label, Value[, Band]":
// one point per row that has a number in its value column, in row order
// across the width, each labelled below with the row's label text; the
// range that the band text gives ("3.5-5.1", "< 0.04", "> 1.0", read from
// the first row) is shaded behind the line. The graph stands in the report's
// HTML as an <img> of our own kind, which the layout turns into an object
// drawn with the rest of the page: lines and text, never a picture, so its
// labels are text in a PDF and sharp at any printer's resolution.
#include <QString>
#include <vector>

class QPainter;
class QRectF;
class QTextDocument;

struct ReportChartPoint {
    QString label;
    double value = 0;
};

// The graph's element in the report's HTML; empty when there is no point.
QString reportChartHtml(const std::vector<ReportChartPoint>& points, const QString& band);

// Makes every graph element of `doc` (set from such HTML) a graph drawn by
// the document's layout. Call after setHtml, before the layout is used.
void installReportCharts(QTextDocument& doc);

// Draws the graph into `area`.
void paintReportChart(QPainter& painter, const QRectF& area, const std::vector<ReportChartPoint>& points,
                      const QString& band);
