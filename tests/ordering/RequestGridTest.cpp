// The request grid: the CODE rule of each department (look-up, price,
// checks, laboratory profiles, remarks), the QTY, STAT and REMARKS rules,
// and Accept, Exit and Delete with what they leave in the orders and both
// profile grids.
#include "OrderingFixture.h"

#include "components/CodeSearchDialog.h"
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "controls/LineEntryGrid.h"
#include "ordering/frmRequest.h"
#include "support/LongEntryGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

namespace {

class RequestGridTest : public OrderingFixture {
protected:
    void SetUp() override
    {
        OrderingFixture::SetUp();
        grantRights({1});
        labExam("TRIG", "TRIGLYCERIDES", "CHE");
        labExam("HDL", "HDL CHOLESTEROL", "CHE");
        labExam("ABG", "ARTERIAL BLOOD GAS", "CHE", "A", "N"); // outside the common list
        for (const char* member : {"TRIG", "HDL"})
            insert("BUILD_FILE..tbCoLabProfile", {{"ProfileID", "LIPP"}, {"MemberExamID", member}});
        insert("BUILD_FILE..tbCoOtherRevenue", {{"OtherRevenueID", "MAMB"}, {"OtherRevenue", "MAMMOGRAPHY"},
                                                {"OtherSectionID", "MI"}, {"RateE", 2500}, {"Status", "A"}});
        insert("BUILD_FILE..tbCoOtherRevenue", {{"OtherRevenueID", "MRIB"}, {"OtherRevenue", "MRI OF THE BRAIN"},
                                                {"OtherSectionID", "MR"}, {"RateE", 9000}, {"Status", "A"}});
        sqlite("UPDATE build_file.tbCoLabExam SET RateA = 100, RateE = 350, RateH = 400;"
               "UPDATE build_file.tbCoLabExam SET RateE = 150, Isprocedure = 1, Openquantity = 1, MaxQty = 2 "
               "WHERE LabexamID = 'ABG';"
               "UPDATE build_file.tbCoXrayExam SET RateE = 600;"
               "UPDATE build_file.tbCoUltraExam SET RateE = 1200;");
        insert("PATIENT_DATA..tbRoom", {{"RoomID", "ISO-1"}, {"StationID", "CCU"}, {"RoomClassID", "Z"}});
        openAdmission();
        Shell.PatientType = "I";
        useCodeSearch();
    }
    void TearDown() override
    {
        window.reset();
        OrderingFixture::TearDown();
    }

    frmRequest& open(const QString& dept)
    {
        window = std::make_unique<frmRequest>(page(), &frmFinal::Get());
        window->setWindowTitle("Request Entry");
        window->txtDept->setText(dept);
        window->setDepartment(dept);
        window->show();
        return *window;
    }
    // Types into the box of the current cell and presses Enter.
    void enter(const QString& text)
    {
        window->txtEntry->setText(text);
        QTest::keyClick(window->txtEntry, Qt::Key_Return);
    }
    // A code with the remarks dialog confirmed as it opens.
    void enterCode(const QString& code, std::function<void(frmRemarks&)> fill = {})
    {
        remarksOK(std::move(fill));
        enter(code);
    }
    FlexGrid& grid() { return *window->mshflexEntry; }
    QStringList line(int r, int to = 7)
    {
        QStringList cells;
        for (int c = 1; c <= to; ++c)
            cells << grid().TextMatrix(r, c);
        return cells;
    }
    QStringList members(const FlexGrid& g)
    {
        QStringList m;
        for (int r = 1; r < g.Rows(); ++r)
            if (!g.TextMatrix(r, 1).isEmpty())
                m << g.TextMatrix(r, 1) + ":" + g.TextMatrix(r, 3);
        return m;
    }

    std::unique_ptr<frmRequest> window;
};

TEST_F(RequestGridTest, ACodeIsLookedUpPricedAndSentThroughTheRemarksOfItsDepartment)
{
    struct Case {
        const char* dept;
        const char* code;
        QStringList line; // CODE to STAT after the remarks
        const char* remarksDept;
        int nextCol; // where the cursor goes: QTY when it is open
    };
    const Case cases[] = {
        // The fixture's clock is a Saturday: laboratory exams default to Stat.
        {"LB", "CBC", {"CBC", "COMPLETE BLOOD COUNT", "1", "350", "HEM", "Y"}, "LB", 6},
        {"LB", "ABG", {"ABG", "ARTERIAL BLOOD GAS", "1", "150", "CHE", "Y"}, "LB", 3},
        {"XR", "CXPA", {"CXPA", "CHEST PA", "1", "600", "", "N"}, "XR", 6},
        {"US", "WAB", {"WAB", "WHOLE ABDOMEN", "1", "1200", "", "N"}, "US", 6},
        {"MI", "MAMB", {"MAMB", "MAMMOGRAPHY", "1", "2500", "", "N"}, "MI", 3},
        {"MR", "MRIB", {"MRIB", "MRI OF THE BRAIN", "1", "9000", "", "N"}, "MR", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        open(c.dept);
        QString remarksDept;
        enterCode(c.code, [&](frmRemarks&) { remarksDept = frmRemarks::DeptID; });
        EXPECT_EQ(remarksDept, c.remarksDept);
        EXPECT_EQ(line(1, 6), c.line);
        EXPECT_EQ(grid().Rows(), 3); // a priced line is complete
        EXPECT_EQ(grid().TextMatrix(2, 0), "2");
        EXPECT_EQ(grid().Col(), c.nextCol);
        EXPECT_EQ(grid().Row(), 1);
    }
    EXPECT_EQ(codeSearch.OtherSectionID, "MR");
}

TEST_F(RequestGridTest, FirstLettersPickAnExamWhoseCodeReplacesTheTypedText)
{
    open("LB");
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) {
        QTest::keyClick(d.txtSearch, Qt::Key_Down); // the second of TRIGLYCERIDES and TROPONIN I
        QTest::keyClick(d.txtSearch, Qt::Key_Return);
    });
    enterCode("TR");
    EXPECT_EQ(grid().TextMatrix(1, 1), "TROP");
    EXPECT_EQ(grid().TextMatrix(1, 2), "TROPONIN I");

    // A search that finds nothing leaves the line and the typed text.
    grid().setRow(2);
    grid().setCol(1);
    enter("ZZZ");
    EXPECT_EQ(window->txtEntry->text(), "ZZZ");
    EXPECT_EQ(line(2), QStringList(7, ""));
    EXPECT_EQ(grid().Col(), 1);
}

TEST_F(RequestGridTest, APriceLetterOutsideAToHLeavesNoAmountAndNoNewLineButAcceptStillCopies)
{
    // The stay's room is of a class without a rate column.
    sqlite("UPDATE patient_data.tbPatient SET RoomID = 'ISO-1'");
    frmFinal::Get().Timer1_Timer();
    open("LB");
    enterCode("CBC");
    EXPECT_EQ(line(1, 5), (QStringList{"CBC", "COMPLETE BLOOD COUNT", "1", "", "HEM"}));
    EXPECT_EQ(grid().Rows(), 2);
    window->cmdOption[0]->click();
    EXPECT_EQ(orders(), QStringList{"LB:CBC"});
}

TEST_F(RequestGridTest, TheSameCodeOnAnyOtherLineIsRefusedTheLastLineIncluded)
{
    open("LB");
    enterCode("CBC");
    grid().setRow(2);
    grid().setCol(1);
    msgbox.answer(vbOK);
    enter("CBC");
    EXPECT_EQ(msgbox.last().text, "Can't request the same examination.");
    EXPECT_EQ(msgbox.last().icon(), vbExclamation);
    EXPECT_EQ(line(2), QStringList(7, ""));
    EXPECT_EQ(window->txtEntry->text(), "");

    // Entering the line's own code again is no duplicate.
    grid().setRow(1);
    enterCode("CBC");
    EXPECT_EQ(grid().TextMatrix(1, 1), "CBC");

    // The last line holds TROP unpriced; TROP entered on line 1 is refused.
    grid().setTextMatrix(2, 1, "TROP");
    grid().setRow(1);
    grid().setCol(1);
    msgbox.answer(vbOK);
    enter("TROP");
    EXPECT_EQ(msgbox.last().text, "Can't request the same examination.");
    EXPECT_EQ(grid().TextMatrix(1, 1), "");
}

TEST_F(RequestGridTest, AnOrderOfTheSameDepartmentAndCodeRefusesTheCode)
{
    orderFromRequestGrid("XR", "CXPA");
    orderFromRequestGrid("LB", "WAB");
    open("XR");
    msgbox.answer(vbOK);
    enter("CXPA");
    EXPECT_EQ(msgbox.last().text, "Examination is already in the Orders List.");
    EXPECT_EQ(line(1), QStringList(7, ""));

    open("US");
    enterCode("WAB"); // only under another department
    EXPECT_EQ(grid().TextMatrix(1, 1), "WAB");
}

TEST_F(RequestGridTest, PendingAndRefusedRepeatsEmptyTheLine)
{
    pendingRequest(kIdNum);
    open("LB");
    msgbox.answer(vbOK);
    enter("CBC");
    EXPECT_TRUE(msgbox.last().text.startsWith("The same exam had been requested at"));
    EXPECT_EQ(line(1), QStringList(7, ""));
    EXPECT_EQ(window->txtEntry->text(), "CBC");

    insert("STATION..tbNurseCommunicationFile",
           {{"Requestnum", "880301"}, {"IDNum", kIdNum}, {"RevenueID", "LB"}, {"ItemID", "TROP"}, {"Quantity", 1},
            {"StationID", "CCU"}, {"RequestDate", QDateTime(QDate(2025, 3, 8), QTime(7, 0))},
            {"RecordStatus", "X"}, {"ProcessDate", QDateTime(QDate(2025, 3, 8), QTime(9, 30))}});
    msgbox.answer(vbNo);
    enter("TROP");
    EXPECT_TRUE(msgbox.last().text.startsWith("This Request has been PROCCESSED TODAY AT "));
    EXPECT_EQ(line(1), QStringList(7, ""));
}

TEST_F(RequestGridTest, ProfilesAreCheckedAgainstTheLinesTheOrdersAndBothProfileGrids)
{
    open("LB");
    enterCode("TRIG");
    grid().setRow(2);
    grid().setCol(1);
    // The profile takes the place of its member's line and stays without remarks.
    msgbox.answer(vbOK);
    enter("LIPP");
    EXPECT_EQ(msgbox.last().text, "The Exam TRIGLYCERIDES in the ORDER LIST is included in this Profile(LIPID PROFILE)");
    EXPECT_EQ(members(*window->mshflexProfileList), (QStringList{"HDL:LIPP", "TRIG:LIPP"}));
    ASSERT_EQ(grid().Rows(), 2);
    EXPECT_EQ(line(1, 7), (QStringList{"LIPP", "LIPID PROFILE", "1", "350", "CHE", "N", ""}));
    EXPECT_EQ(grid().Col(), 1);
    // Enter again completes it, its members there once.
    grid().setRow(1);
    enterCode("LIPP");
    EXPECT_EQ(members(*window->mshflexProfileList), (QStringList{"HDL:LIPP", "TRIG:LIPP"}));
    ASSERT_EQ(grid().Rows(), 3);

    // A member of a profile already entered is refused.
    grid().setRow(2);
    grid().setCol(1);
    msgbox.answer(vbOK);
    enter("HDL");
    EXPECT_EQ(msgbox.last().text, "This Exam HDL CHOLESTEROL is included in this Profile(LIPID PROFILE)");
    EXPECT_EQ(grid().TextMatrix(2, 1), "");

    // A member ordered on the tab goes from the orders when its profile is entered.
    open("LB");
    orderFrom(*page().lstListLaboratory, rowOf(*page().lstListLaboratory, "TRIG"));
    msgbox.answer(vbOK);
    enter("LIPP");
    EXPECT_EQ(orders(), QStringList{""});
    EXPECT_FALSE(isTicked(*page().lstListLaboratory, "TRIG"));

    // And the workspace's profile grid refuses its members too.
    open("LB");
    FlexGrid& theirs = *page().mshflexProfileList;
    theirs.setTextMatrix(1, 1, "HDL");
    theirs.setTextMatrix(1, 2, "HDL CHOLESTEROL");
    theirs.setTextMatrix(1, 3, "LIPP");
    theirs.setTextMatrix(1, 4, "LIPID PROFILE");
    msgbox.answer(vbOK);
    enter("HDL");
    EXPECT_EQ(msgbox.last().text, "This Exam HDL CHOLESTEROL is included in this Profile(LIPID PROFILE)");
    EXPECT_EQ(grid().TextMatrix(1, 1), "");
}

TEST_F(RequestGridTest, AProfileLineGivenAnotherCodeTakesItsMembersAlong)
{
    open("LB");
    enterCode("LIPP");
    ASSERT_EQ(members(*window->mshflexProfileList).size(), 2);
    grid().setRow(1);
    grid().setCol(1);
    enterCode("CBC");
    EXPECT_TRUE(members(*window->mshflexProfileList).isEmpty());
    grid().setRow(2);
    grid().setCol(1);
    enterCode("TRIG"); // no longer a member of anything entered
    EXPECT_EQ(grid().TextMatrix(2, 1), "TRIG");

    // Entered again with the same code, the profile's members are there once.
    open("LB");
    enterCode("LIPP");
    grid().setRow(1);
    grid().setCol(1);
    enterCode("LIPP");
    EXPECT_EQ(members(*window->mshflexProfileList), (QStringList{"HDL:LIPP", "TRIG:LIPP"}));
}

TEST_F(RequestGridTest, QuantityIsCheckedAgainstTheMaximumAndPricedFromTheRate)
{
    open("LB");
    enterCode("ABG"); // maximum 2, rate 150; the cursor is in QTY
    ASSERT_EQ(grid().Col(), 3);
    struct Case {
        const char* typed;
        const char* message; // empty: accepted
        const char* qty;
        const char* amount;
    };
    const Case cases[] = {
        {"3", "Quantity should be > 0 and <=  2.", "1", "150"},
        {"0", "Quantity should be > 0 and <=  2.", "1", "150"},
        {"", "Quantity should be > 0 and <=  2.", "1", "150"},
        {"2", "", "2", "300"},
        {"1", "", "1", "150"},
        {".5", "", "0.5", "75"},
        {"1/2", "", "1", "150"}, // the number checked is the number stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        grid().setCol(3);
        msgbox.clear();
        if (*c.message)
            msgbox.answer(vbOK);
        enter(c.typed);
        EXPECT_EQ(msgbox.texts(), *c.message ? QStringList{c.message} : QStringList{});
        EXPECT_EQ(grid().TextMatrix(1, 3), c.qty);
        EXPECT_EQ(grid().TextMatrix(1, 4), c.amount);
        EXPECT_EQ(grid().Col(), *c.message ? 3 : 6);
        if (*c.message)
            EXPECT_EQ(window->txtEntry->text(), grid().TextMatrix(1, 3)); // refilled from the cell
    }
}

TEST_F(RequestGridTest, DepartmentsWithAnOpenQtyAndNoLimitAllowOne)
{
    open("MI");
    enterCode("MAMB");
    ASSERT_EQ(grid().Col(), 3);
    msgbox.answer(vbOK);
    enter("2");
    EXPECT_EQ(msgbox.last().text, "You can only enter one(1) as quantity for this procedure.");
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
    EXPECT_EQ(grid().TextMatrix(1, 3), "1");
}

TEST_F(RequestGridTest, StatTakesYOrNAndRemarksTakeTheText)
{
    open("LB");
    enterCode("CBC");
    ASSERT_EQ(grid().Col(), 6);
    msgbox.answer(vbOK);
    enter("X");
    EXPECT_EQ(msgbox.last().text, "Please enter Y (STAT) or N (Routine).");
    EXPECT_EQ(grid().TextMatrix(1, 6), "Y");
    EXPECT_EQ(grid().Col(), 7);
    grid().setCol(6);
    enter("n");
    EXPECT_EQ(grid().TextMatrix(1, 6), "N");
    enter("FASTING");
    EXPECT_EQ(grid().TextMatrix(1, 7), "FASTING");
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 1);
}

TEST_F(RequestGridTest, TheLineTakesTheRemarksWhicheverWayTheDialogEnded)
{
    open("XR");
    enterCode("CXPA", [](frmRemarks& d) {
        d.Option1[1]->setChecked(true);
        QTest::keyClicks(d.txtRemarks, "left");
        QTest::keyClick(d.txtRemarks, Qt::Key_Return);
        QTest::keyClicks(d.txtRemarks, "side");
        QTest::keyClicks(d.txtReason, "fall");
        d.chkPortable->click();
    });
    EXPECT_EQ(line(1, 13).mid(5),
              (QStringList{"Y", "LEFT  SIDE", "0", "0", "0", "0", "1", "FALL"}));

    grid().setRow(2);
    grid().setCol(1);
    remarksEsc();
    enter("KUB");
    EXPECT_EQ(grid().TextMatrix(2, 1), "KUB");
    EXPECT_EQ(line(2, 13).mid(5), (QStringList{"Y", "", "0", "0", "0", "0", "0", "FALL"}));
}

TEST_F(RequestGridTest, UnderAStatByPassStatIsLockedAndFilledY)
{
    Workspace.StatBypassActive = true;
    open("LB");
    QString statAtRemarks;
    enterCode("CBC", [&](frmRemarks& d) {
        statAtRemarks = grid().TextMatrix(1, 6);
        d.Option1[0]->setChecked(true);
    });
    EXPECT_EQ(statAtRemarks, "Y");
    EXPECT_EQ(grid().TextMatrix(1, 6), "N"); // the dialog's choice replaces it
    EXPECT_EQ(grid().Col(), 7);              // QTY and STAT locked
    grid().setCol(6);
    EXPECT_TRUE(window->txtEntry->isHidden());
}

TEST_F(RequestGridTest, AcceptCopiesTheLinesAndProfileRowsExitCopiesNothing)
{
    orderFromRequestGrid("XR", "KUB");
    open("LB");
    window->cmdOption[1]->click();
    EXPECT_EQ(orders(), QStringList{"XR:KUB"});

    open("LB");
    enterCode("CBC", [](frmRemarks& d) { QTest::keyClicks(d.txtReason, "fever"); });
    grid().setRow(2);
    grid().setCol(1);
    enterCode("LIPP");
    window->cmdOption[0]->click();
    EXPECT_EQ(orders(), (QStringList{"XR:KUB", "LB:CBC", "LB:LIPP"}));
    QStringList row;
    for (int c = 1; c <= 17; ++c)
        row << page().mshflexOrders->TextMatrix(2, c);
    EXPECT_EQ(row, (QStringList{"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "350", "HEM", "Y", "", "", "", "", "0",
                                "0", "0", "0", "0", "FEVER"}));
    EXPECT_EQ(members(*page().mshflexProfileList), (QStringList{"HDL:LIPP", "TRIG:LIPP"}));

    // An empty grid adds nothing.
    open("LB");
    window->cmdOption[0]->click();
    EXPECT_EQ(orders().size(), 3);
    EXPECT_EQ(members(*page().mshflexProfileList).size(), 2);
}

TEST_F(RequestGridTest, DeleteAsksAndRenumbersAndTakesAProfilesMembersAlong)
{
    open("LB");
    msgbox.answer(vbOK);
    window->cmdOption[2]->click();
    EXPECT_EQ(msgbox.last().text, "Row cannot be deleted because there are no entries yet.");

    enterCode("LIPP");
    grid().setRow(2);
    grid().setCol(1);
    enterCode("CBC");
    grid().setRow(3);
    grid().setCol(1);
    enterCode("TROP");
    ASSERT_EQ(grid().Rows(), 5);

    grid().setRow(1);
    msgbox.answer(vbNo);
    window->cmdOption[2]->click();
    EXPECT_EQ(msgbox.last().text, "Are you sure to delete the request?");
    EXPECT_EQ(grid().TextMatrix(1, 1), "LIPP");

    msgbox.answer(vbYes);
    window->cmdOption[2]->click();
    EXPECT_EQ(grid().TextMatrix(1, 1), "CBC");
    QStringList numbers;
    for (int r = 1; r < grid().Rows(); ++r)
        numbers << grid().TextMatrix(r, 0);
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(members(*window->mshflexProfileList).isEmpty());
    window->cmdOption[0]->click();
    EXPECT_TRUE(members(*page().mshflexProfileList).isEmpty());
}

TEST_F(RequestGridTest, TheUsersScrollLeavesTheKeyboardInTheGrid)
{
    frmRequest& w = open("LB");
    userScrollsKeepTheKeyboardInTheGrid(w, grid(), *w.txtEntry, *w.entry);
}

} // namespace
