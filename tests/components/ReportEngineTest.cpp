#include "ReportTestSupport.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/ReportLayout.h"
#include "components/ReportView.h"
#include "controls/DateBox.h"
#include "shell/frmReport.h"
#include "components/frmReportMedicationsheet.h"
#include "components/frmReportViewer.h"
#include "db/Error.h"
#include "shell/globals.h"
#include "app/mdiOrMenu.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QPrintDialog>
#include <QFile>
#include <QPageRanges>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTest>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Four fields of every kind; the last has a default of its own.
const char* const fourFields = R"([parameters]
Name text
Flag flag
Day date
Note text = 'none given'

[template]
<p>NAME=[{{Name}}] FLAG={{#Flag}}on{{/Flag}}{{^Flag}}off{{/Flag}} DAY=[{{Day}}] NOTE=[{{Note}}]</p>
)";

frmReportViewer* openViewer()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmReportViewer*>(w))
            return v;
    return nullptr;
}

} // namespace

TEST_F(ReportTest, ValuesGoToTheFieldsByPositionOnly)
{
    const QString path = writeDefinition(QStringLiteral("Four.RPT"), QString::fromLatin1(fourFields));
    struct Case {
        ReportParams values;
        QString expected;
    } cases[] = {
        // Fewer values than fields: the rest get nothing (a default stays).
        {{QStringLiteral("ANA"), true}, QStringLiteral("NAME=[ANA] FLAG=on DAY=[] NOTE=[none given]")},
        // More values than fields: the extra ones are ignored.
        {{QStringLiteral("BEN"), QStringLiteral("False"), QStringLiteral("3/8/2025"), QStringLiteral("x"),
          QStringLiteral("ignored"), 42},
         QStringLiteral("NAME=[BEN] FLAG=off DAY=[03/08/2025] NOTE=[x]")},
        {{}, QStringLiteral("NAME=[] FLAG=off DAY=[] NOTE=[none given]")},
    };
    for (const Case& c : cases) {
        OpenReport(path, c.values);
        const QString text = pdfText(currentReport()->render()->pdf());
        EXPECT_TRUE(text.contains(c.expected)) << text.toStdString();
    }
    EXPECT_FALSE(currentReport()->parameterValue(QString(), QStringLiteral("Day")).isValid());
}

TEST_F(ReportTest, FailuresRaiseToTheCallerAndShowNothing)
{
    const QString good = writeDefinition(QStringLiteral("Four.RPT"), QString::fromLatin1(fourFields));
    EXPECT_THROW(OpenReport(folder() + QStringLiteral("/Missing.RPT"), {}), ReportError);
    // A value that does not fit its field.
    EXPECT_THROW(OpenReport(good, {QStringLiteral("A"), QStringLiteral("maybe")}), ReportError);
    EXPECT_THROW(OpenReport(good, {QStringLiteral("A"), true, QStringLiteral("not a date")}), ReportError);

    const QString bad = writeDefinition(QStringLiteral("Bad.RPT"), QStringLiteral("[parameters]\nA text\n[template]\n{{#A}}\n"));
    try {
        OpenReport(bad, {});
        ADD_FAILURE() << "a bad template was accepted";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Bad.RPT"))) << e.message().toStdString();
    }

    // A failed query raises from ShowReport, before any window opens.
    const QString failing = writeDefinition(QStringLiteral("Failing.RPT"),
                                            QStringLiteral("[query q]\nSELECT Nothing FROM STATION..tbNoSuchTable\n[template]\nx\n"));
    OpenReport(failing, {});
    EXPECT_THROW(ShowReport(false, QStringLiteral("x"), false, false), db::Error);
    EXPECT_EQ(openViewer(), nullptr);
    EXPECT_TRUE(modal.shown().isEmpty());
}

TEST_F(ReportTest, FindsTheFileWhateverTheCaseAndSeparators)
{
    writeDefinition(QStringLiteral("Diet_List.Rpt"), QString::fromLatin1(fourFields));
    const QString asCalled = QDir::toNativeSeparators(folder()) + QStringLiteral("\\DIET_LIST.RPT");
    EXPECT_NO_THROW(OpenReport(asCalled, {QStringLiteral("A")}));
}

TEST_F(ReportTest, QueriesReceiveTheirValuesQuotedAndTheLayoutGroupsAndTotals)
{
    insert(QStringLiteral("BILLING..tbBillDailyBill"),
           {{"IDNum", "9001"}, {"RevenueID", "IC"}, {"Description", "O'NEIL MONITORING"}, {"Amount", 1000.5}});
    insert(QStringLiteral("BILLING..tbBillDailyBill"),
           {{"IDNum", "9001"}, {"RevenueID", "IC"}, {"Description", "DEFIBRILLATION"}, {"Amount", 2500}});
    insert(QStringLiteral("BILLING..tbBillDailyBill"),
           {{"IDNum", "9001"}, {"RevenueID", "LB"}, {"Description", "CBC"}, {"Amount", 350}});
    insert(QStringLiteral("BILLING..tbBillDailyBill"),
           {{"IDNum", "O'9"}, {"RevenueID", "LB"}, {"Description", "OTHER PATIENT"}, {"Amount", 99}});
    const QString path = writeDefinition(QStringLiteral("Lines.RPT"), QStringLiteral(R"([parameters]
IDNum text
[query lines]
@group RevenueID
@sum Amount
SELECT RevenueID, Description, Amount FROM BILLING..tbBillDailyBill WHERE IDNum = {?IDNum} ORDER BY RevenueID, Description
[template]
{{#lines_groups}}<p>GROUP {{RevenueID}} <a name="{{anchor}}"></a>{{#rows}}[{{Description}} {{Amount}}]{{/rows}} SUB {{total.Amount}}</p>{{/lines_groups}}
<p>TOTAL {{lines_total.Amount}} COUNT {{lines_count}}</p>
)"));
    for (const QString& id : {QStringLiteral("9001"), QStringLiteral("O'9")}) {
        OpenReport(path, {id});
        const QString text = pdfText(currentReport()->render()->pdf()).simplified();
        if (id == QLatin1String("9001")) {
            EXPECT_TRUE(text.contains(QStringLiteral("GROUP IC [DEFIBRILLATION 2,500.00][O'NEIL MONITORING 1,000.50] SUB 3,500.50")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("GROUP LB [CBC 350.00] SUB 350.00"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("TOTAL 3,850.50 COUNT 3"))) << text.toStdString();
            EXPECT_EQ(currentReport()->render()->groups().size(), 2u);
        } else {
            // An apostrophe in a value is data, never SQL.
            EXPECT_TRUE(text.contains(QStringLiteral("[OTHER PATIENT 99.00]"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("COUNT 1"))) << text.toStdString();
        }
    }
}

// A layout joins two values of a row with a separator only when both are
// there: each value comes with <Name>_blank, true for an empty, blank or
// missing one, in the rows and in a group's first row alike.
TEST_F(ReportTest, EachValueOfARowSaysWhetherItIsBlank)
{
    const QString path = writeDefinition(QStringLiteral("Joined.RPT"), QStringLiteral(R"([query r]
@group G
SELECT 1 AS N, 'G1' AS G, 'X' AS A, 'Y' AS B UNION ALL SELECT 2, 'G1', 'X', '' UNION ALL SELECT 3, 'G2', '', NULL
UNION ALL SELECT 4, 'G2', '  ', 'Y' ORDER BY N
[template]
{{#r}}<p>{{N}}[{{A}}{{^A_blank}}{{^B_blank}} / {{/B_blank}}{{/A_blank}}{{B}}]</p>{{/r}}
{{#r_groups}}<p>{{G}}{{#B_blank}} NO B{{/B_blank}}{{^B_blank}} B {{B}}{{/B_blank}}</p>{{/r_groups}}
)"));
    OpenReport(path, {});
    const QString text = pdfText(currentReport()->render()->pdf()).simplified();
    for (const char* line : {"1[X / Y]", "2[X]", "3[]", "4[Y]", "G1 B Y", "G2 NO B"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << " in " << text.toStdString();
}

// A name joined from its pieces by the report: in each row, in a group's
// first row and in the group tree; a piece the query lacks is a fault of the
// definition.
TEST_F(ReportTest, ANameIsJoinedFromThePiecesOfItsRow)
{
    const QString path = writeDefinition(QStringLiteral("Names.RPT"), QStringLiteral(R"([query r]
@group G
@outline Who
@name Who = L, F, M
SELECT 1 AS N, 'G1' AS G, 'DELA CRUZ' AS L, 'ROBERTO' AS F, NULL AS M UNION ALL SELECT 2, 'G2', NULL, 'ANA', 'REYES'
ORDER BY N
[template]
{{#r}}<p>{{N}}[{{Who}}]</p>{{/r}}{{#r_groups}}<p><a name="{{anchor}}"></a>{{G}}: {{Who}}</p>{{/r_groups}}
)"));
    OpenReport(path, {});
    const auto rendered = currentReport()->render();
    const QString text = pdfText(rendered->pdf()).simplified();
    for (const char* line : {"1[DELA CRUZ, ROBERTO]", "2[ANA REYES]", "G1: DELA CRUZ, ROBERTO", "G2: ANA REYES"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << " in " << text.toStdString();
    QStringList labels;
    for (const ReportGroupMark& mark : rendered->groups())
        labels << mark.label;
    EXPECT_EQ(labels, (QStringList{"DELA CRUZ, ROBERTO", "ANA REYES"}));

    OpenReport(writeDefinition(QStringLiteral("NoPiece.RPT"),
                               QStringLiteral("[query r]\n@name Who = L, F\nSELECT 'X' AS L\n\n[template]\n<p/>\n")),
               {});
    EXPECT_THROW(currentReport()->render(), ReportError);
    EXPECT_THROW(OpenReport(writeDefinition(QStringLiteral("OnePiece.RPT"), QStringLiteral("[query r]\n@name Who = L\nSELECT 1\n")), {}),
                 ReportError);
}

TEST_F(ReportTest, SubreportsTakeTheirOwnValues)
{
    const QString path = writeDefinition(QStringLiteral("Main.RPT"), QStringLiteral(R"([parameters]
Title text
[template]
<p>MAIN {{Title}}</p>{{{Part}}}
[subreport Part]
[parameters]
Code text
[template]
<p>PART [{{Code}}]</p>
)"));
    OpenReport(path, {QStringLiteral("T1"), QStringLiteral("ignored")});
    EXPECT_THROW(OpenSubreport(QStringLiteral("NoSuchPart"), {QStringLiteral("x")}), ReportError);
    OpenSubreport(QStringLiteral("part"), {QStringLiteral("C7")});
    const QString text = pdfText(currentReport()->render()->pdf());
    EXPECT_TRUE(text.contains(QStringLiteral("MAIN T1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PART [C7]"))) << text.toStdString();
}

TEST_F(ReportTest, TheLastOpenedReportIsShownUnderItsOwnTitle)
{
    const QString first = writeDefinition(QStringLiteral("First.RPT"), QStringLiteral("[template]\n<p>FIRST REPORT</p>\n"));
    const QString second = writeDefinition(QStringLiteral("Second.RPT"),
                                           QStringLiteral("[report]\ntitle = Diet List\n[template]\n<p>SECOND REPORT {{ReportTitle}}</p>\n"));
    OpenReport(first, {});
    OpenReport(second, {});
    ReportPrintAllowed = true;
    ShowReport(false, QStringLiteral("Income Report (Detailed)"), false, false);

    frmReportViewer* viewer = openViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Income Report (Detailed)"));
    EXPECT_TRUE(viewer->isMaximized());
    const QByteArray pdf = viewer->CRViewer1->report()->pdf();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("SECOND REPORT")));
    EXPECT_FALSE(pdfText(pdf).contains(QStringLiteral("FIRST REPORT")));
    // The report's title names the document; the hospital's name heads the page.
    EXPECT_EQ(pdfTitle(pdf), QStringLiteral("Diet List"));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("SECOND REPORT SAN LORENZO MEDICAL CENTER")));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Page 1 of 1")));

    // Closing the viewer releases the current report; the viewer kept its own.
    delete viewer;
    EXPECT_EQ(currentReport(), nullptr);
}

TEST_F(ReportTest, ThePrintButtonOfTheViewerWindowFollowsReportPrintAllowed)
{
    const QString path = writeDefinition(QStringLiteral("R.RPT"), QStringLiteral("[template]\n<p>R</p>\n"));
    for (bool allowed : {false, true}) {
        ReportPrintAllowed = allowed;
        OpenReport(path, {});
        ShowReport(false, QString(), false, false);
        frmReportViewer* viewer = openViewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->CRViewer1->cmdPrint->isEnabled(), allowed);
        EXPECT_TRUE(viewer->windowTitle().isEmpty());
        if (allowed) {
            // The button opens the system's print dialog; cancelling it prints nothing. A
            // print to a file suggests the report's title, here its file's name.
            QString job;
            modal.once("QPrintDialog", [&job](QDialog& d) {
                job = static_cast<QPrintDialog&>(d).printer()->docName();
                d.reject();
            });
            viewer->CRViewer1->cmdPrint->click();
            EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("QPrintDialog")});
            EXPECT_EQ(job, QStringLiteral("R"));
        }
        delete viewer;
    }
}

// A report of three pages: 150 numbered lines.
class PrintJobTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        for (int n = 1; n <= 150; ++n)
            insert("LABORATORY..tbLabResult", {{"IDNum", "A1"}, {"LabexamID", "K"}, {"Result", QString::number(n)}});
        OpenReport(writeDefinition(QStringLiteral("Long.RPT"),
                                   QStringLiteral("[query r]\nSELECT Result FROM LABORATORY..tbLabResult\n\n"
                                                  "[template]\n{{#r}}<p>LINE {{Result}}</p>{{/r}}\n")),
                   {});
        report = currentReport()->render();
        pages = report->pageCount();
    }
    // The page numbers of a printed PDF's sheets, in order ("2 3 2 3").
    static QString sheets(const QByteArray& pdf)
    {
        // The PDF reader now and then spaces out the letters of the footer.
        static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
        static const QRegularExpression number(QStringLiteral(R"(Page(\d+)of\d)"));
        QStringList out;
        for (QString page : pdfPages(pdf))
            out << number.match(page.remove(blanks)).captured(1);
        return out.join(QLatin1Char(' '));
    }

    std::shared_ptr<const RenderedReport> report;
    int pages = 0;
};

TEST_F(PrintJobTest, TheViewerPrintsThePagesAskedForInTheDialog)
{
    ASSERT_GE(pages, 3);
    ReportPrintAllowed = true;
    ShowReport(false, QString(), false, false);
    frmReportViewer* viewer = openViewer();
    ASSERT_NE(viewer, nullptr);
    const QString file = folder() + QStringLiteral("/printed.pdf");
    // The nurse asks for page 2 only, to a printer that makes its copies itself.
    modal.once("QPrintDialog", [&](QDialog& d) {
        QPrinter* printer = static_cast<QPrintDialog&>(d).printer();
        EXPECT_EQ(static_cast<QPrintDialog&>(d).maxPage(), pages);
        printer->setOutputFileName(file);
        printer->setPrintRange(QPrinter::PageRange);
        printer->setPageRanges(QPageRanges());
        printer->setFromTo(2, 2);
        d.done(QDialog::Accepted);
    });
    viewer->CRViewer1->cmdPrint->click();
    QFile printed(file);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_EQ(sheets(printed.readAll()), QStringLiteral("2"));
    delete viewer;
}

TEST_F(PrintJobTest, PagesAndCopiesGoToPaperInTheOrderAsked)
{
    ASSERT_EQ(pages, 3) << "the cases below are written for three pages";
    const struct {
        const char* label;
        int from, to; // 0: every page
        int copies;
        bool collate;
        const char* sheets;
    } cases[] = {
        {"everything", 0, 0, 1, true, "1 2 3"},
        {"page 2", 2, 2, 1, true, "2"},
        {"pages 2-3, two copies collated", 2, 3, 2, true, "2 3 2 3"},
        {"pages 2-3, two copies uncollated", 2, 3, 2, false, "2 2 3 3"},
        {"everything, two copies uncollated", 0, 0, 2, false, "1 1 2 2 3 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A printer that makes no copies of its own: one that prints to a PDF file.
        const QString file = folder() + QStringLiteral("/job.pdf");
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFileName(file);
            ASSERT_FALSE(printer.supportsMultipleCopies());
            if (c.from > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(c.from, c.to);
            }
            printer.setCopyCount(c.copies);
            printer.setCollateCopies(c.collate);
            EXPECT_EQ(report->paint(printer), 3);
        }
        QFile printed(file);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        EXPECT_EQ(sheets(printed.readAll()), QString::fromLatin1(c.sheets));
    }
    // Any paged device: the pages it is given.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        QPageRanges firstAndThird;
        firstAndThird.addPage(1);
        firstAndThird.addPage(3);
        writer.setPageRanges(firstAndThird);
        report->paint(writer);
    }
    EXPECT_EQ(sheets(bytes), QStringLiteral("1 3"));
}

TEST_F(ReportTest, TheModalViewerAlwaysPrintsAndShowsTheGroupTreeWhenAsked)
{
    const QString path = writeDefinition(QStringLiteral("G.RPT"), QStringLiteral(R"([query q]
@group G
SELECT 'ALPHA' AS G
[template]
{{#q_groups}}<p><a name="{{anchor}}"></a>{{G}}</p>{{/q_groups}}
)"));
    ReportPrintAllowed = false;
    OpenReport(path, {});
    bool seen = false;
    modal.once<frmReportMedicationsheet>([&](frmReportMedicationsheet& d) {
        seen = true;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Medication Sheet"));
        EXPECT_TRUE(d.CRViewer1->cmdPrint->isEnabled());
        EXPECT_TRUE(d.CRViewer1->groupTreeShown());
        ASSERT_EQ(d.CRViewer1->tvwGroupTree->topLevelItemCount(), 1);
        EXPECT_EQ(d.CRViewer1->tvwGroupTree->topLevelItem(0)->text(0), QStringLiteral("ALPHA"));
        d.reject();
    });
    ShowReport(true, QStringLiteral("Medication Sheet"), false, true);
    EXPECT_TRUE(seen);
    EXPECT_EQ(currentReport(), nullptr); // released when the viewer closed
}

TEST_F(ReportTest, ADirectPrintWithoutAPrinterGoesToTheSpoolFolder)
{
    const QString path = writeDefinition(QStringLiteral("Xray.RPT"), QStringLiteral("[template]\n<p>VERIFIED RESULT</p>\n"));
    OpenReport(path, {});
    ShowReport(false, QStringLiteral("Xray Result"), true, false);
    ASSERT_EQ(spooled.size(), 1);
    EXPECT_TRUE(spooled[0].startsWith(folder() + QStringLiteral("/spool/")));
    QFile file(spooled[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdfText(file.readAll()).contains(QStringLiteral("VERIFIED RESULT")));
    EXPECT_EQ(openViewer(), nullptr);
    EXPECT_TRUE(modal.shown().isEmpty());
    EXPECT_EQ(currentReport(), nullptr);
}

TEST_F(ReportTest, TheViewerIsAChildOfTheMainWindowWhenThereIsOne)
{
    const QString path = writeDefinition(QStringLiteral("R.RPT"), QStringLiteral("[template]\n<p>R</p>\n"));
    mdiOrMenu main;
    main.installAsHost();
    OpenReport(path, {});
    ShowReport(false, QStringLiteral("Diet List"), false, false);
    OpenReport(path, {});
    ShowReport(false, QStringLiteral("Census Report by Station"), false, false);
    const QList<QMdiSubWindow*> children = main.mdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 2);
    EXPECT_TRUE(qobject_cast<frmReportViewer*>(children[0]->widget()));
    EXPECT_EQ(children[1]->widget()->windowTitle(), QStringLiteral("Census Report by Station"));
    EXPECT_EQ(openViewer(), nullptr);
    main.removeAsHost();
}

// ---- pages -----------------------------------------------------------------------

TEST_F(ReportTest, RowsMoveWholeToTheNextPageUnderTheirRepeatedHeading)
{
    // Rows of three lines each, enough for several pages, below a paragraph
    // that puts the first page end anywhere in a row.
    QString rows;
    for (int i = 1; i <= 70; ++i) {
        const QString n = QString::number(i).rightJustified(2, QLatin1Char('0'));
        rows += QStringLiteral("<tr><td>CODE%1</td><td>TOP%1<br/>MIDDLE%1<br/>BOTTOM%1</td><td>LAST%1</td></tr>\n").arg(n);
    }
    const QString path = writeDefinition(
        QStringLiteral("Rows.RPT"),
        QStringLiteral("[template]\n<p>Above the table</p><p>one</p><p>two</p>\n<table width=\"100%\" cellpadding=\"4\">"
                       "<thead><tr><th>CODE HEADING</th><th>TEXT HEADING</th><th>LAST HEADING</th></tr></thead>\n")
            + rows + QStringLiteral("</table>\n<p>Below the table</p>\n"));
    OpenReport(path, {});
    // The text of each page without its blanks and line ends: the PDF reader
    // breaks the lines of long pages apart at will.
    QStringList pages = pdfPages(currentReport()->render()->pdf());
    for (QString& page : pages)
        page.remove(QRegularExpression(QStringLiteral("\\s")));
    ASSERT_GE(pages.size(), 3);
    for (int i = 1; i <= 70; ++i) {
        const QString n = QString::number(i).rightJustified(2, QLatin1Char('0'));
        int on = -1;
        for (int p = 0; p < pages.size(); ++p)
            if (pages[p].contains(QStringLiteral("CODE") + n))
                on = p;
        ASSERT_GE(on, 0) << i;
        for (const char* part : {"TOP", "MIDDLE", "BOTTOM", "LAST"})
            EXPECT_TRUE(pages[on].contains(QLatin1String(part) + n)) << part << n.toStdString() << " on page " << on + 1;
    }
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].count(QStringLiteral("TEXTHEADING")), 1) << "page " << p + 1;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page%1of%2").arg(p + 1).arg(pages.size())));
    }
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Belowthetable")));
}

TEST_F(ReportTest, SubtotalsAndClosingLinesGoOverWithTheLinesAboveThem)
{
    // Two groups of one-line rows, each ending in a subtotal, then a grand
    // total, a blank line and a signature table. As the rows grow in number,
    // every one of those lines comes to fall first on a page somewhere.
    auto definition = [](int rows) {
        QString body;
        for (const char* group : {"A", "B"}) {
            body += QStringLiteral("<tr class=\"group\"><td colspan=\"2\">GROUP%1</td></tr>\n").arg(QLatin1String(group));
            for (int i = 1; i <= rows; ++i)
                body += QStringLiteral("<tr><td>ROW%1%2</td><td class=\"right\">AMT</td></tr>\n")
                            .arg(QLatin1String(group))
                            .arg(i);
            body += QStringLiteral("<tr class=\"keep\"><td colspan=\"2\">SUBTOTAL%1</td></tr>\n").arg(QLatin1String(group));
        }
        return QStringLiteral("[template]\n<table width=\"100%\" cellpadding=\"3\"><thead><tr><th>ITEM</th><th>AMOUNT</th></tr>"
                              "</thead>\n")
               + body
               + QStringLiteral("<tr class=\"total\"><td>GRANDTOTAL</td><td class=\"right\">SUM</td></tr>\n</table>\n<br/>\n"
                                "<table width=\"100%\" class=\"keep\"><tr><td>Preparedby</td><td>Checkedby</td></tr></table>\n");
    };
    // On each page, the lines that must share it.
    const struct {
        const char* line;
        const char* companion;
    } together[] = {{"SUBTOTALA", "ROWA%1"}, {"SUBTOTALB", "ROWB%1"}, {"GRANDTOTAL", "ROWB%1"},
                    {"Preparedby", "GRANDTOTAL"}, {"GROUPB", "ROWB1"}};
    int pagesCut = 0;
    for (int rows = 20; rows <= 44; ++rows) {
        SCOPED_TRACE(rows);
        OpenReport(writeDefinition(QStringLiteral("Totals.RPT"), definition(rows)), {});
        QStringList pages = pdfPages(currentReport()->render()->pdf());
        for (QString& page : pages)
            page.remove(QRegularExpression(QStringLiteral("\\s")));
        pagesCut += pages.size() > 1;
        for (const auto& t : together) {
            const QString companion = QString::fromLatin1(t.companion).arg(rows);
            const auto on = std::find_if(pages.begin(), pages.end(),
                                         [&](const QString& p) { return p.contains(QLatin1String(t.line)); });
            ASSERT_NE(on, pages.end()) << t.line;
            // The companion ends with its number: ROWA2 must not pass for ROWA20.
            EXPECT_TRUE(on->contains(QRegularExpression(QRegularExpression::escape(companion) + QStringLiteral("(\\D|$)"))))
                << t.line << " without " << companion.toStdString() << " on page " << (on - pages.begin()) + 1;
        }
        releaseCurrentReport();
    }
    EXPECT_GT(pagesCut, 0); // the cases reach the page end
}

TEST_F(ReportTest, ATablesHeadingIsRepeatedOnlyAboveItsRows)
{
    // One-line rows, then a section of its own: as the rows grow in number, the
    // page comes to end right below the table's last row.
    auto definition = [](int rows) {
        QString body;
        for (int i = 1; i <= rows; ++i)
            body += QStringLiteral("<tr><td>ROW%1</td><td>AMT</td></tr>\n").arg(i);
        return QStringLiteral("[template]\n<table width=\"100%\" cellpadding=\"3\"><thead><tr><th>ITEMHEADING</th>"
                              "<th>AMOUNT</th></tr></thead>\n")
               + body + QStringLiteral("</table>\n<h2>NEXTPART</h2>\n<p>After the table</p>\n");
    };
    int cutBelowTheTable = 0;
    for (int rows = 38; rows <= 50; ++rows) {
        SCOPED_TRACE(rows);
        OpenReport(writeDefinition(QStringLiteral("Heading.RPT"), definition(rows)), {});
        QStringList pages = pdfPages(currentReport()->render()->pdf());
        for (QString& page : pages)
            page.remove(QRegularExpression(QStringLiteral("\\s")));
        for (int p = 0; p < pages.size(); ++p)
            if (pages[p].contains(QLatin1String("ITEMHEADING")))
                EXPECT_TRUE(pages[p].contains(QLatin1String("ROW"))) << "page " << p + 1 << ": " << pages[p].toStdString();
        cutBelowTheTable += pages.size() > 1 && !pages[1].contains(QLatin1String("ROW"));
        releaseCurrentReport();
    }
    EXPECT_GT(cutBelowTheTable, 0); // some page ends right below the table
}

TEST_F(ReportTest, ADateKeepsItsTimeOnItsLineWhereFewRowsHaveOne)
{
    // A census: names in every row, a discharge date in two. The room goes where
    // most lines unwrap, but a column is never narrower than a date with its time.
    QString body;
    for (int i = 1; i <= 22; ++i)
        body += QStringLiteral("<tr><td>CCU</td><td>CCU-%1</td><td>25102%1</td><td>001400%1</td>"
                               "<td>GALANG, FERDINAND SORIANO %1</td><td>12/08/2026 09:20 AM</td><td>%2</td>"
                               "<td>REYES, MARIA CRISTINA LOPEZ %1</td></tr>\n")
                    .arg(i, 2, 10, QLatin1Char('0'))
                    .arg(i % 11 == 3 ? QStringLiteral("12/13/2026 06:05 AM") : QString());
    OpenReport(writeDefinition(QStringLiteral("Census.RPT"),
                               QStringLiteral("[report]\norientation = landscape\n[template]\n<table width=\"100%\" "
                                              "cellpadding=\"3\"><thead><tr><th>Station</th><th>Room</th><th>Adm. No.</th>"
                                              "<th>Hosp. No.</th><th>Patient</th><th>Admitted</th><th>Discharged</th>"
                                              "<th>Attending Doctor</th></tr></thead>\n")
                                   + body + QStringLiteral("</table>\n")),
               {});
    const auto rendered = currentReport()->render();
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setResolution(300);
    rendered->paint(writer);
    QTextDocument doc;
    layOutReport(doc, writer, writer.pageLayout().paintRectPixels(300), rendered->html());
    int dates = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(QLatin1String("12/"))) {
            ++dates;
            EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
        }
    EXPECT_EQ(dates, 24);
}

// ---- graphs ------------------------------------------------------------------------

TEST_F(ReportTest, AQueryDrawsItsNumbersAsAGraphOverTheirBand)
{
    for (const auto& [when, result] : {std::pair{"2025-03-05 05:00", "3.3"}, {"2025-03-06 05:00", "5.6 H"},
                                       {"2025-03-07 05:00", "HEMOLYZED"}, {"2025-03-08 05:00", "1E999"},
                                       {"2025-03-09 05:00", "-1E999"}, {"2025-03-10 05:00", "NaN"}, {"2025-03-11 05:00", "inf"}})
        insert("LABORATORY..tbLabResult", {{"IDNum", "A1"}, {"LabexamID", "K"}, {"NormalValue", "3.5-5.1"},
                                           {"Result", result}, {"ResultDate", QDateTime::fromString(when, "yyyy-MM-dd HH:mm")}});
    const QString path = writeDefinition(QStringLiteral("Graph.RPT"), QStringLiteral(
        "[parameters]\nExam text\n\n[query r]\n@chart ResultDate, Result, NormalValue\n@format ResultDate date\n"
        "SELECT ResultDate, Result, NormalValue FROM LABORATORY..tbLabResult WHERE LabexamID = {?Exam} ORDER BY ResultDate\n\n"
        "[template]\n{{^r_chart_blank}}<p>{{{r_chart}}}</p>{{/r_chart_blank}}{{#r_chart_blank}}<p>NO GRAPH</p>{{/r_chart_blank}}\n"));
    OpenReport(path, {QStringLiteral("K")});
    const std::shared_ptr<const RenderedReport> rendered = currentReport()->render();
    EXPECT_FALSE(rendered->html().contains(QStringLiteral("NO GRAPH")));
    const QByteArray pdf = rendered->pdf();
    EXPECT_EQ(rendered->pageCount(), 1);
    // Drawn as the page is: no picture in the PDF, and its labels are text there.
    EXPECT_FALSE(pdf.contains("/Subtype /Image")) << "the graph went in as a picture";
    const QString text = pdfText(pdf);
    for (const char* label : {"03/05/2025", "03/06/2025", "3.3", "5.6"})
        EXPECT_TRUE(text.contains(QLatin1String(label))) << label << " in " << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("HEMOLYZED"))) << "a result that is no number is no point";
    // Nor is one too large for a number: it would stand on the graph as 0.
    for (const char* label : {"03/08/2025", "03/09/2025", "03/10/2025", "03/11/2025"})
        EXPECT_FALSE(text.contains(QLatin1String(label))) << label << " in " << text.toStdString();
    // The normal range is shaded; the line is drawn.
    QPdfDocument document;
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    document.load(&buffer);
    const QImage page = document.render(0, (document.pagePointSize(0) * 2).toSize());
    ASSERT_FALSE(page.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            colours.insert(page.pixel(x, y) & 0xFFFFFF);
    EXPECT_TRUE(colours.contains(0xDDF2DD));
    EXPECT_TRUE(colours.contains(0x1F4E9C));

    // No result that reads as a number: no graph.
    OpenReport(path, {QStringLiteral("NA")});
    EXPECT_TRUE(currentReport()->render()->html().contains(QStringLiteral("NO GRAPH")));

    // A graph of a column the query lacks, or of one column only, is a fault of the definition.
    OpenReport(writeDefinition(QStringLiteral("Bad.RPT"), QStringLiteral("[query r]\n@chart ResultDate, Value\nSELECT ResultDate FROM "
                                                                         "LABORATORY..tbLabResult\n\n[template]\n<p/>\n")),
               {});
    EXPECT_THROW(currentReport()->render(), ReportError);
    EXPECT_THROW(OpenReport(writeDefinition(QStringLiteral("Worse.RPT"), QStringLiteral("[query r]\n@chart ResultDate\nSELECT 1\n")), {}),
                 ReportError);
}

// ---- the date dialog -----------------------------------------------------------

TEST_F(ReportTest, TheDateDialogRefusesFromAfterToAndHandsBackTheDates)
{
    // A stale reading of the clock: the dialog reads it again.
    Shell.ServerDateTime = QDateTime(QDate(2024, 1, 1), QTime(8, 0));
    Shell.ReportDateFrom = QStringLiteral("stale");
    frmReport dialog;
    EXPECT_EQ(Shell.ReportDateFrom, QString());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ENTER Report Date"));
    EXPECT_EQ(dialog.dtpFrom->date(), fixedNow().date());
    EXPECT_EQ(dialog.dtpTo->maximumDate(), fixedNow().date());

    dialog.show();
    dialog.dtpFrom->setDate(QDate(2025, 3, 7));
    dialog.dtpTo->setDate(QDate(2025, 3, 6));
    msgbox.answer(vbOK);
    dialog.cmdOption[0]->click();
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.last().text, QStringLiteral("Invalid dates."));
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
    EXPECT_EQ(msgbox.last().title, QStringLiteral("Notification"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Shell.ReportDateFrom, QString());
    EXPECT_EQ(Shell.ReportDateTo, QString());

    dialog.dtpTo->setDate(QDate(2025, 3, 7)); // equal dates are accepted
    dialog.cmdOption[0]->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Shell.ReportDateFrom, QStringLiteral("03/07/2025"));
    EXPECT_EQ(Shell.ReportDateTo, QStringLiteral("03/07/2025"));
}

TEST_F(ReportTest, TheDateDialogTakesTheDatesAsTypedAndRefusesWhatIsNoDate)
{
    // Typed over what the boxes show, as the nurse does; today is 03/08/2025.
    auto type = [](DateBox* box, const char* text) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QString::fromLatin1(text));
    };
    struct Case {
        const char* from;
        const char* to;
        const char* printedFrom; // "" when refused
        const char* printedTo;
    };
    const Case cases[] = {
        {"03/01/2025", "03/08/2025", "03/01/2025", "03/08/2025"},
        {"03012025", "3/8/2025", "03/01/2025", "03/08/2025"},
        {"02-28-2025", "03.01.2025", "02/28/2025", "03/01/2025"},
        {"02/30/2025", "03/08/2025", "", ""}, // no such day
        {"13/01/2025", "03/08/2025", "", ""},
        {"0301202", "03/08/2025", "", ""},    // unfinished
        {"", "03/08/2025", "", ""},
        {"03/01/2025", "03/09/2025", "", ""}, // after today
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " - " + c.to);
        msgbox.clear();
        frmReport dialog;
        dialog.show();
        type(dialog.dtpFrom, c.from);
        type(dialog.dtpTo, c.to);
        msgbox.answer(vbOK);
        dialog.cmdOption[0]->click();
        EXPECT_EQ(Shell.ReportDateFrom, QString::fromLatin1(c.printedFrom));
        EXPECT_EQ(Shell.ReportDateTo, QString::fromLatin1(c.printedTo));
        if (*c.printedFrom) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(msgbox.shown().empty());
        } else {
            EXPECT_TRUE(dialog.isVisible()); // nothing prints; the nurse corrects the box
            ASSERT_EQ(msgbox.texts(), QStringList{QStringLiteral("Invalid dates.")});
            EXPECT_EQ(msgbox.last().title, QStringLiteral("Notification"));
        }
    }
}

TEST_F(ReportTest, CancellingTheDateDialogLeavesBothDatesEmpty)
{
    modal.once<frmReport>([](frmReport& d) { d.cmdOption[1]->click(); });
    modal.once<frmReport>([](frmReport& d) { d.close(); });
    for (int i = 0; i < 2; ++i) {
        frmReport dialog;
        dialog.setWindowTitle(QStringLiteral("Enter Report Date for Audit Report"));
        showModal(dialog);
        EXPECT_EQ(Shell.ReportDateFrom, QString());
        EXPECT_EQ(Shell.ReportDateTo, QString());
    }
}
