// A report is the same document wherever it goes: the preview, the spool
// folder and a printer of any resolution show the same pages, with the same
// page numbers, and every page of a report about one patient says whose it is.
#include "ReportTestSupport.h"
#include "components/ReportEngine.h"
#include "db/Connection.h"
#include "support/DemoStationTest.h"
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// DELA CRUZ: on the unit four days, with services, room and board, medicines
// and supplies on several slips, and one return.
const QString kStay = QStringLiteral("2510231");

// One road a report takes to paper, and the PDF it makes there.
struct Road {
    QString name;
    QByteArray pdf;
};

class PrintedLikeThePreviewTest : public DemoStationTest {
protected:
    void SetUp() override
    {
        DemoStationTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        setReportHospitalName(QStringLiteral("SAN LORENZO MEDICAL CENTER"));
        setReportSpoolFolder(dir_.filePath(QStringLiteral("spool")));
        setDefaultPrinterLookup([] { return QString(); });
        setReportSpoolNotice([](const QString&) {});
    }
    void TearDown() override
    {
        releaseCurrentReport();
        setReportSpoolNotice({});
        setDefaultPrinterLookup({});
        setReportSpoolFolder(QString());
        DemoStationTest::TearDown();
    }

    void execute(const QString& sql)
    {
        db::Connection conn = connection();
        conn.execute(sql);
    }

    // The report on the four roads: the viewer's document, the file a direct
    // print leaves in the spool folder, and printers of 600 and 1200 dpi.
    std::vector<Road> roads(const QString& file, const ReportParams& params,
                            const std::vector<std::pair<QString, ReportParams>>& subreports = {})
    {
        OpenReport(reportPath(file), params);
        for (const auto& [name, values] : subreports)
            OpenSubreport(name, values);
        const std::shared_ptr<const RenderedReport> report = currentReport()->render();
        std::vector<Road> out{{QStringLiteral("preview"), report->pdf()}};
        const QString spooled = printReportDirect(*report);
        QFile spool(spooled);
        EXPECT_TRUE(spool.open(QIODevice::ReadOnly)) << spooled.toStdString();
        out.push_back({QStringLiteral("spool"), spool.readAll()});
        for (const int dpi : {600, 1200}) {
            const QString path = dir_.filePath(QStringLiteral("printer-%1.pdf").arg(dpi));
            {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(path);
                printer.setResolution(dpi);
                printer.setDocName(report->title());
                EXPECT_EQ(printer.resolution(), dpi);
                report->paint(printer);
            }
            QFile printed(path);
            EXPECT_TRUE(printed.open(QIODevice::ReadOnly));
            out.push_back({QStringLiteral("%1 dpi printer").arg(dpi), printed.readAll()});
        }
        releaseCurrentReport();
        return out;
    }

    QTemporaryDir dir_;
};

// Each page's text, its blanks simplified and the printing time left out
// (two roads may print a minute apart).
QStringList pagesOf(const QByteArray& pdf)
{
    static const QRegularExpression printed(QStringLiteral(R"(Printed \d\d/\d\d/\d{4} \d\d:\d\d [AP]M)"));
    QStringList pages = pdfPages(pdf);
    for (QString& page : pages)
        page = page.simplified().remove(printed);
    return pages;
}

} // namespace

TEST_F(PrintedLikeThePreviewTest, EveryRoadBreaksThePagesWhereThePreviewDoes)
{
    // DELA CRUZ's requests and orders run just over a page; a request or two
    // more moves the break. Wherever it falls, every road breaks there too.
    for (int added = 0; added <= 4; ++added) {
        SCOPED_TRACE(added);
        if (added > 0)
            execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, HospNum, "
                                   "RevenueID, ItemID, Description, Quantity, RequestDate, UserID, StationID) VALUES "
                                   "('R95%1', '%2', '00087215', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, "
                                   "'12/%1/2026 07:%1:00', 'NURSE1', 'CCU')")
                        .arg(added, 2, 10, QLatin1Char('0'))
                        .arg(kStay));
        const std::vector<Road> orders = roads(QStringLiteral("List_of_RequestOrders.Rpt"), {kStay});
        const QStringList preview = pagesOf(orders.front().pdf);
        ASSERT_GT(preview.size(), 1) << "the list fits on one page";
        for (const Road& road : orders) {
            SCOPED_TRACE(road.name.toStdString());
            const QStringList pages = pagesOf(road.pdf);
            ASSERT_EQ(pages.size(), preview.size());
            for (qsizetype p = 0; p < pages.size(); ++p) {
                EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(preview.size())))
                    << pages[p].toStdString();
                EXPECT_EQ(pages[p], preview[p]) << "page " << p + 1;
            }
        }
    }
}
