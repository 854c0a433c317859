#include "components/ReportDefinition.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <mustache.hpp>

namespace {

[[noreturn]] void fail(const QString& fileName, int line, const QString& what)
{
    throw ReportError(QStringLiteral("Report definition %1, line %2: %3").arg(fileName).arg(line).arg(what));
}

QStringList splitList(const QString& text)
{
    QStringList out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

bool knownFormat(const QString& kind)
{
    static const QStringList kinds{QStringLiteral("date"),   QStringLiteral("time"),
                                   QStringLiteral("datetime"), QStringLiteral("money"),
                                   QStringLiteral("number"), QStringLiteral("text"),
                                   QStringLiteral("yesno"), QStringLiteral("rtf")};
    return kinds.contains(kind);
}

void checkLayout(const QString& fileName, int line, const QString& layout)
{
    kainjow::mustache::mustache tmpl(layout.toStdString());
    if (!tmpl.is_valid())
        fail(fileName, line, QStringLiteral("the template is not valid: %1")
                                 .arg(QString::fromStdString(tmpl.error_message())));
}

} // namespace

int ReportBody::parameterIndex(const QString& name) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const ReportBody* ReportDefinition::subreport(const QString& name) const
{
    for (const ReportBody& body : subreports)
        if (body.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &body;
    return nullptr;
}

ReportDefinition ReportDefinition::parse(const QString& text, const QString& fileName)
{
    ReportDefinition def;
    def.fileName = fileName;
    // Without a title of its own a report goes by its file's name.
    def.title = QFileInfo(fileName).completeBaseName().replace(QLatin1Char('_'), QLatin1Char(' ')).simplified();
    ReportBody* body = &def.main;
    enum class Section { None, Report, Parameters, Query, Template } section = Section::None;
    ReportQuery* query = nullptr;
    bool queryStarted = false; // its SQL has begun: "@" lines now belong to the SQL
    int templateLine = 0;
    int bodyLine = 1;

    auto finishBody = [&](int line) {
        if (body->layout.trimmed().isEmpty())
            fail(fileName, line,
                 body->name.isEmpty() ? QStringLiteral("the report has no [template]")
                                      : QStringLiteral("the subreport %1 has no [template]").arg(body->name));
        for (const ReportQuery& q : body->queries)
            if (q.sql.trimmed().isEmpty())
                fail(fileName, line, QStringLiteral("the query %1 has no statement").arg(q.name));
        checkLayout(fileName, templateLine, body->layout);
    };

    static const QRegularExpression header(QStringLiteral(R"(^\[\s*([A-Za-z]+)(?:\s+([^\]]*?))?\s*\]\s*$)"));
    static const QRegularExpression paramLine(
        QStringLiteral(R"(^([A-Za-z_][A-Za-z0-9_]*)(?:\s+(text|date|flag|number))?\s*(?:=\s*(.*))?$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression name(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_]*$)"));

    const QStringList lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString& raw = lines[i];
        const QRegularExpressionMatch h = header.match(raw);
        if (h.hasMatch()) {
            const QString kind = h.captured(1).toLower();
            const QString arg = h.captured(2).trimmed();
            query = nullptr;
            if (kind == QLatin1String("report")) {
                if (body != &def.main)
                    fail(fileName, lineNo, QStringLiteral("[report] belongs before the subreports"));
                section = Section::Report;
            } else if (kind == QLatin1String("parameters")) {
                section = Section::Parameters;
            } else if (kind == QLatin1String("query")) {
                if (!name.match(arg).hasMatch())
                    fail(fileName, lineNo, QStringLiteral("a query needs a name"));
                for (const ReportQuery& q : body->queries)
                    if (q.name.compare(arg, Qt::CaseInsensitive) == 0)
                        fail(fileName, lineNo, QStringLiteral("the query %1 is defined twice").arg(arg));
                body->queries.push_back(ReportQuery{});
                query = &body->queries.back();
                query->name = arg;
                queryStarted = false;
                section = Section::Query;
            } else if (kind == QLatin1String("template")) {
                if (!body->layout.isEmpty())
                    fail(fileName, lineNo, QStringLiteral("a second [template]"));
                templateLine = lineNo;
                section = Section::Template;
            } else if (kind == QLatin1String("subreport")) {
                if (!name.match(arg).hasMatch())
                    fail(fileName, lineNo, QStringLiteral("a subreport needs a name"));
                if (def.subreport(arg))
                    fail(fileName, lineNo, QStringLiteral("the subreport %1 is defined twice").arg(arg));
                finishBody(lineNo);
                def.subreports.push_back(ReportBody{});
                body = &def.subreports.back();
                body->name = arg;
                bodyLine = lineNo;
                templateLine = 0;
                section = Section::None;
            } else {
                fail(fileName, lineNo, QStringLiteral("unknown section [%1]").arg(h.captured(1)));
            }
            continue;
        }

        const QString line = raw.trimmed();
        switch (section) {
        case Section::None:
            if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
                fail(fileName, lineNo, QStringLiteral("text outside a section"));
            break;
        case Section::Report: {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                break;
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                fail(fileName, lineNo, QStringLiteral("expected key = value"));
            const QString key = line.left(eq).trimmed().toLower();
            const QString value = line.mid(eq + 1).trimmed().toLower();
            if (key == QLatin1String("title") && !line.mid(eq + 1).trimmed().isEmpty())
                def.title = line.mid(eq + 1).trimmed();
            else if (key == QLatin1String("footer") && !line.mid(eq + 1).trimmed().isEmpty())
                def.footer = line.mid(eq + 1).trimmed();
            else if (key == QLatin1String("paper") &&
                (value == QLatin1String("letter") || value == QLatin1String("legal") || value == QLatin1String("a4")))
                def.paper = value;
            else if (key == QLatin1String("orientation") &&
                     (value == QLatin1String("portrait") || value == QLatin1String("landscape")))
                def.landscape = value == QLatin1String("landscape");
            else
                fail(fileName, lineNo, QStringLiteral("unknown setting %1").arg(line));
            break;
        }
        case Section::Parameters: {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                break;
            const QRegularExpressionMatch m = paramLine.match(line);
            if (!m.hasMatch())
                fail(fileName, lineNo, QStringLiteral("expected a parameter field: Name [kind] [= default]"));
            if (body->parameterIndex(m.captured(1)) >= 0)
                fail(fileName, lineNo, QStringLiteral("the parameter %1 is declared twice").arg(m.captured(1)));
            ReportParameter p;
            p.name = m.captured(1);
            const QString kind = m.captured(2).toLower();
            p.kind = kind == QLatin1String("date")     ? ReportParameter::Kind::Date
                     : kind == QLatin1String("flag")   ? ReportParameter::Kind::Flag
                     : kind == QLatin1String("number") ? ReportParameter::Kind::Number
                                                       : ReportParameter::Kind::Text;
            if (m.capturedStart(3) >= 0) {
                p.hasDefault = true;
                QString value = m.captured(3).trimmed();
                if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
                    value = value.mid(1, value.size() - 2);
                p.defaultValue = value;
            }
            body->parameters.push_back(p);
            break;
        }
        case Section::Query: {
            if (!queryStarted && line.startsWith(QLatin1Char('@'))) {
                const int blank = line.indexOf(QLatin1Char(' '));
                const QString directive = line.left(blank < 0 ? line.size() : blank).toLower();
                const QString arg = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
                if (arg.isEmpty())
                    fail(fileName, lineNo, QStringLiteral("%1 needs its columns").arg(directive));
                if (directive == QLatin1String("@group"))
                    query->groupBy = splitList(arg);
                else if (directive == QLatin1String("@sum"))
                    query->sums += splitList(arg);
                else if (directive == QLatin1String("@running"))
                    query->running += splitList(arg);
                else if (directive == QLatin1String("@outline"))
                    query->outline = arg;
                else if (directive == QLatin1String("@chart")) {
                    query->chart = splitList(arg);
                    if (query->chart.size() < 2 || query->chart.size() > 3)
                        fail(fileName, lineNo, QStringLiteral("expected @chart Label, Value[, Band]"));
                }
                else if (directive == QLatin1String("@name")) {
                    const qsizetype equals = arg.indexOf(QLatin1Char('='));
                    const QString target = arg.left(equals).trimmed();
                    const QStringList pieces = equals < 0 ? QStringList() : splitList(arg.mid(equals + 1));
                    if (target.isEmpty() || target.contains(QLatin1Char(' ')) || pieces.size() < 2 || pieces.size() > 3)
                        fail(fileName, lineNo, QStringLiteral("expected @name Name = Last, First[, Middle]"));
                    query->names.emplace_back(target, pieces);
                }
                else if (directive == QLatin1String("@format")) {
                    const QStringList parts = arg.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    if (parts.size() != 2 || !knownFormat(parts[1].toLower()))
                        fail(fileName, lineNo, QStringLiteral("expected @format Column date|time|datetime|money|number|text|yesno|rtf"));
                    query->formats.emplace_back(parts[0], parts[1].toLower());
                } else
                    fail(fileName, lineNo, QStringLiteral("unknown directive %1").arg(directive));
                break;
            }
            if (!queryStarted && line.isEmpty())
                break;
            queryStarted = true;
            query->sql += raw + QLatin1Char('\n');
            break;
        }
        case Section::Template:
            body->layout += raw + QLatin1Char('\n');
            break;
        }
    }
    finishBody(body == &def.main ? 1 : bodyLine);
    for (ReportQuery& q : def.main.queries)
        q.sql = q.sql.trimmed();
    for (ReportBody& b : def.subreports)
        for (ReportQuery& q : b.queries)
            q.sql = q.sql.trimmed();
    return def;
}

QString ReportDefinition::resolvePath(const QString& path)
{
    QString p = QDir::fromNativeSeparators(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // "<folder>/" + "/Reports/x": a doubled separator is one.
    static const QRegularExpression doubled(QStringLiteral("/{2,}"));
    p.replace(doubled, QStringLiteral("/"));
    if (p.isEmpty())
        return QString();
    if (QFileInfo(p).isFile())
        return p;
    // Walk the path, matching each part without regard to case.
    const bool absolute = p.startsWith(QLatin1Char('/'));
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QDir dir(current);
        const QString exact = dir.filePath(parts[i]);
        const bool last = i == parts.size() - 1;
        if (last ? QFileInfo(exact).isFile() : QFileInfo(exact).isDir()) {
            current = exact;
            continue;
        }
        QString found;
        const QStringList entries =
            dir.entryList(last ? QDir::Files : (QDir::Dirs | QDir::NoDotAndDotDot));
        for (const QString& entry : entries)
            if (entry.compare(parts[i], Qt::CaseInsensitive) == 0) {
                found = dir.filePath(entry);
                break;
            }
        if (found.isEmpty())
            return QString();
        current = found;
    }
    return current;
}

ReportDefinition ReportDefinition::load(const QString& path)
{
    const QString resolved = resolvePath(path);
    if (resolved.isEmpty())
        throw ReportError(QStringLiteral("The report file %1 was not found.").arg(path));
    QFile file(resolved);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report file %1 cannot be read: %2").arg(path, file.errorString()));
    return parse(QString::fromUtf8(file.readAll()), QFileInfo(resolved).fileName());
}
