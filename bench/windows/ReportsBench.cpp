// The stay's own reports printed at once on a workstation without a printer:
// laid out once at the report's resolution, paged and written to the spool
// as a PDF, every page with its footer naming the patient. The stay with the
// longest stock card runs over several pages.
#include "WindowBench.h"

#include "components/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

bool reportStep(const char* name, const char* file, double targetMs)
{
    return bench::benchStep({QString::fromLatin1(name), targetMs, bench::WindowGroup::Windows,
                             [](const bench::BenchAdmission&) {
                                 // No printer: the direct print goes to the spool.
                                 setDefaultPrinterLookup([] { return QString(); });
                                 setReportSpoolFolder(QDir::temp().filePath(QStringLiteral("nurse-bench-spool")));
                                 setReportSpoolNotice([](const QString& pdf) { QFile::remove(pdf); });
                             },
                             [file](const bench::BenchAdmission& admission) {
                                 OpenReport(reportPath(QString::fromLatin1(file)), {admission.idNum, QStringLiteral("1")});
                                 ShowReport(false, QString::fromLatin1(file), true, false);
                             },
                             {}});
}

const bool postedSupplies = reportStep("report_posted_supplies_spool", "Posted Supplies.RPT", 500);
const bool postedMedicines = reportStep("report_posted_medicines_spool", "Posted Medicines.RPT", 500);

} // namespace
