#pragma once
// The report engine: every printed document of the program goes through
// OpenReport, OpenSubreport and ShowReport. A caller fills ReportParams by
// position (element i is the value of the report's i-th parameter field),
// opens the report, gives each named subreport its values and shows it: in a
// new viewer window, in the modal viewer, or straight on the printer.
//
// None of the three catches errors: a missing file, a bad definition, a value
// that does not fit its field or a failed query raises (ReportError or
// db::Error) to the caller, and nothing is printed or shown then.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

struct ReportDefinition;
struct ReportBody;
class QPagedPaintDevice;

// Values by position from 0: texts, flags (bool), numbers, dates.
using ReportParams = std::vector<QVariant>;

// One entry of the viewer's group tree: a group heading and its page.
struct ReportGroupMark {
    QString label;
    int page = 0; // 0-based
};

// A report filled with its rows: the HTML it lays out, ready to be painted
// page by page on a PDF writer or a printer.
class RenderedReport {
public:
    // `footer` marks the values its fields filled in (see ReportEngine.cpp).
    RenderedReport(QString html, QString title, QString paper, bool landscape,
                   std::vector<std::pair<QString, QString>> anchors, QString footer = QString());
    ~RenderedReport();

    const QString& html() const { return html_; }
    // The report's own title (its definition's): the PDF's title, the print
    // job's name (and so the file name a print to PDF suggests), the footer.
    const QString& title() const { return title_; }
    // What names the document in every page's footer: the definition's
    // footer line filled in (the slip, the patient), else the title.
    const QString& footer() const { return footer_.isEmpty() ? title_ : footer_; }
    // The whole report as a PDF whose document title is the report's title.
    QByteArray pdf() const;
    // Paints on `device` the pages it asks for (every page unless its page
    // ranges, or a printer's chosen range, say otherwise), as many copies as a
    // printer that makes none itself was asked for, each numbered in the
    // footer of the whole; returns the report's page count.
    int paint(QPagedPaintDevice& device) const;
    // The groups of the report in order, with the page on which each starts.
    std::vector<ReportGroupMark> groups() const;
    int pageCount() const;

private:
    QString html_;
    QString title_;
    std::vector<std::pair<int, int>> footerFields_; // where the footer's field values lie: start, length
    QString footer_;                                // filled in after footerFields_
    QString paper_;
    bool landscape_;
    std::vector<std::pair<QString, QString>> anchors_; // anchor name, label
    mutable QByteArray pdf_;
    mutable int pages_ = -1;                      // known once painted
    mutable std::vector<ReportGroupMark> groups_; // likewise
};

// A report opened by OpenReport: its definition and the values its fields
// (and its subreports' fields) were given.
class Report {
public:
    explicit Report(std::shared_ptr<const ReportDefinition> definition);
    ~Report();

    const ReportDefinition& definition() const { return *definition_; }
    // The heading OpenReport gives the report, the hospital's name; layouts
    // may print it as {{ReportTitle}}.
    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

    // Gives the fields of the main report (subreport empty) or of a subreport
    // their values by position; fields beyond the values keep what they had,
    // values beyond the fields are ignored. Raises ReportError for a value
    // that does not fit its field.
    void setParameterValues(const QString& subreport, const ReportParams& values);
    // The value a field was given; an invalid QVariant when it got none.
    QVariant parameterValue(const QString& subreport, const QString& field) const;

    // Runs the queries with the values given and fills the layouts. The rows
    // are read once; later calls return the same document.
    std::shared_ptr<const RenderedReport> render();
    std::shared_ptr<const RenderedReport> rendered() const { return rendered_; }

private:
    struct Values;
    // The body's HTML; with `footer`, also the definition's footer line
    // filled in from the same fields and rows.
    QString renderBody(const ReportBody& body, std::vector<std::pair<QString, QString>>& anchors,
                       const std::vector<std::pair<QString, QString>>& subHtml, QString* footer = nullptr);

    std::shared_ptr<const ReportDefinition> definition_;
    QString title_;
    std::unique_ptr<Values> values_;
    std::shared_ptr<const RenderedReport> rendered_;
};

// The program-wide current report: the one opened last (null when none).
std::shared_ptr<Report> currentReport();
// Releases the current report; with `only`, only when it is that report.
void releaseCurrentReport(const Report* only = nullptr);

// The print button of the next report viewer window.
extern bool ReportPrintAllowed;
// The hospital's name heads every report; the settings hand it over when
// they are read.
void setReportHospitalName(const QString& name);

void OpenReport(const QString& path, const ReportParams& params);
void OpenSubreport(const QString& name, const ReportParams& params);
void ShowReport(bool groupTree, const QString& caption, bool directPrint, bool modal);

// The Reports folder beside the program, and the path of a report file in it.
QString reportsFolder();
QString reportPath(const QString& fileName);

// Direct printing goes to the default printer without a dialog; where the
// machine has none, the report is written as a PDF into the spool folder and
// the spool notice names it (the child-window host's status bar by default).
QString reportSpoolFolder(); // AppDataLocation/spool unless set
void setReportSpoolFolder(const QString& folder);
using DefaultPrinterLookup = std::function<QString()>; // the default printer's name, "" for none
DefaultPrinterLookup setDefaultPrinterLookup(DefaultPrinterLookup lookup);
QString defaultPrinterName();
using ReportSpoolNotice = std::function<void(const QString& pdfPath)>;
ReportSpoolNotice setReportSpoolNotice(ReportSpoolNotice notice);

// Prints a rendered report without a dialog: the default printer, or a PDF in
// the spool folder. Returns the spool file, "" when it went to a printer.
QString printReportDirect(const RenderedReport& report);
