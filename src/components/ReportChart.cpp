#include "components/ReportChart.h"

#include "db/Text.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The graph's size on the page (report pixels) and the finer grain it is drawn in.
constexpr int kWidth = 600;
constexpr int kHeight = 280;
constexpr int kScale = 3;

struct Band {
    std::optional<double> low, high;
};

Band parseBand(const QString& text)
{
    static const QRegularExpression range(QStringLiteral(R"(^\s*(\d+(?:\.\d+)?)\s*-\s*(\d+(?:\.\d+)?)\s*$)"));
    static const QRegularExpression bound(QStringLiteral(R"(^\s*([<>])\s*(\d+(?:\.\d+)?)\s*$)"));
    Band band;
    if (const QRegularExpressionMatch m = range.match(text); m.hasMatch()) {
        band.low = m.captured(1).toDouble();
        band.high = m.captured(2).toDouble();
    } else if (const QRegularExpressionMatch b = bound.match(text); b.hasMatch()) {
        (b.captured(1) == QLatin1String("<") ? band.high : band.low) = b.captured(2).toDouble();
    }
    return band;
}

// A step of 1, 2 or 5 times a power of ten that cuts `span` into about `parts`.
double niceStep(double span, int parts)
{
    const double raw = span / parts;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0})
        if (raw <= f * power)
            return f * power;
    return 10 * power;
}

} // namespace

QString reportChartHtml(const std::vector<ReportChartPoint>& points, const QString& bandText)
{
    if (points.empty())
        return QString();
    const Band band = parseBand(bandText);

    double lo = points.front().value, hi = lo;
    for (const ReportChartPoint& p : points) {
        lo = std::min(lo, p.value);
        hi = std::max(hi, p.value);
    }
    for (const std::optional<double>& b : {band.low, band.high})
        if (b) {
            lo = std::min(lo, *b);
            hi = std::max(hi, *b);
        }
    if (hi - lo < 1e-9) {
        const double pad = std::max(std::abs(hi) * 0.1, 1.0);
        lo -= pad;
        hi += pad;
    }
    const double step = niceStep(hi - lo, 5);
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;

    QImage image(kWidth * kScale, kHeight * kScale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kScale, kScale);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    painter.setFont(font);

    const QRectF plot(58, 14, kWidth - 58 - 16, kHeight - 14 - 46);
    auto yOf = [&](double v) { return plot.bottom() - (v - lo) / (hi - lo) * plot.height(); };
    auto xOf = [&](size_t i) {
        return points.size() == 1 ? plot.center().x()
                                  : plot.left() + 24 + double(i) * (plot.width() - 48) / double(points.size() - 1);
    };

    if (band.low || band.high) {
        const double top = yOf(band.high.value_or(hi)), bottom = yOf(band.low.value_or(lo));
        painter.fillRect(QRectF(plot.left(), top, plot.width(), bottom - top), QColor(0xDD, 0xF2, 0xDD));
    }
    painter.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 0.6));
    for (double v = lo; v <= hi + step / 2; v += step) {
        const double y = yOf(v);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - 7, plot.left() - 6, 14), Qt::AlignRight | Qt::AlignVCenter,
                         db::text::displayNumber(std::round(v / step) * step));
        painter.setPen(QPen(QColor(0xD0, 0xD0, 0xD0), 0.6));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    // Every label while they fit, else every n-th one.
    const size_t labelEvery = std::max<size_t>(1, (points.size() * 70 + size_t(plot.width()) - 1) / size_t(plot.width()));
    QPainterPath line;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF at(xOf(i), yOf(points[i].value));
        i == 0 ? line.moveTo(at) : line.lineTo(at);
        if (i % labelEvery == 0) {
            QString label = points[i].label.trimmed();
            if (const qsizetype blank = label.indexOf(QLatin1Char(' ')); blank > 0)
                label[blank] = QLatin1Char('\n'); // date above, time below
            painter.drawText(QRectF(at.x() - 40, plot.bottom() + 4, 80, 30), Qt::AlignHCenter | Qt::AlignTop, label);
        }
    }
    painter.setPen(QPen(QColor(0x1F, 0x4E, 0x9C), 2));
    painter.drawPath(line);
    painter.setBrush(QColor(0x1F, 0x4E, 0x9C));
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF at(xOf(i), yOf(points[i].value));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(at, 3.2, 3.2);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(at.x() - 40, at.y() - 20, 80, 14), Qt::AlignHCenter | Qt::AlignBottom,
                         db::text::displayNumber(points[i].value));
    }
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\"/>")
        .arg(QString::fromLatin1(png.toBase64()))
        .arg(kWidth)
        .arg(kHeight);
}
