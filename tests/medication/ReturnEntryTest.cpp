// The return window up to its lines: the load, picks from the issued list and
// their fills, the quantity and its rules, the refusals of a pick, Delete Row,
// the keys and the closing questions.
#include "ReturnFixture.h"

#include "components/CodeSearchDialog.h"
#include "controls/FlexGrid.h"
#include "medication/frmReturn.h"
#include "shell/clsParameters.h"
#include "workspace/SubsystemWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>

namespace {

class ReturnEntryTest : public ReturnFixture {
protected:
    void sendMode()
    {
        insert("STATION..tbNurseSetup", {{"Field", "NoDirectReturnSupplies"}, {"value", "1"}, {"status", "1"}});
        Parameters.LoadParameters();
    }
    QString header(int i) const { return window().lblPatInfo[i]->text(); }
    // Enter on the Code cell; the list's caption and size are kept and its first entry picked.
    void pickFirst(QString& caption, int& entries)
    {
        modal.once<CodeSearchDialog>([&](CodeSearchDialog& d) {
            caption = d.windowTitle();
            entries = d.lstEntries->rowCount();
            d.lstEntries->setCurrentCell(0, 0);
            d.pickCurrent();
        });
        QTest::keyClick(window().txtEntry, Qt::Key_Return);
    }
};

TEST_F(ReturnEntryTest, WithoutAnAdmissionTheWindowStaysEmptyAndSilent)
{
    for (const QString id : {QString(), QStringLiteral("NOPE")}) {
        frmReturn& w = open(false, id);
        EXPECT_FALSE(w.flexMSEntry->isEnabled()) << id.toStdString();
        for (QLabel* label : w.lblPatInfo)
            EXPECT_EQ(label->text(), "");
        EXPECT_FALSE(w.cmdPrintSave->isEnabled());
        EXPECT_FALSE(w.cmdClearRow->isEnabled());
        EXPECT_TRUE(w.cmdPosted->isEnabled());
        EXPECT_TRUE(w.txtEntry->isHidden());
    }
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(ReturnEntryTest, TheLoadFillsTheHeaderAndTheCaptionsOfItsMode)
{
    frmReturn& w = open();
    EXPECT_EQ(w.windowTitle(), "Post Returned Medicines");
    EXPECT_EQ(header(9), " A1");
    EXPECT_EQ(header(0), " H1");
    EXPECT_EQ(header(2), " DELA CRUZ, ROBERTO M");
    EXPECT_EQ(header(3), " CRUZ, JUAN P");
    EXPECT_EQ(header(4), " CCU-01");
    EXPECT_EQ(header(1), " CCU - CORONARY CARE UNIT");
    EXPECT_EQ(header(7), " 64");
    EXPECT_EQ(header(8), " M");
    EXPECT_EQ(header(5), " 100231");
    EXPECT_EQ(header(6), " 0.00");
    EXPECT_EQ(w.cmdPosted->text(), "List of Posted Medicines");
    EXPECT_EQ(w.cmdPrintSave->text(), "&Post");
    EXPECT_TRUE(w.cmdRevoke->isHidden());
    EXPECT_TRUE(w.cmdSave->isHidden());
    EXPECT_TRUE(w.flexMSEntry->isEnabled());
    EXPECT_EQ(w.flexMSEntry->Rows(), 31);
    EXPECT_EQ(w.flexMSEntry->Cols(), 12);
    EXPECT_EQ(w.flexMSEntry->ColWidth(7), 4240);
    EXPECT_EQ(w.flexMSEntry->ColWidth(10), 0);
    EXPECT_EQ(w.flexMSEntry->Col(), 1);

    sendMode();
    open(true);
    EXPECT_EQ(window().windowTitle(), "Post Returned Supplies");
    EXPECT_EQ(window().cmdPosted->text(), "List of Posted Supplies");
    EXPECT_EQ(window().cmdPrintSave->text(), "&Send");
    EXPECT_FALSE(window().cmdRevoke->isHidden());
    EXPECT_TRUE(window().cmdSave->isHidden());
}

TEST_F(ReturnEntryTest, APickFillsTheLineFromTheIssuedListAndMovesToTheQuantity)
{
    issue("PH1", "D1", 10, 4);
    issue("PH2", "D2", 6, 3.5);
    issue("CS1", "S1", 3, 18, "21"); // supplies are not in the medicines' list
    frmReturn& w = open();
    QString caption;
    int entries = 0;
    pickFirst(caption, entries);
    EXPECT_EQ(caption, "List of Issued Medicines");
    EXPECT_EQ(entries, 2);
    EXPECT_TRUE(msgbox.shown().empty()) << "an empty Code cell opens the list without the warning";
    EXPECT_EQ(lineCells(1), (QStringList{"PH1", "D1", "PARACETAMOL 500 mg tablet", "10", "", "40", "."}));
    EXPECT_EQ(cell(1, 8), "5");
    EXPECT_EQ(cell(1, 10), "4.");
    EXPECT_EQ(w.flexMSEntry->Col(), 4) << "the editor moves on to Qty. Returned";
    EXPECT_FALSE(w.cmdPrintSave->isEnabled()) << "no quantity yet";
    EXPECT_TRUE(w.cmdClearRow->isEnabled());

    quantity("3");
    EXPECT_EQ(cell(1, 4), "3");
    EXPECT_EQ(cell(1, 6), "12.00");
    EXPECT_EQ(header(6), " 12.00");
    EXPECT_EQ(w.flexMSEntry->Row(), 2);
    EXPECT_EQ(w.flexMSEntry->Col(), 1);
    EXPECT_TRUE(w.cmdPrintSave->isEnabled());
    EXPECT_TRUE(w.cmdSave->isEnabled());

    line("PH2", "D2", "2");
    EXPECT_EQ(lineCells(2), (QStringList{"PH2", "D2", "ASPIRIN 80 mg tablet", "6", "2", "40", "7.00"}));
    EXPECT_EQ(header(6), " 19.00");

    // A new credit-memo number empties the items and keeps the charge slips;
    // a pick there lists only what that slip issued.
    w.setCreditMemoCaption(" 100999");
    EXPECT_EQ(lineCells(1), (QStringList{"PH1", "", "", "", "", "", ""}));
    w.flexMSEntry->setRow(1);
    w.flexMSEntry->setCol(1);
    pickFirst(caption, entries);
    EXPECT_EQ(caption, "Issued on Charge Slip PH1 - DELA CRUZ, ROBERTO M");
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(lineCells(1, 0, 3), (QStringList{"PH1", "D1", "PARACETAMOL 500 mg tablet", "10"}));
}

TEST_F(ReturnEntryTest, SuppliesComeFromTheCentralSupplysIssues)
{
    issue("PH1", "D1", 10, 4);
    issue("CS1", "S1", 3, 18, "21");
    open(true);
    QString caption;
    int entries = 0;
    pickFirst(caption, entries);
    EXPECT_EQ(caption, "List of Issued Supplies");
    EXPECT_EQ(entries, 1);
    quantity("1");
    EXPECT_EQ(lineCells(1), (QStringList{"CS1", "S1", "SYRINGE 10 ML with needle", "3", "1", "40", "18.00"}));
}

TEST_F(ReturnEntryTest, TheReturnedQuantityIsHeldToWhatWasIssued)
{
    issue("PH1", "D1", 10, 4);
    const struct {
        const char* typed;
        bool accepted;
        const char* amount;
        bool complete;
    } cases[] = {{"10", true, "40.00", true}, {"11", false, ".", false}, {"0", true, ".00", false},
                 {"2.5", true, "10.00", true}};
    for (const auto& c : cases) {
        msgbox.clear();
        frmReturn& w = open();
        pick("PH1", "D1");
        if (!c.accepted)
            msgbox.answer(vbOK);
        quantity(c.typed);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(cell(1, 6), c.amount);
        EXPECT_EQ(w.IsLineComplete(1), c.complete);
        if (c.accepted) {
            EXPECT_EQ(cell(1, 4), c.typed);
            EXPECT_TRUE(msgbox.shown().empty());
            EXPECT_EQ(w.flexMSEntry->Row(), 2);
        } else {
            ASSERT_EQ(msgbox.shown().size(), 1u);
            EXPECT_EQ(msgbox.last().text, "Quantity returned is greater than quantity issued.");
            EXPECT_EQ(msgbox.last().icon(), vbExclamation);
            EXPECT_EQ(msgbox.last().title, "Notification");
            EXPECT_EQ(cell(1, 4), "");
            EXPECT_EQ(w.flexMSEntry->Row(), 1);
        }
    }
}

TEST_F(ReturnEntryTest, WhatWasAdministeredOrAlreadyReturnedCannotComeBack)
{
    const struct {
        double earlierReturn, administered;
        const char* typed;
        const char* refusal; // none: accepted
    } cases[] = {
        {0, 1, "8", "Quantity returned is greater than what is left to return. Only 7 can be returned: 8 issued, 1 administered."},
        {0, 1, "7", nullptr},
        {3, 1, "5", "Quantity returned is greater than what is left to return. Only 4 can be returned: 8 issued, 3 returned, 1 administered."},
        {3, 1, "4", nullptr},
        {0, 8, "1", "Quantity returned is greater than what is left to return. Only 0 can be returned: 8 issued, 8 administered."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sqlite("DELETE FROM inventory.tbInvStockCard; DELETE FROM station.tbNursePatientMedicines;");
        issue("PH1", "D1", 8, 4);
        if (c.earlierReturn > 0)
            insert("INVENTORY..tbInvStockCard", {{"IdNum", "A1"}, {"ItemId", "D1"}, {"RefNum", "PH1"},
                                                  {"Quantity", -c.earlierReturn}, {"TransType", "C"},
                                                  {"CreditMemoNum", "100100"}, {"LocationID", "20"},
                                                  {"RevenueID", "PC"}});
        insert("STATION..tbNursePatientMedicines",
               {{"IDNum", "A1"}, {"DrugID", "D1"}, {"QtyIssued", 8}, {"QtyAdministered", c.administered},
                {"RequestNum", "7"}, {"SequenceNumber", 1}, {"RefNum", "PH1"}});
        msgbox.clear();
        frmReturn& w = open();
        pick("PH1", "D1");
        if (c.refusal)
            msgbox.answer(vbOK);
        quantity(c.typed);
        if (c.refusal) {
            EXPECT_EQ(msgbox.last().text, QString::fromLatin1(c.refusal));
            EXPECT_EQ(msgbox.last().icon(), vbExclamation);
            EXPECT_EQ(cell(1, 4), "");
            EXPECT_FALSE(w.IsLineComplete(1));
        } else {
            EXPECT_TRUE(msgbox.shown().empty());
            EXPECT_EQ(cell(1, 4), c.typed);
        }
    }
}

TEST_F(ReturnEntryTest, WhatIsTypedOnACellThatHoldsAQuantityReplacesIt)
{
    issue("PH1", "D1", 10, 4);
    frmReturn& w = open();
    line("PH1", "D1", "2");
    w.flexMSEntry->setRow(1);
    w.flexMSEntry->setCol(4);
    ASSERT_EQ(w.txtEntry->text(), "2");
    QTest::keyClicks(w.txtEntry, "3");
    EXPECT_EQ(w.txtEntry->text(), "3");
    QTest::keyClick(w.txtEntry, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.txtEntry->selectedText(), "3") << "Ctrl+A";
}

// Typing lets only digits and a point in; what is pasted is held to the same
// rule on Enter instead of being read as its leading number.
TEST_F(ReturnEntryTest, APastedQuantityFollowsTheTypingRules)
{
    issue("PH1", "D1", 10, 4);
    frmReturn& w = open();
    pick("PH1", "D1");
    for (const char* pasted : {"1/2", "1'; D", "-5", "two", "1.2.3"}) {
        SCOPED_TRACE(pasted);
        msgbox.clear();
        msgbox.answer(vbOK);
        w.txtEntry->clear();
        w.txtEntry->insert(QString::fromLatin1(pasted));
        QTest::keyClick(w.txtEntry, Qt::Key_Return);
        EXPECT_EQ(msgbox.texts(), QStringList{"Please enter the quantity returned in digits only, such as 2 or 0.5."});
        EXPECT_EQ(msgbox.last().icon(), vbExclamation);
        EXPECT_EQ(cell(1, 4), "");
        EXPECT_FALSE(w.IsLineComplete(1));
        EXPECT_EQ(w.flexMSEntry->Row(), 1);
    }
    w.txtEntry->clear();
    w.txtEntry->insert(" 2 ");
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    EXPECT_EQ(cell(1, 6), "8.00") << "a plain pasted number is taken";
}

TEST_F(ReturnEntryTest, KeysOnTheCodeAndQuantityCellsAndTheArrows)
{
    issue("PH1", "D1", 10, 4);
    frmReturn& w = open();
    QTest::keyClicks(w.txtEntry, "D1x");
    EXPECT_EQ(w.txtEntry->text(), "") << "no key is taken on the Code cell";
    pick("PH1", "D1");
    QTest::keyClicks(w.txtEntry, "a1.5-");
    EXPECT_EQ(w.txtEntry->text(), "1.5");
    QTest::keyClick(w.txtEntry, Qt::Key_Down);
    EXPECT_EQ(cell(1, 4), "") << "a navigation key drops what was typed";
    EXPECT_EQ(w.flexMSEntry->Row(), 2);

    const struct {
        const char *text, *up, *down;
    } arrows[] = {{"2.5", "3", "1.5"}, {"3.5", "5", "2.5"}, {".4", "1", ".4"}, {"", "1", ""}};
    for (const auto& a : arrows) {
        w.txtEntry->setText(a.text);
        w.UpDown_UpClick();
        EXPECT_EQ(w.txtEntry->text(), a.up) << a.text;
        w.txtEntry->setText(a.text);
        w.UpDown_DownClick();
        EXPECT_EQ(w.txtEntry->text(), a.down) << a.text;
    }

    // Remarks take any key, upper-cased; Enter on the last line stays there.
    w.flexMSEntry->setRow(30);
    w.flexMSEntry->setCol(7);
    QTest::keyClicks(w.txtEntry, "not given");
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    EXPECT_EQ(cell(30, 7), "NOT GIVEN");
    EXPECT_EQ(w.flexMSEntry->Row(), 30);
    EXPECT_EQ(w.flexMSEntry->Col(), 1);
}

TEST_F(ReturnEntryTest, RefusedPicksLeaveTheLineAsItWas)
{
    issue("PH1", "D1", 10, 4);
    issue("PH1", "D9", 2, 4); // an item the pharmacy does not keep
    insert("INVENTORY..tbInvItem", {{"ItemID", "D9"}, {"ItemName", "OLD STOCK"}});
    frmReturn& w = open();
    line("PH1", "D1", "2");

    msgbox.answer(vbOK);
    pick("PH1", "D1");
    EXPECT_EQ(msgbox.last().text, "Drug code is already in line  1.");
    EXPECT_EQ(msgbox.last().icon(), vbInformation);
    EXPECT_EQ(lineCells(2, 2, 6), (QStringList{"", "", "", "", ""}));
    EXPECT_FALSE(w.txtEntry->isHidden());

    msgbox.clear();
    w.txtEntry->clear();
    pick("PH1", "D9");
    EXPECT_TRUE(msgbox.shown().empty()) << "an item not found is refused without a message";
    EXPECT_EQ(lineCells(2, 0, 3), (QStringList{"", "D9", "", ""})) << "the code stays where it was typed, unpicked";
    EXPECT_FALSE(w.IsLineComplete(2));

    // Nothing picked from the list: nothing changes.
    w.txtEntry->clear();
    pick("", "");
    EXPECT_EQ(lineCells(2, 0, 3), (QStringList{"", "D9", "", ""}));
}

TEST_F(ReturnEntryTest, AnItemIssuedOnlyToAnEarlierStayWasNotPostedToThisOne)
{
    insert("INVENTORY..tbInvStockCard", {{"HospNum", "H1"}, {"IdNum", "A0"}, {"ItemId", "D1"},
                                          {"TransDate", QDateTime(QDate(2024, 11, 2), QTime(6, 0))}, {"RefNum", "PH0"},
                                          {"Quantity", 6}, {"QuantityIssued", 6}, {"Amount", 24}, {"UserID", "PHARM1"},
                                          {"LocationID", "20"}, {"RevenueID", "PH"}});
    issue("PH1", "D2", 3, 4);
    frmReturn& w = open();
    msgbox.answer(vbOK);
    bool listed = false;
    modal.once<CodeSearchDialog>([&](CodeSearchDialog& d) {
        listed = true;
        d.reject();
    });
    w.txtEntry->setText(QStringLiteral("D1"));
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.last().text, "That medicine was not posted to the patient.");
    EXPECT_TRUE(listed) << "the stay's own issues are offered instead";
}

TEST_F(ReturnEntryTest, InSendModeAnItemWithAPendingRequestOnItsSlipIsRefused)
{
    sendMode();
    issue("PH1", "D1", 10, 4);
    issue("PH2", "D1", 4, 4);
    insert("INVENTORY..TBPHARMACOMMUNICATION", {{"IDNum", "A1"}, {"ItemID", "D1"}, {"ChargeSlip", "PH1"}, {"CreditMemo", "100200"}});
    insert("INVENTORY..TBPHARMACOMMUNICATION",
           {{"IDNum", "A1"}, {"ItemID", "D1"}, {"ChargeSlip", "PH2"}, {"CreditMemo", "100201"}, {"RecordStatus", "R"}});
    frmReturn& w = open();
    msgbox.answer(vbOK);
    pick("PH1", "D1");
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.last().text, "Pending return request was detected for this item with the same chargeslip.");
    EXPECT_EQ(msgbox.last().title, "Notification");
    EXPECT_EQ(lineCells(1), (QStringList{"", "", "", "", "", "", ""}));
    EXPECT_EQ(w.txtEntry->text(), "");

    pick("PH2", "D1"); // its request was revoked
    EXPECT_EQ(lineCells(1, 0, 3), (QStringList{"PH2", "D1", "PARACETAMOL 500 mg tablet", "4"}));
}

TEST_F(ReturnEntryTest, EnterOnAFilledCodeCellKeepsTheLinesOwnItem)
{
    issue("PH1", "D1", 10, 4);
    issue("PH2", "D2", 6, 3.5);
    frmReturn& w = open();
    line("PH1", "D1", "2");
    line("PH2", "D2", "1");
    w.flexMSEntry->setRow(1);
    w.flexMSEntry->setCol(1);
    EXPECT_EQ(w.txtEntry->text(), "D1");
    QTest::keyClick(w.txtEntry, Qt::Key_Return);
    EXPECT_TRUE(msgbox.shown().empty());
    EXPECT_EQ(lineCells(1), (QStringList{"PH1", "D1", "PARACETAMOL 500 mg tablet", "10", "2", "40", "8.00"}))
        << "not the issued quantity of the last pick";
    EXPECT_EQ(w.flexMSEntry->Col(), 4);
}

TEST_F(ReturnEntryTest, DeleteRowEmptiesTheWholeLineAfterTheQuestion)
{
    issue("PH1", "D1", 10, 4);
    issue("PH2", "D2", 6, 3.5);
    frmReturn& w = open();
    line("PH1", "D1", "2");
    line("PH2", "D2", "2");
    w.flexMSEntry->setRow(3);
    w.cmdClearRow_Click();
    EXPECT_TRUE(msgbox.shown().empty()) << "an empty line: nothing is asked";

    w.flexMSEntry->setRow(1);
    msgbox.answer(vbNo);
    w.cmdClearRow_Click();
    EXPECT_EQ(cell(1, 1), "D1");
    msgbox.answer(vbYes);
    w.cmdClearRow_Click();
    EXPECT_EQ(msgbox.last().text, "Are you sure to delete the item?");
    EXPECT_EQ(msgbox.last().icon(), vbQuestion);
    EXPECT_EQ(msgbox.last().title, "Confirmation");
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(cell(1, c), "") << c;
    EXPECT_EQ(cell(2, 1), "D2") << "no line moves up";
    EXPECT_EQ(header(6), " 7.00");
    EXPECT_FALSE(w.cmdClearRow->isEnabled());
    EXPECT_EQ(w.mshflexReturnDrugs->TextMatrix(1, 1), "D2") << "the staging copy follows";
}

TEST_F(ReturnEntryTest, ClosingAsksToLeaveAndAboutUnsavedLines)
{
    issue("PH1", "D1", 10, 4);
    const QString leave = "Are you sure to leave this window?";
    const QString unsaved = "You have unsaved entry.  Do you wish to exit?";
    {
        frmReturn& w = open();
        w.show();
        msgbox.answer(vbYes);
        w.cmdClose->click();
        EXPECT_EQ(msgbox.texts(), QStringList{leave});
        EXPECT_TRUE(w.isHidden());
    }
    {
        msgbox.clear();
        frmReturn& w = open();
        line("PH1", "D1", "1");
        w.show();
        msgbox.answer(vbNo);
        w.cmdClose->click();
        msgbox.answer(vbYes).answer(vbNo);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(msgbox.texts(), (QStringList{leave, leave, unsaved}));
        EXPECT_FALSE(w.isHidden()) << "No keeps the window with its lines";
        EXPECT_EQ(cell(1, 1), "D1");
        msgbox.clear();
        msgbox.answer(vbYes);
        w.close(); // the close box asks only about the lines
        EXPECT_EQ(msgbox.texts(), QStringList{unsaved});
        EXPECT_TRUE(w.isHidden());
    }
}

TEST_F(ReturnEntryTest, TheListOfPostedItemsGetsTheModeAndTheAdmission)
{
    SubsystemWindowInputs handed;
    const SubsystemWindowOpener previous = registerSubsystemWindow("frmListPosted", [&](const SubsystemWindowInputs& in) {
        handed = in;
        return nullptr;
    });
    open(true, " A1 ").cmdPosted->click();
    EXPECT_EQ(handed.revenue, "CS");
    EXPECT_EQ(handed.idNum, "A1");
    open(false, " A1 ").cmdPosted->click();
    EXPECT_EQ(handed.revenue, "PH");
    registerSubsystemWindow("frmListPosted", previous);
}

} // namespace
