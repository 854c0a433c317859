// The station report list of the activity tab: what each report type prints.
#include "ActivityFixture.h"
#include "support/RecordingDriver.h"
#include "components/clsCurrentuser.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "controls/DateBox.h"
#include "shell/frmReport.h"
#include "components/frmReportViewer.h"
#include "controls/FlexGrid.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "workspace/ActivityPage.h"
#include "workspace/StationReports.h"
#include "workspace/frmFinal.h"

#include <QApplication>

namespace {

struct Printed {
    QString file;
    QStringList params;
    QString caption;
};

class StationReportsTest : public ActivityFixture {
protected:
    void SetUp() override
    {
        ActivityFixture::SetUp();
        HospitalSettings.HospitalName = "SAN LORENZO MEDICAL CENTER ";
        HospitalSettings.HospitalAddress = " 1250 RIZAL AVENUE";
        Shell.ServerDateTime = fixedNow();
    }

    // The report shown by the last action, its viewer closed; empty when none.
    Printed printed()
    {
        Printed p;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!qobject_cast<frmReportViewer*>(w))
                continue;
            const std::shared_ptr<Report> report = currentReport();
            p.file = report->definition().fileName.section(QLatin1Char('/'), -1);
            for (const ReportParameter& f : report->definition().main.parameters)
                p.params << report->parameterValue(QString(), f.name).toString();
            p.caption = w->windowTitle();
            delete w;
        }
        return p;
    }
    void scriptDates(bool ok)
    {
        modal.once<frmReport>([ok](frmReport& d) {
            d.dtpFrom->setDate(QDate(2025, 3, 1));
            d.dtpTo->setDate(QDate(2025, 3, 8));
            d.cmdOption_Click(ok ? 0 : 1);
        });
    }
};

TEST_F(StationReportsTest, EachTypePrintsItsReportWithItsValues)
{
    grantRights({18, 21});
    HospitalSettings.IsShowAmount = true;
    const QString from = "03/01/2025", to = "03/08/2025";
    const struct {
        const char* type;
        bool dates;
        Printed expected;
    } cases[] = {
        {"0", false, {"Diet_List.Rpt", {"CCU", "SAN LORENZO MEDICAL CENTER", "1250 RIZAL AVENUE", "Coronary Care Unit - Diet List"}, "Diet List"}},
        {"1", false, {"CensusByStation_DWN.rpt", {"2025-03-08"}, "Census Report by Station"}},
        {"2", false, {"NurseDischargeReport.rpt", {"Coronary Care Unit", "SAN LORENZO MEDICAL CENTER", "1250 RIZAL AVENUE"}, "Discharged List"}},
        {"3", true, {"List_Of_Proccess_Request_AllPatient.rpt", {"2025-03-01", "2025-03-08", "CCU", "Coronary Care Unit"}, "List of Request and Orders"}},
        {"4", false, {"Posted Medicines.RPT", {"A1", "true"}, ""}},
        {"5", false, {"Posted Supplies.RPT", {"A1", "true"}, ""}},
        {"6", false, {"List_Of_Proccess_Request_New.rpt", {"A1", "CCU"}, "List of Processed Request"}},
        {"7", false, {"PatientDischargeNoticeStatus.RPT", {"CCU"}, "Patient Discharge Notice Status"}},
        {"8", true, {"Nurse_Station_Income_Detailed.RPT", {"2025-03-01", "2025-03-08", "CCU", "true"}, "Income Report (Detailed)"}},
        {"9", true, {"Nurse_Station_Income_Summary.RPT", {"2025-03-01", "2025-03-08", "CCU", "true"}, "Income Report (Summary)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        if (c.dates)
            scriptDates(true);
        PrintStationReport(c.type, "A1");
        const Printed p = printed();
        EXPECT_EQ(p.file, c.expected.file);
        EXPECT_EQ(p.caption, c.expected.caption);
        ASSERT_EQ(p.params.size(), c.expected.params.size());
        for (qsizetype i = 0; i < p.params.size(); ++i)
            EXPECT_EQ(p.params[i], c.expected.params[i]);
    }
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(StationReportsTest, ThePreparationsRunBeforeTheirReports)
{
    insert("PATIENT_DATA..tbPatient", {{"IDNum", "A3"}, {"HospNum", "H1"}, {"StationID", "CCU"},
                                       {"AdmissionDate", QDateTime(QDate(2025, 3, 8), QTime(7, 0))}});
    auto recorder = std::make_shared<RecordingDriver>(*conn().driver());
    ASSERT_TRUE(user().signOn(db::Connection(recorder), TestUserId, TestAccessCode));
    const struct {
        const char* type;
        const char* preparation;
    } cases[] = {{"1", "PATIENT_DATA..sp_Adm_CensusByStation '2025/03/08','CCU'"},
                 {"2", "STATION..Nurse_dischargeList 'CCU','03/08/2025'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        recorder->sent.clear();
        PrintStationReport(c.type, "A1");
        ASSERT_FALSE(printed().file.isEmpty());
        // The clock first, then the preparation, then the report's own reads.
        ASSERT_GE(recorder->sent.size(), 3);
        EXPECT_EQ(recorder->sent[0], "select GETDATE() AS Tdate");
        EXPECT_EQ(recorder->sent[1], c.preparation);
    }
    EXPECT_GT(count("patient_data.tbCensusByStation", "StationID = 'CCU'"), 0);
}

TEST_F(StationReportsTest, TheDaysListsAreForTheServersDayNotTheLastReading)
{
    Shell.ServerDateTime = QDateTime(QDate(2025, 3, 7), QTime(23, 59)); // read before midnight
    PrintStationReport("1", "A1");
    EXPECT_EQ(printed().params.value(0), "2025-03-08");
    EXPECT_EQ(Shell.ServerDateTime.date(), QDate(2025, 3, 8));
}

TEST_F(StationReportsTest, RefusalsCancelledDatesAndUnknownTypesPrintNothing)
{
    grantRights({});
    msgbox.answer(vbOK).answer(vbOK);
    PrintStationReport("8", "A1");
    PrintStationReport("9", "A1");
    EXPECT_EQ(msgbox.texts(), (QStringList{"Sorry, you don't have access right to view Detailed Income Report.",
                                           "Sorry, you don't have access right to view Summary Income Report."}));
    EXPECT_TRUE(modal.shown().isEmpty()); // refused before the date dialog

    scriptDates(false);
    PrintStationReport("3", "A1");
    PrintStationReport("X", "A1");
    PrintStationReport("", "A1");
    EXPECT_TRUE(printed().file.isEmpty());
    EXPECT_EQ(msgbox.shown().size(), 2u);
}

TEST_F(StationReportsTest, TheListOffersTheActiveReportsByNameAndPrintsTheRowsType)
{
    insert("STATION..tbNurse_ReportList", {{"ReportType", "7"}, {"ReportName", "Discharge Notice Status"}, {"RecordStatus", 1}});
    insert("STATION..tbNurse_ReportList", {{"ReportType", "0"}, {"ReportName", "diet list"}, {"RecordStatus", 1}});
    insert("STATION..tbNurse_ReportList", {{"ReportType", "5"}, {"ReportName", "Posted Supplies"}, {"RecordStatus", 0}});
    ActivityPage& page = *ws().activity;
    page.LoadReportList();
    FlexGrid& g = *page.mshflexReports;
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 3), "diet list");
    EXPECT_EQ(g.TextMatrix(2, 3), "Discharge Notice Status");
    EXPECT_EQ(g.ColWidth(1), 0);
    g.setRow(2);
    page.mshflexReports_DblClick();
    EXPECT_EQ(printed().caption, "Patient Discharge Notice Status");
}

TEST_F(StationReportsTest, ThePendingRequestIconsPrintForTheStationOrForAll)
{
    ActivityPage& page = *ws().activity;
    page.imgPendingRequest_Click(0);
    Printed p = printed();
    EXPECT_EQ(p.file, "List_Of_All_PendingRequest_ByAll_Station.Rpt");
    EXPECT_EQ(p.params, QStringList{"CCU"});
    EXPECT_EQ(p.caption, "List of All Pending Requests By Station");
    page.imgPendingRequest_Click(1);
    p = printed();
    EXPECT_EQ(p.params, QStringList{""});
    EXPECT_EQ(p.caption, "List of All Pending Requests By All Station");
}

} // namespace
