#include "components/ReportEngine.h"
#include "components/ReportChart.h"
#include "components/ReportDefinition.h"
#include "components/ReportFooter.h"
#include "components/ReportLayout.h"
#include "components/PersonName.h"
#include "components/frmReportMedicationsheet.h"
#include "components/frmReportViewer.h"
#include "controls/Modal.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "db/Text.h"
#include "components/Components.h"
#include "controls/ChildWindows.h"
#include "controls/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <cmath>
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <map>
#include <mustache.hpp>

namespace mu = kainjow::mustache;

namespace {

std::shared_ptr<Report> g_current;
QString g_spoolFolder;
QString g_hospitalName;
DefaultPrinterLookup g_printerLookup;
ReportSpoolNotice g_spoolNotice;

std::string utf8(const QString& s)
{
    return s.toStdString();
}

QString moneyText(double v)
{
    static const QLocale english(QLocale::English);
    return db::text::fixedDecimal(v, 2, english);
}

QString dateText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// A value given by the caller, made to fit the kind of its field.
QVariant fitParameter(const ReportParameter& field, const QVariant& value)
{
    auto refuse = [&]() -> QVariant {
        throw ReportError(QStringLiteral("The value \"%1\" does not fit the parameter field %2.")
                              .arg(value.toString(), field.name));
    };
    if (!value.isValid() || value.isNull())
        return field.kind == ReportParameter::Kind::Text ? QVariant(QString()) : refuse();
    switch (field.kind) {
    case ReportParameter::Kind::Text:
        switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float:
            return db::text::displayNumber(value.toDouble());
        case QMetaType::QDate:
            return dateText(value.toDate());
        case QMetaType::QDateTime:
            return value.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
        default:
            return value.toString();
        }
    case ReportParameter::Kind::Date: {
        QDate d;
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else
            d = db::text::parseDateTime(value.toString().trimmed()).date();
        return d.isValid() ? QVariant(d) : refuse();
    }
    case ReportParameter::Kind::Flag: {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
        const QString t = value.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")
            || t == QLatin1String("-1"))
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
            return false;
        bool ok = false;
        const double n = t.toDouble(&ok);
        return ok ? QVariant(n != 0) : refuse();
    }
    case ReportParameter::Kind::Number: {
        bool ok = false;
        const double n = value.typeId() == QMetaType::Bool ? (value.toBool() ? -1 : 0)
                                                            : value.toString().trimmed().toDouble(&ok);
        if (value.typeId() == QMetaType::Bool)
            ok = true;
        return ok ? QVariant(n) : refuse();
    }
    }
    return refuse();
}

// What a field shows in the layout and what it puts into a query.
QString parameterText(const ReportParameter& field, const QVariant& v)
{
    if (!v.isValid())
        return QString();
    switch (field.kind) {
    case ReportParameter::Kind::Date:
        return dateText(v.toDate());
    case ReportParameter::Kind::Flag:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ReportParameter::Kind::Number:
        return db::text::displayNumber(v.toDouble());
    case ReportParameter::Kind::Text:
        return v.toString();
    }
    return v.toString();
}

QString formatValue(const QVariant& v, db::ColumnType type, const QString& kind)
{
    if (!v.isValid() || v.isNull())
        return QString();
    QString k = kind;
    if (k.isEmpty()) {
        switch (type) {
        case db::ColumnType::DateTime: k = QStringLiteral("datetime"); break;
        case db::ColumnType::Decimal: k = QStringLiteral("money"); break;
        case db::ColumnType::Integer: k = QStringLiteral("number"); break;
        case db::ColumnType::Bit: k = QStringLiteral("yesno"); break;
        default: k = QStringLiteral("text"); break;
        }
    }
    if (k == QLatin1String("date") || k == QLatin1String("time") || k == QLatin1String("datetime")) {
        const QDateTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime()
                                                               : db::text::parseDateTime(v.toString().trimmed());
        if (!t.isValid())
            return v.toString();
        return t.toString(k == QLatin1String("date")   ? QStringLiteral("MM/dd/yyyy")
                          : k == QLatin1String("time") ? QStringLiteral("hh:mm AP")
                                                       : QStringLiteral("MM/dd/yyyy hh:mm AP"));
    }
    if (k == QLatin1String("money") || k == QLatin1String("number")) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            return v.toString();
        return k == QLatin1String("money") ? moneyText(d) : db::text::displayNumber(d);
    }
    if (k == QLatin1String("rtf")) // stored rich text, laid out as HTML: read it as {{{Col}}}
        return rtfToHtml(v.toString());
    if (k == QLatin1String("yesno")) {
        const QString t = v.toString().trimmed();
        const bool on = v.typeId() == QMetaType::Bool ? v.toBool()
                                                      : (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                                                         || (t.toDouble() != 0));
        return on ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

QString formatKind(const ReportQuery& q, const QString& column)
{
    for (const auto& [col, kind] : q.formats)
        if (col.compare(column, Qt::CaseInsensitive) == 0)
            return kind;
    return QString();
}

int columnIndex(const db::ResultSet& r, const QString& name)
{
    for (size_t i = 0; i < r.columns.size(); ++i)
        if (r.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The graph a query asks for with @chart: a point for each row whose value
// column starts with a finite number, labelled with the label column as the layout
// shows it; the band text comes from the first row.
QString chartHtml(const QString& file, const ReportQuery& q, const db::ResultSet& result,
                  const std::vector<QString>& kinds)
{
    const int label = columnIndex(result, q.chart.value(0));
    const int value = columnIndex(result, q.chart.value(1));
    const int band = q.chart.size() > 2 ? columnIndex(result, q.chart.value(2)) : -1;
    if (label < 0 || value < 0 || (q.chart.size() > 2 && band < 0))
        throw ReportError(QStringLiteral("Report definition %1: the query %2 lacks a column of its graph (%3).")
                              .arg(file, q.name, q.chart.join(QStringLiteral(", "))));
    std::vector<ReportChartPoint> points;
    for (const db::Row& row : result.rows) {
        if (row[value].isNull())
            continue;
        // A result too large for a number reads as infinite: no point can stand for it.
        const std::optional<double> v = db::text::leadingNumber(row[value].toString());
        if (v && std::isfinite(*v))
            points.push_back({formatValue(row[label], result.columns[label].type, kinds[size_t(label)]), *v});
    }
    const QString bandText = band >= 0 && !result.rows.empty() ? result.rows.front()[band].toString() : QString();
    return reportChartHtml(points, bandText);
}

QString keyText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed().toUpper();
}

QPageLayout pageLayoutFor(const QString& paper, bool landscape)
{
    const QPageSize size(paper == QLatin1String("legal") ? QPageSize::Legal
                         : paper == QLatin1String("a4")  ? QPageSize::A4
                                                         : QPageSize::Letter);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(12.7, 12.7, 12.7, 10), QPageLayout::Millimeter);
}

// The page on which each group's anchor lands in the laid-out document.
std::vector<ReportGroupMark> groupMarks(const QTextDocument& doc, const ReportPages& pages,
                                        const std::vector<std::pair<QString, QString>>& anchors)
{
    std::vector<ReportGroupMark> marks;
    if (anchors.empty())
        return marks;
    std::map<QString, int> pageOf;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QStringList names = it.fragment().charFormat().anchorNames();
            for (const QString& n : names)
                pageOf.emplace(n, pages.pageOf(doc.documentLayout()->blockBoundingRect(b).top()));
        }
    }
    for (const auto& [anchor, label] : anchors) {
        auto it = pageOf.find(anchor);
        if (it != pageOf.end())
            marks.push_back(ReportGroupMark{label, it->second});
    }
    return marks;
}

// The resolution every report is laid out at (and its PDF written at).
constexpr int LayoutDpi = 300;

} // namespace

// ---- RenderedReport ------------------------------------------------------------

RenderedReport::RenderedReport(QString html, QString title, QString paper, bool landscape,
                               std::vector<std::pair<QString, QString>> anchors, QString footer)
    : html_(std::move(html)), title_(std::move(title)), footerFields_(), footer_(footerText(footer, &footerFields_)),
      paper_(std::move(paper)), landscape_(landscape), anchors_(std::move(anchors))
{
}

RenderedReport::~RenderedReport() = default;

int RenderedReport::paint(QPagedPaintDevice& device) const
{
    device.setPageLayout(pageLayoutFor(paper_, landscape_));
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The report could not be printed: the printer refused it."));

    // The pages are laid out at one resolution, whatever they go to, and
    // scaled onto the device: the preview, the spool and every printer break
    // them in the same places, count them alike and set the same footers.
    QBuffer discarded;
    discarded.open(QIODevice::WriteOnly);
    QPdfWriter reference(&discarded);
    reference.setResolution(LayoutDpi);
    reference.setPageLayout(pageLayoutFor(paper_, landscape_));
    painter.scale(double(device.logicalDpiX()) / LayoutDpi, double(device.logicalDpiY()) / LayoutDpi);

    QTextDocument doc;
    const ReportPages layout =
        layOutReport(doc, reference, reference.pageLayout().paintRectPixels(LayoutDpi), html_);
    const QFont& footerFont = layout.footerFont;
    const QRectF& body = layout.body;
    const int pages = int(layout.pages.size());
    if (pages_ < 0)
        groups_ = groupMarks(doc, layout, anchors_);
    const QString printed = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP"));

    // The pages the device asks for (a printer: those chosen in its dialog),
    // and the copies a printer that makes none itself needs, in the order
    // they go to paper.
    QPageRanges ranges = device.pageRanges();
    int copies = 1;
    bool collate = true;
    if (const auto* printer = dynamic_cast<const QPrinter*>(&device)) {
        if (printer->printRange() != QPrinter::PageRange)
            ranges.clear();
        else if (ranges.isEmpty() && printer->fromPage() > 0)
            ranges.addRange(printer->fromPage(), std::max(printer->fromPage(), printer->toPage()));
        if (!printer->supportsMultipleCopies()) {
            copies = std::max(1, printer->copyCount());
            collate = printer->collateCopies();
        }
    }
    std::vector<int> sheets;
    for (int c = 0; c < (collate ? copies : 1); ++c)
        for (int i = 0; i < pages; ++i)
            if (ranges.isEmpty() || ranges.contains(i + 1))
                sheets.insert(sheets.end(), collate ? 1 : copies, i);

    for (size_t s = 0; s < sheets.size(); ++s) {
        const int i = sheets[s];
        if (s > 0)
            device.newPage();
        paintReportPage(painter, doc, layout, i);

        painter.save();
        paintFooter(painter, reference, device.logicalDpiY(), footerFont, body,
                    reference.pageLayout().paintRectPixels(LayoutDpi).height(),
                    QStringLiteral("Printed %1").arg(printed), QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages),
                    footer(), footer_.isEmpty() ? std::vector<std::pair<int, int>>() : footerFields_);
        painter.restore();
    }
    painter.end();
    pages_ = pages;
    return pages;
}

QByteArray RenderedReport::pdf() const
{
    if (pdf_.isEmpty()) {
        // Kept only once complete: a failed painting leaves no half document behind.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(LayoutDpi);
            writer.setTitle(title_);
            writer.setCreator(QStringLiteral("Nursing Station"));
            paint(writer);
        }
        pdf_ = bytes;
    }
    return pdf_;
}

int RenderedReport::pageCount() const
{
    if (pages_ < 0)
        pdf();
    return pages_;
}

std::vector<ReportGroupMark> RenderedReport::groups() const
{
    if (anchors_.empty())
        return {};
    // The marks come from the same layout as the pages: paint once if need be.
    if (pages_ < 0)
        pdf();
    return groups_;
}

// ---- Report -----------------------------------------------------------------

struct Report::Values {
    std::vector<QVariant> main;
    std::map<QString, std::vector<QVariant>> subreports; // key: lower-case name
};

Report::Report(std::shared_ptr<const ReportDefinition> definition)
    : definition_(std::move(definition)), values_(std::make_unique<Values>())
{
    values_->main.resize(definition_->main.parameters.size());
    for (const ReportBody& sub : definition_->subreports)
        values_->subreports[sub.name.toLower()].resize(sub.parameters.size());
}

Report::~Report() = default;

void Report::setParameterValues(const QString& subreport, const ReportParams& values)
{
    const ReportBody* body = &definition_->main;
    std::vector<QVariant>* fields = &values_->main;
    if (!subreport.isEmpty()) {
        body = definition_->subreport(subreport);
        if (!body)
            throw ReportError(QStringLiteral("The report %1 has no subreport named %2.")
                                  .arg(definition_->fileName, subreport));
        fields = &values_->subreports[body->name.toLower()];
    }
    const int n = int(values.size()) - 1;
    for (int i = 0; i < int(body->parameters.size()); ++i) {
        if (i > n)
            break;
        (*fields)[i] = fitParameter(body->parameters[i], values[i]);
    }
    rendered_.reset();
}

QVariant Report::parameterValue(const QString& subreport, const QString& field) const
{
    const ReportBody* body = subreport.isEmpty() ? &definition_->main : definition_->subreport(subreport);
    if (!body)
        return QVariant();
    const int i = body->parameterIndex(field);
    if (i < 0)
        return QVariant();
    const std::vector<QVariant>& fields =
        subreport.isEmpty() ? values_->main : values_->subreports.at(body->name.toLower());
    return fields[i];
}

QString Report::renderBody(const ReportBody& body, std::vector<std::pair<QString, QString>>& anchors,
                           const std::vector<std::pair<QString, QString>>& subHtml, QString* footer)
{
    const std::vector<QVariant>& given =
        body.name.isEmpty() ? values_->main : values_->subreports.at(body.name.toLower());

    // The value of each field: what the caller gave, else the field's default.
    std::vector<QVariant> value(body.parameters.size());
    for (size_t i = 0; i < body.parameters.size(); ++i) {
        const ReportParameter& p = body.parameters[i];
        if (given[i].isValid())
            value[i] = given[i];
        else if (p.hasDefault)
            value[i] = fitParameter(p, p.defaultValue);
    }

    mu::data ctx(mu::data::type::object);
    ctx.set("ReportTitle", utf8(title_));
    for (size_t i = 0; i < body.parameters.size(); ++i) {
        const ReportParameter& p = body.parameters[i];
        if (p.kind == ReportParameter::Kind::Flag)
            ctx.set(utf8(p.name), mu::data(value[i].isValid() && value[i].toBool()));
        else
            ctx.set(utf8(p.name), utf8(parameterText(p, value[i])));
        // Mustache counts an empty text as present: layouts test <Name>_blank instead.
        ctx.set(utf8(p.name) + "_blank", mu::data(parameterText(p, value[i]).trimmed().isEmpty()));
    }
    for (const auto& [name, html] : subHtml)
        ctx.set(utf8(name), utf8(html));

    static const QRegularExpression marker(QStringLiteral(R"(\{\?([A-Za-z_][A-Za-z0-9_]*)\})"));
    db::Connection& conn = sharedConnection();
    for (const ReportQuery& q : body.queries) {
        // The statement with each {?Field} replaced by its value, quoted.
        QString sql;
        qsizetype last = 0;
        for (auto it = marker.globalMatch(q.sql); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int i = body.parameterIndex(m.captured(1));
            if (i < 0)
                throw ReportError(QStringLiteral("Report definition %1: the query %2 names the unknown parameter %3.")
                                      .arg(definition_->fileName, q.name, m.captured(1)));
            sql += q.sql.mid(last, m.capturedStart() - last);
            sql += value[i].isValid() ? sql::quote(parameterText(body.parameters[i], value[i]))
                                      : QStringLiteral("NULL");
            last = m.capturedEnd();
        }
        sql += q.sql.mid(last);

        db::Recordset rs = conn.open(sql);
        const db::ResultSet result = rs.result();
        rs.close();

        std::vector<int> sumCols, runCols, groupCols;
        for (const QString& c : q.sums)
            sumCols.push_back(columnIndex(result, c));
        for (const QString& c : q.running)
            runCols.push_back(columnIndex(result, c));
        for (const QString& c : q.groupBy)
            groupCols.push_back(columnIndex(result, c));
        const int outlineCol = q.outline.isEmpty() ? -1 : columnIndex(result, q.outline);
        // Each column's format, looked up once rather than for every cell.
        std::vector<QString> kinds;
        kinds.reserve(result.columns.size());
        for (const db::Column& column : result.columns)
            kinds.push_back(formatKind(q, column.name));
        std::vector<std::vector<int>> nameCols;
        for (const auto& [target, pieces] : q.names) {
            nameCols.emplace_back();
            for (const QString& c : pieces) {
                nameCols.back().push_back(columnIndex(result, c));
                if (nameCols.back().back() < 0)
                    throw ReportError(QStringLiteral("Report definition %1: the query %2 has no column %3 for the name %4.")
                                          .arg(definition_->fileName, q.name, c, target));
            }
        }
        for (size_t k = 0; k < q.sums.size(); ++k)
            if (sumCols[k] < 0)
                throw ReportError(QStringLiteral("Report definition %1: the query %2 has no column %3 to total.")
                                      .arg(definition_->fileName, q.name, q.sums[k]));

        auto totalsObject = [&](const std::vector<db::text::ExactTotal>& sums) {
            mu::data t(mu::data::type::object);
            for (size_t k = 0; k < sumCols.size(); ++k) {
                const QString& kind = kinds[size_t(sumCols[k])];
                const db::ColumnType type = result.columns[sumCols[k]].type;
                t.set(utf8(result.columns[sumCols[k]].name),
                      utf8(formatValue(sums[k].value(), type == db::ColumnType::Integer ? db::ColumnType::Integer
                                                                                : db::ColumnType::Decimal,
                                       kind)));
            }
            return t;
        };

        mu::data rows(mu::data::type::list);
        mu::data groups(mu::data::type::list);
        // Exact in the money's places: a charge and its credits total 0, not -0.00.
        std::vector<db::text::ExactTotal> totals(sumCols.size()), groupTotals(sumCols.size()), running(runCols.size());
        mu::data groupRows(mu::data::type::list);
        mu::data groupObj;
        QStringList groupKey;
        long long groupCount = 0;
        auto closeGroup = [&]() {
            if (groupCount == 0)
                return;
            groupObj.set("rows", groupRows);
            groupObj.set("count", utf8(QString::number(groupCount)));
            groupObj.set("total", totalsObject(groupTotals));
            groups.push_back(groupObj);
        };

        // A row's values, each with <Name>_blank beside it: a layout joins
        // two values with a separator only when neither is blank.
        auto nameOf = [&](size_t k, const db::Row& row) {
            QStringList pieces;
            for (const int c : nameCols[k])
                pieces << (row[c].isNull() ? QString() : row[c].toString());
            return personName(pieces.value(0), pieces.value(1), pieces.value(2));
        };
        // The group tree's label may be a name joined from its pieces.
        int outlineName = -1;
        for (size_t k = 0; k < q.names.size(); ++k)
            if (q.names[k].first.compare(q.outline, Qt::CaseInsensitive) == 0)
                outlineName = int(k);
        auto setValues = [&](mu::data& object, const db::Row& row) {
            for (size_t c = 0; c < result.columns.size(); ++c) {
                const QString& name = result.columns[c].name;
                if (name.isEmpty())
                    continue;
                const QString text = formatValue(row[c], result.columns[c].type, kinds[c]);
                object.set(utf8(name), utf8(text));
                object.set(utf8(name) + "_blank", mu::data(text.trimmed().isEmpty()));
            }
            for (size_t k = 0; k < q.names.size(); ++k) {
                const QString text = nameOf(k, row);
                object.set(utf8(q.names[k].first), utf8(text));
                object.set(utf8(q.names[k].first) + "_blank", mu::data(text.isEmpty()));
            }
        };

        for (const db::Row& row : result.rows) {
            mu::data r(mu::data::type::object);
            setValues(r, row);
            for (size_t k = 0; k < runCols.size(); ++k) {
                if (runCols[k] < 0)
                    continue;
                running[k].add(row[runCols[k]].toDouble());
                r.set(utf8(result.columns[runCols[k]].name + QStringLiteral("_running")),
                      utf8(formatValue(running[k].value(), db::ColumnType::Decimal, kinds[size_t(runCols[k])])));
            }
            for (size_t k = 0; k < sumCols.size(); ++k)
                totals[k].add(row[sumCols[k]].isNull() ? 0 : row[sumCols[k]].toDouble());

            if (!groupCols.empty()) {
                QStringList key;
                for (int c : groupCols)
                    key << (c < 0 ? QString() : keyText(row[c]));
                if (groupCount == 0 || key != groupKey) {
                    closeGroup();
                    groupKey = key;
                    groupCount = 0;
                    groupRows = mu::data(mu::data::type::list);
                    for (db::text::ExactTotal& t : groupTotals)
                        t.clear();
                    groupObj = mu::data(mu::data::type::object);
                    setValues(groupObj, row);
                    const QString anchor = QStringLiteral("grp%1").arg(anchors.size() + 1);
                    QStringList label;
                    if (outlineName >= 0)
                        label << nameOf(size_t(outlineName), row);
                    else if (outlineCol >= 0)
                        label << formatValue(row[outlineCol], result.columns[outlineCol].type,
                                             kinds[size_t(outlineCol)]);
                    else
                        for (int c : groupCols)
                            if (c >= 0)
                                label << formatValue(row[c], result.columns[c].type, kinds[size_t(c)]);
                    anchors.emplace_back(anchor, label.join(QStringLiteral(" - ")));
                    groupObj.set("anchor", utf8(anchor));
                }
                ++groupCount;
                groupRows.push_back(r);
                for (size_t k = 0; k < sumCols.size(); ++k)
                    groupTotals[k].add(row[sumCols[k]].isNull() ? 0 : row[sumCols[k]].toDouble());
            }
            rows.push_back(r);
        }
        closeGroup();

        const std::string n = utf8(q.name);
        if (!q.chart.isEmpty()) {
            const QString chart = chartHtml(definition_->fileName, q, result, kinds);
            ctx.set(n + "_chart", utf8(chart));
            ctx.set(n + "_chart_blank", mu::data(chart.isEmpty()));
        }
        ctx.set(n, rows);
        ctx.set(n + "_count", utf8(QString::number(result.rows.size())));
        ctx.set(n + "_total", totalsObject(totals));
        if (!groupCols.empty())
            ctx.set(n + "_groups", groups);
    }

    if (footer && !definition_->footer.isEmpty()) {
        mu::mustache line(utf8(definition_->footer));
        if (!line.is_valid())
            throw ReportError(QStringLiteral("Report definition %1: footer: %2")
                                  .arg(definition_->fileName, QString::fromStdString(line.error_message())));
        // Mustache escapes the values for HTML; the footer is painted as plain
        // text, each value marked so that a long one can be cut.
        line.set_custom_escape([](const std::string& value) {
            return QString(QChar(kFooterFieldStart)).toStdString() + mu::html_escape(value)
                   + QString(QChar(kFooterFieldEnd)).toStdString();
        });
        *footer = QTextDocumentFragment::fromHtml(QString::fromStdString(line.render(ctx))).toPlainText();
    }
    mu::mustache tmpl(utf8(body.layout));
    if (!tmpl.is_valid())
        throw ReportError(QStringLiteral("Report definition %1: %2")
                              .arg(definition_->fileName, QString::fromStdString(tmpl.error_message())));
    return QString::fromStdString(tmpl.render(ctx));
}

std::shared_ptr<const RenderedReport> Report::render()
{
    if (rendered_)
        return rendered_;
    std::vector<std::pair<QString, QString>> anchors;
    std::vector<std::pair<QString, QString>> subHtml;
    for (const ReportBody& sub : definition_->subreports) {
        std::vector<std::pair<QString, QString>> subAnchors;
        subHtml.emplace_back(sub.name, renderBody(sub, subAnchors, {}));
    }
    QString footer;
    const QString html = renderBody(definition_->main, anchors, subHtml, &footer);
    rendered_ = std::make_shared<RenderedReport>(html, definition_->title, definition_->paper, definition_->landscape,
                                                 std::move(anchors), footer);
    return rendered_;
}

// ---- the current report and the three procedures ----------------------------

std::shared_ptr<Report> currentReport()
{
    return g_current;
}

void releaseCurrentReport(const Report* only)
{
    if (!only || g_current.get() == only)
        g_current.reset();
}

bool ReportPrintAllowed = false;

void setReportHospitalName(const QString& name)
{
    g_hospitalName = name;
}

void OpenReport(const QString& path, const ReportParams& params)
{
    auto definition = std::make_shared<const ReportDefinition>(ReportDefinition::load(path));
    auto report = std::make_shared<Report>(definition);
    g_current = report;
    report->setTitle(g_hospitalName);
    // Every table reads through the signed-on user's connection: the log-on
    // values of the user component are those it already holds.
    report->setParameterValues(QString(), params);
}

void OpenSubreport(const QString& name, const ReportParams& params)
{
    if (!g_current)
        throw ReportError(QStringLiteral("No report is open."));
    g_current->setParameterValues(name.trimmed().isEmpty() ? QStringLiteral(" ") : name, params);
}

void ShowReport(bool groupTree, const QString& caption, bool directPrint, bool modal)
{
    const std::shared_ptr<Report> report = g_current;
    if (!report)
        throw ReportError(QStringLiteral("No report is open."));
    // The rows are read here, so that a failed query reaches the caller.
    const std::shared_ptr<const RenderedReport> rendered = report->render();

    if (directPrint) {
        printReportDirect(*rendered);
        releaseCurrentReport(report.get());
        return;
    }
    QWidget* owner = hostWindow();
    if (modal) {
        frmReportMedicationsheet viewer(owner);
        viewer.setShowGroupTree(groupTree);
        viewer.setWindowTitle(caption);
        viewer.setDirectPrint(false);
        showModal(viewer);
        return;
    }
    auto* viewer = new frmReportViewer;
    viewer->setShowGroupTree(groupTree);
    viewer->setWindowTitle(caption);
    viewer->setDirectPrint(false);
    showChildMaximized(viewer);
}

// ---- folders and printing ------------------------------------------------------

QString reportsFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Reports");
}

QString reportPath(const QString& fileName)
{
    return reportsFolder() + QLatin1Char('/') + fileName;
}

QString reportSpoolFolder()
{
    if (!g_spoolFolder.isEmpty())
        return g_spoolFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/spool");
}

void setReportSpoolFolder(const QString& folder)
{
    g_spoolFolder = folder;
}

DefaultPrinterLookup setDefaultPrinterLookup(DefaultPrinterLookup lookup)
{
    std::swap(g_printerLookup, lookup);
    return lookup;
}

QString defaultPrinterName()
{
    if (g_printerLookup)
        return g_printerLookup();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    return info.isNull() ? QString() : info.printerName();
}

ReportSpoolNotice setReportSpoolNotice(ReportSpoolNotice notice)
{
    std::swap(g_spoolNotice, notice);
    return notice;
}

QString printReportDirect(const RenderedReport& report)
{
    const QString printerName = defaultPrinterName();
    if (!printerName.isEmpty()) {
        QPrinter printer(QPrinterInfo::printerInfo(printerName), QPrinter::HighResolution);
        printer.setDocName(report.title());
        report.paint(printer);
        return QString();
    }
    const QString folder = reportSpoolFolder();
    if (!QDir().mkpath(folder))
        throw ReportError(QStringLiteral("The spool folder %1 cannot be created.").arg(folder));
    QString base = report.title().trimmed();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    if (base.isEmpty())
        base = QStringLiteral("report");
    const QString path = QDir(folder).filePath(
        QStringLiteral("%1-%2.pdf").arg(base, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmsszzz"))));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(report.pdf()) < 0)
        throw ReportError(QStringLiteral("The report could not be written to %1: %2").arg(path, file.errorString()));
    file.close();
    const QString notice = QStringLiteral("No printer: the report was saved as %1").arg(QDir::toNativeSeparators(path));
    if (g_spoolNotice)
        g_spoolNotice(path);
    else if (ChildWindowHost* host = childWindowHost())
        host->showNotice(notice, 30000);
    return path;
}
