// The receivable line entry on the demo hospital's catalogue: look-ups and
// their prices, the window-wide locks, the fee floor, F3 and oxygen lines.
#include "ReceivablesFixture.h"

#include "charges/CaptionButton.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmPSIReading.h"
#include "shell/settings.h"
#include "support/EntryBoxLine.h"
#include "support/FeeTexts.h"
#include "support/LongEntryGrid.h"

namespace {

class ReceivableEntryTest : public ReceivablesFixture {
protected:
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        open();
        choose("2510215");
    }
    QStringList cells(int row, int from, int to)
    {
        QStringList out;
        for (int c = from; c <= to; ++c)
            out << cell(row, c);
        return out;
    }
    void feePicker()
    {
        modal.once<frmDoctorsFee>([](frmDoctorsFee& d) { QTest::keyClick(d.mshFlexDoctorsFee, Qt::Key_Return); });
    }
};

TEST_F(ReceivableEntryTest, ServicePricesByRateClassOrPlanAndCarriesTheReceivableArCode)
{
    enter("IC");
    enter("ICMO");
    EXPECT_EQ(cell(1, 3), "CARDIAC MONITORING, PER DAY");
    const QString byClass = cell(1, 5);
    EXPECT_EQ(cell(1, 8), "1310-IC-01");
    EXPECT_EQ(cell(1, 10), byClass);
    EXPECT_EQ(grid().Rows(), 3); // complete: a new line
    EXPECT_EQ(grid().Col(), 4);

    // Priced at "H" for a plan patient once the hospital prices plans.
    sql("UPDATE STATION..tbNurseSetup SET value = '1' WHERE Field = 'EnableCCUHMORate'");
    delete window.data();
    open();
    choose("2510215");
    enter("IC");
    enter("ICIP");
    EXPECT_EQ(cell(1, 5), "900");
    EXPECT_NE(byClass, "2700");
}

TEST_F(ReceivableEntryTest, DepartmentRulesAndWindowWideLocks)
{
    ok();
    enter("ZZ");
    EXPECT_EQ(msgbox.last().text, "Department code does not exist.");
    EXPECT_EQ(cell(1, 1), "ZZ");
    // The fee column opens after "MD", for every line, until another department.
    enter("MD");
    EXPECT_FALSE(window->entry->ExcemptCol(5));
    feePicker();
    enter("D001");
    EXPECT_EQ(cells(1, 1, 6), (QStringList{"MD", "D001", "CRUZ, JUAN", "1", "2000", "2000"}));
    grid().setRow(1);
    grid().setCol(5);
    ok();
    enter("1000");
    EXPECT_EQ(msgbox.last().text, "Unit Price should be greater >= 2000");
    EXPECT_EQ(msgbox.last().buttons, vbOKOnly);
    EXPECT_EQ(cell(1, 5), "2000");
    // A fee that is no plain number is refused as such, before the minimum
    // could measure its leading digits.
    const QStringList unreadables = feesThatAreNoPlainNumber() << QStringLiteral("2500/2");
    for (const QString& unreadable : unreadables) {
        grid().setCol(5);
        msgbox.clear();
        ok();
        enter(unreadable);
        EXPECT_EQ(msgbox.texts(), QStringList{feeIsNoNumber("CRUZ, JUAN")}) << unreadable.toStdString();
        EXPECT_EQ(cells(1, 5, 6), (QStringList{"2000", "2000"})) << unreadable.toStdString();
    }
    grid().setCol(5);
    ok();
    enter("1500.50");
    EXPECT_EQ(msgbox.last().text, "Unit Price should be greater >= 2000");
    grid().setCol(5);
    enter("2500.50");
    EXPECT_EQ(cells(1, 5, 6), (QStringList{"2500.50", "2500.5"}));
    grid().setRow(1);
    grid().setCol(5);
    enter("2500");
    EXPECT_EQ(cell(1, 6), "2500");
    // An empty fee is below the minimum, not a fee of unreadable digits: the
    // minimum's answer, and the price and the editor back at it.
    grid().setRow(1);
    grid().setCol(5);
    msgbox.clear();
    ok();
    enter("");
    EXPECT_EQ(msgbox.texts(), QStringList{"Unit Price should be greater >= 2000"});
    EXPECT_EQ(cells(1, 5, 6), (QStringList{"2000", "2000"})) << "the 2500 typed before is not charged";
    EXPECT_EQ(box().text(), "2000");
    grid().setRow(2);
    grid().setCol(1);
    enter("IC");
    EXPECT_TRUE(window->entry->ExcemptCol(5));
    // Changing a described line's department asks first; No keeps it.
    grid().setRow(1);
    grid().setCol(1);
    msgbox.answer(vbNo);
    enter("IC");
    EXPECT_EQ(msgbox.last().text, "This will remove CRUZ, JUAN.\r\n\r\nAre you sure you want to continue?");
    EXPECT_EQ(cell(1, 1), "MD");
}

TEST_F(ReceivableEntryTest, ADoctorWithoutAFeeAndAFreeServiceAreRefusedAndTheLineEmptied)
{
    // With the amounts hidden every doctor is priced from the fee table, and
    // a line without a price is nobody's to correct.
    const bool shown = HospitalSettings.IsShowAmount;
    HospitalSettings.IsShowAmount = false;
    sql("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, Status) "
        "VALUES ('D099', 'DELA PAZ', 'PEDRO', 'A')");
    sql("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, "
        "IsOpenCLose, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, Status) "
        "VALUES ('ICZZ', 'FREE MONITORING', 'IC', '0', 0, 0, 0, 0, 0, 0, 0, 0, 'A')");
    struct Case {
        const char* dept;
        const char* code;
        QString refusal;
    } cases[] = {
        {"MD", "D099",
         "No Record(s) found in the Doctor's Fee table. \r\nPlease contact EDP for further assistance."},
        {"IC", "ICZZ",
         "Record(s) indicate that the amount of the item is zero! \r\n"
         "Please contact EDP for further assistance."},
    };
    for (const Case& c : cases) {
        enter(c.dept);
        ok();
        enter(c.code);
        EXPECT_EQ(msgbox.last().text, c.refusal) << c.code;
        EXPECT_EQ(msgbox.last().title, "Notification") << c.code;
        EXPECT_EQ(msgbox.last().icon(), vbCritical) << c.code;
        EXPECT_EQ(cells(1, 1, 15), QStringList(15)) << c.code << ": the line emptied";
        EXPECT_EQ(grid().Col(), 1) << c.code << ": the editor back on the department";
        EXPECT_EQ(grid().Rows(), 2) << c.code;
    }
    HospitalSettings.IsShowAmount = shown;
}

TEST_F(ReceivableEntryTest, QuantityRulesAndF3RemovesTheCurrentLine)
{
    for (const char* code : {"ICMO", "ICIP", "ICSP"}) {
        enter("IC");
        enter(code);
        enter("1");
    }
    ASSERT_EQ(grid().Rows(), 5);
    grid().setRow(1);
    grid().setCol(4);
    ok(3);
    enter("0");
    grid().setCol(4);
    enter("1.5");
    grid().setCol(4);
    enter("99999999999999999999");
    EXPECT_EQ(msgbox.texts(), (QStringList{"Quantity should be greater than zero(0).",
                                           "You are only allowed to enter whole number for quantity.",
                                           "The quantity of " + cell(1, 3).trimmed()
                                               + " is too large. A quantity must be less than 100000000000000."}));
    EXPECT_EQ(cell(1, 4), "1");
    grid().setRow(3);
    grid().setCol(1);
    QTest::keyClick(&box(), Qt::Key_F3);
    EXPECT_EQ(grid().Rows(), 4);
    EXPECT_EQ(cell(1, 2), "ICMO");
    EXPECT_EQ(cell(2, 2), "ICIP");
    EXPECT_EQ(cell(3, 2), "");
}

// Wherever the editor goes (F3, the Delete button, a long grid), the current
// cell goes with it: what is typed lands on the line the editor shows.
TEST_F(ReceivableEntryTest, WhatIsTypedGoesToTheLineTheEditorShows)
{
    enter("IC");
    enter("ICIP");
    enter("1");
    enter("IC");
    enter("ICMO");
    enter("2");
    ASSERT_EQ(grid().Rows(), 4);
    const QStringList monitoring = cells(2, 1, 6);
    ASSERT_EQ(cells(2, 1, 4), (QStringList{"IC", "ICMO", "CARDIAC MONITORING, PER DAY", "2"}));

    // F3 on line 1: the monitoring moves up, the editor and the current cell
    // stand on the empty line 2, and a department typed there asks nothing.
    grid().setRow(1);
    grid().setCol(1);
    QTest::keyClick(&box(), Qt::Key_F3);
    EXPECT_EQ(cellUnderEntryBox(grid(), box()), (EntryBoxCell{2, 1}));
    EXPECT_EQ(currentCell(grid()), (EntryBoxCell{2, 1}));
    enter("OX");
    EXPECT_EQ(cells(1, 1, 6), monitoring);
    EXPECT_EQ(cell(2, 1), "OX");

    // The Delete button on that last line: the line goes, and the editor
    // stands on a new empty line after the complete one, never over it.
    msgbox.answer(vbYes);
    window->Command1[4]->click();
    ASSERT_EQ(grid().Rows(), 3);
    EXPECT_EQ(cells(1, 1, 6), monitoring);
    EXPECT_EQ(cells(2, 1, 6).join(""), "");
    EXPECT_FALSE(box().isHidden());
    EXPECT_EQ(cellUnderEntryBox(grid(), box()), (EntryBoxCell{2, 1}));
    EXPECT_EQ(currentCell(grid()), (EntryBoxCell{2, 1}));

    // Ten lines: the editor on the first column of line 10 stands on line 10.
    grid().setRows(11);
    for (int r = 2; r <= 9; ++r)
        for (int c = 0; c <= 6; ++c)
            grid().setTextMatrix(r, c, cell(1, c));
    grid().setRow(10);
    grid().setCol(1);
    EXPECT_EQ(cellUnderEntryBox(grid(), box()), (EntryBoxCell{10, 1}));
    // Fifteen: a line below the ones in view comes into view with the editor.
    grid().setRows(16);
    grid().setRow(15);
    EXPECT_FALSE(box().isHidden());
    EXPECT_EQ(cellUnderEntryBox(grid(), box()), (EntryBoxCell{15, 1}));
    EXPECT_EQ(cells(1, 1, 6), monitoring);
}

// Eleven charges and the view at its foot: F3 and Delete shorten the grid and
// the view scrolls up by itself; the editor stays in sight with the keyboard.
TEST_F(ReceivableEntryTest, PastTheViewF3AndDeleteLeaveTheEditorInSightWithTheKeyboard)
{
    OnScreen screen;
    activate(*window);
    ASSERT_TRUE(fillPastTheView(grid(), *window->entry, 11, "CS"));
    f3OnALineInView(grid(), box(), 11, "IC");
    ASSERT_TRUE(fillPastTheView(grid(), *window->entry, 11, "CS"));
    deleteALineInView(grid(), box(), *window->Command1[4], screen, 12, "IC");
    screen.expectAllUsed();
}

// Delete at every length, view and place: the next charge typed goes on a
// line of its own after the others (DEFIBRILLATION at room class D: 2500 x
// 1.3); the line that moved up into the gap stays as it was.
TEST_F(ReceivableEntryTest, AfterDeleteTheNextChargeGoesOnALineOfItsOwn)
{
    for (const DeleteCase& c : deleteCases())
        deleteAndTypeTheNextCharge(*window, grid(), box(), *window->entry, *window->Command1[4], c,
                                   {"IC", "ICDF", "1"}, {"IC", "ICDF", "DEFIBRILLATION", "1", "3250", "3250"});
}

TEST_F(ReceivableEntryTest, TheUsersScrollLeavesTheKeyboardInTheGrid)
{
    userScrollsKeepTheKeyboardInTheGrid(*window, grid(), box(), *window->entry);
}

TEST_F(ReceivableEntryTest, APsiLineKeepsItsFlagToItself)
{
    enter("OX");
    enter("OX02");
    msgbox.answer(vbYes);
    modal.once<frmPSIReading>([](frmPSIReading& d) {
        d.txtTank->setText("7");
        QTest::keyClick(d.txtTank, Qt::Key_Return);
        d.txtInitialReading->setText("2000");
        d.txtLastReading->setText("1750");
        d.lblExit[1]->click();
    });
    enter("1");
    EXPECT_EQ(cell(1, 4), " 250");
    EXPECT_EQ(cell(1, 11), "1");
    // A later doctor's line still takes its typed fee.
    grid().setRow(2);
    grid().setCol(1);
    enter("MD");
    feePicker();
    enter("D001");
    grid().setRow(2);
    grid().setCol(5);
    enter("2000");
    EXPECT_EQ(cell(2, 5), "2000");
    EXPECT_EQ(cell(2, 6), "2000");
}

// An oxygen line answered No takes any quantity that is not below zero: 0
// charges nothing and leaves the line incomplete, and the save asks for it
// to be completed; below zero is refused at once.
TEST_F(ReceivableEntryTest, AnOxygenLineAnsweredNoTakesZeroButNothingBelow)
{
    enter("OX");
    enter("OX03"); // OXYGEN TANK, SMALL (PER PSI) at 1.50
    ASSERT_EQ(cells(1, 4, 6), (QStringList{"1", "1.5", "1.5"}));
    for (const char* zero : {"0", "0/3"}) {
        grid().setRow(1);
        grid().setCol(4);
        msgbox.clear();
        msgbox.answer(vbNo);
        enter(zero);
        EXPECT_EQ(msgbox.texts(), QStringList{"Is this a PSI Oxygen?"}) << zero;
        EXPECT_EQ(cells(1, 4, 6), (QStringList{"0", "1.5", "0"})) << zero;
        EXPECT_EQ(cell(1, 11), "0") << zero;
        EXPECT_FALSE(window->CompleteRow(1)) << zero;
    }
    for (const char* below : {"-1", "-1/2"}) {
        grid().setRow(1);
        grid().setCol(4);
        msgbox.clear();
        msgbox.answer(vbNo).answer(vbOK);
        enter(below);
        EXPECT_EQ(msgbox.texts(), (QStringList{"Is this a PSI Oxygen?", "Quantity should be greater than zero(0)."}))
            << below;
        EXPECT_EQ(cells(1, 4, 6), (QStringList{"0", "1.5", "0"})) << below << ": the line as it was";
    }
    msgbox.clear();
    ok();
    window->Command1[0]->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"Please complete the charge for OXYGEN TANK, SMALL (PER PSI)."});
    EXPECT_EQ(rows("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE IDNum = '2510215' AND ItemID = 'OX03'"),
              QStringList{"0"});
}

TEST_F(ReceivableEntryTest, AMedicineMustBeKnownAndActiveBeforeItIsCharged)
{
    // Two items kept and stocked at the pharmacy, one of them withdrawn from use.
    for (const char* item : {"('4001', 'DIGOXIN', '500 mcg ampule', 1, 210, 200)",
                             "('4002', 'DIGOXIN', '250 mcg tablet', 0, 12.5, 10)"})
        sql(QStringLiteral("INSERT INTO INVENTORY..tbInvItem (ItemID, ItemName, Description, Inactive, "
                           "SellingPriceIn, SellingPriceOut) VALUES ") +
            item);
    sql("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('20', '4001', 30)");
    sql("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('20', '4002', 30)");
    struct Case {
        const char* code;
        QString refusal; // empty: charged
        int icon;
    } cases[] = {
        {"4999", "Code does not exist.", vbInformation},
        {"4001", "Record is inactive. Please check build file of items.", vbExclamation},
        {"4002", "", 0},
    };
    enter("PH");
    for (const Case& c : cases) {
        if (!c.refusal.isEmpty())
            ok();
        enter(c.code);
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(cells(1, 2, 6), (QStringList{"4002", "DIGOXIN 250 mcg tablet", "1", "12.5", "12.5"}));
            continue;
        }
        EXPECT_EQ(msgbox.last().text, c.refusal) << c.code;
        EXPECT_EQ(msgbox.last().icon(), c.icon) << c.code;
        EXPECT_EQ(cells(1, 2, 6), QStringList(5)) << c.code << ": nothing charged";
        EXPECT_EQ(grid().Rows(), 2) << c.code;
    }
}

} // namespace
