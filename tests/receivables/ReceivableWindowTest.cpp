// The receivable window: the stay search, the header it loads, the patient
// list's selection put back on closing, and the duplicate-line test.
#include "ReceivablesFixture.h"

#include "controls/KeyFilters.h"
#include "hospitaldb/Server.h"
#include "shell/globals.h"

#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>
#include <functional>

namespace {

// The fixture subclass adds nothing of its own; it only gives TEST_F a name for the tests below,
// which share the fixture's helpers (open, choose, enter, cell, grid, sql, server, msgbox).
class ReceivableWindowTest : public ReceivablesFixture {};

TEST_F(ReceivableWindowTest, SearchFieldsTakeOneCriterionAndTheirOwnKeys)
{
    frmSearchRecievable d;
    d.show();
    d.txtSearch[0]->setFocus();
    // The name field upper-cases what is typed and drops both the digit and the apostrophe, so
    // "pad1i'" leaves "PADI".
    QTest::keyClicks(d.txtSearch[0], "pad1i'");
    EXPECT_EQ(d.txtSearch[0]->text(), "PADI");
    EXPECT_TRUE(d.Command1->isEnabled());
    // Moving focus to the next field clears the first one and disables Command1, so the search
    // holds one criterion at a time.
    d.txtSearch[1]->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.txtSearch[0]->text(), "");
    EXPECT_FALSE(d.Command1->isEnabled());
    // Unlike the name field, this field keeps digits and letters and drops only the apostrophe, so
    // "00'0a" leaves "000a".
    QTest::keyClicks(d.txtSearch[1], "00'0a");
    EXPECT_EQ(d.txtSearch[1]->text(), "000a");
    EXPECT_TRUE(d.Command1->isEnabled());
    // Enter runs the search even with nothing to find.
    d.txtSearch[1]->clear();
    // Rows() counts the header row 0, which the loops below skip, so 2 means the header plus one
    // line, with the list still disabled.
    QTest::keyClick(d.txtSearch[1], Qt::Key_Return);
    EXPECT_FALSE(d.MSHFlexList->isEnabled());
    EXPECT_EQ(d.MSHFlexList->Rows(), 2);
    EXPECT_TRUE(d.ProgressBar1->isHidden());
    EXPECT_TRUE(d.optPatientType[1]->isHidden());
    EXPECT_FALSE(d.optPatientType[1]->isEnabled());
}

TEST_F(ReceivableWindowTest, ResultsAreColouredBilledOverCashBasisAndEnterTakesTheFirstLine)
{
    // GARCIA's old stay: billed and on cash basis shows blue; the new one red.
    sql("UPDATE PATIENT_DATA..tbPatient SET DischargeDate = '2025-01-01', IsReceivableUpdate = 1, "
        "BillingDate = '2025-01-02' WHERE IDNum = '2510236'");
    // This update and the one above set up the old stay's billed, cash-basis state; the other
    // GARCIA stay keeps its fixture values.
    sql("UPDATE PATIENT_DATA..tbPatient2 SET OkeyCU = 0 WHERE IDNum = '2510236'");
    frmSearchRecievable d;
    d.show();
    d.txtSearch[0]->setText("GARCIA");
    d.SearchReceivablePatients();
    FlexGrid& g = *d.MSHFlexList;
    // GARCIA has two stays, so there are 3 rows: the header plus one line for each stay.
    ASSERT_EQ(g.Rows(), 3);
    EXPECT_TRUE(g.isEnabled());
    for (int r = 1; r < 3; ++r) {
        // A blank or filled column 6 decides which colour is expected, and the inner loop demands
        // it in every column from 1 to 6, so the whole line is coloured, not one cell.
        const quint32 expected = g.TextMatrix(r, 6).isEmpty() ? 0x000000FFu : 0x00FF0000u;
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(g.CellForeColor(r, c), expected) << r << ',' << c;
    }
    EXPECT_EQ(g.Row(), 1);
    const QString first = g.TextMatrix(1, 2);
    QTest::keyClick(&g, Qt::Key_Return);
    EXPECT_EQ(Receivables.ReceivableIDNum, first);
    EXPECT_TRUE(d.isHidden());
}

TEST_F(ReceivableWindowTest, AFailingSearchOrChoiceIsReportedAndTheListStaysAsItWas)
{
    frmSearchRecievable d;
    d.show();
    d.txtSearch[0]->setText("GARCIA");
    d.SearchReceivablePatients();
    FlexGrid& g = *d.MSHFlexList;
    // The row count and the first line's ID are kept so that each failing case below can show the
    // list was left as it was.
    const int rows = g.Rows();
    ASSERT_GE(rows, 2);
    const QString first = g.TextMatrix(1, 2);
    ASSERT_FALSE(first.isEmpty());
    const struct {
        const char* statement;
        std::function<void()> act;
    } cases[] = {
        {"sp_Get_Recievable_CCUPatient", [&] { d.Command1->click(); }},
        {"sp_Get_Recievable_CCUPatient", [&] { QTest::keyClick(d.txtSearch[0], Qt::Key_Return); }},
        {"sp_Check_Patient_For_ReceivableUpdate", [&] { QTest::keyClick(&g, Qt::Key_Return); }},
        {"sp_Check_Patient_For_ReceivableUpdate", [&] { emit g.DblClick(); }},
    };
    // Each case clears earlier failures first, so one case's armed statement cannot fail the next.
    // Both search triggers (button, Enter) reach sp_Get_Recievable_CCUPatient, and both choice
    // triggers (Enter, double-click) reach sp_Check_Patient_For_ReceivableUpdate.
    for (const auto& c : cases) {
        server().clearFaults();
        server().failWhenTextContains(c.statement, "Server gone");
        msgbox.clear();
        msgbox.answer(vbOK);
        c.act();
        // The message shows the server's own text, then a blank line, then the notify line.
        EXPECT_EQ(msgbox.texts(), QStringList{"Server gone\n\nPlease notify your IT department."}) << c.statement;
        EXPECT_EQ(g.Rows(), rows) << c.statement;
        EXPECT_EQ(g.TextMatrix(1, 2), first) << c.statement;
        EXPECT_TRUE(g.isEnabled()) << c.statement;
        EXPECT_TRUE(d.isVisible()) << c.statement;
        EXPECT_EQ(Receivables.ReceivableIDNum, "") << c.statement;
    }
    // Cleared after the loop so the last armed statement fails no later call.
    server().clearFaults();
}

TEST_F(ReceivableWindowTest, AChoiceHandsTheStayBackOrIsRefused)
{
    frmSearchRecievable d;
    struct Case {
        const char* idNum;
        QString message; // empty: accepted
    } cases[] = {
        {"2510243", "Record indicates that the Patient's Account was already been invoiced ! \r\n Please contact "
                    "Accounts Receivable Section."},
        {"2510280", ""},
    };
    for (const Case& c : cases) {
        d.txtSearch[2]->setText(c.idNum);
        d.SearchReceivablePatients();
        // ok() is called only for the refused stay, ahead of the double-click that raises the
        // refusal message.
        if (!c.message.isEmpty())
            ok();
        d.MSHFlexList_DblClick();
        if (c.message.isEmpty()) {
            EXPECT_EQ(Receivables.ReceivableIDNum, c.idNum);
            EXPECT_EQ(Receivables.ReceivableHospNum, "00052210");
            EXPECT_EQ(Receivables.ReceivableGuarantor, "PERSONAL");
            EXPECT_EQ(Workspace.SelectedPatientName, "GARCIA, EDUARDO TOLENTINO");
            EXPECT_EQ(Workspace.SelectedAccountNum, "00052210");
            EXPECT_EQ(Workspace.SelectedRoomID, "3N-305");
            EXPECT_EQ(Workspace.SelectedListRow, 1);
            // Taking a stay fills the Workspace selection but leaves Shell.PatientType alone.
            EXPECT_EQ(Shell.PatientType, "") << "the search's mode is its own";
        } else {
            EXPECT_EQ(msgbox.last().text, c.message);
            EXPECT_EQ(Receivables.ReceivableIDNum, "");
            EXPECT_EQ(Receivables.ReceivableHospNum, "");
        }
    }
    // A blank account number is the hospital number's: a personal account.
    sql("UPDATE PATIENT_DATA..tbPatient SET AccountNum = NULL WHERE IDNum = '2510215'");
    // With AccountNum NULL, the account falls back to the hospital number 00099871, which makes
    // the guarantor PERSONAL.
    d.txtSearch[2]->setText("2510215");
    d.SearchReceivablePatients();
    d.MSHFlexList_DblClick();
    EXPECT_EQ(Receivables.ReceivableGuarantor, "PERSONAL");
    EXPECT_EQ(Workspace.SelectedAccountNum, "00099871");
}

TEST_F(ReceivableWindowTest, HeaderOfAnAdmissionAndOfAVisit)
{
    // Before a stay is chosen, Command1[0] is disabled, while the department list already holds
    // its 14 entries.
    open();
    EXPECT_FALSE(window->Command1[0]->isEnabled());
    EXPECT_EQ(window->lvwDepartments->topLevelItemCount(), 14);
    choose("2510215");
    EXPECT_TRUE(window->Command1[0]->isEnabled());
    // An admission loads as type "I"; its room CCU-20 gives the ward name checked below.
    EXPECT_EQ(window->ReceivablePatientType, "I");
    EXPECT_EQ(window->txtPatient->text(), "PADILLA, VICTOR SANTIAGO");
    EXPECT_EQ(window->txtId->text(), "2510215");
    EXPECT_EQ(window->txtPno->text(), "00099871");
    EXPECT_EQ(window->txtRoom->text(), "CCU-20");
    EXPECT_EQ(window->txtBloodType->text(), "B+");
    EXPECT_FALSE(window->txtAdiet->text().isEmpty());
    EXPECT_EQ(window->txtDiagnosis->text(), "UNSTABLE ANGINA");
    EXPECT_TRUE(window->txtDoctor1->text().startsWith("REYES"));
    EXPECT_EQ(Receivables.ReceivableAdmissionType, "REGULAR");

    EXPECT_EQ(Shell.PatientWardName, "Coronary Care Unit");

    // The search offers no visits; the header loads one all the same.
    Receivables.ReceivableIDNum = "2510590B";
    Receivables.ReceivableHospNum = "00125390";
    // LoadReceivableHeader reads only the two Receivables IDs set just above. The visit loads as
    // type "O" with room ER/OPD and no diet or blood type, and it also sets the rate class.
    window->LoadReceivableHeader();
    EXPECT_EQ(window->ReceivablePatientType, "O");
    EXPECT_EQ(window->txtPatient->text(), "JIMENEZ, ALBERTO CABRERA");
    EXPECT_EQ(window->txtRoom->text(), "ER/OPD");
    EXPECT_EQ(window->txtAdiet->text(), "");
    EXPECT_EQ(window->txtBloodType->text(), "");
    EXPECT_TRUE(window->txtDoctor1->text().startsWith("REYES"));
    EXPECT_EQ(window->txtDoctor2->text(), window->txtDoctor1->text());
    EXPECT_TRUE(window->txtDoctor3->text().startsWith("TAN"));
    EXPECT_EQ(Shell.PatientWardName, "ER/OP Department");
    EXPECT_EQ(Receivables.ReceivableAdmissionType, "OUT-PATIENT");
    EXPECT_EQ(Workspace.PatientRateClass, "A");
}

TEST_F(ReceivableWindowTest, ClosingPutsThePatientListsSelectionBack)
{
    // These seed the selection a patient list would hold. Choosing a stay overwrites it, and
    // closing must restore every field, including patients.Admission's ID.
    Workspace.SelectedIDNum = "2510233";
    Workspace.SelectedHospNum = "00091544";
    Workspace.SelectedPatientName = "LIST PATIENT";
    Workspace.SelectedAccountNum = "C0001";
    Workspace.SelectedRoomID = "CCU-02";
    Workspace.PatientRateClass = "B";
    Workspace.SelectedListRow = 4;
    Shell.PatientType = "O";
    open();
    choose("2510280");
    EXPECT_EQ(Workspace.SelectedPatientName, "GARCIA, EDUARDO TOLENTINO");
    msgbox.answer(vbYes); // "Are you sure you want to leave Receivable Entry?"
    // Closing asks the leave question; the Yes queued above lets the close go through and the
    // selection be put back.
    window->close();
    EXPECT_EQ(Workspace.SelectedPatientName, "LIST PATIENT");
    EXPECT_EQ(Workspace.SelectedAccountNum, "C0001");
    EXPECT_EQ(Workspace.SelectedRoomID, "CCU-02");
    EXPECT_EQ(Workspace.PatientRateClass, "B");
    EXPECT_EQ(Workspace.SelectedListRow, 4);
    EXPECT_EQ(Shell.PatientType, "O");
    EXPECT_EQ(patients.Admission.IDNumber, "2510233");
}

TEST_F(ReceivableWindowTest, AnotherStayAsksBeforeTheLinesTypedForTheShownOneGo)
{
    struct Case {
        int answer;
        const char* header;   // the stay shown after the search
        const char* lineCode; // what line 1 holds then
        const char* chosen;   // the stay handed back, as the next search starts from it
    } cases[] = {
        {vbNo, "2510215", "ICMO", "2510215"},
        {vbYes, "2510280", "", "2510280"},
    };
    for (const Case& c : cases) {
        // The old window is deleted so that each case starts from a window with no lines typed.
        delete window.data();
        open();
        choose("2510215");
        enter("IC");
        enter("ICMO");
        msgbox.answer(c.answer);
        choose("2510280");
        // With a stay shown, the question names that stay's patient.
        EXPECT_EQ(msgbox.last().text, "This will remove the charges entered for PADILLA, VICTOR SANTIAGO.\r\n\r\n"
                                      "Are you sure you want to continue?");
        EXPECT_EQ(msgbox.last().title, "Confirmation");
        EXPECT_EQ(window->txtId->text(), c.header);
        EXPECT_EQ(cell(1, 2), c.lineCode);
        EXPECT_EQ(Receivables.ReceivableIDNum, c.chosen);
        EXPECT_EQ(patients.Admission.IDNumber, c.chosen) << "the component on the stay shown";
    }
    // The stay shown again, or one chosen with nothing typed: no question.
    choose("2510280");
    choose("2510215");
    EXPECT_EQ(window->txtId->text(), "2510215");
}

TEST_F(ReceivableWindowTest, LinesTypedBeforeAnyStayIsChosenAreNotPostedForTheStayChosenAfter)
{
    // Priced 100 for an admission, 80 for a visit.
    sql("INSERT INTO INVENTORY..tbInvItem (ItemID, ItemName, SellingPriceIn, SellingPriceOut) "
        "VALUES ('9002', 'IV CANNULA', 100, 80)");
    sql("INSERT INTO INVENTORY..tbInvOnHand (LocationID, ItemID, OnHand) VALUES ('21', '9002', 10)");
    // With no stay shown, the question names no patient.
    const QString question = "This will remove the charges entered.\r\n\r\nAre you sure you want to continue?";
    for (int answer : {vbNo, vbYes}) {
        delete window.data();
        open();
        enter("CS");
        enter("9002");
        ASSERT_EQ(cell(1, 2), "9002");
        msgbox.answer(answer);
        choose("2510215");
        EXPECT_EQ(msgbox.last().text, question);
        EXPECT_EQ(window->txtId->text(), answer == vbYes ? "2510215" : "");
        EXPECT_EQ(cell(1, 2), answer == vbYes ? "" : "9002");
    }
    // Typed for the admission now shown: its in-patient price.
    grid().setRow(1);
    grid().setCol(1);
    enter("CS");
    enter("9002");
    EXPECT_EQ(cell(1, 5), "100");
    EXPECT_EQ(cell(1, 6), "100");
}

// HasDuplicateKeys compares whole keys line against line. A key that starts a longer one is not a
// match, and neither is "BCD", which appears only across the joined "XAB" and "CDY". Repeated
// blank lines do not count as duplicates.
TEST(ReceivableDuplicates, WholeKeysLineByLine)
{
    struct Case {
        const char* name;
        QStringList keys;
        bool duplicate;
    } cases[] = {
        {"same key twice", {"PH1001PARACETAMOL", "CS2001GAUZE", "PH1001PARACETAMOL"}, true},
        {"all different", {"PH1001PARACETAMOL", "CS2001GAUZE"}, false},
        {"start of a longer key", {"PH1001A", "PH1001AB"}, false},
        {"across two lines", {"XAB", "CDY", "BCD"}, false},
        {"blank lines", {"", "", "PH1"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmRecievable::HasDuplicateKeys(c.keys), c.duplicate) << c.name;
}

} // namespace
