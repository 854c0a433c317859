// The station reports of the Reports menu: their gates, their date dialog,
// the procedures that prepare their rows, and what each report receives.
#include "workspace/StationReports.h"
#include "components/ReportEngine.h"
#include "components/clsPatientSearch.h"
#include "controls/DateBox.h"
#include "shell/frmReport.h"
#include "hospitaldb/Server.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/StationTest.h"
#include "workspace/WorkspaceState.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

namespace {

// Station fixture for the report commands. SetUp gives padded names, a stale server clock, a
// temporary spool folder and an empty default printer; TearDown undoes these in reverse order.
class MainMenuReportsTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        resetWorkspaceState();
        Shell.StationName = "Coronary Care Unit ";
        // The clock is set a week before fixedNow, so the tests can show that a report command
        // reads the clock again instead of using this value.
        Shell.ServerDateTime = QDateTime(QDate(2025, 3, 1), QTime(7, 0)); // read a week ago
        HospitalSettings.HospitalName = " SAN LORENZO MEDICAL CENTER ";
        HospitalSettings.HospitalAddress = "RIZAL AVENUE, MANILA";
        // The spool folder comes from the QTemporaryDir member. SetUp stops if the folder could
        // not be made.
        ASSERT_TRUE(spool.isValid());
        setReportSpoolFolder(spool.path());
        // The printer lookup returns an empty string, so no real default printer is consulted.
        setDefaultPrinterLookup([] { return QString(); });
    }
    void TearDown() override
    {
        // Viewers are deleted before the current report is released.
        closeViewers();
        releaseCurrentReport();
        setDefaultPrinterLookup({});
        setReportSpoolFolder(QString());
        resetWorkspaceState();
        StationTest::TearDown();
    }

    // Inserts a master row and a CCU admission three days before fixedNow. HospNum is "H" plus the
    // ID and is also the default account, and the room is "C-10" plus the ID's last character, so
    // "A2" gives HA2 and C-102. A null discharge date means the patient is still admitted.
    void admission(const QString& idNum, const QString& lastName, const QVariant& discharged = {},
                   const QString& account = {})
    {
        const QString hospNum = "H" + idNum;
        insert("PATIENT_DATA..tbMaster", {{"HospNum", hospNum},
                                          {"LastName", lastName},
                                          {"FirstName", "JUAN"},
                                          {"MiddleName", "SANTOS"},
                                          {"Address", "12 RIZAL ST."}});
        insert("PATIENT_DATA..tbPatient", {{"IDNum", idNum},
                                           {"HospNum", hospNum},
                                           {"AccountNum", account.isEmpty() ? hospNum : account},
                                           {"StationID", "CCU"},
                                           {"RoomID", "C-10" + idNum.right(1)},
                                           {"AdmissionDate", fixedNow().addDays(-3)},
                                           {"DischargeDate", discharged}});
    }
    // The date dialog answers with a range, or is cancelled; records its caption.
    void dates(const QDate& from, const QDate& to)
    {
        // cmdOption[0] accepts the range. The caption is recorded first, so it is captured whether
        // or not the dialog accepts.
        modal.once<frmReport>([this, from, to](frmReport& d) {
            captions << d.windowTitle();
            d.dtpFrom->setDate(from);
            d.dtpTo->setDate(to);
            d.cmdOption[0]->click();
        });
    }
    // cmdOption[1] cancels the date dialog.
    void cancelDates()
    {
        modal.once<frmReport>([this](frmReport& d) {
            captions << d.windowTitle();
            d.cmdOption[1]->click();
        });
    }
    static QVariant value(const QString& field) { return currentReport()->parameterValue(QString(), field); }
    // Finds viewer windows by class name among the top-level widgets and deletes them, so the next
    // check starts with none.
    static void closeViewers()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("frmReportViewer"))
                delete w;
    }
    static QStringList viewerCaptions()
    {
        QStringList list;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("frmReportViewer"))
                list << w->windowTitle();
        return list;
    }

    // The spool folder and its files go away with the fixture.
    QTemporaryDir spool;
    QStringList captions; // of the date dialogs shown
};

// ---- gates -------------------------------------------------------------------

TEST_F(MainMenuReportsTest, IncomeReportsNeedTheirRightsBeforeAnyDialog)
{
    struct Case {
        void (*command)();
        const char* message;
    };
    const Case cases[] = {
        {&PrintDetailedIncomeReport, "Sorry, you don't have access right to view Detailed Income Report!"},
        {&PrintSummaryIncomeReport, "Sorry,you don't have access right to view Summary Income Report!"},
    };
    // Rights 3 and 17 do not include either income right. Each command must stop at a single
    // information box titled Message, before its date dialog opens.
    grantRights({3, 17});
    for (const Case& c : cases) {
        msgbox.clear();
        msgbox.answer(vbOK);
        c.command();
        ASSERT_EQ(msgbox.shown().size(), 1u);
        EXPECT_EQ(msgbox.last().text, c.message);
        EXPECT_EQ(msgbox.last().icon(), vbInformation);
        EXPECT_EQ(msgbox.last().title, "Message");
    }
    EXPECT_TRUE(modal.shown().isEmpty()); // the date dialog never opened
    EXPECT_EQ(currentReport(), nullptr);
}

TEST_F(MainMenuReportsTest, CancellingTheDateDialogPrintsNothing)
{
    struct Case {
        void (*command)();
        const char* caption;
    };
    const Case cases[] = {
        {&PrintDetailedIncomeReport, "Enter Report Date for Income Report"},
        {&PrintSummaryIncomeReport, "Enter Report Date for Income Report"},
        {&PrintAuditReport, "Enter Report Date for Audit Report"},
        {&PrintMonthlyReport, "Enter Report Date for Monthly Report"},
    };
    // Rights 18 and 21 let both income reports reach their date dialog. The audit and monthly
    // reports are not gated by rights here.
    grantRights({18, 21});
    QStringList expected;
    for (const Case& c : cases) {
        cancelDates();
        c.command();
        expected << c.caption;
    }
    EXPECT_EQ(captions, expected);
    EXPECT_TRUE(msgbox.shown().empty());
    EXPECT_EQ(currentReport(), nullptr);
    EXPECT_TRUE(viewerCaptions().isEmpty());
}

// ---- what the reports receive --------------------------------------------------

TEST_F(MainMenuReportsTest, IncomeReportGetsTheRangeTheStationAndTheAmountFlag)
{
    grantRights({18});
    // With IsShowAmount set, the report must receive a true boolean parameter.
    HospitalSettings.IsShowAmount = true;
    dates(QDate(2025, 3, 1), QDate(2025, 3, 8));
    PrintDetailedIncomeReport();
    ASSERT_TRUE(msgbox.shown().empty()) << msgbox.last().text.toStdString();
    ASSERT_NE(currentReport(), nullptr);
    EXPECT_EQ(value("DateFrom").toDate(), QDate(2025, 3, 1));
    EXPECT_EQ(value("DateTo").toDate(), QDate(2025, 3, 8));
    EXPECT_EQ(value("StationCode").toString(), "CCU");
    EXPECT_EQ(value("ShowAmount").typeId(), QMetaType::Bool); // a flag, not the text "True"
    EXPECT_TRUE(value("ShowAmount").toBool());
    EXPECT_EQ(viewerCaptions(), QStringList{"Income Report (Detailed)"});
    // The dialog offered today, not the day of the last clock reading.
    EXPECT_EQ(Shell.ServerDateTime, fixedNow());
}

// Each case lists the parameters in the order the report is expected to receive them. Audit and
// monthly pass the hospital name padded, as stored, while the diet list passes it trimmed and
// builds its heading from the trimmed station name.
TEST_F(MainMenuReportsTest, DatedAndPlainReportsGetTheirValuesInOrder)
{
    struct Case {
        const char* name;
        std::function<void()> command;
        std::vector<std::pair<const char*, QVariant>> values;
        QString caption;
    };
    const Case cases[] = {
        {"audit",
         [] { PrintAuditReport(); },
         {{"DateFrom", QDate(2025, 3, 2)},
          {"DateTo", QDate(2025, 3, 2)},
          {"HospitalName", " SAN LORENZO MEDICAL CENTER "},
          {"HospitalAddress", "RIZAL AVENUE, MANILA"},
          {"Heading", "ICU AUDIT REPORT"}},
         ""},
        {"monthly",
         [] { PrintMonthlyReport(); },
         {{"HospitalName", " SAN LORENZO MEDICAL CENTER "},
          {"HospitalAddress", "RIZAL AVENUE, MANILA"},
          {"Heading", "MONTHLY ICU REPORT"},
          {"DateFrom", QDate(2025, 3, 2)},
          {"DateTo", QDate(2025, 3, 2)}},
         ""},
        {"diet",
         [] { PrintDietList(); },
         {{"StationCode", "CCU"},
          {"HospitalName", "SAN LORENZO MEDICAL CENTER"},
          {"HospitalAddress", "RIZAL AVENUE, MANILA"},
          {"Heading", "Coronary Care Unit - Diet List"}},
         "Diet List"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty caption marks a dated report. Those open a viewer with an empty caption, while
        // the diet list asks for no dates and opens a viewer titled "Diet List".
        if (c.caption.isEmpty())
            dates(QDate(2025, 3, 2), QDate(2025, 3, 2)); // one day is a valid range
        c.command();
        ASSERT_TRUE(msgbox.shown().empty()) << msgbox.last().text.toStdString();
        ASSERT_NE(currentReport(), nullptr);
        for (const auto& [field, expected] : c.values)
            EXPECT_EQ(value(field), expected) << field;
        EXPECT_EQ(viewerCaptions(), QStringList{c.caption});
        // Closes this case's viewer so the next case's viewerCaptions sees only its own.
        closeViewers();
    }
}

// ---- census and discharges: the clock first, then the preparing procedure ----------

TEST_F(MainMenuReportsTest, CensusIsOfTodayAndListsTheUnit)
{
    // A1 is still admitted, A2 went home three hours before fixedNow, and A3 left a week before.
    // Only A1 and A2 belong in today's census.
    admission("A1", "REYES");                                             // still admitted
    admission("A2", "SANTOS", fixedNow().addSecs(-3 * 3600));             // went home today
    admission("A3", "GARCIA", QDateTime(QDate(2025, 3, 1), QTime(9, 0))); // gone a week ago
    // Another station's census of the same day: the report is given only the day.
    insert("PATIENT_DATA..tbCensusByStation", {{"StationID", "ACSU"},
                                               {"CensusDate", QDateTime(QDate(2025, 3, 8), QTime(0, 0))},
                                               {"Category", "REMAINING"},
                                               {"PatientName", "STROKE, UNIT PATIENT"}});
    PrintCensusReport();
    ASSERT_TRUE(msgbox.shown().empty()) << msgbox.last().text.toStdString();

    EXPECT_EQ(Shell.ServerDateTime, fixedNow());
    const db::ResultSet staged =
        select("SELECT IDNum, Category, CensusDate FROM patient_data.tbCensusByStation "
               "WHERE StationID = 'CCU' ORDER BY IDNum");
    // The procedure stages CCU's rows for today at midnight: A1 as REMAINING and A2 as DISCHARGED.
    // A3 is left out.
    ASSERT_EQ(staged.rows.size(), 2u);
    EXPECT_EQ(staged.rows[0][0].toString(), "A1");
    EXPECT_EQ(staged.rows[0][1].toString(), "REMAINING");
    EXPECT_EQ(staged.rows[1][0].toString(), "A2");
    EXPECT_EQ(staged.rows[1][1].toString(), "DISCHARGED");
    EXPECT_EQ(staged.rows[0][2].toDateTime(), QDateTime(QDate(2025, 3, 8), QTime(0, 0)));

    ASSERT_NE(currentReport(), nullptr);
    EXPECT_EQ(value("CensusDate").toDate(), QDate(2025, 3, 8));
    EXPECT_EQ(viewerCaptions(), QStringList{"Census Report by Station"});
    const QString html = currentReport()->rendered()->html();
    EXPECT_TRUE(html.contains("REYES, JUAN SANTOS"));
    EXPECT_FALSE(html.contains("GARCIA"));
    EXPECT_FALSE(html.contains("STROKE, UNIT PATIENT"));

    // After the second run the whole table holds two rows. CCU's rows are not doubled, and the
    // earlier ACSU row for that day is gone as well.
    PrintCensusReport(); // again the same day: the day's rows are replaced, not doubled
    EXPECT_EQ(count("PATIENT_DATA..tbCensusByStation"), 2);
}

TEST_F(MainMenuReportsTest, DischargesOfTheDayListTodaysDischarges)
{
    admission("A1", "REYES");
    admission("A2", "SANTOS", fixedNow().addSecs(-3 * 3600));
    // A3 was discharged yesterday, so only A2 should be staged. The earlier CCU row and the ACSU
    // row must both be gone from the list.
    admission("A3", "GARCIA", fixedNow().addDays(-1));
    insert("STATION..tbNurseDischargeList", {{"StationID", "CCU"}, {"IDNum", "OLD"}}); // an earlier list
    insert("STATION..tbNurseDischargeList", {{"StationID", "ACSU"}, {"IDNum", "ACSU1"}}); // another station's
    PrintDischargesForTheDay();
    ASSERT_TRUE(msgbox.shown().empty()) << msgbox.last().text.toStdString();

    EXPECT_EQ(Shell.ServerDateTime, fixedNow());
    const db::ResultSet staged = select("SELECT IDNum FROM station.tbNurseDischargeList");
    ASSERT_EQ(staged.rows.size(), 1u);
    EXPECT_EQ(staged.rows[0][0].toString(), "A2");
    ASSERT_NE(currentReport(), nullptr);
    // The station and hospital names reach this report trimmed of their padding.
    EXPECT_EQ(value("StationName").toString(), "Coronary Care Unit");
    EXPECT_EQ(value("HospitalName").toString(), "SAN LORENZO MEDICAL CENTER");
    EXPECT_EQ(viewerCaptions(), QStringList{"Discharged List"});
    EXPECT_TRUE(currentReport()->rendered()->html().contains("SANTOS, JUAN SANTOS"));
}

TEST_F(MainMenuReportsTest, AFailedPreparationOpensNoReport)
{
    struct Case {
        void (*command)();
        const char* statement; // exactly as sent
    };
    // The statements must match as sent. The census takes the date as yyyy/MM/dd, and the
    // discharge list takes MM/dd/yyyy after the station code.
    const Case cases[] = {
        {&PrintCensusReport, "PATIENT_DATA..sp_Adm_CensusByStation '2025/03/08','CCU'"},
        {&PrintDischargesForTheDay, "STATION..Nurse_dischargeList 'CCU','03/08/2025'"},
    };
    for (const Case& c : cases) {
        // Clears the previous case's fault so it cannot fire during this case.
        server().clearFaults();
        server().failWhenTextContains(c.statement, "Procedure failed");
        msgbox.clear();
        msgbox.answer(vbOK);
        c.command();
        ASSERT_EQ(msgbox.shown().size(), 1u) << c.statement;
        EXPECT_EQ(msgbox.last().text, "Procedure failed\n\nPlease notify your IT department.");
        EXPECT_EQ(msgbox.last().title, "Notification");
        EXPECT_EQ(currentReport(), nullptr);
    }
    EXPECT_TRUE(viewerCaptions().isEmpty());
}

// ---- the patient's ledger --------------------------------------------------------

TEST_F(MainMenuReportsTest, LedgerCarriesThePickedPatientsNumbersTwice)
{
    Workspace.SelectedPatientName = "REYES, JUAN SANTOS";
    Workspace.SelectedPatientAddress = "12 RIZAL ST.";
    Workspace.SelectedAccountNum = "HA1";
    Workspace.SelectedGuarantor = "PERSONAL";
    Workspace.SelectedIDNum = " A1 ";
    Workspace.SelectedHospNum = "HA1 ";
    Workspace.SelectedAdmissionDate = "3/5/2025 2:15:09 PM";
    Workspace.SelectedRoomID = "C-101";
    // The ledger has 16 values. IDNum and HospNum appear twice, trimmed (at indices 8 and 14, and
    // 9 and 13), positions 2 and 11 are empty, and the last value is the department code IC.
    const std::vector<QVariant> expected = {" SAN LORENZO MEDICAL CENTER ",
                                            "RIZAL AVENUE, MANILA",
                                            "",
                                            "PATIENT'S ICU LEDGER",
                                            "REYES, JUAN SANTOS",
                                            "12 RIZAL ST.",
                                            "HA1",
                                            "PERSONAL",
                                            "A1",
                                            "HA1",
                                            "3/5/2025 2:15:09 PM",
                                            "",
                                            "C-101",
                                            "HA1",
                                            "A1",
                                            "IC"};
    std::vector<QString> got;
    for (const QVariant& v : PatientLedgerValues())
        got.push_back(v.toString());
    std::vector<QString> want;
    for (const QVariant& v : expected)
        want.push_back(v.toString());
    EXPECT_EQ(got, want);

    PrintPatientLedger();
    ASSERT_TRUE(msgbox.shown().empty()) << msgbox.last().text.toStdString();
    ASSERT_NE(currentReport(), nullptr);
    EXPECT_EQ(value("LedgerIDNum").toString(), "A1");
    EXPECT_EQ(value("DepartmentCode").toString(), "IC");
    // The ledger viewer has an empty caption.
    EXPECT_EQ(viewerCaptions(), QStringList{""});
}

// The ledger must take every value from the last search's stay (B2): its account ACME01, that
// company's name as guarantor, and its numbers. It must not take the numbers left behind by the
// earlier pick of A1.
TEST_F(MainMenuReportsTest, LedgerAfterAnotherSearchTakesEveryValueFromThatPatient)
{
    admission("A1", "REYES");
    admission("B2", "SANTOS", fixedNow().addDays(-1), "ACME01");
    insert("BUILD_FILE..TBCOCOMPANY", {{"ACCOUNTNUM", "ACME01"}, {"COMPANY", "ACME INSURANCE"}});
    clsPatientSearch search;
    ASSERT_TRUE(search.InitConnection(conn()));
    // Points the shared component at this local search. It is reset to nullptr at the end, before
    // the search goes out of scope.
    Components.PatientSearch = &search;
    // The patient list picked A1 ...
    Workspace.SelectedIDNum = "A1";
    Workspace.SelectedHospNum = "HA1";
    Workspace.SelectedGuarantor = "PERSONAL";
    // ... then the receivable search picked B2: its name, dates and room, A1's numbers.
    ASSERT_TRUE(search.ValidateAdmission("B2"));
    Workspace.SelectedPatientName = "SANTOS, JUAN SANTOS";
    Workspace.SelectedRoomID = "C-102";
    // Hands the receivable search's stay and room to the workspace, as the other search would.
    PickOtherSearchStay(search.Admission, "C-102");

    const std::vector<QVariant> v = PatientLedgerValues();
    ASSERT_EQ(v.size(), 16u);
    EXPECT_EQ(v[4].toString(), "SANTOS, JUAN SANTOS");
    EXPECT_EQ(v[5].toString(), "12 RIZAL ST.");
    EXPECT_EQ(v[6].toString(), "ACME01");
    EXPECT_EQ(v[7].toString(), "ACME INSURANCE");
    for (size_t i : {8u, 14u})
        EXPECT_EQ(v[i].toString(), "B2") << i;
    for (size_t i : {9u, 13u})
        EXPECT_EQ(v[i].toString(), "HB2") << i;
    EXPECT_EQ(v[12].toString(), "C-102");
    // B2 was discharged a day before fixedNow, so index 11 holds a date rather than being empty.
    EXPECT_FALSE(v[11].toString().isEmpty()); // B2's discharge date
    Components.PatientSearch = nullptr;
}

} // namespace
