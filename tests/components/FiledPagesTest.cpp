// The pages a clerk files, rendered from the demo hospital with the values
// their windows pass and read from the layout the pages were cut from: dates,
// times, names and labels keep to one line, no heading stands alone at a
// page's edge, and slips and memos name the right people with the right times.
#include "ReportTestSupport.h"
#include "assessments/AssessmentSlip.h"
#include "charges/ChargeSlips.h"
#include "charges/ChargesStatements.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/ReportLayout.h"
#include "components/Patient.h"
#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/frmReportMedicationsheet.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "hospitaldb/Server.h"
#include "medication/frmListPosted.h"
#include "support/DemoStationTest.h"
#include "support/ModalScript.h"
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// DELA CRUZ: on the unit four days, with services, room and board, medicines
// and supplies on several slips, and one return.
const QString kStay = QStringLiteral("2510231");

// A report as its pages were cut: the laid-out flow, its pages and their text.
struct Filed {
    QByteArray bytes;
    QBuffer out{&bytes};
    std::unique_ptr<QPdfWriter> writer; // the flow's paint device: lives as long as the flow
    QTextDocument doc;
    ReportPages pages;
    QStringList text; // each page's text, simplified
    QString all() const { return text.join(QLatin1Char(' ')); }
};

std::unique_ptr<Filed> fileReport(const RenderedReport& rendered)
{
    auto f = std::make_unique<Filed>();
    f->out.open(QIODevice::WriteOnly);
    f->writer = std::make_unique<QPdfWriter>(&f->out);
    f->writer->setResolution(300);
    rendered.paint(*f->writer);
    f->pages = layOutReport(f->doc, *f->writer, f->writer->pageLayout().paintRectPixels(300), rendered.html());
    for (const QString& page : pdfPages(f->bytes))
        f->text << page.simplified();
    return f;
}

const QRegularExpression kDate(QStringLiteral(R"(^\d\d/\d\d/\d{4}( \d\d:\d\d(:\d\d)? [AP]M)?$)"));
// The columns of names, dates and times.
const QStringList kShortColumns{"Patient", "Doctor", "Attending Doctor", "Discharged By", "By", "Date", "Date / Time",
                                "Requested", "Processed", "Admitted", "Discharged", "Request No.", "Adm. No."};
// The lines of a slip's or memo's foot: who and when.
const QStringList kSignatures{"Prepared by:", "Received by:", "Returned by:", "Dispensed by:", "Printed:",
                              "Requested by:"};

QTextTable* tableOf(const QTextBlock& b)
{
    return QTextCursor(b).currentTable();
}

bool headingRow(const QTextBlock& b)
{
    const QTextTable* t = tableOf(b);
    return t && t->cellAt(b.position()).row() < t->format().headerRowCount();
}

// The dates, names, labels and signature lines that take more than one line.
QStringList wrapped(const QTextDocument& doc)
{
    QStringList found;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QString text = b.text().trimmed();
        if (text.isEmpty() || b.layout()->lineCount() <= 1)
            continue;
        bool single = kDate.match(text).hasMatch() || text.endsWith(QLatin1Char(':'))
                      || std::any_of(kSignatures.begin(), kSignatures.end(),
                                     [&](const QString& s) { return text.startsWith(s); });
        if (QTextTable* t = tableOf(b); t && !headingRow(b) && t->format().headerRowCount() > 0) {
            const QTextTableCell cell = t->cellAt(b.position());
            const QString heading = doc.findBlock(t->cellAt(0, cell.column()).firstPosition()).text().trimmed();
            single = single || (cell.columnSpan() == 1 && kShortColumns.contains(heading));
        }
        if (single)
            found << text;
    }
    return found;
}

// Columns of one-line entries wider than their widest entry beside a column
// that wraps: the room the wrapping text lacks.
QStringList wastedBesideWrapping(const QTextDocument& doc)
{
    constexpr double slack = 2.5 * 300 / 25.4; // 2.5 mm at 300 dpi
    struct Column {
        double width = 0, widest = 0;
        bool wraps = false;
        QString heading;
    };
    std::map<QTextTable*, std::map<int, Column>> tables;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextTable* t = tableOf(b);
        if (!t || t->format().headerRowCount() == 0 || b.layout()->lineCount() == 0)
            continue;
        const QTextTableCell cell = t->cellAt(b.position());
        if (cell.columnSpan() != 1)
            continue;
        Column& c = tables[t][cell.column()];
        c.width = std::max(c.width, layout->blockBoundingRect(b).width());
        if (headingRow(b))
            c.heading = b.text().trimmed();
        for (int i = 0; i < b.layout()->lineCount(); ++i)
            c.widest = std::max(c.widest, b.layout()->lineAt(i).naturalTextWidth());
        c.wraps = c.wraps || b.layout()->lineCount() > 1;
    }
    QStringList found;
    for (const auto& [table, columns] : tables) {
        if (std::none_of(columns.begin(), columns.end(), [](const auto& c) { return c.second.wraps; }))
            continue;
        for (const auto& [index, c] : columns)
            if (!c.wraps && c.width - c.widest > slack)
                found << c.heading;
    }
    return found;
}

// Pages that end with a heading, or begin with a table's heading above none
// of its rows.
QStringList loneHeadings(const QTextDocument& doc, const ReportPages& pages)
{
    struct Item {
        double top;
        bool heading;   // a heading row, a section heading or a group's heading
        bool tableRow;  // a body row of a table
        QString text;
    };
    std::vector<Item> items;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.text().trimmed().isEmpty())
            continue;
        const bool heading = headingRow(b) || (std::max(b.userState(), 0) & 2);
        items.push_back({layout->blockBoundingRect(b).top(), heading, tableOf(b) && !headingRow(b), b.text().trimmed()});
    }
    QStringList found;
    for (size_t p = 0; p < pages.pages.size(); ++p) {
        const ReportPageSlice& slice = pages.pages[p];
        std::vector<const Item*> on;
        for (const Item& i : items)
            if (i.top >= slice.top - 0.5 && i.top < slice.bottom - 0.5)
                on.push_back(&i);
        if (on.empty())
            continue;
        if (on.back()->heading)
            found << QStringLiteral("page %1 ends with \"%2\"").arg(p + 1).arg(on.back()->text);
        if (slice.headingHeight() > 0 && !on.front()->tableRow)
            found << QStringLiteral("page %1 repeats a heading above \"%2\"").arg(p + 1).arg(on.front()->text);
    }
    return found;
}

// Pages that begin right below the last row of a table on the page before:
// where a heading repeated for nothing would stand.
int pagesBeginningBelowATable(const QTextDocument& doc, const ReportPages& pages)
{
    int found = 0;
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    for (size_t p = 1; p < pages.pages.size(); ++p) {
        const double cut = pages.pages[p].top;
        QTextBlock before; // the last block with text above the cut
        for (QTextBlock b = doc.begin(); b.isValid() && layout->blockBoundingRect(b).top() < cut; b = b.next())
            if (!b.text().trimmed().isEmpty())
                before = b;
        QTextTable* t = before.isValid() ? tableOf(before) : nullptr;
        if (t && t->format().headerRowCount() > 0 && layout->frameBoundingRect(t).bottom() > cut - 50
            && t->cellAt(before.position()).row() == t->rows() - 1)
            ++found;
    }
    return found;
}

// A paint device that keeps, of every text the pages draw, the pieces
// drawn outside the clip: invisible on paper, but in the PDF's text layer,
// where a search or a copy finds them.
class HiddenTextRecorder : public QPaintDevice {
public:
    HiddenTextRecorder(const QSize& size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    QStringList hidden() const { return engine_.hidden; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 300;
        case PdmWidthMM: return size_.width() * 254 / 3000;
        case PdmHeightMM: return size_.height() * 254 / 3000;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        default: return 1;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            if (!painter()->hasClipping() || item.text().trimmed().isEmpty())
                return;
            const QFontMetricsF fm(item.font());
            const double middle = p.y() + (fm.descent() - fm.ascent()) / 2;
            const QRectF clip = painter()->clipBoundingRect();
            if (middle < clip.top() || middle > clip.bottom())
                hidden << item.text().trimmed();
        }
        QStringList hidden;
    };
    QSize size_;
    mutable Engine engine_;
};

// The texts the pages draw where the page does not show them.
QStringList textsNotOnTheirPage(const Filed& filed)
{
    QStringList found;
    for (size_t p = 0; p < filed.pages.pages.size(); ++p) {
        HiddenTextRecorder recorder(filed.pages.body.size().toSize());
        QPainter painter(&recorder);
        paintReportPage(painter, filed.doc, filed.pages, int(p));
        painter.end();
        for (const QString& t : recorder.hidden())
            found << QStringLiteral("page %1: %2").arg(p + 1).arg(t);
    }
    return found;
}

// The pages after the first that do not name what they belong to.
QStringList unnamedPages(const Filed& filed, const QStringList& names)
{
    QStringList found;
    for (qsizetype p = 1; p < filed.text.size(); ++p)
        for (const QString& name : names)
            if (!filed.text[p].contains(name))
                found << QStringLiteral("page %1 lacks \"%2\"").arg(p + 1).arg(name);
    return found;
}

// The texts among `texts` that the layout breaks across two lines (or that
// it does not show at all).
QStringList brokenTexts(const QTextDocument& doc, const QStringList& texts)
{
    QStringList found;
    for (const QString& t : texts) {
        bool seen = false;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (qsizetype at = b.text().indexOf(t); at >= 0; at = b.text().indexOf(t, at + 1)) {
                seen = true;
                const QTextLayout* lines = b.layout();
                if (lines->lineForTextPosition(int(at)).lineNumber()
                    != lines->lineForTextPosition(int(at + t.size() - 1)).lineNumber())
                    found << t;
            }
        }
        if (!seen)
            found << QStringLiteral("missing: ") + t;
    }
    return found;
}

class FiledPagesTest : public DemoStationTest {
protected:
    void SetUp() override
    {
        DemoStationTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        setReportHospitalName(QStringLiteral("SAN LORENZO MEDICAL CENTER"));
        setReportSpoolFolder(dir_.filePath(QStringLiteral("spool")));
        setDefaultPrinterLookup([] { return QString(); });
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("frmReportViewer"))
                delete w;
        releaseCurrentReport();
        setDefaultPrinterLookup({});
        setReportSpoolFolder(QString());
        server().useWallClock();
        DemoStationTest::TearDown();
    }

    void execute(const QString& sql)
    {
        db::Connection conn = connection();
        conn.execute(sql);
    }
    // A reprint's staging of the stay's slip, as the program stages it.
    void restage(const QString& slip)
    {
        db::Connection conn = connection();
        RestageChargeSlip(conn, slip, kStay);
    }

    std::unique_ptr<Filed> render(const QString& file, const ReportParams& params,
                                  const std::vector<std::pair<QString, ReportParams>>& subreports = {})
    {
        OpenReport(reportPath(file), params);
        for (const auto& [name, values] : subreports)
            OpenSubreport(name, values);
        return current();
    }
    std::unique_ptr<Filed> current() { return fileReport(*currentReport()->render()); }

    // One more posted service on the stay, a day apart from the last.
    void postLine(const QString& stay, int n)
    {
        execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, Refnum, RevenueID, ItemID, Description, "
                               "Quantity, Amount, TransDate, UserID, StationID) VALUES ('%4', 'C9%1A', 'IC', "
                               "'ICMO', 'CARDIAC MONITORING, PER DAY', 1, 2100, '12/%2/2026 07:%3:00', 'NURSE1', 'CCU')")
                    .arg(n, 2, 10, QLatin1Char('0'))
                    .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                    .arg(n % 60, 2, 10, QLatin1Char('0'))
                    .arg(stay));
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(FiledPagesTest, DatesNamesAndLabelsKeepToOneLine)
{
    execute(sql::call(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                      {QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")), QStringLiteral("CCU")}));
    execute(sql::call(QStringLiteral("STATION..Nurse_dischargeList"),
                      {QStringLiteral("CCU"), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))}));
    const QString hospital = QStringLiteral("SAN LORENZO MEDICAL CENTER"), address = QStringLiteral("1250 RIZAL AVENUE");
    const struct {
        const char* file;
        ReportParams params;
    } reports[] = {
        {"List_Of_Proccess_Request_New.rpt", {kStay, QStringLiteral("CCU")}},
        {"CensusByStation_DWN.rpt", {QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))}},
        {"NurseDischargeReport.rpt", {QStringLiteral("CORONARY CARE UNIT"), hospital, address}},
        {"Patient_Ledger.RPT",
         {hospital, address, QString(), QStringLiteral("PATIENT'S ICU LEDGER"), QStringLiteral("DELA CRUZ, ROBERTO M"),
          QString(), QString(), QStringLiteral("PERSONAL"), kStay, QStringLiteral("00087215"),
          QStringLiteral("12/8/2026 2:40:00 AM"), QString(), QStringLiteral("CCU-01"), QStringLiteral("00087215"), kStay,
          QStringLiteral("IC")}},
        {"PHCSRequest.RPT",
         {QStringLiteral("ORIGINAL COPY"), QStringLiteral("DELA CRUZ, ROBERTO M"), QStringLiteral("00087215"),
          QStringLiteral("61/M"), QString(), QStringLiteral("PERSONAL"), QStringLiteral("CCU-01"),
          QStringLiteral("MACARAEG, LUZVIMINDA CORPUZ"), QStringLiteral("PH"), kStay, QStringLiteral("HEAD1"), false,
          QString()}},
        {"CMSlip.rpt",
         {QStringLiteral("DELA CRUZ, ROBERTO M"), kStay, QStringLiteral("CCU-01"), QStringLiteral("00087215"),
          QStringLiteral("SANTOS, MARIA CONCEPCION REYES"), QStringLiteral("DE GUZMAN, ANNA MARIE"),
          QStringLiteral("NURSE2"), QStringLiteral("100229"), hospital, address,
          QStringLiteral("Discontinued by the attending physician")}},
    };
    for (const auto& report : reports) {
        SCOPED_TRACE(report.file);
        const auto filed = render(QString::fromLatin1(report.file), report.params);
        EXPECT_EQ(wrapped(filed->doc), QStringList()) << filed->all().toStdString();
        EXPECT_EQ(wastedBesideWrapping(filed->doc), QStringList());
        EXPECT_EQ(loneHeadings(filed->doc, filed->pages), QStringList());
        releaseCurrentReport();
    }
}

TEST_F(FiledPagesTest, NoHeadingStandsAloneWhateverTheSizeOfTheStay)
{
    // CASTILLO's statement as more services are posted: from 6 to 18 lines more, the page
    // breaks in the hospital charges, right below their total, or in the professional fees.
    const QString stay = QStringLiteral("2510246");
    const ReportParams soa{stay, QStringLiteral("1250 RIZAL AVENUE"), QStringLiteral("CASTILLO, FERDINAND OCAMPO"),
                           QString(), QString(), QStringLiteral("PERSONAL"), QString(), QStringLiteral("12/11/2026"),
                           QString(), QStringLiteral("CCU-09"), 6500.0, QStringLiteral("01:35:00 AM"), QString(), QString(),
                           QString(), QStringLiteral("NURSE ONE"), QStringLiteral("SANTIAGO, RAMON DIZON")};
    const std::vector<std::pair<QString, ReportParams>> parts{{QStringLiteral("HospitalBill"), {stay}},
                                                              {QStringLiteral("MedicalFee"), {stay}}};
    int belowATable = 0;
    for (int added = 1; added <= 18; ++added) {
        postLine(stay, added);
        if (added < 6)
            continue;
        SCOPED_TRACE(added);
        const auto statement = render(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT"), soa, parts);
        EXPECT_EQ(loneHeadings(statement->doc, statement->pages), QStringList());
        EXPECT_EQ(wrapped(statement->doc), QStringList());
        belowATable += pagesBeginningBelowATable(statement->doc, statement->pages);
        releaseCurrentReport();
    }
    EXPECT_GT(belowATable, 0) << "no size tried breaks a page right below a table";
}

TEST_F(FiledPagesTest, SlipsNameWhoPreparedThemAndWhenTheyWerePrinted)
{
    server().setFixedClock(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
    restage(QStringLiteral("C1038A"));
    ChargeSlipPrint charge;
    charge.number = QStringLiteral("C1038A");
    charge.patient = QStringLiteral("DELA CRUZ, ROBERTO M");
    charge.hospNum = QStringLiteral("00087215");
    charge.age = QStringLiteral("61");
    charge.sex = QStringLiteral("M");
    charge.membership = QStringLiteral("MEMBER");
    charge.guarantor = QStringLiteral("PERSONAL");
    charge.room = QStringLiteral("CCU-01");
    charge.idNum = kStay;
    charge.postedAt = QStringLiteral("12/09/2026 08:00:00 AM");
    charge.doctor = QStringLiteral("CRUZ, JUAN");
    charge.admissionType = QStringLiteral("REGULAR");
    charge.userName = QStringLiteral("MACARAEG, LUZVIMINDA CORPUZ");
    charge.userId = QStringLiteral("HEAD1");

    AssessmentSlip assessment;
    assessment.number = QStringLiteral("CU57");
    assessment.patient = charge.patient;
    assessment.hospNum = charge.hospNum;
    assessment.age = charge.age;
    assessment.sex = charge.sex;
    assessment.room = charge.room;
    assessment.idNum = kStay;
    assessment.assessedAt = charge.postedAt;
    assessment.userName = charge.userName;
    assessment.userId = charge.userId;

    const QString prepared = QStringLiteral("Prepared by: (HEAD1) MACARAEG, LUZVIMINDA CORPUZ");
    const struct {
        const char* label;
        std::function<void()> show;
        QStringList shown;
        QStringList absent;
    } slips[] = {
        {"charge slip as the save prints it",
         [&] { ShowChargeSlip(charge, false); },
         {prepared, "Printed: 12/09/2026 08:00:00 AM", "ORIGINAL COPY"},
         {}},
        {"charge slip reprinted on the form",
         [&] {
             ChargeSlipPrint reprint = charge;
             reprint.reprint = true;
             ShowChargeSlip(reprint, true);
         },
         {prepared, "Date: 12/09/2026 08:00:00 AM", "Printed: 12/13/2026 09:05:07 AM", "REPRINTED COPY"},
         {"Printed: 12/09/2026"}},
        {"charge slip reprinted on blank paper",
         [&] {
             ChargeSlipPrint reprint = charge;
             reprint.reprint = true;
             ShowChargeSlip(reprint, false);
         },
         {prepared, "Printed: 12/13/2026 09:05:07 AM"},
         {"Printed: 12/09/2026"}},
        {"clinical assessment slip reprinted",
         [&] {
             AssessmentSlip reprint = assessment;
             reprint.reprint = true;
             reprint.remarks = QStringLiteral("FOR LB: fasting");
             ShowAssessmentSlip(reprint, QStringLiteral("Reprint Assessment Slip"), false);
         },
         {prepared, "Printed: 12/13/2026 09:05:07 AM", "Remarks: FOR LB: fasting"},
         {"Printed: 12/09/2026"}},
        {"cash assessment slip",
         [&] { ShowAssessmentSlip(assessment, QStringLiteral("Print Assessment Slip"), false); },
         {prepared, "Printed: 12/09/2026 08:00:00 AM"},
         {"Remarks"}},
    };
    for (const auto& slip : slips) {
        SCOPED_TRACE(slip.label);
        slip.show();
        const auto filed = current();
        const QString text = filed->all();
        for (const QString& s : slip.shown)
            EXPECT_TRUE(text.contains(s)) << "missing \"" << s.toStdString() << "\" in: " << text.toStdString();
        for (const QString& s : slip.absent)
            EXPECT_FALSE(text.contains(s)) << "\"" << s.toStdString() << "\" in: " << text.toStdString();
        // Whoever receives the slip signs a blank line: the poster is named once, as its preparer.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("Received by: _{10,}( |$)")).match(text).hasMatch())
            << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("MACARAEG")), 1) << text.toStdString();
        EXPECT_EQ(wrapped(filed->doc), QStringList());
        EXPECT_EQ(loneHeadings(filed->doc, filed->pages), QStringList());
        releaseCurrentReport();
    }
    // A walk-in's slip without a ward prints no empty "Ward:".
    OpenReport(reportPath(QStringLiteral("Assessment_Slip.RPT")),
               {QStringLiteral("W100"), QStringLiteral("12/13/2026"), QStringLiteral("JUAN DELA CRUZ"), QString(), QString(),
                QStringLiteral("W"), QStringLiteral("09:05 AM"), QString(), QString()});
    EXPECT_FALSE(current()->all().contains(QLatin1String("Ward")));
}

TEST_F(FiledPagesTest, EveryReportHasATitleOfItsOwn)
{
    // The title names the PDF, the print job and the footer: a file name run together is no title.
    for (const QString& file : QDir(reportsFolder()).entryList(QDir::Files)) {
        SCOPED_TRACE(file.toStdString());
        const QString title = ReportDefinition::load(reportPath(file)).title;
        EXPECT_FALSE(QRegularExpression(QStringLiteral("[a-z][A-Z]|_")).match(title).hasMatch()) << title.toStdString();
    }
    OpenReport(reportPath(QStringLiteral("DischargeInstructions_MedicationSheet.rpt")),
               {kStay, QStringLiteral("SAN LORENZO MEDICAL CENTER"), QStringLiteral("1250 RIZAL AVENUE"),
                QStringLiteral("DELA CRUZ, ROBERTO M")});
    const QByteArray pdf = currentReport()->render()->pdf();
    EXPECT_EQ(pdfTitle(pdf), QStringLiteral("Discharge Instructions and Medications Sheet"));
    EXPECT_TRUE(pdfText(pdf).contains(QLatin1String("Discharge Instructions and Medications Sheet")));
}

TEST_F(FiledPagesTest, NeurologyResultsAreSignedLikeTheHeartStationForms)
{
    const ReportParams study{QStringLiteral("EMG-26-0087"), QStringLiteral("00087215")};
    const struct {
        const char* file;
        const char* fileNumber;
        std::vector<std::pair<QString, ReportParams>> subreports;
    } forms[] = {
        {"EEGReport.Rpt", "EEG-26-0114", {}},
        {"EMG-NCVReport.Rpt", "EMG-26-0087",
         {{QStringLiteral("NCVDataReport"), study}, {QStringLiteral("EMGDataReport"), study}}},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.file);
        const auto filed = render(QString::fromLatin1(form.file), {QString::fromLatin1(form.fileNumber)}, form.subreports);
        const QString last = filed->text.back();
        EXPECT_TRUE(last.contains(QLatin1String("NAVARRO, MIGUEL T. Neurologist"))) << last.toStdString();
        releaseCurrentReport();
    }
}

TEST_F(FiledPagesTest, EveryPageNamesItsSlipOrPatientAndHoldsOnlyWhatItShows)
{
    server().setFixedClock(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
    restage(QStringLiteral("C1038A"));
    const QString hospital = QStringLiteral("SAN LORENZO MEDICAL CENTER"), address = QStringLiteral("1250 RIZAL AVENUE");
    ChargeSlipPrint charge;
    charge.number = QStringLiteral("C1038A");
    charge.patient = QStringLiteral("DELA CRUZ, ROBERTO M");
    charge.hospNum = QStringLiteral("00087215");
    charge.idNum = kStay;
    charge.postedAt = QStringLiteral("12/09/2026 08:00:00 AM");
    charge.userName = QStringLiteral("MACARAEG, LUZVIMINDA CORPUZ");
    charge.userId = QStringLiteral("HEAD1");
    AssessmentSlip assessment;
    assessment.number = QStringLiteral("CU57");
    assessment.patient = charge.patient;
    assessment.idNum = kStay;
    assessment.assessedAt = charge.postedAt;
    assessment.userName = charge.userName;
    assessment.userId = charge.userId;
    const QString soaStay = QStringLiteral("2510246");
    const ReportParams soa{soaStay, address, QStringLiteral("CASTILLO, FERDINAND OCAMPO"), QString(), QString(),
                           QStringLiteral("PERSONAL"), QString(), QStringLiteral("12/11/2026"), QString(),
                           QStringLiteral("CCU-09"), 6500.0, QStringLiteral("01:35:00 AM"), QString(), QString(),
                           QString(), QStringLiteral("NURSE ONE"), QStringLiteral("SANTIAGO, RAMON DIZON")};

    const struct {
        const char* label;
        std::function<void()> open;
        QStringList names; // what every page after the first names
    } reports[] = {
        {"charge slip on the form", [&] { ShowChargeSlip(charge, true); }, {"Charge Slip No. C1038A"}},
        {"charge slip on blank paper", [&] { ShowChargeSlip(charge, false); }, {"Charge Slip No. C1038A"}},
        {"assessment slip", [&] { ShowAssessmentSlip(assessment, QStringLiteral("Print Assessment Slip"), false); },
         {"Assessment Slip No. CU57"}},
        {"statement of account",
         [&] {
             OpenReport(reportPath(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT")), soa);
             OpenSubreport(QStringLiteral("HospitalBill"), {soaStay});
             OpenSubreport(QStringLiteral("MedicalFee"), {soaStay});
         },
         {"CASTILLO, FERDINAND OCAMPO", "2510246"}},
        {"audit report",
         [&] {
             OpenReport(reportPath(QStringLiteral("Audit_report.RPT")),
                        {QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026"), hospital, address,
                         QStringLiteral("ICU AUDIT REPORT")});
         },
         {}},
    };
    // A short stay as the demo has it, then a long one: many more lines on the
    // slip, the assessment, the statement and the audit.
    for (const bool longStay : {false, true}) {
        SCOPED_TRACE(longStay ? "long stay" : "short stay");
        if (longStay) {
            for (int n = 0; n < 60; ++n) {
                execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, Refnum, RevenueID, ItemID, "
                                       "Description, Quantity, Amount, TransDate, UserID, StationID, DrCr) VALUES "
                                       "('%1', 'C1038A', 'IC', 'ICMO', 'CARDIAC MONITORING, PER DAY', 1, %2, "
                                       "'12/09/2026 08:00:00', 'NURSE1', 'CCU', 'D')")
                            .arg(kStay)
                            .arg(1000 + n * 7));
                execute(QStringLiteral("INSERT INTO STATION..tbCCUAssessPrint (AssessNum, RevenueID, ItemID, "
                                       "Description, Quantity, Amount) VALUES ('CU57', 'LB', 'CBC', 'COMPLETE BLOOD "
                                       "COUNT', 1, %1)")
                                .arg(300 + n * 3));
                postLine(soaStay, n + 1);
            }
            // The audit: 150 slips of three lines, each with a subtotal of its own.
            for (int slip = 0; slip < 150; ++slip)
                for (int line = 0; line < 3; ++line)
                    execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, "
                                           "ItemID, Description, Quantity, Amount, TransDate, UserID, StationID, DrCr) "
                                           "VALUES ('%1', '00087215', 'C77%2A', 'IC', 'ICMO', 'CARDIAC MONITORING', 1, "
                                           "%3, '12/05/2026 07:%4:00', 'NURSE1', 'CCU', 'D')")
                                .arg(kStay)
                                .arg(slip, 3, 10, QLatin1Char('0'))
                                .arg(200 + slip * 3 + line * 40)
                                .arg(line * 10, 2, 10, QLatin1Char('0')));
        }
        for (const auto& report : reports) {
            SCOPED_TRACE(report.label);
            report.open();
            const auto filed = current();
            if (longStay)
                EXPECT_GT(filed->text.size(), 1) << "the long stay takes one page";
            EXPECT_EQ(unnamedPages(*filed, report.names), QStringList());
            EXPECT_EQ(textsNotOnTheirPage(*filed), QStringList());
            EXPECT_EQ(wrapped(filed->doc), QStringList());
            releaseCurrentReport();
        }
    }
}

TEST_F(FiledPagesTest, AReprintedCreditMemoKeepsTheDateOfItsReturnAndNamesEveryDispenser)
{
    // Memo 100229: two lines of PH2231 (dispensed by PHARM1, who has no employee record),
    // returned by NURSE1 on 12/12/2026 at 10:30 AM and reprinted the next day.
    execute(QStringLiteral("UPDATE INVENTORY..tbInvStockCard SET TransDate = '12/12/2026 10:30:00' "
                           "WHERE CreditMemoNum = '100229'"));
    server().setFixedClock(QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)));
    Patient patient;
    clsDrug drug;
    const QString cs = nurse().sqlconnection().connectionString();
    ASSERT_TRUE(patient.InitConnect(cs));
    ASSERT_TRUE(drug.InitConnect(cs));
    Components.PatientRecord = &patient;
    Components.DrugLookup = &drug;

    for (const bool longMemo : {false, true}) {
        SCOPED_TRACE(longMemo ? "long memo" : "short memo");
        if (longMemo) {
            // 40 more aspirin returned under the memo, from slips the head nurse dispensed.
            for (int n = 0; n < 40; ++n) {
                const QString slip = QStringLiteral("PH3%1").arg(n, 3, 10, QLatin1Char('0'));
                execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, "
                                       "RefNum, Quantity, Amount, UserID, LocationID) VALUES ('00087215', '%1', "
                                       "'D0001', '12/10/2026 08:00:00', '%2', 2, %3, 'HEAD1', '20')")
                            .arg(kStay, slip)
                            .arg(10 + n));
                execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, "
                                       "RefNum, Quantity, Amount, UserID, LocationID, CreditMemoNum, TransType, "
                                       "ReturnedBy) VALUES ('00087215', '%1', 'D0001', '12/12/2026 10:30:00', '%2', "
                                       "-1, -%3, 'NURSE1', '20', '100229', 'C', 'NURSE1')")
                            .arg(kStay, slip)
                            .arg(5 + n));
            }
        }
        frmListPosted list;
        list.setIsCSRMode(false);
        list.setIDNum(kStay);
        list.Form_Load();
        ModalScript modal;
        std::unique_ptr<Filed> memo;
        modal.once<frmReportMedicationsheet>([&](frmReportMedicationsheet& viewer) {
            memo = current();
            viewer.reject();
        });
        list.GetChargeRecords(kStay, QStringLiteral("100229"), 1);
        ASSERT_TRUE(memo);
        const QString text = memo->all();
        // The memo and every line it prints keep the return's date.
        EXPECT_TRUE(text.contains(QLatin1String("Date: 12/12/2026"))) << text.toStdString();
        db::Connection conn = connection();
        db::Recordset dates = conn.open(QStringLiteral("SELECT TransDate FROM INVENTORY..tbInvCMPrint WHERE RefNum = "
                                                       "'100229' ORDER BY LineID"));
        int lines = 0;
        for (; !dates.eof(); dates.moveNext(), ++lines)
            EXPECT_EQ(dates[QStringLiteral("TransDate")].value().toDateTime(),
                      QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
        EXPECT_EQ(lines, longMemo ? 42 : 2);
        // Each dispenser and the returning nurse are named with their IDs.
        EXPECT_TRUE(text.contains(QLatin1String("Dispensed by: (PHARM1)"))) << text.toStdString();
        EXPECT_EQ(text.contains(QLatin1String("Dispensed by: (HEAD1) MACARAEG, LUZVIMINDA CORPUZ")), longMemo)
            << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("Returned by: (NURSE1) DE GUZMAN, ANNA MARIE"))) << text.toStdString();
        if (longMemo)
            EXPECT_GT(memo->text.size(), 1);
        EXPECT_EQ(unnamedPages(*memo, {"Credit Memo No. 100229"}), QStringList());
        EXPECT_EQ(textsNotOnTheirPage(*memo), QStringList());
        EXPECT_EQ(wrapped(memo->doc), QStringList());
        releaseCurrentReport();
    }
}

TEST_F(FiledPagesTest, SheetsAndSlipsSignWithNamesThatKeepToOneLine)
{
    // The sheet of GALVEZ's stay, saved by the head nurse, with REYES attending.
    const QString stay = QStringLiteral("2510292");
    execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr1 = 'D002' WHERE IDNum = '2510292'"));
    execute(QStringLiteral("UPDATE STATION..tbNurseDischargeSheet SET UserID = 'HEAD1' WHERE IDNum = '2510292'"));
    const QString patient = QStringLiteral("VILLAFUERTE, MARIA CONCEPCION DELOS SANTOS");
    for (const bool longSheet : {false, true}) {
        SCOPED_TRACE(longSheet ? "long sheet" : "short sheet");
        if (longSheet)
            execute(QStringLiteral("UPDATE STATION..tbNurseDischargeSheet SET Instructions = '%1', Medications = '%2' "
                                   "WHERE IDNum = '2510292'")
                        .arg(QStringLiteral("Walk for 20 minutes every morning and rest when short of breath.\n")
                                 .repeated(60),
                             QStringLiteral("METOPROLOL 50MG 1 TAB TWICE A DAY\n").repeated(40)));
        const auto sheet = render(QStringLiteral("DischargeInstructions_MedicationSheet.rpt"),
                                  {stay, QStringLiteral("SAN LORENZO MEDICAL CENTER"),
                                   QStringLiteral("1250 RIZAL AVENUE"), patient});
        EXPECT_EQ(brokenTexts(sheet->doc, {"Patient:", patient, "Admission No.:", "Hospital No.:", "Sex / Civil Status:",
                                           "Attending Physician:", "REYES, MARIA CRISTINA LOPEZ", "Admitted:",
                                           "Discharged:", "Follow-up / Check-up with:",
                                           "(HEAD1) MACARAEG, LUZVIMINDA CORPUZ", "Nurse on duty", "Patient / Relative"}),
                  QStringList())
            << sheet->all().toStdString();
        EXPECT_EQ(wrapped(sheet->doc), QStringList());
        if (longSheet)
            EXPECT_GT(sheet->text.size(), 1);
        EXPECT_EQ(unnamedPages(*sheet, {patient, stay}), QStringList());
        EXPECT_EQ(textsNotOnTheirPage(*sheet), QStringList());
        releaseCurrentReport();
    }

    execute(QStringLiteral("UPDATE BILLING..tbBillClaimSlip SET NurseID = 'HEAD1' WHERE IDNum = '2510243'"));
    const auto claim = render(QStringLiteral("Bill_Claim_Slip.rpt"), {QStringLiteral("2510243")});
    EXPECT_EQ(brokenTexts(claim->doc, {"(HEAD1) MACARAEG, LUZVIMINDA CORPUZ", "Released by", "Received by"}),
              QStringList())
        << claim->all().toStdString();
    releaseCurrentReport();

    // The vital signs print the admission time as every report does: without seconds.
    const auto vitals = render(QStringLiteral("Vital Signs.rpt"),
                               {kStay, QStringLiteral("DELA CRUZ, ROBERTO M"), QStringLiteral("12/8/2026 2:40:00 AM"),
                                kStay, QStringLiteral("00087215"), QStringLiteral("CCU-01"), QStringLiteral("M"),
                                QStringLiteral("61")});
    EXPECT_TRUE(vitals->all().contains(QLatin1String("Admitted: 12/08/2026 02:40 AM"))) << vitals->all().toStdString();
}


namespace {

// The pages that show `line` (a line of one group) without `heading` (the
// group's heading) exactly once above it.
QStringList pagesWithoutTheirGroup(const Filed& filed, const QString& heading, const QString& line)
{
    QStringList found;
    for (qsizetype p = 0; p < filed.text.size(); ++p) {
        const QString& page = filed.text[p];
        const qsizetype first = page.indexOf(line);
        if (first < 0)
            continue;
        const qsizetype at = page.indexOf(heading);
        if (page.count(heading) != 1 || at > first)
            found << QStringLiteral("page %1 shows \"%2\" %3 time(s)").arg(p + 1).arg(heading).arg(page.count(heading));
    }
    return found;
}

// Where the first `text` is drawn on page `page` of a PDF, in points: its height is the size of its font.
QRectF textRect(const QByteArray& pdf, int page, const QString& text)
{
    QByteArray bytes = pdf;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument doc;
    doc.load(&buffer);
    const qsizetype at = doc.getAllText(page).text().indexOf(text);
    if (at < 0)
        return {};
    return doc.getSelectionAtIndex(page, int(at), int(text.size())).boundingRectangle();
}

} // namespace

TEST_F(FiledPagesTest, FivePatientReportsNameThePatientOnEveryPage)
{
    // DELA CRUZ's stay with a long run of medicines issued, given and requested.
    for (int n = 0; n < 70; ++n) {
        const QString at = QStringLiteral("12/%1/2026 %2:%3:00")
                               .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                               .arg(6 + n % 12, 2, 10, QLatin1Char('0'))
                               .arg(n % 60, 2, 10, QLatin1Char('0'));
        execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, "
                               "Quantity, Amount, UserID, LocationID, RevenueID) VALUES ('00087215', '%1', 'D0005', "
                               "'%2', 'C96%3A', 2, 18, 'NURSE1', '20', 'PH')")
                    .arg(kStay, at)
                    .arg(n, 2, 10, QLatin1Char('0')));
        execute(QStringLiteral("INSERT INTO STATION..tbNursePatientMedicines (IDNum, HospNum, DrugID, Description, "
                               "Dosage, QtyIssued, RequestNum, OrderDate, SequenceNumber) VALUES ('%1', '00087215', "
                               "'D0005', 'METOPROLOL TARTRATE 50 mg tablet', '1 TAB TWICE A DAY', 2, 'M96%3', '%2', "
                               "%4)")
                    .arg(kStay, at)
                    .arg(n, 2, 10, QLatin1Char('0'))
                    .arg(9000 + n));
        execute(QStringLiteral("INSERT INTO STATION..tbNurse_AdministeredMedicines (IDNum, DrugID, Quantity, "
                               "RequestNum, AdministeredDate, UserID) VALUES ('%1', 'D0005', 1, 'M96%3', '%2', "
                               "'NURSE1')")
                    .arg(kStay, at)
                    .arg(n, 2, 10, QLatin1Char('0')));
        execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, HospNum, RevenueID, "
                               "ItemID, Description, Quantity, RequestDate, UserID, StationID) VALUES ('R96%3', '%1', "
                               "'00087215', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, '%2', 'NURSE1', 'CCU')")
                    .arg(kStay, at)
                    .arg(n, 2, 10, QLatin1Char('0')));
    }
    const QString hospital = QStringLiteral("SAN LORENZO MEDICAL CENTER"), address = QStringLiteral("1250 RIZAL AVENUE");
    const struct {
        const char* file;
        ReportParams params;
        QString patient; // as the report names the patient
    } reports[] = {
        {"Medication_Sheet.rpt", {kStay, hospital, address}, QStringLiteral("DELA CRUZ, ROBERTO MANALO")},
        {"Posted Medicines.RPT", {kStay, true}, QStringLiteral("DELA CRUZ, ROBERTO MANALO")},
        {"PostedByIndividual.rpt", {kStay, 0.0, 0.0, 0.0, 0.0, hospital, address},
         QStringLiteral("DELA CRUZ, ROBERTO MANALO")},
        {"DrugProfile.rpt",
         {kStay, QStringLiteral("DELA CRUZ, ROBERTO M"), QStringLiteral("CRUZ, JUAN"), kStay, QStringLiteral("CCU-01"),
          QStringLiteral("00087215"), QStringLiteral("CCU")},
         QStringLiteral("DELA CRUZ, ROBERTO M")},
        {"List_of_RequestOrders.Rpt", {kStay}, QStringLiteral("DELA CRUZ, ROBERTO MANALO")},
    };
    for (const auto& report : reports) {
        SCOPED_TRACE(report.file);
        const auto filed = render(QString::fromLatin1(report.file), report.params);
        EXPECT_GT(filed->text.size(), 1) << "the long stay takes one page";
        EXPECT_EQ(unnamedPages(*filed, {report.patient, QStringLiteral("(Adm. No. 2510231)")}), QStringList());
        EXPECT_EQ(textsNotOnTheirPage(*filed), QStringList());
        EXPECT_EQ(loneHeadings(filed->doc, filed->pages), QStringList());
        releaseCurrentReport();
    }
}

TEST_F(FiledPagesTest, ThePostedListKeepsItsFiveTotalsWithItsLinesWhateverTheSizeOfTheStay)
{
    const QStringList totals{"Total Posted:", "Total Returned:", "Total Discount:", "Total Cancelled:", "Total:"};
    int pages = 1;
    for (int added = 0; added <= 64; ++added) {
        if (added > 0)
            execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, "
                                   "Quantity, Amount, UserID, LocationID, RevenueID) VALUES ('00087215', '%1', "
                                   "'D0005', '12/12/2026 08:%2:00', 'C97%2A', 2, 18, 'NURSE1', '20', 'PH')")
                        .arg(kStay)
                        .arg(added % 60, 2, 10, QLatin1Char('0')));
        SCOPED_TRACE(added);
        const auto filed = render(QStringLiteral("PostedByIndividual.rpt"),
                                  {kStay, 0.0, 0.0, 0.0, 0.0, QStringLiteral("SAN LORENZO MEDICAL CENTER"),
                                   QStringLiteral("1250 RIZAL AVENUE")});
        pages = std::max(pages, int(filed->text.size()));
        const QString& last = filed->text.back();
        for (const QString& total : totals)
            EXPECT_TRUE(last.contains(total)) << total.toStdString() << " not on the last page: " << last.toStdString();
        EXPECT_TRUE(last.contains(QLatin1String("ISSUED"))) << "the totals stand alone: " << last.toStdString();
        releaseCurrentReport();
    }
    EXPECT_GT(pages, 2) << "no size tried takes more than two pages";
}

TEST_F(FiledPagesTest, APageThatGoesOnWithAGroupRepeatsItsHeading)
{
    // Slip C1099A with 120 lines, between two short slips; a drug issued 90 times.
    for (int n = 0; n < 122; ++n) {
        const QString slip = n == 0 ? QStringLiteral("C1098A") : n == 121 ? QStringLiteral("C1100A") : QStringLiteral("C1099A");
        execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, "
                               "Description, Quantity, Amount, TransDate, UserID, StationID, DrCr) VALUES ('%1', "
                               "'00087215', '%2', 'IC', 'ICMO', 'MONITORING ON %2', 1, 100, '12/06/2026 07:%3:00', "
                               "'NURSE1', 'CCU', 'D')")
                    .arg(kStay, slip)
                    .arg(n % 60, 2, 10, QLatin1Char('0')));
        if (n < 90)
            execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, TransDate, RefNum, "
                                   "Quantity, Amount, UserID, LocationID, RevenueID) VALUES ('00087215', '%1', "
                                   "'D0006', '12/12/2026 08:%2:00', 'C98%3A', 2, 18, 'NURSE1', '20', 'PH')")
                        .arg(kStay)
                        .arg(n % 60, 2, 10, QLatin1Char('0'))
                        .arg(n, 2, 10, QLatin1Char('0')));
    }
    const auto audit = render(QStringLiteral("Audit_report.RPT"),
                              {QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026"),
                               QStringLiteral("SAN LORENZO MEDICAL CENTER"), QStringLiteral("1250 RIZAL AVENUE"),
                               QStringLiteral("ICU AUDIT REPORT")});
    ASSERT_GT(audit->text.size(), 2);
    int slipPages = 0;
    for (const QString& page : audit->text)
        slipPages += page.contains(QLatin1String("MONITORING ON C1099A"));
    EXPECT_GE(slipPages, 3) << "the slip's lines take three pages";
    for (const char* slip : {"C1098A", "C1099A", "C1100A"})
        EXPECT_EQ(pagesWithoutTheirGroup(*audit, QStringLiteral("Charge Slip %1").arg(QLatin1String(slip)),
                                         QStringLiteral("MONITORING ON %1").arg(QLatin1String(slip))),
                  QStringList())
            << slip;
    EXPECT_EQ(loneHeadings(audit->doc, audit->pages), QStringList());
    EXPECT_EQ(textsNotOnTheirPage(*audit), QStringList());
    releaseCurrentReport();

    const auto profile = render(QStringLiteral("DrugProfile.rpt"),
                                {kStay, QStringLiteral("DELA CRUZ, ROBERTO M"), QStringLiteral("CRUZ, JUAN"), kStay,
                                 QStringLiteral("CCU-01"), QStringLiteral("00087215"), QStringLiteral("CCU")});
    ASSERT_GT(profile->text.size(), 1);
    EXPECT_EQ(pagesWithoutTheirGroup(*profile, QStringLiteral("(D0006)"), QStringLiteral("C9889A")), QStringList());
    EXPECT_EQ(textsNotOnTheirPage(*profile), QStringList());
}

TEST_F(FiledPagesTest, AFooterTooLongForItsLineKeepsTheTitleAndTheNameWhole)
{
    // The sheet's footer is its title, ": ", the name and " (Adm. No. 2510292)": 65 characters and the name's.
    const QString longest = QStringLiteral("L").repeated(50) + QStringLiteral(", ") + QStringLiteral("F").repeated(50)
                            + QLatin1Char(' ') + QStringLiteral("M").repeated(50);
    ASSERT_EQ(longest.size(), 153);
    const struct {
        QString patient;
        bool fullSize; // the footer keeps its own size
    } names[] = {
        {QStringLiteral("DELA CRUZ, ROBERTO M"), true},
        {QStringLiteral("DELA CRUZ, ROBERTO MANALOS"), false},                       // 91 characters in all
        {QStringLiteral("VILLAFUERTE, MARIA CONCEPCION DELOS SANTOS"), false},        // 107
        {QStringLiteral("VILLAFUERTE-DELOS SANTOS, MARIA CONCEPCION ESPERANZA GUADALUPE A"), false}, // 129
        {longest, false},                                                            // 218
    };
    execute(QStringLiteral("UPDATE STATION..tbNurseDischargeSheet SET Instructions = '%1' WHERE IDNum = '2510292'")
                .arg(QStringLiteral("Walk for 20 minutes every morning and rest when short of breath.\n").repeated(60)));
    double fullSize = 0;
    for (const auto& name : names) {
        SCOPED_TRACE(name.patient.toStdString());
        const auto sheet = render(QStringLiteral("DischargeInstructions_MedicationSheet.rpt"),
                                  {QStringLiteral("2510292"), QStringLiteral("SAN LORENZO MEDICAL CENTER"),
                                   QStringLiteral("1250 RIZAL AVENUE"), name.patient});
        ASSERT_GT(sheet->text.size(), 1);
        const QString footer =
            QStringLiteral("Discharge Instructions and Medications Sheet: %1 (Adm. No. 2510292)").arg(name.patient);
        const double foot = sheet->writer->pageLayout().paintRect(QPageLayout::Point).bottom();
        for (int p = 0; p < int(sheet->text.size()); ++p) {
            SCOPED_TRACE(p + 1);
            EXPECT_TRUE(sheet->text[p].contains(footer)) << sheet->text[p].toStdString();
            EXPECT_FALSE(sheet->text[p].contains(QChar(0x2026))) << sheet->text[p].toStdString();
            const QRectF number = textRect(sheet->bytes, p, QStringLiteral("Page %1 of").arg(p + 1));
            const QRectF adm = textRect(sheet->bytes, p, QStringLiteral("(Adm. No. 2510292)"));
            ASSERT_GT(number.height(), 0);
            // One size for the whole footer, and all of it on the page.
            EXPECT_NEAR(adm.height(), number.height(), number.height() * 0.1);
            EXPECT_LE(adm.bottom(), foot + 1);
            EXPECT_LE(number.bottom(), foot + 1);
            if (fullSize == 0)
                fullSize = number.height();
            if (name.fullSize)
                EXPECT_NEAR(number.height(), fullSize, fullSize * 0.02);
            else
                EXPECT_LT(number.height(), fullSize * 0.99);
            // 5 points of the footer's 7.5 at the least.
            EXPECT_GT(number.height(), fullSize * 5 / 7.5 * 0.95);
        }
        releaseCurrentReport();
    }
}

TEST_F(FiledPagesTest, AStayWithoutAnAttendingDoctorPrintsTheLineBlank)
{
    // The demo's admission 2510292 and visit 2510601B, their attending doctor taken away.
    execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr1 = NULL WHERE IDNum = '2510292'"));
    execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AttendingDr1 = NULL WHERE IDnum = '2510601B'"));
    const QString hospital = QStringLiteral("SAN LORENZO MEDICAL CENTER"), address = QStringLiteral("1250 RIZAL AVENUE");
    const struct {
        const char* file;
        ReportParams params;
        const char* label;
    } sheets[] = {
        {"DischargeInstructions_MedicationSheet.rpt", {QStringLiteral("2510292"), hospital, address, QStringLiteral("X")},
         "Attending Physician:"},
        {"Clinical_Summary.RPT", {QStringLiteral("2510292"), address}, "Attending Doctor:"},
        {"Clinical_Summary.RPT", {QStringLiteral("2510601B"), address}, "Attending Doctor:"},
    };
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(std::string(sheet.file) + " " + sheet.params.front().toString().toStdString());
        const auto filed = render(QString::fromLatin1(sheet.file), sheet.params);
        const QString text = filed->text.join(QLatin1Char(' '));
        EXPECT_TRUE(text.contains(QLatin1String(sheet.label))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String(sheet.label) + QStringLiteral(" ,"))) << text.toStdString();
        releaseCurrentReport();
    }
}

TEST_F(FiledPagesTest, ASlipWithALongNameKeepsItsNumberAndTheNameWholeInTheFooter)
{
    ChargeSlipPrint charge;
    charge.number = QStringLiteral("C1038A");
    charge.patient = QStringLiteral("VILLAFUERTE-DELOS SANTOS, MARIA CONCEPCION ESPERANZA GUADALUPE A");
    charge.hospNum = QStringLiteral("00087215");
    charge.idNum = kStay;
    charge.postedAt = QStringLiteral("12/09/2026 08:00:00 AM");
    charge.userName = QStringLiteral("MACARAEG, LUZVIMINDA CORPUZ");
    charge.userId = QStringLiteral("HEAD1");
    ShowChargeSlip(charge, false);
    const auto filed = current();
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    for (qsizetype p = 0; p < filed->text.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString page = QString(filed->text[p]).remove(blanks);
        EXPECT_TRUE(page.contains(QStringLiteral("ChargeSlipNo.C1038A:VILLAFUERTE-DELOSSANTOS,MARIACONCEPCIONESPERANZAGUADALUPEA")))
            << filed->text[p].toStdString();
        EXPECT_FALSE(page.contains(QChar(0x2026))) << filed->text[p].toStdString();
    }
}

// Past what two lines of the smallest size hold, the footer is cut: "Charge
// Slip No." first, its period with it, never the slip's number.
TEST_F(FiledPagesTest, AFooterTooLongForTwoLinesIsCutBeforeTheSlipsNumber)
{
    ChargeSlipPrint charge;
    charge.number = QStringLiteral("C1038A");
    charge.patient = QStringList(6, QStringLiteral("VILLAFUERTE-DELOS SANTOS, MARIA CONCEPCION ESPERANZA GUADALUPE A"))
                         .join(QLatin1Char(' '));
    charge.hospNum = QStringLiteral("00087215");
    charge.idNum = kStay;
    charge.postedAt = QStringLiteral("12/09/2026 08:00:00 AM");
    charge.userName = QStringLiteral("MACARAEG, LUZVIMINDA CORPUZ");
    charge.userId = QStringLiteral("HEAD1");
    ShowChargeSlip(charge, false);
    const auto filed = current();
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    const QString ellipsis(QChar(0x2026));
    for (qsizetype p = 0; p < filed->text.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString page = QString(filed->text[p]).remove(blanks);
        EXPECT_TRUE(page.contains(QStringLiteral("C1038A:VILLAFUERTE-DELOSSANTOS,MARIA")))
            << filed->text[p].toStdString();
        EXPECT_TRUE(page.contains(ellipsis)) << filed->text[p].toStdString();
        EXPECT_FALSE(page.contains(ellipsis + QLatin1Char('.'))) << filed->text[p].toStdString();
    }
}

// Each value of the clinical summary joined from pieces (the patient's name,
// sex and civil status, the address, the admission and how it came) prints
// its separator only between pieces that are there: a blank piece prints
// blank, on the admission's summary and the visit's alike.
TEST_F(FiledPagesTest, TheClinicalSummaryPrintsABlankPieceOfAValueBlank)
{
    const QString address = QStringLiteral("1250 RIZAL AVENUE");
    const struct {
        const char* label;
        const char* master; // the patient's record
        const char* howAdmitted;
        std::vector<const char*> admission, visit; // in the page's text
    } cases[] = {
        {"every piece there",
         "LastName = 'DELA CRUZ', FirstName = 'ROBERTO', MiddleName = 'M', Sex = 'M', CivilStatus = 'MARRIED', "
         "Address = '12 MABINI ST', City = 'MANILA'",
         "'WALK-IN'",
         {"Patient: DELA CRUZ, ROBERTO M Admission No.:", "Sex / Civil Status: M / MARRIED Birth Date:",
          "Address: 12 MABINI ST, MANILA Admitted:", "(WALK-IN) Discharged:"},
         {"Patient: DELA CRUZ, ROBERTO M Visit No.:", "Sex / Civil Status: M / MARRIED Address:",
          "Address: 12 MABINI ST, MANILA Seen:"}},
        {"the first of two blank",
         "LastName = '', FirstName = 'ROBERTO', MiddleName = NULL, Sex = '', CivilStatus = 'MARRIED', Address = ' ', "
         "City = 'MANILA'",
         "''",
         {"Patient: ROBERTO Admission No.:", "Sex / Civil Status: MARRIED Birth Date:", "Address: MANILA Admitted:"},
         {"Patient: ROBERTO Visit No.:", "Sex / Civil Status: MARRIED Address:", "Address: MANILA Seen:"}},
        {"the second of two blank",
         "LastName = 'DELA CRUZ', FirstName = NULL, MiddleName = '', Sex = 'M', CivilStatus = NULL, "
         "Address = '12 MABINI ST', City = NULL",
         "NULL",
         {"Patient: DELA CRUZ Admission No.:", "Sex / Civil Status: M Birth Date:", "Address: 12 MABINI ST Admitted:"},
         {"Patient: DELA CRUZ Visit No.:", "Sex / Civil Status: M Address:", "Address: 12 MABINI ST Seen:"}},
        {"both blank",
         "LastName = NULL, FirstName = '', MiddleName = NULL, Sex = NULL, CivilStatus = '', Address = NULL, City = ''",
         "NULL",
         {"Patient: Admission No.:", "Sex / Civil Status: Birth Date:", "Address: Admitted:"},
         {"Patient: Visit No.:", "Sex / Civil Status: Address:", "Address: Seen:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET %1 WHERE HospNum = '00140002' OR HospNum = '00125390'")
                    .arg(QLatin1String(c.master)));
        execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET HowAdmitted = %1 WHERE IDNum = '2510292'")
                    .arg(QLatin1String(c.howAdmitted)));
        for (const auto& [stay, expected] : {std::pair{QStringLiteral("2510292"), c.admission},
                                             std::pair{QStringLiteral("2510601B"), c.visit}}) {
            SCOPED_TRACE(stay.toStdString());
            const QString text = render(QStringLiteral("Clinical_Summary.RPT"), {stay, address})->text.join(QLatin1Char(' '));
            for (const char* piece : expected)
                EXPECT_TRUE(text.contains(QLatin1String(piece))) << piece << " in " << text.toStdString();
            for (const char* stray : {"()", " ,", ", ,", ", Admission", ", Visit", "/ Birth", "/ Address", ": /"})
                EXPECT_FALSE(text.contains(QLatin1String(stray))) << stray << " in " << text.toStdString();
            releaseCurrentReport();
        }
    }
}
