#pragma once
// A report definition file of the Reports folder: its parameter fields in
// order, its queries, its layout (a mustache HTML template) and its named
// subreports, each with parameters, queries and a layout of its own.
//
// The file is plain text in sections; a line "[name]" starts a section:
//
//   [report]               key = value lines: title (the report's own name:
//                          its documents and print jobs go by it; the file's
//                          name without "_" when none), paper (letter, legal,
//                          a4), orientation (portrait, landscape), footer
//                          (what names the document in every page's
//                          footer, so that a loose page can be filed: a
//                          mustache line over the main report's fields and
//                          queries, such as "Charge Slip No. {{ChargeSlip}}";
//                          the title when none)
//   [parameters]           one field a line, in the report's order:
//                          Name [text|date|flag|number] [= default]
//   [query lines]          a T-SQL statement; {?Name} stands for the value of
//                          the parameter Name, quoted. Lines before it that
//                          start with "@" shape its rows:
//                            @group Col[, Col...]  rows with the same values form a group
//                            @sum Col[, Col...]    totals per group and overall
//                            @running Col          running total, read as Col_running
//                            @format Col kind      date, time, datetime, money, number, text, yesno,
//                                                  rtf (stored rich text as HTML, read as {{{Col}}})
//                            @outline Col          the group's label in the viewer's group tree
//                            @chart Label, Value[, Band]  a line graph of the rows, read as
//                                                  name_chart (name_chart_blank: no point)
//                            @name Name = Last, First[, Middle]  a person's name joined from
//                                                  its pieces (PersonName.h), read as Name
//   [template]             the layout: mustache HTML. It sees each field by name
//                          (Name_blank: the field is empty), each query's rows by
//                          its name (each row's Col and Col_blank, so that a
//                          separator between two values goes only between two
//                          that are there), name_count, name_total.Col, name_groups (each
//                          group: its first row's columns, rows, count, total.Col,
//                          anchor) and each subreport's HTML by its name ({{{Name}}})
//   [subreport Name]       what follows belongs to the subreport Name; its
//                          own [parameters], [query ...] and [template]
//
// Lines starting with "#" are comments in [report] and [parameters].
#include "db/Error.h"
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// A failure of the report engine: a missing file, a bad definition, a value
// that does not fit its field. Callers trap it with their database errors.
class ReportError : public db::Error {
public:
    using db::Error::Error;
};

struct ReportParameter {
    enum class Kind { Text, Date, Flag, Number };
    QString name;
    Kind kind = Kind::Text;
    bool hasDefault = false;
    QString defaultValue;
};

struct ReportQuery {
    QString name;
    QString sql;
    QStringList groupBy;
    QStringList sums;
    QStringList running;
    QString outline;
    QStringList chart; // label, value and band columns of its graph (ReportChart.h); empty: none
    std::vector<std::pair<QString, QString>> formats; // column, kind
    std::vector<std::pair<QString, QStringList>> names; // the value, its pieces' columns (last, first[, middle])
};

// The body of the main report or of one subreport.
struct ReportBody {
    QString name; // empty for the main report
    std::vector<ReportParameter> parameters;
    std::vector<ReportQuery> queries;
    QString layout;

    int parameterIndex(const QString& name) const; // -1 when absent (case-blind)
};

struct ReportDefinition {
    QString fileName;
    QString title;
    QString footer; // a mustache line; empty: the title
    QString paper = QStringLiteral("letter");
    bool landscape = false;
    ReportBody main;
    std::vector<ReportBody> subreports;

    const ReportBody* subreport(const QString& name) const; // case-blind; null when absent

    // Raises ReportError naming the file and the line at fault.
    static ReportDefinition parse(const QString& text, const QString& fileName);
    // Reads the file at `path`; backslashes count as folder separators and
    // every part of the path is matched without regard to letter case, as the
    // callers spell the same file differently.
    static ReportDefinition load(const QString& path);
    static QString resolvePath(const QString& path); // the existing file, or "" when none
};
