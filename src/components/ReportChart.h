#pragma once
// The line graph of a report query that names "@chart Label, Value[, Band]":
// one point per row that has a number in its value column, in row order
// across the width, each labelled below with the row's label text; the
// range that the band text gives ("3.5-5.1", "< 0.04", "> 1.0", read from
// the first row) is shaded behind the line. The graph goes into the report's
// HTML as an image, so it shows and prints with the rest of the page.
#include <QString>
#include <vector>

struct ReportChartPoint {
    QString label;
    double value = 0;
};

// The <img> element of the graph; empty when there is no point.
QString reportChartHtml(const std::vector<ReportChartPoint>& points, const QString& band);
