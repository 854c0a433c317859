// The laboratory sub-tab: the coloured list, the table of examinations by
// day, the view switch, the result viewer's inputs and the graph.
#include "ResultsFixture.h"

#include "components/Components.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/frmReportViewer.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "hospitaldb/Server.h"
#include "results/ViewResultsPage.h"
#include "results/clsLaboratoryTabularFormat.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QFontMetrics>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const QString kMaxCol = QStringLiteral("sp_Nurse_GetPatient_LabResult_MaxCol");

class LabResultsTest : public ResultsFixture {
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmReportViewer*>(w))
                delete w;
        releaseCurrentReport();
        ResultsFixture::TearDown();
    }
    // The laboratory sub-tab of the workspace on A1, its list loaded.
    ViewResultsPage& labTab()
    {
        open();
        chooseTab(2);
        chooseSubTab(3);
        return page();
    }
    // The day range the server reports, in place of the one the results give.
    void dayRange(const QString& select)
    {
        server().registerSqlProcedure("STATION", kMaxCol, "-- @IDNum varchar(15)\n" + select);
    }
    void realDayRange()
    {
        QFile file(":/hospitaldb/procedures/STATION/" + kMaxCol + ".sql");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        server().registerSqlProcedure("STATION", kMaxCol, QString::fromUtf8(file.readAll()));
    }
};

const QString kHeading = QStringLiteral("             EXAMINATION");

TEST_F(LabResultsTest, ListRowsTakeTheColourOfTheirSectionExactlyAsNamed)
{
    const struct {
        const char* section;
        quint32 colour;
    } sections[] = {{"BLOOD CHEMISTRY", 0xC0C0FF},     {"HEMATOLOGY", 0x8080FF}, {"SEROLOGY", 0x0080FF},
                    {"HISTOPATHOLOGY", 0x80FFFF},      {"MICBIOLOGY", 0x80FF80}, {"BLOOD BANK", 0xFFFF80},
                    {"VIROLOGY", 0xFF8080},            {"CLINICAL MICROSCOPY", 0xFF80FF},
                    {"  BLOOD BANK ", 0xFFFF80},       {"hematology", 0},        {"MICROBIOLOGY", 0}};
    int n = 0;
    QMap<QString, quint32> expected;
    for (const auto& s : sections) {
        const QString code = QStringLiteral("S%1").arg(n++, 2, 10, QLatin1Char('0'));
        insert("BUILD_FILE..tbCoLabSection", {{"SectionCode", code}, {"Section", s.section}});
        labResult(QStringLiteral("L%1").arg(n), code, QStringLiteral("EXAM %1").arg(n), "1", day(5, 5, n));
        expected[QStringLiteral("EXAM %1").arg(n)] = s.colour;
    }
    bool paintingWhileRead = true;
    results.onCall = [&](const QString& kind) {
        if (kind == "4")
            paintingWhileRead = page().mshflexLab->Redraw();
    };
    const FlexGrid& list = *labTab().mshflexLab;
    EXPECT_FALSE(paintingWhileRead);
    EXPECT_TRUE(list.Redraw());
    ASSERT_EQ(list.Rows(), int(std::size(sections)) + 1);
    for (int r = 1; r < list.Rows(); ++r) {
        SCOPED_TRACE(list.TextMatrix(r, 5).toStdString());
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(list.CellBackColor(r, c), expected.value(list.TextMatrix(r, 4)));
    }
}

TEST_F(LabResultsTest, TheListShowsEachResultAndAnEmptyOneIsDisabled)
{
    labResult("L1", "CHE", "POTASSIUM", "3.3", day(5, 5), {{"RefNum", "250101 "}, {"LabexamID", "K"}});
    labResult("L2", "HEM", "CBC", "12", day(6, 5), {{"SectionCode", "XX"}, {"Exam", QVariant()}}); // unknown section, no name
    labResult("L3", "HEM", "CBC", "12", day(6, 5), {{"Verified", 0}});
    ViewResultsPage& p = labTab();
    const FlexGrid& list = *p.mshflexLab;
    ASSERT_EQ(list.Rows(), 3);
    EXPECT_EQ(row(list, 1), QStringList({"L1", "03/05/2025 05:00:00 AM", "K", "POTASSIUM", "BLOOD CHEMISTRY", "250101 "}));
    EXPECT_EQ(row(list, 2), QStringList({"L2", "03/06/2025 05:00:00 AM", "CBC", "", "", "250101"}));
    EXPECT_EQ(row(list, 0, 0), QStringList({" ", "Request No.", "Result Date/Time  ", "Exam. Code  ",
                                            "Exam. Name               ", "Section Name             ", "Reference"}));
    EXPECT_EQ(list.ColWidth(4), 4001);
    EXPECT_TRUE(list.isEnabled());
    EXPECT_TRUE(p.cmdTabular->isEnabled());

    sqlite("DELETE FROM laboratory.tbLabResult");
    p.cmdExitResultL[1]->click();
    EXPECT_EQ(list.Rows(), 2);
    EXPECT_EQ(row(list, 1), QStringList({"", "", "", "", "", ""}));
    EXPECT_FALSE(list.isEnabled());
    EXPECT_FALSE(p.cmdTabular->isEnabled());
    EXPECT_EQ(p.mshflexLabTabular->Rows(), 3);
}

TEST_F(LabResultsTest, TheTableHasASectionHeadingAndARowPerExaminationAndAColumnPerDay)
{
    using Rows = std::vector<QStringList>;
    const struct Case {
        const char* name;
        std::function<void()> results;
        QString dayRange; // the server's day range; empty: the one the results give
        Rows grid;
        std::vector<int> dayWidths;
    } cases[] = {
        {"sections, days and two results on one day",
         [&] {
             labResult("L1", "CHE", "POTASSIUM", "3.3", day(5, 5), {{"LabexamID", "K"}});
             labResult("L2", "CHE", "POTASSIUM", " 3.8 ", day(5, 16), {{"LabexamID", "K"}});
             labResult("L3", "CHE", "POTASSIUM", "4.2", day(7, 5), {{"LabexamID", "K"}});
             labResult("L4", "CHE", "CREATININE", "98", day(5, 5), {{"NormalValue", "53-115"}});
             labResult("L5", "HEM", "PLATELET COUNT", "245", day(7, 6), {{"NormalValue", "150-400"}});
         },
         QString(),
         {{kHeading, "NORMAL VALUES", "03/05/25", "03/06/25", "03/07/25", ""},
          {"BLOOD CHEMISTRY", "", "", "", "", ""},
          {" CREATININE", "53-115", "98", "", "", "CREA"},
          {" POTASSIUM", "3.5-5.1", "3.3, 3.8", "", "4.2", "K"},
          {"HEMATOLOGY", "", "", "", "", ""},
          {" PLATELET COUNT", "150-400", "", "", "245", "PLAT"}},
         {800, 0, 800}},
        {"no result", [] {}, QString(), {{"", "", ""}, {"", "", ""}, {"", "", ""}}, {}},
        {"a section of one result; a first normal value kept as it came, a later one trimmed",
         [&] {
             labResult("L1", "SER", "TROPONIN I", "2.85", day(5, 5), {{"NormalValue", " < 0.04 "}});
             labResult("L2", "SER", "NT-PROBNP", "900", day(5, 5), {{"NormalValue", " < 125 "}});
             labResult("L3", "SER", "NT-PROBNP", "650", day(6, 5), {{"NormalValue", " < 100 "}});
         },
         QString(),
         {{kHeading, "NORMAL VALUES", "03/05/25", "03/06/25", ""},
          {"SEROLOGY", "", "", "", ""},
          {" NT-PROBNP", "< 100", "900", "650", "NT-P"},
          {" TROPONIN I", " < 0.04 ", "2.85", "", "TROP"}},
         {800, 800}},
        {"results outside the day range or without a date are placed nowhere",
         [&] {
             labResult("L0", "CHE", "POTASSIUM", "5.0", QVariant());
             labResult("L1", "CHE", "POTASSIUM", "3.3", day(5, 5));
             labResult("L2", "CHE", "POTASSIUM", "3.8", day(6, 5));
             labResult("L3", "CHE", "POTASSIUM", "4.4", day(8, 5));
         },
         QStringLiteral("SELECT 2 AS maxcol, '2025-03-06 09:00:00.000' AS StartDate;"),
         {{kHeading, "NORMAL VALUES", "03/06/25", "03/07/25", ""},
          {"BLOOD CHEMISTRY", "", "", "", ""},
          {" POTASSIUM", "3.5-5.1", "3.8", "", "POTA"}},
         {800, 0}},
        {"a start date that reads 01/01/00 heads no day",
         [&] { labResult("L1", "CHE", "POTASSIUM", "3.3", day(5, 5)); },
         QStringLiteral("SELECT 2 AS maxcol, '2000-01-01 00:00:00.000' AS StartDate;"),
         {{kHeading, "NORMAL VALUES", "", "", ""}, {"BLOOD CHEMISTRY", "", "", "", ""}, {" POTASSIUM", "3.5-5.1", "", "", "POTA"}},
         {0, 0}},
        {"a section's first examination named as the last one before it, or not named",
         [&] {
             labResult("L1", "HEM", "CULTURE", "NO GROWTH", day(5, 5), {{"NormalValue", QVariant()}});
             labResult("L2", "SER", "CULTURE", "REACTIVE", day(5, 6), {{"NormalValue", QVariant()}});
             labResult("L3", "CHE", QString(), "7", day(5, 7), {{"Exam", QVariant()}, {"LabexamID", "X"}});
         },
         QString(),
         {{kHeading, "NORMAL VALUES", "03/05/25", ""},
          {"BLOOD CHEMISTRY", "", "", ""},
          {" ", "3.5-5.1", "7", "X"},
          {"HEMATOLOGY", "", "", ""},
          {" CULTURE", "", "NO GROWTH", "CULT"},
          {"SEROLOGY", "", "", ""},
          {" CULTURE", "", "REACTIVE", "CULT"}},
         {800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sqlite("DELETE FROM laboratory.tbLabResult");
        c.results();
        if (c.dayRange.isEmpty())
            realDayRange();
        else
            dayRange(c.dayRange);
        FlexGrid grid;
        clsLaboratoryTabularFormat& table = LabTabularFormat();
        table.AdmissionNumber = "A1  ";
        table.Load_Results(grid);

        Rows shown;
        for (int r = 0; r < grid.Rows(); ++r)
            shown.push_back(row(grid, r, 0));
        EXPECT_EQ(shown, c.grid);
        EXPECT_EQ(grid.FixedCols(), 2);
        EXPECT_EQ(grid.ColWidth(0), 3500);
        EXPECT_EQ(grid.ColWidth(1), 2000);
        // A day takes 800 twips, or more where its results need it; an empty day none.
        std::vector<int> widths;
        for (int col = 2; col < grid.Cols() - 1; ++col) {
            int widest = 0;
            for (int r = 1; r < grid.Rows(); ++r)
                widest = std::max(widest, grid.fontMetrics().horizontalAdvance(grid.TextMatrix(r, col)));
            const bool widened = grid.ColWidth(col) > 800 && twips(grid.ColWidth(col)) - 8 >= widest;
            widths.push_back(widened ? 800 : grid.ColWidth(col));
        }
        EXPECT_EQ(widths, c.dayWidths);
        EXPECT_EQ(grid.ColWidth(grid.Cols() - 1), 0);
        if (grid.Rows() > 3)
            EXPECT_EQ(grid.BackColor(), 0xC0C0FFu);
    }
    releaseLabTabularFormat();
}

TEST_F(LabResultsTest, LongNormalValuesAndResultsWidenTheirColumnsOfTheTable)
{
    labResult("L1", "HEM", "BLOOD TYPING", "O Rh(D) POSITIVE", day(5, 5),
              {{"NormalValue", "pH 7.35-7.45, pCO2 35-45, pO2 80-100"}});
    labResult("L2", "HEM", "URINALYSIS", "Yellow, clear; pH 6.0; SG 1.015; protein and sugar negative", day(6, 5));
    realDayRange();
    FlexGrid grid;
    clsLaboratoryTabularFormat& table = LabTabularFormat();
    table.AdmissionNumber = "A1";
    table.Load_Results(grid);
    const QFontMetrics fm = grid.fontMetrics();
    auto shown = [&](int col) { return twips(grid.ColWidth(col)) - 8; };
    EXPECT_GE(shown(1), fm.horizontalAdvance("pH 7.35-7.45, pCO2 35-45, pO2 80-100"));
    EXPECT_GE(shown(2), fm.horizontalAdvance("O Rh(D) POSITIVE"));
    EXPECT_EQ(grid.ColWidth(3), 2400); // as wide as a day goes; the rest shows as the cell's tip
    releaseLabTabularFormat();
}

TEST_F(LabResultsTest, TheViewButtonsFollowTheRowClickAndTheViewSwitch)
{
    labResult("L1", "CHE", "POTASSIUM", "3.3", day(5, 5), {{"RefNum", " 250107 "}});
    ViewResultsPage& p = labTab();
    // What shows, the switch's caption, and whether the two view buttons are enabled.
    auto state = [&] {
        return QStringList({p.mshflexLabTabular->isHidden() ? "list" : "table", p.mshflexLab->isHidden() ? "" : "list",
                            p.cmdTabular->text(), p.cmdLabView[0]->isEnabled() ? "exam" : "",
                            p.cmdLabView[1]->isEnabled() ? "slip" : ""});
    };
    EXPECT_TRUE(p.cmdTabular->isEnabled());
    EXPECT_EQ(state(), QStringList({"list", "list", "View Tabular Format", "", ""}));
    click(*p.mshflexLab, 1);
    EXPECT_EQ(p.SelectedLabChargeSlip, "250107");
    EXPECT_EQ(state(), QStringList({"list", "list", "View Tabular Format", "exam", "slip"}));

    p.cmdTabular->click();
    EXPECT_EQ(state(), QStringList({"table", "", "View Complete List", "", ""}));
    // A reload keeps the view and the picked slip; coming back enables the
    // buttons without another click.
    p.cmdExitResultL[1]->click();
    EXPECT_EQ(state(), QStringList({"table", "", "View Complete List", "", ""}));
    p.cmdTabular->click();
    EXPECT_EQ(state(), QStringList({"list", "list", "View Tabular Format", "exam", "slip"}));
    EXPECT_EQ(p.SelectedLabChargeSlip, "250107");
}

TEST_F(LabResultsTest, TheViewerGetsTheResultAndThePatientOfTheWorkspace)
{
    labResult("L1", "CHE", "POTASSIUM", "3.3", day(5, 5), {{"RefNum", "250101"}});
    labResult("L2 ", "CHE", "SODIUM", "138", day(5, 5), {{"RefNum", "250102"}});
    ViewResultsPage& p = labTab();
    ws().txtPatient->setText(" DELA CRUZ, ROBERTO MANALO ");
    ws().txtPno->setText(" H1 ");
    ws().txtRoom->setText(" CCU-01 ");
    ws().txtAge->setText(" 71 ");
    ws().txtSex->setText("M ");
    const struct {
        int button;
        const char* requestNum;
        bool autoPrint;
    } buttons[] = {{0, "L2", true}, {1, "", false}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        click(*p.mshflexLab, 2);
        p.cmdLabView[b.button]->click();
        const Labresultviewer& v = viewer.given;
        EXPECT_EQ(v.RequestNum, b.requestNum);
        EXPECT_EQ(v.AutoPrint, b.autoPrint);
        EXPECT_EQ(v.ViewMode, 0);
        EXPECT_EQ(QStringList({v.CSNumber, v.HospitalNumber, v.IDNumber, v.RoomNumber, v.PatientName, v.Age, v.Sex,
                               v.Status, v.UserID, v.StationID}),
                  QStringList({"250102", "H1", "A1", "CCU-01", " DELA CRUZ, ROBERTO MANALO ", " 71 ", "M ", "",
                               TestUserId, "CCU"}));
        EXPECT_TRUE(v.sqlconnection.isOpen());
        EXPECT_EQ(v.sqlconnection.connectionString(), conn().connectionString());
    }
    EXPECT_EQ(viewer.shows, 2);

    // Without a viewer the press is reported and nothing else happens.
    Components.LabResultViewer = nullptr;
    msgbox.answer(vbOK);
    p.cmdLabView[1]->click();
    EXPECT_EQ(msgbox.last().text, errorBox("The laboratory result viewer is not available."));
}

TEST_F(LabResultsTest, AnExaminationRowOfTheTableOffersItsGraph)
{
    labResult("L1", "CHE", "POTASSIUM", "3.3", day(5, 5), {{"LabexamID", "K"}, {"Unit", "mmol/L"}});
    labResult("L2", "CHE", "POTASSIUM", "5.6", day(6, 5), {{"LabexamID", "K"}, {"Unit", "mmol/L"}});
    labResult("L3", "CHE", "URINALYSIS", "CLEAR", day(6, 5), {{"LabexamID", "URI"}, {"NormalValue", " "}});
    ViewResultsPage& p = labTab();
    p.cmdTabular->click();
    FlexGrid& table = *p.mshflexLabTabular;
    ASSERT_EQ(row(table, 2, 0).first(), " POTASSIUM");

    click(table, 1); // a heading
    click(table, 3); // no normal values
    EXPECT_TRUE(msgbox.shown().empty());

    msgbox.answer(vbNo);
    click(table, 2);
    EXPECT_EQ(msgbox.last().text, "View Graph?");
    EXPECT_EQ(msgbox.last().buttons, vbYesNo);
    EXPECT_EQ(msgbox.last().title, "Confirmation");
    EXPECT_FALSE(currentReport());

    msgbox.answer(vbYes);
    ws().txtId->setText("A1 ");
    click(table, 2);
    const std::shared_ptr<Report> report = currentReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->definition().fileName.section('/', -1), "LaboratoryResult_InTabularFormat_Graph.rpt");
    EXPECT_EQ(report->parameterValue(QString(), "IDNum").toString(), "A1");
    EXPECT_EQ(report->parameterValue(QString(), "LabExamID").toString(), "K");
    QStringList captions;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<frmReportViewer*>(w))
            captions << w->windowTitle();
    EXPECT_EQ(captions, QStringList({""}));
    const QString html = report->render()->html();
    EXPECT_TRUE(html.contains("POTASSIUM"));
    EXPECT_TRUE(html.contains("5.6"));
    EXPECT_TRUE(html.contains("src=\"reportchart:"));
}

TEST_F(LabResultsTest, AFailureOfTheTableOrTheGraphIsReported)
{
    labResult("L1", "CHE", "POTASSIUM", "3.3", day(5, 5));
    open();
    chooseTab(2);
    server().failWhenTextContains("LabResult_NormalValues", "The results are locked");
    msgbox.answer(vbOK);
    chooseSubTab(3);
    EXPECT_EQ(msgbox.last().text, errorBox("The results are locked"));
    EXPECT_TRUE(Workspace.ReloadLabResults); // read again on the next visit
    EXPECT_TRUE(page().mshflexLab->Redraw());

    server().clearFaults();
    chooseSubTab(0);
    chooseSubTab(3);
    EXPECT_FALSE(Workspace.ReloadLabResults);
    page().cmdTabular->click();

    server().failWhenTextContains("tbLabResult", "The results are locked");
    msgbox.answer(vbYes).answer(vbOK);
    click(*page().mshflexLabTabular, 2);
    EXPECT_EQ(msgbox.last().text, errorBox("The results are locked"));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<frmReportViewer*>(w));
}

} // namespace
