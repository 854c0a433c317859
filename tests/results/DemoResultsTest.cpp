// The demo hospital carries what the View Results tab shows: results of every
// department for one patient, none for another.
#include "components/ReportEngine.h"
#include "components/clsResults.h"
#include "controls/FlexGrid.h"
#include "results/clsLaboratoryTabularFormat.h"
#include "support/DemoStationTest.h"

#include <QSet>

namespace {

using DemoResultsTest = DemoStationTest;

TEST_F(DemoResultsTest, OnePatientHasResultsOfEveryDepartmentAnotherNone)
{
    clsResults results{QString()};
    const QString where = connection().connectionString();
    for (const char* kind : {"1", "2", "3", "4"}) {
        SCOPED_TRACE(kind);
        EXPECT_GT(results.GetResults(where, "2510231", kind).recordCount(), 0);
        EXPECT_EQ(results.GetResults(where, "2510233", kind).recordCount(), 0);
    }
    QSet<QString> sections;
    for (db::Recordset rs = results.GetResults(where, "2510231", "4"); !rs.eof(); rs.moveNext())
        sections.insert(rs["SectionName"].text());
    EXPECT_EQ(sections, (QSet<QString>{"HEMATOLOGY", "BLOOD CHEMISTRY", "SEROLOGY", "CLINICAL MICROSCOPY", "MICBIOLOGY",
                                       "BLOOD BANK"}));

    FlexGrid table;
    LabTabularFormat().AdmissionNumber = "2510231";
    LabTabularFormat().Load_Results(table);
    EXPECT_EQ(table.Cols(), 4 + 3); // four days
    EXPECT_EQ(table.Rows(), 1 + 6 + 11); // six sections, eleven examinations
    releaseLabTabularFormat();

    OpenReport(reportPath("LaboratoryResult_InTabularFormat_Graph.rpt"), {QStringLiteral("2510231"), QStringLiteral("TROP")});
    EXPECT_TRUE(currentReport()->render()->html().contains("src=\"reportchart:"));
    OpenReport(reportPath("LaboratoryResult.rpt"), {QStringLiteral("2510231"), QString(), QStringLiteral("250203")});
    EXPECT_TRUE(currentReport()->render()->html().contains("URINALYSIS"));
    releaseCurrentReport();
}

} // namespace
