// The walk-in assessment: the name box, the look-ups and prices of its lines,
// the window-wide locks, Delete and Ignore, the save under "CASH" with a
// charge-slip number and its slip, and the list with its cancel and reprint.
#include "AssessmentsFixture.h"

#include "assessments/frmAssessmentEntry.h"
#include "charges/ChargeSlips.h"
#include "components/ReportEngine.h"
#include "components/frmReportViewer.h"
#include "hospitaldb/Server.h"
#include "shell/frmRequestingDoctor.h"
#include "support/LongEntryGrid.h"
#include "shell/frmTransaction_UserValidation.h"
#include "support/EntryBoxLine.h"
#include "support/FeeTexts.h"
#include "workspace/WorkspaceState.h"

#include <QApplication>

namespace {

class WalkInAssessmentTest : public AssessmentsFixture {
protected:
    void SetUp() override
    {
        AssessmentsFixture::SetUp();
        insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 1041}, {"AssessNum", 57}});
        sqlite("UPDATE inventory.tbInvItem SET SellingPriceOut = 12.5 WHERE ItemID = '2001';");
        insert("INVENTORY..tbInvItem", {{"ItemID", "9001P"}, {"ItemName", "DRESSING PACK"}, {"SellingPriceOut", 1}});
        insert("INVENTORY..tbInvOnHand", {{"LocationID", "21"}, {"ItemID", "9001P"}, {"OnHand", 9}});
        insert("INVENTORY..tbInvPackage", {{"packageid", "9001P"}, {"RateA", 300}, {"RateE", 340}});
        insert("INVENTORY..tbInvItem", {{"ItemID", "2002"}, {"ItemName", "OLD GAUZE"}, {"Inactive", 1}});
        insert("INVENTORY..tbInvOnHand", {{"LocationID", "21"}, {"ItemID", "2002"}, {"OnHand", 1}});
        insert("BUILD_FILE..tbCoRevenueCode", {{"RevenueID", "IC"}, {"Revenue", "IC"}});
        insert("BUILD_FILE..tbCoOtherRevenue", {{"OtherRevenueID", "ICMO"},
                                                {"OtherRevenue", "CARDIAC MONITORING"},
                                                {"OtherSectionID", "IC"},
                                                {"Status", "A"},
                                                {"RateA", 1000},
                                                {"RateE", 1400}});
        arCodes({"CS", "IC"});
        int order = 0;
        for (const char* d : {"CS", "IC", "MD", "OX", "LB", "XR"})
            insert("STATION..tbNurseChargingCodes", {{"RevenueID", d},
                                                     {"ItemName", QString::fromLatin1(d) + " NAME "},
                                                     {"SortOrder", ++order}});
        // The patient selected last has a rate class of its own; a walk-in never takes it.
        Workspace.PatientRateClass = "E";
        Shell.PatientType = "I";
    }
    frmAssessmentEntry& openWalkIn()
    {
        auto* w = qobject_cast<frmAssessmentEntry*>(ShowAssessmentEntryWindow());
        window = w;
        return *w;
    }
    frmAssessmentEntry& walkIn() { return *static_cast<frmAssessmentEntry*>(window.data()); }
    // A line through the editor: department, code and quantity.
    void line(const QString& dept, const QString& code, const QString& quantity = QStringLiteral("1"))
    {
        enter(dept);
        enter(code);
        enter(quantity);
    }
    void save() { walkIn().Command1[0]->click(); }
    QString slipValue(const char* field) { return currentReport()->parameterValue(QString(), field).toString(); }
};

TEST_F(WalkInAssessmentTest, NameBoxTakesCapitalsAndApostrophesAndEnterMovesOnOnlyWithAName)
{
    frmAssessmentEntry& w = openWalkIn();
    EXPECT_EQ(w.windowTitle(), "ASSESSMENT ENTRY");
    QTest::keyClicks(w.txtName, "o'neil, ann");
    EXPECT_EQ(w.txtName->text(), "O'NEIL, ANN");
    w.txtName->clear();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    w.txtName->setFocus();
    QTest::keyClick(w.txtName, Qt::Key_Return);
    EXPECT_TRUE(w.txtName->hasFocus()) << "Enter on an empty name does nothing";
    w.txtName->setText(" ");
    QTest::keyClick(w.txtName, Qt::Key_Return);
    EXPECT_FALSE(w.txtName->hasFocus());
    EXPECT_EQ(w.txtName->text(), " ");

    // No key preview: F3 deletes no line here.
    line("CS", "2001");
    ASSERT_EQ(grid().Rows(), 3);
    grid().setRow(1);
    QTest::keyClick(&box(), Qt::Key_F3);
    EXPECT_EQ(grid().Rows(), 3);
    EXPECT_EQ(cell(1, 2), "2001");
}

// Delete of the last line, the one being typed: the editor goes with the
// current cell to a new empty line after the complete one, never over it.
TEST_F(WalkInAssessmentTest, DeletingTheLastLineGivesTheEditorANewEmptyLine)
{
    // Picked on its code, as Enter left it, or on its department.
    for (const int picked : {2, 1}) {
        SCOPED_TRACE(testing::Message() << "picked on column " << picked);
        delete window.data();
        openWalkIn();
        line("CS", "2001");
        enter("IC");
        ASSERT_EQ(grid().Rows(), 3);
        grid().setCol(picked);
        ASSERT_EQ(currentCell(grid()), (EntryBoxCell{2, picked}));
        msgbox.answer(vbYes);
        walkIn().Command1[4]->click();
        ASSERT_EQ(grid().Rows(), 3);
        EXPECT_EQ(cellsOf(grid(), 1, 1, 3), (QStringList{"CS", "2001", "GAUZE PAD"}));
        EXPECT_EQ(cell(2, 0).trimmed(), "2");
        EXPECT_EQ(cellsOf(grid(), 2, 1, 6).join(""), "");
        EXPECT_FALSE(box().isHidden());
        EXPECT_EQ(cellUnderEntryBox(grid(), box()), (EntryBoxCell{2, 1}));
        EXPECT_EQ(currentCell(grid()), (EntryBoxCell{2, 1}));
        EXPECT_EQ(box().text(), "");
    }
}

// Eleven lines and the view at its foot: Delete shortens the grid and the
// view scrolls up by itself; the editor stays in sight with the keyboard.
TEST_F(WalkInAssessmentTest, PastTheViewDeleteLeavesTheEditorInSightWithTheKeyboard)
{
    openWalkIn();
    line("CS", "2001"); // a department accepted locks the description
    OnScreen screen;
    activate(*window);
    ASSERT_TRUE(fillPastTheView(grid(), *window->entry, 11, "CS"));
    deleteALineInView(grid(), box(), *walkIn().Command1[4], screen, 12, "IC");
    screen.expectAllUsed();
}

// Delete at every length, view and place: the next line typed goes on a
// line of its own after the others, at the walk-in's price (12.50); the
// line that moved up into the gap stays as it was.
TEST_F(WalkInAssessmentTest, AfterDeleteTheNextLineGoesOnALineOfItsOwn)
{
    openWalkIn();
    for (const DeleteCase& c : deleteCases())
        deleteAndTypeTheNextCharge(*window, grid(), box(), *window->entry, *walkIn().Command1[4], c,
                                   {"CS", "2001", "1"}, {"CS", "2001", "GAUZE PAD", "1", "12.5", "12.5"});
}

TEST_F(WalkInAssessmentTest, TheUsersScrollTakesTheEditorAlongWithItsCell)
{
    openWalkIn();
    userScrollsTakeTheEditorAlong(*window, grid(), box(), *window->entry);
}

TEST_F(WalkInAssessmentTest, EachLookUpPricesAWalkInLine)
{
    struct Case {
        const char* name;
        const char* dept;
        const char* code;
        QStringList line; // code, description, quantity, price, amount, location, AR code, looked-up price
    } cases[] = {
        {"stock at the out-patient price", "CS", "2001",
         {"2001", "GAUZE PAD", "1", "12.5", "12.5", "21", "ERM-CS", "12.5"}},
        {"package at rate class A", "CS", "9001P",
         {"9001P", "DRESSING PACK", "1", " 300", "300", "21", "ERM-CS", " 300"}},
        {"service at RateA", "IC", "ICMO",
         {"ICMO", "CARDIAC MONITORING", "1", "1000", "1000", "", "ERM-IC", "1000"}},
        {"doctor's fee", "MD", "D001", {"D001", "CRUZ, JUAN", "1", "0", "", "", "", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWalkIn();
        enter(c.dept);
        enter(c.code);
        EXPECT_EQ((QStringList{cell(1, 2), cell(1, 3), cell(1, 4), cell(1, 5), cell(1, 6), cell(1, 7), cell(1, 8),
                               cell(1, 10)}),
                  c.line);
        EXPECT_TRUE(msgbox.texts().isEmpty());
        delete window.data();
    }
}

TEST_F(WalkInAssessmentTest, RefusalsOfTheLineEntry)
{
    openWalkIn();
    ok();
    enter("ZZ");
    EXPECT_EQ(msgbox.texts().last(), "Department code does not exist.");
    EXPECT_EQ(cell(1, 1), "");
    ok();
    enter("CSX"); // three characters never match a label
    EXPECT_EQ(msgbox.texts().last(), "Department code does not exist.");

    enter("CS");
    ok();
    enter("9999");
    EXPECT_EQ(msgbox.texts().last(), "Code does not exist.");
    ok();
    enter("2002");
    EXPECT_EQ(msgbox.texts().last(), "Record is inactive. Please check build file of items.");
    EXPECT_EQ(msgbox.last().icon(), vbExclamation);
    enter("2001");
    ok(2);
    enter("0");
    EXPECT_EQ(msgbox.texts().last(), "Quantity should be greater than zero.");
    EXPECT_TRUE(box().isHidden());
    grid().setCol(4);
    enter("1.5");
    EXPECT_EQ(msgbox.texts().last(), "You are only allowed to enter whole number for quantity.");
    grid().setCol(4);
    enter("02");
    EXPECT_EQ(cell(1, 4), "02");
    EXPECT_EQ(cell(1, 6), "25");
    EXPECT_EQ(grid().Rows(), 3);

    // The same item again in its department, on a line before the last.
    line("IC", "ICMO");
    enter("CS");
    ok();
    enter("2001");
    EXPECT_EQ(msgbox.texts().last(), "Can't charge the same Medicine/Supply.");
    EXPECT_EQ(cell(3, 3), "");
    grid().setCol(1);
    enter("IC");
    ok();
    enter("ICMO");
    EXPECT_EQ(msgbox.texts().last(), "Can't charge the same item.");
    EXPECT_EQ(cell(3, 2), "");
}

TEST_F(WalkInAssessmentTest, LocksFollowTheLastDepartmentAcceptedOnEveryLine)
{
    setting("IsShowAmount", 1);
    frmAssessmentEntry& w = openWalkIn();
    line("CS", "2001");
    enter("MD");
    enter("D001");
    // After "MD" the unit price opens, on the stock line too.
    EXPECT_FALSE(w.entry->ExcemptCol(5));
    EXPECT_TRUE(w.entry->ExcemptCol(3));
    EXPECT_TRUE(w.entry->ExcemptCol(6));
    EXPECT_FALSE(w.CompleteRow(2)) << "a fee of 0 is not complete while amounts show";
    grid().setCol(5);
    ok();
    enter("0");
    EXPECT_EQ(msgbox.texts().last(), "Quantity should be greater than zero.");
    // A fee that is no plain number is refused as such, before the minimum
    // could measure its leading digits.
    for (const QString& unreadable : feesThatAreNoPlainNumber()) {
        msgbox.clear();
        ok();
        enter(unreadable);
        EXPECT_EQ(msgbox.texts(), QStringList{feeIsNoNumber("CRUZ, JUAN")}) << unreadable.toStdString();
        EXPECT_EQ(cell(2, 5), "0") << unreadable.toStdString();
    }
    // An empty fee is a fee of nothing, not one of unreadable digits.
    msgbox.clear();
    ok();
    enter("");
    EXPECT_EQ(msgbox.texts(), QStringList{"Quantity should be greater than zero."});
    EXPECT_EQ(cell(2, 5), "0");
    enter("1500.50");
    EXPECT_EQ(cell(2, 6), "1500.5");
    grid().setRow(2);
    grid().setCol(5);
    enter("500");
    EXPECT_EQ(cell(2, 5), "500");
    EXPECT_EQ(cell(2, 6), "500");
    EXPECT_TRUE(w.CompleteRow(2));
    // Another department locks it again for every line.
    grid().setRow(3);
    grid().setCol(1);
    enter("IC");
    EXPECT_TRUE(w.entry->ExcemptCol(5));
}

TEST_F(WalkInAssessmentTest, DeleteRenumbersAlsoOnNoAndIgnoreLeavesOneEmptyLine)
{
    frmAssessmentEntry& w = openWalkIn();
    w.txtName->setText("SANTOS, ANA");
    line("CS", "2001");
    line("IC", "ICMO");
    line("CS", "9001P");
    ASSERT_EQ(grid().Rows(), 5);
    grid().setRow(2);
    msgbox.answer(vbNo);
    w.Command1[4]->click();
    EXPECT_EQ(msgbox.texts().last(), "Are you sure to delete CARDIAC MONITORING?");
    EXPECT_EQ((QStringList{cell(1, 0), cell(2, 0), cell(4, 0)}), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(w.RowCounter(), 4);
    grid().setRow(2);
    msgbox.answer(vbYes);
    w.Command1[4]->click();
    EXPECT_EQ(grid().Rows(), 4);
    EXPECT_EQ(cell(2, 2), "9001P");
    EXPECT_EQ(w.RowCounter(), 3);

    grid().setRow(3);
    ok();
    w.Command1[4]->click();
    EXPECT_EQ(msgbox.texts().last(), "Row cannot be deleted because there are no entries yet.");

    w.Command1[1]->click();
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(cell(1, 0), "");
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(w.RowCounter(), 1);
    EXPECT_EQ(w.txtName->text(), "SANTOS, ANA");
}

TEST_F(WalkInAssessmentTest, SavesUnderCashWithChargeSlipNumbersAndShowsTheSlip)
{
    Shell.PatientWardName = "WARD 3";
    RequestingDoctor.RequestingDoctorCode = "D777"; // left by a save in another window
    RequestingDoctor.RequestingDoctorName = "OLD, DOCTOR";
    // A charge slip staged for its print by another window stays staged.
    insert("STATION..tbCCUChargePrint", {{"ItemID", "ICMO"}, {"Amount", 1000}, {"Quantity", 1}, {"RevenueID", "IC"}});
    frmAssessmentEntry& w = openWalkIn();
    w.txtName->setText("O'NEIL, ANN");
    line("CS", "2001", "2");
    line("MD", "D001");
    accessCode(TestUserId, TestAccessCode);
    save();
    EXPECT_EQ(column("SELECT ItemID FROM station.tbCCUChargePrint"), QStringList{"ICMO"});
    EXPECT_EQ(column("SELECT HospNum || '|' || IDNum || '|' || PatientName || '|' || ItemID || '|' || "
                     "Quantity || '|' || AssessNum || '|' || Amount || '|' || UserID || '|' || RevenueID || '|' || "
                     "IFNULL(DoctorCode, '') FROM station.tbCCUAssessment ORDER BY TransNum"),
              (QStringList{"CASH|CASH|O'NEIL, ANN|2001|2|C1041A|25|" + TestUserId + "|CS|",
                           "CASH|CASH|O'NEIL, ANN|D001|1|C1041A|0|" + TestUserId + "|MD|"}));
    EXPECT_EQ(column("SELECT AssessNum FROM station.tbCCUChargeSlip"), QStringList{"57"});
    // The slip: nine values, the ward the receivable update loaded last, the staged lines printed.
    const auto report = currentReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(slipValue("AssessNum"), "C1041A");
    EXPECT_EQ(slipValue("AssessDate"), Shell.ServerDateTime.toString("MM/dd/yyyy"));
    EXPECT_EQ(slipValue("PatientName"), "O'NEIL, ANN");
    EXPECT_EQ((QStringList{slipValue("HospNum"), slipValue("IDNum"), slipValue("PatientType"), slipValue("Blank"),
                           slipValue("Ward")}),
              (QStringList{"CASH", "CASH", "ER/OPD", "", "WARD 3"}));
    EXPECT_EQ(slipValue("AssessTime"), Shell.ServerDateTime.toString("hh:mm:ss AP"));
    EXPECT_TRUE(report->render()->html().contains("GAUZE PAD"));
    // The window starts the next assessment.
    EXPECT_EQ(w.txtName->text(), "");
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_FALSE(w.mshflexList->isEnabled());

    // A charge slip posted meanwhile takes the number between.
    EXPECT_EQ(AllocateChargeSlipNumber().value_or(QString()), "C1042A");
    w.txtName->setText("REYES, LITO");
    line("IC", "ICMO");
    accessCode(TestUserId, TestAccessCode);
    modal.once<frmRequestingDoctor>([](frmRequestingDoctor& d) {
        d.txtRequestingDoctor[1]->setText("D001");
        d.txtRequestingDoctor[0]->setText("CRUZ, JUAN");
        d.cmdOption->click();
    });
    save();
    EXPECT_EQ(column("SELECT AssessNum || ':' || IFNULL(DoctorCode, '') FROM station.tbCCUAssessment "
                     "WHERE ItemID = 'ICMO'"),
              QStringList{"C1043A:D001"});
}

TEST_F(WalkInAssessmentTest, RefusedSavesWriteNothing)
{
    frmAssessmentEntry& w = openWalkIn();
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(), "Please enter the patient`s name.");
    w.txtName->setText("CRUZ, ANA");
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(), "Can't save a blank charge! Please enter charges first.");

    // A described line that is not complete names itself.
    setting("IsShowAmount", 1);
    w.Command1[1]->click();
    delete window.data();
    frmAssessmentEntry& shown = openWalkIn();
    shown.txtName->setText("CRUZ, ANA");
    line("CS", "2001");
    enter("MD");
    enter("D001");
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(), "CRUZ, JUAN is not complete. Please complete or delete it before saving.");

    // The access code abandoned.
    grid().setRow(2);
    grid().setCol(5);
    enter("300");
    accessCode(QString(), QString());
    save();
    EXPECT_EQ(count("station.tbCCUAssessment"), 0);

    // A failure on the second line leaves neither the first nor the number taken.
    server().failWhenTextContains("'D001'", "Disk full");
    accessCode(TestUserId, TestAccessCode);
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(), "Disk full\n\nPlease notify your IT department.");
    EXPECT_EQ(count("station.tbCCUAssessment"), 0);
    EXPECT_EQ(column("SELECT Chargeslip FROM station.tbCCUChargeSlip"), QStringList{"1041"});
    EXPECT_EQ(cell(2, 2), "D001");
    server().clearFaults();

    // Without a counter row nothing is written.
    sqlite("DELETE FROM station.tbCCUChargeSlip;");
    accessCode(TestUserId, TestAccessCode);
    ok();
    save();
    EXPECT_EQ(msgbox.texts().last(), "No chargeslip sequence number set for CCU.");
    EXPECT_EQ(count("station.tbCCUAssessment"), 0);
    EXPECT_EQ(grid().Rows(), 4);
}

TEST_F(WalkInAssessmentTest, ListCancelsOnlyPendingAndReprintsAnyStatus)
{
    const char* statuses[] = {"Pending", "Given", "REVOKED"};
    for (int i = 0; i < 3; ++i)
        insert("STATION..tbCCUAssessment", {{"TransNum", 10 + i},
                                            {"IDNum", "CASH"},
                                            {"HospNum", "CASH"},
                                            {"PatientName", QStringLiteral("WALK IN %1").arg(i)},
                                            {"AssessNum", QStringLiteral("C90%1A").arg(i)},
                                            {"AssessDate", QStringLiteral("2026-01-0%1 10:00:00").arg(i + 1)},
                                            {"RevenueID", "CS"},
                                            {"ItemID", "2001"},
                                            {"Description", "GAUZE PAD"},
                                            {"Quantity", 1},
                                            {"Amount", 10},
                                            {"Status", statuses[i]}});
    insert("STATION..tbCCUAssessment", {{"IDNum", kIdNum}, {"AssessNum", "CU40"}, {"Status", "Pending"}});
    frmAssessmentEntry& w = openWalkIn();
    EXPECT_FALSE(w.mshflexList->isEnabled()) << "listed only on request";
    w.Command1[3]->click();
    FlexGrid& list = *w.mshflexList;
    ASSERT_EQ(list.Rows(), 4);
    auto rowOf = [&](const QString& status) {
        for (int r = 1; r < list.Rows(); ++r)
            if (list.TextMatrix(r, 11) == status)
                return r;
        return -1;
    };
    list.setRow(rowOf("Given"));
    w.mshflexList_Click();
    EXPECT_TRUE(w.cmdOption[0]->isEnabled());
    ok();
    w.cmdOption[1]->click();
    EXPECT_EQ(msgbox.texts().last(), "Can't revoke this assessment. It is already been PROCESSED BY the CASHIER.");
    list.setRow(rowOf("REVOKED"));
    ok();
    w.mshflexList_DblClick();
    EXPECT_EQ(msgbox.texts().last(), "Can't revoke this assessment. It is already been REVOKED.");

    // Reprint of a revoked assessment, no access code asked.
    w.cmdOption[0]->click();
    ASSERT_TRUE(currentReport());
    EXPECT_EQ(slipValue("AssessNum"), "C902A");
    EXPECT_EQ(slipValue("PatientName"), "WALK IN 2");

    list.setRow(rowOf("Pending"));
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) {
        EXPECT_EQ(d.PostOrCancel, 1);
        d.txtUserID->setText(TestUserId);
        d.txtAccessCode->setText(TestAccessCode);
        d.txtRemarks->setPlainText("WRONG PERSON");
        d.cmdOK->click();
    });
    w.cmdOption[1]->click();
    EXPECT_EQ(column("SELECT Status || '|' || RevokeBy || '|' || RevokeReason FROM station.tbCCUAssessment "
                     "WHERE TransNum = 10"),
              QStringList{"REVOKED|" + TestUserId + "|WRONG PERSON"});
    EXPECT_FALSE(w.cmdOption[1]->isEnabled());
    EXPECT_EQ(list.TextMatrix(rowOf("REVOKED"), 11), "REVOKED");
    EXPECT_EQ(rowOf("Pending"), -1);
}

} // namespace
