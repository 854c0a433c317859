// The list of posted medicines and supplies of a stay: its rows and totals,
// the reprint of a returned line's credit memo, and the two hidden reports.
#include "components/Patient.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/frmReportMedicationsheet.h"
#include "hospitaldb/Server.h"
#include "controls/FlexGrid.h"
#include "medication/frmListPosted.h"
#include "shell/settings.h"
#include "support/StationTest.h"
#include "workspace/SubsystemWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

class ListPostedTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        insert("PATIENT_DATA..tbMaster", {{"HospNum", "H1"}, {"LastName", "DELA CRUZ"}, {"FirstName", "ROBERTO"},
                                          {"MiddleName", "M"}, {"Sex", "M"}, {"BirthDate", QDate(1960, 3, 6)}});
        insert("PATIENT_DATA..tbPatient", {{"IDNum", "A1"}, {"HospNum", "H1"}, {"StationID", "CCU"}, {"RoomID", "CCU-01"},
                                           {"AttendingDr1", "DR1"}, {"PharmaSeniorDiscounted", true},
                                           {"AdmissionDate", QDateTime(QDate(2025, 3, 5), QTime(8, 0))}});
        insert("PATIENT_DATA..tbRoom", {{"RoomID", "CCU-01"}, {"StationID", "CCU"}, {"Accommodation", "CORONARY CARE"}});
        insert("BUILD_FILE..tbCoStation", {{"StationID", "CCU"}, {"Station", "CORONARY CARE UNIT"}});
        insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "DR1"}, {"Lastname", "CRUZ"}, {"Firstname", "JUAN"}, {"Middlename", "P"}});
        insert("INVENTORY..tbInvGeneric", {{"GenericID", "G1"}, {"GenericName", "ACETYLSALICYLIC ACID"}});
        item("D1", "ASPIRIN", "80 MG TAB", "G1", QVariant(), "20");
        item("D2", "D5W", "500 ML", QVariant(), "I", "20");
        item("D3", "HEPARIN", "5 ML VIAL", QVariant(), QVariant(), QString()); // not kept at the pharmacy
        item("S1", "SYRINGE", "3 ML", QVariant(), QVariant(), "21");
        HospitalSettings.HospitalName = "ST. LUKE'S HEART CENTER";
        HospitalSettings.HospitalAddress = "QUEZON CITY";

        const QString cs = user().sqlconnection().connectionString();
        ASSERT_TRUE(patient_.InitConnect(cs));
        ASSERT_TRUE(drug_.InitConnect(cs));
        Components.PatientRecord = &patient_;
        Components.DrugLookup = &drug_;
    }

    void item(const char* code, const char* name, const char* desc, QVariant generic, QVariant classCode, QString location)
    {
        insert("INVENTORY..tbInvItem", {{"ItemID", code}, {"ItemName", name}, {"Description", desc}, {"GenericID", generic},
                                        {"Classification", "Intravenous fluid"}, {"ClassificationCode", classCode}});
        if (!location.isEmpty())
            insert("INVENTORY..tbInvOnHand", {{"LocationID", location}, {"ItemID", code}, {"OnHand", 10}});
    }
    // One stock-card line of A1: kind "" an issue, "C" a return under `memo`, "D" a cancellation.
    void line(int seq, const char* code, const char* slip, double quantity, double amount, const char* kind = "",
              const char* memo = nullptr, const char* location = "20")
    {
        insert("INVENTORY..tbInvStockCard",
               {{"SequenceNumber", seq}, {"IdNum", "A1"}, {"HospNum", "H1"}, {"ItemId", code}, {"RefNum", slip},
                {"Quantity", quantity}, {"Amount", amount}, {"LocationID", location}, {"UserID", *kind == 'C' ? TestUserId : QStringLiteral("PHARM1")},
                {"TransType", *kind ? QVariant(QString::fromLatin1(kind)) : QVariant()},
                {"CreditMemoNum", memo ? QVariant(QString::fromLatin1(memo)) : QVariant()},
                {"TransDate", QDateTime(QDate(2025, 3, 6), QTime(6, seq))}});
    }
    std::unique_ptr<frmListPosted> open(const QString& idNum = "A1", bool supplies = false)
    {
        auto w = std::make_unique<frmListPosted>();
        w->setIsCSRMode(supplies);
        w->setIDNum(idNum);
        w->Form_Load();
        return w;
    }
    void click(frmListPosted& w, int r)
    {
        w.flexMSHList->setRow(r);
        w.flexMSHList_Click();
    }
    QStringList totals(const frmListPosted& w)
    {
        return {w.lblTotalPosted->text(), w.lblTotalReturn->text(), w.lblAdjusted->text(), w.lblTotal->text()};
    }
    QStringList printLines()
    {
        QStringList lines;
        for (const auto& r : select("SELECT UserID, IdNum, RefNum, Description, Quantity, Amount, ChargeSlip, QuantityIssued "
                                    "FROM inventory.tbInvCMPrint ORDER BY LineID")
                                 .rows) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString();
            lines << cells.join('|');
        }
        return lines;
    }
    // The report shown in the modal viewer: its file, caption and values in order.
    QStringList viewed(const std::function<void()>& action, QString* caption = nullptr)
    {
        QStringList values;
        modal.once<frmReportMedicationsheet>([&](frmReportMedicationsheet& d) {
            if (caption)
                *caption = d.windowTitle();
            const std::shared_ptr<Report> report = currentReport();
            values << report->definition().fileName.section('/', -1);
            for (const ReportParameter& p : report->definition().main.parameters)
                values << report->parameterValue(QString(), p.name).toString();
            EXPECT_FALSE(report->render()->html().isEmpty());
            d.reject();
        });
        action();
        return values;
    }

    Patient patient_;
    clsDrug drug_;
};

TEST_F(ListPostedTest, ListsTheStaysMedicinesWithTheHeaderAndTotals)
{
    line(1, "D1", "PH1", 10, 1000);
    line(2, "D2", "PH2", 5, 500);
    line(3, "D1", "PH1", 2, 250, "C", "CM1");
    line(4, "D2", "PH2", -1, -50, "D");
    line(5, "S1", "C9", 2, 30, "", nullptr, "21");
    auto w = open(" A1 ");
    EXPECT_EQ(w->windowTitle(), "List of Posted Medicines");
    EXPECT_EQ(w->fraList->title(), "List of Posted Medicines");
    QStringList header;
    for (int i : {7, 0, 4, 1, 2, 3, 5, 6})
        header << w->lblPatInfo[i]->text();
    EXPECT_EQ(header, (QStringList{" A1", " H1", " CCU-01 - CORONARY CARE", " DELA CRUZ, ROBERTO M", " CRUZ, JUAN P",
                                   " CCU - CORONARY CARE UNIT", " 64", " M"}));
    EXPECT_EQ(w->txtFind->text(), " A1");
    EXPECT_TRUE(w->txtFind->isHidden());
    EXPECT_TRUE(w->chkSenior->isChecked());
    EXPECT_FALSE(w->chkSenior->isEnabled()); // the opening disables it after the search

    const FlexGrid& g = *w->flexMSHList;
    ASSERT_EQ(g.Rows(), 5);
    ASSERT_EQ(g.Cols(), 14);
    EXPECT_EQ(g.TextMatrix(0, 1), "Ref. #");
    EXPECT_EQ(g.TextMatrix(0, 3), "Item Name");
    EXPECT_EQ(g.TextMatrix(1, 0), "03/06/2025 06:01:00 AM");
    QStringList kinds, refs, amounts;
    for (int r = 1; r < 5; ++r) {
        kinds << g.TextMatrix(r, 5);
        refs << g.TextMatrix(r, 1);
        amounts << g.TextMatrix(r, 7);
    }
    EXPECT_EQ(kinds, (QStringList{"ISSUED", "ISSUED", "Returned", "ADJUSTED"}));
    EXPECT_EQ(refs, (QStringList{"PH1", "PH2", "CM1", "PH2"}));
    EXPECT_EQ(amounts, (QStringList{"1,000.00", "500.00", "250.00", "50.00"}));
    EXPECT_EQ(totals(*w), (QStringList{"1,500.00", "250.00", "50.00", "1,200.00"}));
    const int unit = 976; // the grid's 10740 twips in 11
    EXPECT_EQ(g.ColWidth(0), unit + 200);
    EXPECT_EQ(g.ColWidth(2), 3 * unit - 100);
    EXPECT_EQ(g.ColWidth(11), unit);
    EXPECT_EQ(g.ColWidth(12), 0);
    EXPECT_EQ(g.ColWidth(13), 0);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.CellBackColor(1, 0), 0x80000018u); // the current cell highlighted

    auto supplies = open("A1", true);
    EXPECT_EQ(supplies->windowTitle(), "List of Posted Supplies");
    ASSERT_EQ(supplies->flexMSHList->Rows(), 2);
    EXPECT_EQ(supplies->flexMSHList->TextMatrix(1, 4), "S1");
    EXPECT_EQ(totals(*supplies), (QStringList{"30.00", "0.00", "0.00", "30.00"}));
}

TEST_F(ListPostedTest, TotalsReadKindsCaseBlindAndAmountsByTheirLeadingNumber)
{
    struct Case {
        const char* kind;
        const char* amount;
    };
    const Case lines[] = {{" issued ", "1,234.50"}, {"ISSUED", "abc"}, {"RETURNED", "2,000"}, {"Adjusted", "10.25x"},
                          {"CANCELLED", ""}};
    auto w = open("");
    FlexGrid& g = *w->flexMSHList;
    g.setRows(6);
    for (int r = 1; r <= 5; ++r) {
        g.setTextMatrix(r, 5, QString::fromLatin1(lines[r - 1].kind));
        g.setTextMatrix(r, 7, QString::fromLatin1(lines[r - 1].amount));
    }
    w->ComputePostedTotals();
    EXPECT_EQ(totals(*w), (QStringList{"1,234.50", "2,000.00", "10.25", "-775.75"}));
    click(*w, 3); // a return written in capitals is not reprinted
    EXPECT_FALSE(w->cmdPrint->isEnabled());
}

TEST_F(ListPostedTest, WithoutAnAdmissionOrForAnUnknownOneTheListStaysEmpty)
{
    auto empty = open("");
    EXPECT_EQ(empty->flexMSHList->Rows(), 2);
    EXPECT_EQ(empty->flexMSHList->TextMatrix(0, 3), "Drug Name ");
    EXPECT_EQ(empty->lblPatInfo[7]->text(), "");
    EXPECT_EQ(empty->lblTotalPosted->text(), "");
    EXPECT_FALSE(empty->cmdPrint->isEnabled());

    msgbox.answer(vbOK);
    auto unknown = open("A9");
    EXPECT_EQ(msgbox.last().text, "Patient number not found.");
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
    EXPECT_EQ(unknown->flexMSHList->Rows(), 2);

    line(1, "D1", "PH1", 10, 1000);
    server().failWhenTextContains("nsc_Drug_ListPosted", "Timeout expired");
    msgbox.answer(vbOK);
    auto failing = open("A1");
    EXPECT_TRUE(msgbox.last().text.endsWith("\n\nPlease notify your IT department.")) << msgbox.last().text.toStdString();
    EXPECT_EQ(failing->flexMSHList->Rows(), 2);
    EXPECT_TRUE(failing->flexMSHList->Redraw());
    EXPECT_TRUE(failing->cmdClose->isEnabled());
}

TEST_F(ListPostedTest, TheReprintButtonFollowsClicksAndTheRowShowsItsDetailsAsATip)
{
    line(1, "D1", "PH1", 10, 1000);
    line(2, "D1", "PH1", 2, 250, "C", "CM1");
    auto w = open();
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    click(*w, 2);
    EXPECT_TRUE(w->cmdPrint->isEnabled());
    click(*w, 1);
    EXPECT_FALSE(w->cmdPrint->isEnabled());
    w->flexMSHList->setRow(2); // the keyboard leaves it as it is
    EXPECT_FALSE(w->cmdPrint->isEnabled());

    w->resize(w->size());
    QWidget* viewport = w->flexMSHList->viewport();
    const QRect cell = w->flexMSHList->visualRect(w->flexMSHList->model()->index(1, 2));
    QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()), viewport->mapToGlobal(QPointF(cell.center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_EQ(w->flexMSHList->toolTip(), "Returned from charge slip PH1 under credit memo CM1");
}

TEST_F(ListPostedTest, AReprintRebuildsTheMemosLinesAndShowsItsSlip)
{
    addEmployee("PHARM1", "p1", "REYES", "LIZA");
    line(1, "D1", "PH1", 10, 1000);
    line(2, "D2", "PH2", 5, 500);
    line(3, "D1", "PH1", 2, 200, "C", "CM1");
    line(4, "D2", "PH2", 1, 100, "C", "CM1");
    line(5, "D3", "PH2", 1, 80, "C", "CM1"); // not kept at the pharmacy: left out
    insert("INVENTORY..tbInvCMPrint", {{"UserID", "OLD"}, {"IdNum", "A1"}, {"RefNum", "CM1"}, {"Description", "STALE"}});
    insert("INVENTORY..tbInvCMPrint", {{"UserID", "OLD"}, {"IdNum", "A1"}, {"RefNum", "CM2"}, {"Description", "OTHER MEMO"}});
    insert("BILLING..tbBillAdjustInfo", {{"IDNum", "A1"}, {"Refnum", "CM1"}, {"Remarks", "Discontinued"}});
    // Another nurse returned them: the slip names her with her own ID, not the reprinting user's.
    addEmployee("RN7", "p7", "DE GUZMAN", "ANNA");
    sqlite("UPDATE inventory.tbInvStockCard SET ReturnedBy = 'RN7' WHERE CreditMemoNum = 'CM1'");
    auto w = open();
    click(*w, 3);
    QString caption;
    const QStringList slip = viewed([&] { w->cmdPrint->click(); }, &caption);
    EXPECT_EQ(caption, "Reprint Credit Memo Slip");
    EXPECT_EQ(slip, (QStringList{"CMSlip.rpt", "DELA CRUZ, ROBERTO M", "A1", "CCU-01", "H1", "REYES, LIZA", "DE GUZMAN, ANNA",
                                 "RN7", "CM1", "ST. LUKE'S HEART CENTER", "QUEZON CITY", "Discontinued"}));
    EXPECT_EQ(printLines(),
              (QStringList{"OLD|A1|CM2|OTHER MEMO||||",
                           TestUserId + "|A1|CM1|ACETYLSALICYLIC ACID 80 MG TAB (ASPIRIN)|2|-200|PH1|0",
                           TestUserId + "|A1|CM1|D5W 500 ML (Intravenous fluid)|1|-100|PH2|0"}));
    EXPECT_TRUE(w->cmdPrint->isEnabled());
}

// The reprinted slip names the dispensing and the returning nurse as the
// first slip and every report name a person: last name, first and middle
// name, a blank piece left out with its separator.
TEST_F(ListPostedTest, AReprintedMemoNamesItsNursesWhole)
{
    const struct {
        QVariant last, first, middle;
        const char* printed;
    } names[] = {
        {"ESPIRITU", "KEVIN", "ROQUE", "ESPIRITU, KEVIN ROQUE"},
        {"DE GUZMAN", "ANNA", QVariant(), "DE GUZMAN, ANNA"},
        {" DE GUZMAN ", " ANNA ", "  ", "DE GUZMAN, ANNA"},
        {"SANTOS", QVariant(), "CRUZ", "SANTOS, CRUZ"},
        {QVariant(), "LIZA", "MAE", "LIZA MAE"},
        {"REYES", "", QVariant(), "REYES"},
    };
    line(1, "D1", "PH1", 10, 1000);
    line(2, "D1", "PH1", 2, 200, "C", "CM1");
    sqlite("UPDATE inventory.tbInvStockCard SET ReturnedBy = 'RN7' WHERE CreditMemoNum = 'CM1'");
    auto w = open();
    for (const auto& n : names) {
        SCOPED_TRACE(n.printed);
        sqlite("DELETE FROM station.tbEmployee WHERE EmployeeID IN ('PHARM1', 'RN7')");
        for (const char* id : {"PHARM1", "RN7"})
            insert("STATION..tbEmployee",
                   {{"EmployeeID", id}, {"LastName", n.last}, {"FirstName", n.first}, {"MiddleName", n.middle}});
        click(*w, 2);
        const QStringList slip = viewed([&] { w->cmdPrint->click(); });
        ASSERT_EQ(slip.size(), 12);
        EXPECT_EQ(slip[5], n.printed) << "the dispenser";
        EXPECT_EQ(slip[6], n.printed) << "the returning nurse";
        EXPECT_EQ(slip[7], "RN7");
    }
}

TEST_F(ListPostedTest, AMemoWithoutLinesIsLeftAloneAndAFailedRebuildKeepsTheOldLines)
{
    line(1, "D1", "PH1", 10, 1000);
    line(2, "D1", "PH1", 2, 200, "C", "CM1");
    line(3, "D2", "PH1", 1, 100, "C", "CM1");
    insert("INVENTORY..tbInvCMPrint", {{"UserID", "OLD"}, {"IdNum", "A1"}, {"RefNum", "CM1"}, {"Description", "KEPT"}});
    insert("INVENTORY..tbInvCMPrint", {{"UserID", "OLD"}, {"IdNum", "A1"}, {"RefNum", "CM7"}, {"Description", "NO LINES"}});
    auto w = open();

    w->GetChargeRecords("A1", "CM7", 1); // nothing on the stock card under CM7: no erase, no slip
    EXPECT_EQ(printLines().size(), 2);

    sqlite("CREATE TRIGGER inventory.refuse BEFORE INSERT ON tbInvCMPrint WHEN NEW.Description LIKE 'D5W%' "
           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    click(*w, 2);
    msgbox.answer(vbOK);
    w->cmdPrint->click();
    EXPECT_EQ(msgbox.last().text, "disk full\n\nPlease notify your IT department.");
    EXPECT_EQ(printLines(), (QStringList{"OLD|A1|CM1|KEPT||||", "OLD|A1|CM7|NO LINES||||"}));
    EXPECT_TRUE(w->cmdPrint->isEnabled()); // the window stays usable
    EXPECT_FALSE(sharedConnection().inTransaction());
}

TEST_F(ListPostedTest, TheHiddenPrintListAndDrugProfileGiveTheirSevenValues)
{
    line(1, "D1", "PH1", 10, 1500);
    line(2, "D1", "PH1", 2, 250, "C", "CM1");
    auto w = open();
    EXPECT_TRUE(w->cdmPrintPosted->isHidden());
    EXPECT_FALSE(w->cdmPrintPosted->isEnabled());
    EXPECT_TRUE(w->cmdDrugProfile->isHidden());

    QString caption;
    EXPECT_EQ(viewed([&] { w->cdmPrintPosted_Click(); }, &caption),
              (QStringList{"PostedByIndividual.rpt", "A1", "1500", "250", "0", "0", "ST. LUKE'S HEART CENTER", "QUEZON CITY"}));
    EXPECT_EQ(caption, "List of Posted Medicines");
    EXPECT_EQ(viewed([&] { w->cmdDrugProfile_Click(); }, &caption),
              (QStringList{"DrugProfile.rpt", "A1", "DELA CRUZ, ROBERTO M", "CRUZ, JUAN P", "A1", "CCU-01 - CORONARY CARE",
                           "H1", "CCU - CORONARY CARE UNIT"}));
    EXPECT_EQ(caption, "Drug Profile");
}

TEST_F(ListPostedTest, TheOpenerChoosesTheModeByRevenue)
{
    line(1, "S1", "C9", 2, 30, "", nullptr, "21");
    QString title;
    int rows = 0;
    modal.once<frmListPosted>([&](frmListPosted& d) {
        title = d.windowTitle();
        rows = d.flexMSHList->Rows();
        d.cmdClose->click();
    });
    SubsystemWindowInputs inputs;
    inputs.revenue = "CS";
    inputs.idNum = "A1";
    ShowPostedItemsList(inputs);
    EXPECT_EQ(title, "List of Posted Supplies");
    EXPECT_EQ(rows, 2);
}

} // namespace
