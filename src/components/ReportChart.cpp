#include "components/ReportChart.h"

#include "db/Text.h"

#include <QAbstractTextDocumentLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextObjectInterface>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The graph's size on the page (report pixels, 96 to the inch).
constexpr int kWidth = 600;
constexpr int kHeight = 280;
constexpr int kChartObject = QTextFormat::UserObject + 1;
constexpr int kChartData = QTextFormat::UserProperty + 1;
const QString kScheme = QStringLiteral("reportchart:");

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


// A graph as its element carries it: the points and the band, in JSON.
struct ChartData {
    std::vector<ReportChartPoint> points;
    QString band;
};

QByteArray encodeChart(const std::vector<ReportChartPoint>& points, const QString& band)
{
    QJsonArray list;
    for (const ReportChartPoint& p : points)
        list.append(QJsonArray{p.label, p.value});
    return QJsonDocument(QJsonObject{{QStringLiteral("band"), band}, {QStringLiteral("points"), list}})
        .toJson(QJsonDocument::Compact)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

ChartData decodeChart(const QString& encoded)
{
    const QJsonObject o =
        QJsonDocument::fromJson(QByteArray::fromBase64(encoded.toLatin1(), QByteArray::Base64UrlEncoding)).object();
    ChartData data;
    data.band = o.value(QStringLiteral("band")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("points")).toArray())
        data.points.push_back({v.toArray().at(0).toString(), v.toArray().at(1).toDouble()});
    return data;
}

// Draws the graphs of a document where its layout places them.
class ChartObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* doc, int, const QTextFormat&) override
    {
        // As an image of that many pixels would take on the layout's device.
        const QPaintDevice* device = doc->documentLayout()->paintDevice();
        const double scale = device ? device->logicalDpiY() / 96.0 : 1.0;
        return QSizeF(kWidth * scale, kHeight * scale);
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override
    {
        const ChartData data = decodeChart(format.property(kChartData).toString());
        paintReportChart(*painter, rect, data.points, data.band);
    }
};

} // namespace

QString reportChartHtml(const std::vector<ReportChartPoint>& points, const QString& band)
{
    if (points.empty())
        return QString();
    return QStringLiteral("<img src=\"%1%2\" width=\"%3\" height=\"%4\"/>")
        .arg(kScheme, QString::fromLatin1(encodeChart(points, band)))
        .arg(kWidth)
        .arg(kHeight);
}

void installReportCharts(QTextDocument& doc)
{
    std::vector<std::pair<int, QString>> charts; // position, encoded data
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat() || !format.toImageFormat().name().startsWith(kScheme))
                continue;
            for (int i = 0; i < fragment.length(); ++i)
                charts.emplace_back(fragment.position() + i, format.toImageFormat().name().mid(kScheme.size()));
        }
    if (charts.empty())
        return;
    doc.documentLayout()->registerHandler(kChartObject, new ChartObject(&doc));
    for (auto it = charts.rbegin(); it != charts.rend(); ++it) {
        QTextCursor cursor(&doc);
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + 1, QTextCursor::KeepAnchor);
        QTextCharFormat object;
        object.setObjectType(kChartObject);
        object.setProperty(kChartData, it->second);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    }
}

void paintReportChart(QPainter& painter, const QRectF& area, const std::vector<ReportChartPoint>& points,
                      const QString& bandText)
{
    if (points.empty())
        return;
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

    painter.save();
    painter.translate(area.topLeft());
    painter.scale(area.width() / kWidth, area.height() / kHeight);
    painter.setRenderHint(QPainter::Antialiasing);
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
    painter.restore();
}

#include "ReportChart.moc"
