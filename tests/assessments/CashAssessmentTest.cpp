// The cash assessment: the look-ups and prices of each kind of line, the
// quantity, oxygen and Stat rules, the line limit, the save with its
// confirmation and its 12 values, and the revoke by double-click.
#include "AssessmentsFixture.h"

#include "charges/frmCdfViewing.h"
#include "charges/frmDoctorsFee.h"
#include "components/ReportEngine.h"
#include "components/frmReportViewer.h"
#include "hospitaldb/Server.h"
#include "shell/frmRequestingDoctor.h"
#include "support/FeeTexts.h"
#include "workspace/WorkspaceState.h"

#include <QApplication>

namespace {

class CashAssessmentTest : public AssessmentsFixture {
protected:
    void SetUp() override
    {
        AssessmentsFixture::SetUp();
        grantRights({9, 22});
        insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 1043}, {"AssessNum", 57}});
        sqlite("UPDATE inventory.tbInvItem SET SellingPriceOut = 12.5 WHERE ItemID = '2001';"
               "UPDATE build_file.tbCoOtherRevenue SET RateB = 40, RateC = 40, RateD = 40, RateE = 40, RateF = 40,"
               " RateG = 40, RateH = 40 WHERE OtherRevenueID = 'OX02';");
        insert("INVENTORY..tbInvItem",
               {{"ItemID", "9001P"}, {"ItemName", "DRESSING PACK"}, {"SellingPriceIn", 1}});
        insert("INVENTORY..tbInvOnHand", {{"LocationID", "21"}, {"ItemID", "9001P"}, {"OnHand", 9}});
        insert("INVENTORY..tbInvPackage", {{"packageid", "9001P"}, {"RateA", 300}, {"RateE", 340}});
        Values ic{{"OtherRevenueID", "ICMO"},
                  {"OtherRevenue", "CARDIAC MONITORING"},
                  {"OtherSectionID", "IC"},
                  {"Status", "A"}};
        const char* rates[] = {"RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH"};
        for (int i = 0; i < 8; ++i)
            ic.emplace_back(QString::fromLatin1(rates[i]), 1000 + 100 * i);
        insert("BUILD_FILE..tbCoOtherRevenue", ic);
        insert("BUILD_FILE..tbCoOtherRevenue", {{"OtherRevenueID", "ICZ"},
                                                {"OtherRevenue", "UNPRICED SERVICE"},
                                                {"OtherSectionID", "IC"},
                                                {"Status", "A"}});
        insert("BUILD_FILE..tbCoDoctorBill",
               {{"DoctorID", "D001"}, {"Description", "CONSULT"}, {"Amount", 800}, {"Status", 1}});
        insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D002"}, {"Lastname", "REYES"}, {"Firstname", "ANA"}});
        arCodes({"CS", "IC", "OX"});
    }
    QStringList line(int row)
    {
        return {cell(row, 2), cell(row, 3), cell(row, 4), cell(row, 5),
                cell(row, 6), cell(row, 8), cell(row, 10)};
    }
    void save() { window->Command1[0]->click(); }
    void put(int row, const QStringList& cols1to6)
    {
        if (grid().Rows() <= row + 1)
            grid().setRows(row + 2);
        for (int c = 0; c < cols1to6.size(); ++c)
            grid().setTextMatrix(row, c + 1, cols1to6[c]);
    }
};

TEST_F(CashAssessmentTest, EachKindOfLineIsLookedUpAndPriced)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* idNum;
        const char* dept;
        const char* code;
        QStringList line; // code, description, quantity, price, amount, AR code, looked-up price
    } cases[] = {
        {"stock in-patient",
         [] {},
         "2510233",
         "CS",
         "2001",
         {"2001", "GAUZE PAD", "1", "10", "10", "ERM-CS", "10"}},
        {"stock out-patient",
         [] {},
         "2510300B",
         "CS",
         "2001",
         {"2001", "GAUZE PAD", "1", "12.5", "12.5", "ERM-CS", "12.5"}},
        {"package",
         [] {},
         "2510233",
         "CS",
         "9001P",
         {"9001P", "DRESSING PACK", "1", " 340", "340", "ERM-CS", " 340"}},
        {"KOVET stock of another department",
         [] { Shell.SiteCode = "KOVET"; },
         "2510233",
         "CS",
         "2001",
         {"2001", "GAUZE PAD", "1", "10", "10", "ERM-CS", "10"}},
        {"service by room class",
         [] {},
         "2510233",
         "IC",
         "ICMO",
         {"ICMO", "CARDIAC MONITORING", "1", "1400", "1400", "ERM-IC", "1400"}},
        {"service of a visit at rate A",
         [] {},
         "2510300B",
         "IC",
         "ICMO",
         {"ICMO", "CARDIAC MONITORING", "1", "1000", "1000", "ERM-IC", "1000"}},
    };
    for (const Case& c : cases) {
        Shell.SiteCode.clear();
        c.arrange();
        delete window.data();
        openCash(c.idNum);
        enter(c.dept);
        enter(c.code);
        EXPECT_EQ(line(1), c.line) << c.name;
        EXPECT_EQ(grid().Rows(), 3) << c.name << ": complete after its look-up";
    }
}

TEST_F(CashAssessmentTest, DoctorsFeeByPickerByRateOrRefused)
{
    openCash();
    enter("MD");
    modal.once<frmDoctorsFee>([](frmDoctorsFee& d) { d.pick(); });
    enter("D001");
    EXPECT_EQ(line(1), (QStringList{"D001", "CRUZ, JUAN", "1", "800", "800", "", "800"}));

    // Without a fee and without shown amounts: refused, the line emptied.
    grid().setRow(2);
    grid().setCol(1);
    window->mshflexEntry_EnterCell();
    enter("MD");
    ok();
    enter("D002");
    EXPECT_EQ(msgbox.texts(), QStringList{"No Record(s) found in the Doctor's Fee table. \r\n"
                                          "Please contact EDP for further assistance."});
    EXPECT_EQ(cell(2, 0), "");
    EXPECT_EQ(cell(2, 1), "");
}

// The cash window's typed fee is quantity x fee: its Stat surcharge, once a
// line, came with the quantity and is not charged again on the fee.
TEST_F(CashAssessmentTest, ATypedFeeIsTheQuantityTimesTheFeeAfterStat)
{
    setting("IsShowAmount", 1);
    setting("isstat", 1); // CashStatRate 10
    openCash();
    enter("MD");
    modal.once<frmDoctorsFee>([](frmDoctorsFee& d) { d.pick(); }); // CONSULT 800
    enter("D001");
    msgbox.answer(vbYes);
    enter("2");
    EXPECT_EQ(cell(1, 6), "1680") << "2 x 800 + 800 x 10%";
    EXPECT_EQ(grid().Col(), 5);
    for (const QString& tooLarge : {QString(20, QLatin1Char('9')), QString(5000, QLatin1Char('9'))}) {
        ok();
        enter(tooLarge);
        EXPECT_EQ(msgbox.last().text,
                  "The amount of CRUZ, JUAN is too large. Please enter a smaller quantity or price.")
            << tooLarge.size();
        EXPECT_EQ(cell(1, 6), "1680");
    }
    // A fee that is no plain number is refused as such, before the minimum
    // could measure its leading digits.
    for (const QString& unreadable : feesThatAreNoPlainNumber()) {
        msgbox.clear();
        ok();
        enter(unreadable);
        EXPECT_EQ(msgbox.texts(), QStringList{feeIsNoNumber("CRUZ, JUAN")}) << unreadable.toStdString();
        EXPECT_EQ(cell(1, 6), "1680") << unreadable.toStdString();
    }
    // An empty fee is a fee of nothing, not one of unreadable digits.
    msgbox.clear();
    ok();
    enter("");
    EXPECT_EQ(msgbox.texts(), QStringList{"Quantity should be greater than zero(0)."});
    EXPECT_EQ(cell(1, 6), "1680");
    ok();
    enter("0");
    EXPECT_EQ(msgbox.last().text, "Quantity should be greater than zero(0).");
    enter("1500.50");
    EXPECT_EQ(cell(1, 6), "3001") << "1500.50 x 2";
    grid().setRow(1);
    grid().setCol(5);
    enter("600");
    EXPECT_EQ(cell(1, 5), "600");
    EXPECT_EQ(cell(1, 6), "1200") << "600 x 2";
}

TEST_F(CashAssessmentTest, ZeroPriceEmptiesTheLineOnlyWhileAmountsAreHidden)
{
    openCash();
    enter("IC");
    ok();
    enter("ICZ");
    EXPECT_EQ(msgbox.texts(), QStringList{"Record(s) indicate that the amount of the item is zero. \r\n"
                                          "Please contact EDP for further assistance."});
    EXPECT_EQ(cell(1, 2), "");

    setting("IsShowAmount", 1);
    delete window.data();
    openCash();
    enter("IC");
    enter("ICZ");
    EXPECT_EQ(cell(1, 3), "UNPRICED SERVICE");
    EXPECT_EQ(grid().Rows(), 2) << "never complete, so no next line";
    // ... and the save names it instead of leaving it out.
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(),
              "The price or amount of UNPRICED SERVICE is zero. Please correct or delete it before saving.");
    EXPECT_EQ(count("station.tbCCUAssessment"), 0);
}

TEST_F(CashAssessmentTest, QuantityOxygenAndStatRules)
{
    struct Case {
        const char* name;
        int computationType;
        int stat;        // 0: not asked
        int psiConsumed; // -1: no PSI reading, -2: the dialog closed
        const char* dept;
        const char* code;
        const char* typed;
        QString quantity;
        QString amount;
    } cases[] = {
        {"12 units", 0, 0, -1, "IC", "ICMO", "12", "12", "16800"},
        {"Stat once a line", 0, vbYes, -1, "CS", "2001", "3", "3", "32.5"},
        {"Stat No", 0, vbNo, -1, "CS", "2001", "3", "3", "30"},
        {"250 PSI", 0, 0, 250, "OX", "OX02", "9", " 250", "100"},
        {"50 PSI", 0, 0, 50, "OX", "OX02", "9", " 50", "40"},
        {"PSI closed", 0, 0, -2, "OX", "OX02", "9", "1", "40"},
        {"by quantity", 1, 0, 250, "OX", "OX02", "9", " 250", "10000"},
        {"by quantity, Stat No keeps it", 1, vbNo, 250, "OX", "OX02", "9", " 250", "10000"},
        {"PSI, Stat Yes once", 0, vbYes, 250, "OX", "OX02", "9", " 250", "110"},
        {"not PSI takes the typed text", 0, 0, -1, "OX", "OX02", "1.5", "1.5", "60"},
        {"not PSI, a leading zero as typed", 0, 0, -1, "OX", "OX02", "02", "02", "80"},
        // 2.5 x 40 = 100, + 25% of 40 once.
        {"not PSI, a trailing zero as typed, Stat Yes once", 0, vbYes, -1, "OX", "OX02", "2.50", "2.50", "110"},
        {"not PSI, half a tank", 0, 0, -1, "OX", "OX02", "1/2", "0.5", "20"},
        {"not PSI, half a tank, Stat Yes once", 0, vbYes, -1, "OX", "OX02", "1/2", "0.5", "30"},
        // Money to the cent: 0.3333 x 40 = 13.332; with Stat once, + 25% of 40 = 23.332.
        {"not PSI, a third of a tank", 0, 0, -1, "OX", "OX02", "1/3", "0.3333", "13.33"},
        {"not PSI, a third of a tank, Stat Yes once", 0, vbYes, -1, "OX", "OX02", "1/3", "0.3333", "23.33"},
        // Zero is taken as typed and charges nothing, surcharge included.
        {"not PSI, zero", 0, 0, -1, "OX", "OX02", "0", "0", "0"},
        {"not PSI, zero, Stat Yes", 0, vbYes, -1, "OX", "OX02", "0", "0", "0"},
    };
    setting("CashStatRate", 25);
    for (const Case& c : cases) {
        setting("isstat", c.stat ? 1 : 0);
        setting("PSIOxygenComputationType", c.computationType);
        delete window.data();
        openCash();
        enter(c.dept);
        enter(c.code);
        if (QLatin1String(c.dept) == "OX") {
            msgbox.answer(c.psiConsumed == -1 ? vbNo : vbYes);
            if (c.psiConsumed != -1)
                modal.once<frmPSIReading>([&c](frmPSIReading& d) {
                    if (c.psiConsumed == -2) {
                        d.lblExit[0]->click();
                        return;
                    }
                    d.txtTank->setText("7");
                    QTest::keyClick(d.txtTank, Qt::Key_Return);
                    d.txtInitialReading->setText("2000");
                    d.txtLastReading->setText(QString::number(2000 - c.psiConsumed));
                    d.lblExit[1]->click();
                });
        }
        if (c.stat)
            msgbox.answer(c.stat);
        enter(c.typed);
        EXPECT_EQ(cell(1, 4), c.quantity) << c.name;
        EXPECT_EQ(cell(1, 6), c.amount) << c.name;
        msgbox.clear();
    }
    EXPECT_EQ(Charges.StatHolidayAnswer, "Y");
}

// Below zero an oxygen quantity is refused at once, and the editor goes
// back on it with the line as it was.
TEST_F(CashAssessmentTest, AnOxygenQuantityBelowZeroIsRefused)
{
    openCash();
    enter("OX");
    enter("OX02");
    for (const char* below : {"-1", "-1/2", "1/-2"}) {
        grid().setRow(1);
        grid().setCol(4);
        window->mshflexEntry_EnterCell();
        msgbox.clear();
        msgbox.answer(vbNo).answer(vbOK);
        enter(below);
        EXPECT_EQ(msgbox.texts(), (QStringList{"Is this a PSI Oxygen?", "Quantity should be greater than zero(0)."}))
            << below;
        EXPECT_EQ((QStringList{cell(1, 4), cell(1, 6)}), (QStringList{"1", "40"})) << below;
        EXPECT_EQ(grid().Col(), 4) << below;
    }
}

// A Stat line is rounded once, after its surcharge of 30% of one unit's
// price (once a line): 1 x 0.125 + 0.0375 = 0.1625 -> 0.16 (rounded before
// the surcharge too: 0.13 + 0.0375 -> 0.17); 3 x 0.125 + 0.0375 = 0.4125 ->
// 0.41; 1 x 0.185 + 0.0555 = 0.2405 -> 0.24. Oxygen read by pressure, 123
// PSI at 10.01 per 100: 12.3123 -> 12.31; with Stat, + 3.003 = 15.3153 ->
// 15.32 (12.31 + 3.003 -> 15.31).
TEST_F(CashAssessmentTest, AStatLineIsRoundedOnceAfterItsSurcharge)
{
    setting("isstat", 1);
    setting("CashStatRate", 30);
    for (auto [id, price] : {std::pair{"3001", 0.125}, {"3002", 0.185}}) {
        insert("INVENTORY..tbInvItem",
               {{"ItemID", id}, {"ItemName", "SWAB"}, {"SellingPriceIn", price}, {"SellingPriceOut", price}});
        insert("INVENTORY..tbInvOnHand", {{"LocationID", "21"}, {"ItemID", id}, {"OnHand", 100}});
    }
    sqlite("UPDATE build_file.tbCoOtherRevenue SET RateA = 10.01, RateE = 10.01 WHERE OtherRevenueID = 'OX02';");
    struct Case {
        const char* code;
        const char* typed; // "PSI": a reading of 123 PSI consumed
        int stat;
        QString amount;
    } cases[] = {
        {"3001", "1", vbYes, "0.16"}, {"3001", "3", vbYes, "0.41"}, {"3002", "1", vbYes, "0.24"},
        {"3001", "3", vbNo, "0.38"},  {"OX02", "PSI", vbNo, "12.31"}, {"OX02", "PSI", vbYes, "15.32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << c.typed << " " << c.stat);
        openCash();
        if (QLatin1String(c.typed) == QLatin1String("PSI")) {
            enter("OX");
            enter("OX02");
            msgbox.answer(vbYes);
            modal.once<frmPSIReading>([](frmPSIReading& d) {
                d.txtTank->setText("7");
                QTest::keyClick(d.txtTank, Qt::Key_Return);
                d.txtInitialReading->setText("2000");
                d.txtLastReading->setText("1877");
                d.lblExit[1]->click();
            });
            msgbox.answer(c.stat);
            enter("1");
        } else {
            enter("CS");
            enter(c.code);
            msgbox.answer(c.stat);
            enter(c.typed);
        }
        EXPECT_EQ(cell(1, 6), c.amount);
        msgbox.expectAllUsed();
        delete window.data();
    }
}

TEST_F(CashAssessmentTest, QuantityRefusalsPutTheEditorBackOnTheQuantity)
{
    setting("AllowZeroOnHand", 1);
    openCash();
    enter("CS");
    enter("2001");
    ok(4);
    enter("0");
    EXPECT_FALSE(box().isHidden());
    EXPECT_EQ(grid().Col(), 4);
    enter("2.5");
    enter("99999999999999999999");
    enter("6");
    EXPECT_EQ(msgbox.texts(),
              (QStringList{"Quantity should be greater than zero(0).",
                           "You are only allowed to enter whole number for quantity.",
                           "The quantity of GAUZE PAD is too large. A quantity must be less than 100000000000000.",
                           "Stock is not enough for the quantity entered. Remaining stock is: 5"}));
    EXPECT_EQ(cell(1, 4), "");
    enter("5");
    EXPECT_EQ(cell(1, 6), "50");
}

TEST_F(CashAssessmentTest, AssessmentMaxItemsStopsTheGridGrowing)
{
    for (int most : {3, 0}) {
        sqlite(
            QStringLiteral("DELETE FROM station.tbNursing_Settings; INSERT INTO station.tbNursing_Settings "
                           "(AssessmentMaxItems) VALUES (%1);")
                .arg(most));
        delete window.data();
        openCash();
        for (const char* code : {"ICMO", "2001", "OX02"}) {
            enter(QString::fromLatin1(code) == "2001" ? "CS" : QString::fromLatin1(code).left(2));
            enter(code);
            if (QString::fromLatin1(code) == "OX02")
                msgbox.answer(vbNo);
            enter("1");
        }
        EXPECT_EQ(grid().Rows() - 1, most == 3 ? 3 : 4) << most;
    }
}

TEST_F(CashAssessmentTest, SaveConfirmsThenWritesTwelveValuesUnderOneNumber)
{
    setting("IsPrintChargeSlip", 1);
    openCash();
    put(1, {"CS", "2001", "GAUZE PAD", "2", "10", "20"});
    put(2, {"IC", "ICMO", "CARDIAC MONITORING", "1", "1400", "1400"});
    // No at "Important Message" writes nothing.
    msgbox.answer(vbNo);
    save();
    EXPECT_EQ(msgbox.texts(), QStringList{"Please verify that the item(s) entered are true and correct.\n\r"
                                          "Do you want to proceed in saving these charge(s)?"});
    EXPECT_EQ(msgbox.last().title, "Important Message");
    EXPECT_EQ(count("station.tbCCUAssessment"), 0);

    msgbox.answer(vbYes);
    accessCode(TestUserId, TestAccessCode);
    modal.once<frmRequestingDoctor>([](frmRequestingDoctor& d) {
        d.txtRequestingDoctor[1]->setText("D001");
        d.txtRequestingDoctor[0]->setText("CRUZ, JUAN");
        d.cmdOption->click();
    });
    save();
    EXPECT_EQ(
        column("SELECT AssessNum || ':' || ItemID || ':' || Amount || ':' || IFNULL(DoctorCode,'') || ':' || "
               "IFNULL(Remarks,'-') || ':' || IFNULL(SpecimenID,'-') FROM station.tbCCUAssessment ORDER BY "
               "TransNum"),
        (QStringList{"CU57:2001:20:D001:-:-", "CU57:ICMO:1400:D001:-:-"}));
    // The slip beside the main window, without remarks; the list reloaded meanwhile.
    bool viewer = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        viewer = viewer || qobject_cast<frmReportViewer*>(w);
    EXPECT_TRUE(viewer);
    const auto report = currentReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->parameterValue(QString(), "Remarks").toString(), "");
    EXPECT_EQ(window->mshflexList->Rows(), 3);
}

TEST_F(CashAssessmentTest, WithoutAnIcLineNoDoctorIsAskedAndAFailureLeavesNothing)
{
    openCash();
    put(1, {"CS", "2001", "GAUZE PAD", "2", "10", "20"});
    put(2, {"OX", "OX02", "OXYGEN TANK", " 250", "40", "100"});
    grid().setTextMatrix(2, 11, "1");
    grid().setTextMatrix(2, 14, "T 7");
    server().failWhenTextContains("sp_Save_Oxygen_Monitoring", "Disk full");
    msgbox.answer(vbYes);
    accessCode(TestUserId, TestAccessCode);
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(), "Disk full\n\nPlease notify your IT department.");
    EXPECT_EQ(count("station.tbCCUAssessment"), 0);
    EXPECT_EQ(cell(2, 2), "OX02");
    server().clearFaults();
    msgbox.answer(vbYes);
    accessCode(TestUserId, TestAccessCode);
    save();
    EXPECT_EQ(column("SELECT IFNULL(DoctorCode,'none') FROM station.tbCCUAssessment"),
              (QStringList{"none", "none"}));
    EXPECT_EQ(column("SELECT TankNum FROM station.tbOxygenMonitoring"), QStringList{"T 7"});
    EXPECT_EQ(column("SELECT AssessNum FROM station.tbCCUChargeSlip"), QStringList{"58"});
}

// The list of charges is headed in words, as Post Charges' list is, not by
// the procedure's column names.
TEST_F(CashAssessmentTest, TheListOfChargesIsHeadedInWords)
{
    insert("STATION..tbCCUAssessment", {{"IDNum", kIdNum},
                                        {"HospNum", kHospNum},
                                        {"AssessNum", "CU40"},
                                        {"RevenueID", "CS"},
                                        {"ItemID", "2001"},
                                        {"Description", "GAUZE PAD"},
                                        {"Quantity", 1},
                                        {"Amount", 10},
                                        {"Status", "Pending"}});
    openCash();
    const FlexGrid& list = *window->mshflexList;
    ASSERT_EQ(list.Cols(), 12);
    QStringList headings;
    for (int c = 1; c < list.Cols(); ++c)
        headings << list.TextMatrix(0, c);
    EXPECT_EQ(headings, (QStringList{"Trans. #", "Patient Name", "Dept. ", "Item. #", " Item   Description    ",
                                     "Assess. #", "QTY", "Amount ", "Date/Time", "User", "Status"}));
    EXPECT_EQ(list.TextMatrix(1, 3), "CS");
    EXPECT_EQ(list.TextMatrix(1, 6), "CU40");
}

TEST_F(CashAssessmentTest, DoubleClickRevokesAfterTheAccessCodeAlone)
{
    insert("STATION..tbCCUAssessment", {{"IDNum", kIdNum},
                                        {"HospNum", kHospNum},
                                        {"AssessNum", "CU40"},
                                        {"RevenueID", "CS"},
                                        {"ItemID", "2001"},
                                        {"Description", "GAUZE PAD"},
                                        {"Quantity", 1},
                                        {"Amount", 10},
                                        {"Status", "Pending"}});
    openCash();
    EXPECT_TRUE(window->mshflexList->isEnabled());
    window->mshflexList->setRow(1);
    window->mshflexList_Click();
    accessCode(TestUserId, TestAccessCode);
    window->mshflexList_DblClick();
    EXPECT_TRUE(msgbox.texts().isEmpty()) << "no question before the access code";
    EXPECT_EQ(column("SELECT Status FROM station.tbCCUAssessment"), QStringList{"REVOKED"});
    EXPECT_EQ(window->mshflexList->TextMatrix(1, 11), "REVOKED");
    ok();
    window->mshflexList_DblClick();
    EXPECT_EQ(msgbox.texts().last(), "Can't revoke this Assessment. It is already been REVOKED.");
}

} // namespace

namespace {

TEST_F(CashAssessmentTest, TheFundButtonIsOnForAPatientWithAFundBalanceAndShowsTheView)
{
    EXPECT_FALSE(openCash().cmdCDF->isEnabled()) << "no fund";
    delete window.data();

    insert("BILLING..tbParsCDFTransaction", {{"hospnum", kHospNum}, {"Amount", 1000}});
    frmCashAssessment& w = openCash();
    ASSERT_TRUE(w.cmdCDF->isEnabled());
    QString total;
    modal.once<frmCdfViewing>([&total](frmCdfViewing& d) {
        total = d.txtTotalCDF->text();
        d.reject();
    });
    w.cmdCDF->click();
    EXPECT_EQ(modal.shown(), QStringList{"frmCdfViewing"});
    EXPECT_EQ(total, "1,000.00");
}

} // namespace
