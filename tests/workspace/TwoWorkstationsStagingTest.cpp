// Two workstations on one data folder stage the census, the discharges of the
// day and a laboratory request form (the same user signed on at both) between
// the other's staging and its print: each prints only what it staged, two
// sessions of one machine (a terminal server) as well as two machines.
#include "components/ReportEngine.h"
#include "components/frmReportViewer.h"
#include "hospitaldb/Server.h"
#include "support/DemoStationTest.h"
#include "support/OtherWorkstation.h"
#include "support/ReportViewers.h"

#include <QApplication>
#include <functional>

namespace {

class TwoWorkstationsStagingTest : public DemoStationTest, public ::testing::WithParamInterface<OtherProgram> {
protected:
    void SetUp() override
    {
        DemoStationTest::SetUp();
        // One stay of each workstation's station, discharged on the day.
        server().runScript(
            "INSERT INTO patient_data.tbPatient (IDNum, HospNum, StationID, RoomID, AdmissionDate, DischargeDate) VALUES "
            "('STAYOFCCU', 'H-CCU', 'CCU', 'CCU-01', '2025-03-01 08:00:00.000', '2025-03-08 10:00:00.000'), "
            "('STAYOFACSU', 'H-ACSU', 'ACSU', 'ACSU-01', '2025-03-01 08:00:00.000', '2025-03-08 11:00:00.000');");
    }
    void TearDown() override
    {
        deleteReportViewers();
        DemoStationTest::TearDown();
    }
    static QString printed(const QString& file, const ReportParams& params)
    {
        OpenReport(reportPath(file), params);
        return currentReport()->render()->html();
    }
    static QString labForm()
    {
        ReportParams values(18, QVariant(QString()));
        values[16] = QStringLiteral("NURSE1");
        return printed(QStringLiteral("LabRequestForm.RPT"), values);
    }
};

TEST_P(TwoWorkstationsStagingTest, EachWorkstationPrintsOnlyWhatItStaged)
{
    const struct {
        const char* what;
        QString mine, theirs; // the statements staging each workstation's document
        std::function<QString()> print;
        const char *myRow, *theirRow;
    } cases[] = {
        {"census", "PATIENT_DATA..sp_Adm_CensusByStation '2025/03/08','CCU'",
         "PATIENT_DATA..sp_Adm_CensusByStation '2025/03/08','ACSU'",
         [] { return printed(QStringLiteral("CensusByStation_DWN.rpt"), {QStringLiteral("03/08/2025")}); }, "STAYOFCCU",
         "STAYOFACSU"},
        {"discharges", "STATION..Nurse_dischargeList 'CCU','03/08/2025'", "STATION..Nurse_dischargeList 'ACSU','03/08/2025'",
         [] {
             return printed(QStringLiteral("NurseDischargeReport.rpt"),
                            {QStringLiteral("CCU"), QStringLiteral("HOSPITAL"), QStringLiteral("ADDRESS")});
         },
         "STAYOFCCU", "STAYOFACSU"},
        {"laboratory form",
         "LABORATORY..Lab_CleanUp_tbLabRequestForm 'NURSE1'\n"
         "LABORATORY..Lab_SaveRequestForm 'NS','MYEXAM','BLOOD','NURSE1','LB','NURSE ONE','R','A1','R1','D1','03/08/2025','NURSE1'",
         "LABORATORY..Lab_CleanUp_tbLabRequestForm 'NURSE1'\n"
         "LABORATORY..Lab_SaveRequestForm 'NS','THEIREXAM','URINE','NURSE1','LB','NURSE ONE','R','A2','R2','D1','03/08/2025','NURSE1'",
         &labForm, "MYEXAM", "THEIREXAM"},
    };
    OtherWorkstation other(server().dataFolder(), workstationIdOf(GetParam()));
    auto stage = [](db::Connection conn, const QString& statements) {
        for (const QString& s : statements.split(QLatin1Char('\n')))
            conn.execute(s);
    };
    for (const auto& c : cases) {
        stage(connection(), c.mine);
        other.acting([&] { stage(other.connection(), c.theirs); });

        const QString mine = c.print();
        EXPECT_TRUE(mine.contains(c.myRow)) << c.what << ": " << mine.toStdString();
        EXPECT_FALSE(mine.contains(c.theirRow)) << c.what << ": " << mine.toStdString();
        other.acting([&] {
            const QString theirs = c.print();
            EXPECT_TRUE(theirs.contains(c.theirRow)) << c.what << ": " << theirs.toStdString();
            EXPECT_FALSE(theirs.contains(c.myRow)) << c.what << ": " << theirs.toStdString();
        });
        // Staging again clears this workstation's rows alone.
        stage(connection(), c.mine);
        other.acting([&] { EXPECT_TRUE(c.print().contains(c.theirRow)) << c.what; });
        EXPECT_EQ(c.print().count(c.myRow), mine.count(c.myRow)) << c.what << ": not doubled";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, TwoWorkstationsStagingTest, kOtherPrograms, otherProgramName);

} // namespace
