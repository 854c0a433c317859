// The administered-medicines window: its list, a pick, the save of an
// administration and the side button that opens it.
#include "MedicationFixture.h"
#include "support/ErrorOf.h"

#include "controls/FlexGrid.h"
#include "hospitaldb/Server.h"
#include "medication/MedicationStatements.h"
#include "medication/frmAdministeredMeds.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/settings.h"
#include "workspace/SubsystemWindows.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QDateTime kGiven(QDate(2025, 3, 7), QTime(8, 0));

class AdministeredMedsTest : public MedicationFixture {
protected:
    QStringList row(const FlexGrid& g, int r)
    {
        QStringList cells;
        for (int c = 1; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
        return cells;
    }
    QStringList headings(const FlexGrid& g) { return row(g, 0); }
    std::vector<int> widths(const FlexGrid& g)
    {
        std::vector<int> w;
        for (int c = 0; c < g.Cols(); ++c)
            w.push_back(g.ColWidth(c));
        return w;
    }
    // Types a quantity and saves, answering the question with Yes.
    void saveQuantity(const QString& quantity)
    {
        window().txtQuantity->setText(quantity);
        msgbox.answer(vbYes).answer(vbOK);
        window().cmdOption[0]->click();
    }
};

TEST_F(AdministeredMedsTest, AStayWithoutIssuedMedicinesDisablesTheListAndWhatHangsOnIt)
{
    frmAdministeredMeds& w = open();
    EXPECT_EQ(w.mshFlexList->Rows(), 2);
    EXPECT_EQ(w.mshFlexList->Cols(), 13);
    for (QWidget* control : std::initializer_list<QWidget*>{w.mshFlexList, w.cmdOption[0], w.mshflexDetails,
                                                            w.mshflexMeds, w.mshFlexTrans, w.chkFromPx, w.chkOrder,
                                                            w.cmdPrintMedsSheet, w.fraEntry, w.fraUnusedMeds})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(w.txtQuantity->isReadOnly());
}

TEST_F(AdministeredMedsTest, TheListShowsEveryIssueWithItsFiguresAndTakesNewIssuesFromTheStockCard)
{
    issue(11, "D1", 10, 4);
    issue(12, "D2", 6, 6, 0, QDateTime(QDate(2025, 3, 6), QTime(9, 30)));
    // Issued by the pharmacy since the list was last brought up to date.
    insert("INVENTORY..tbInvStockCard", {{"SequenceNumber", 13}, {"HospNum", "H1"}, {"IdNum", "A1"}, {"ItemId", "D3"},
                                          {"TransDate", kGiven}, {"RefNum", "PH13"}, {"Quantity", 2},
                                          {"LocationID", "20"}, {"QuantityRec", 1}});
    // Neither a supply nor another stay's medicine is listed.
    insert("INVENTORY..tbInvStockCard", {{"SequenceNumber", 14}, {"IdNum", "A1"}, {"ItemId", "S1"}, {"Quantity", 1},
                                          {"LocationID", "21"}});
    insert("INVENTORY..tbInvStockCard", {{"SequenceNumber", 15}, {"IdNum", "A2"}, {"ItemId", "D1"}, {"Quantity", 1},
                                          {"LocationID", "20"}});

    frmAdministeredMeds& w = open();
    const FlexGrid& g = *w.mshFlexList;
    EXPECT_EQ(headings(g), (QStringList{"Code", "Description", "Dosage", "Qty", "Administered", "Requestnum", "", "",
                                        "Unused/GHM", "", "", ""}));
    EXPECT_EQ(widths(g), (std::vector<int>{0, 0, 4000, 800, 500, 1400, 0, 0, 0, 1000, 0, 0, 0}));
    ASSERT_EQ(g.Rows(), 4);
    // Last, hidden, what is left of the issue: nothing went back.
    EXPECT_EQ(row(g, 1), (QStringList{"D1", "D1 tab", "OD", "10", "4", "11", "0", "", "0", "11", "PH11", "10"}));
    EXPECT_EQ(row(g, 2).mid(0, 8), (QStringList{"D2", "D2 tab", "OD", "6", "6", "12", "0", "03/06/2025 09:30:00 AM"}));
    EXPECT_EQ(row(g, 3), (QStringList{"D3", "METOPROLOL tab", "", "2", "0", "13", "0", "", "1", "13", "PH13", "2"}));
    EXPECT_EQ(g.ColAlignment(4), flexAlignCenterCenter);
    for (QWidget* control : std::initializer_list<QWidget*>{w.mshFlexList, w.cmdOption[0], w.chkFromPx, w.chkOrder,
                                                            w.cmdPrintMedsSheet})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(w.fraEntry->isEnabled());
    EXPECT_EQ(count("station.tbNursePatientMedicines"), 3); // opening again adds nothing
    open();
    EXPECT_EQ(count("station.tbNursePatientMedicines"), 3);
}

TEST_F(AdministeredMedsTest, APickFillsTheFiguresTheGridsAndMarksItsRowRed)
{
    issue(11, "D1", 10, 4, 2);
    issue(12, "D2", 6, 1);
    given(11, "D1", 4, kGiven, "NURSE1");
    frmAdministeredMeds& w = open();
    pick(1);

    EXPECT_EQ(w.lblMed[4]->text(), "11 ");
    EXPECT_EQ(w.lblMed[5]->text(), "D1 tab ");
    EXPECT_EQ(w.lblMed[6]->text(), " 8 "); // issued less received from the patient
    EXPECT_EQ(w.lblMed[7]->text(), "4 ");
    EXPECT_EQ(w.txtRecievedFromPx->text(), "2");
    EXPECT_EQ(w.tabAdministered->tabText(0), "Detailed Transaction of ( D1 tab )");
    EXPECT_TRUE(w.fraEntry->isEnabled());
    EXPECT_FALSE(w.txtQuantity->isReadOnly());
    EXPECT_TRUE(w.fraUnusedMeds->isEnabled());

    ASSERT_EQ(w.mshflexMeds->Rows(), 2);
    EXPECT_EQ(row(*w.mshflexMeds, 1), (QStringList{"03/06/2025 06:11:00 AM", "D1 tab", "D1", "10", "4", "11"}));
    EXPECT_EQ(widths(*w.mshflexMeds), (std::vector<int>{0, 1700, 4000, 0, 600, 0, 0}));
    EXPECT_EQ(w.pickedTransaction(), "11");
    EXPECT_EQ(w.mshFlexTrans->TextMatrix(0, 7), "Qty");
    EXPECT_EQ(w.mshFlexTrans->ColWidth(1), 1800);
    EXPECT_EQ(row(*w.mshFlexTrans, 1).mid(0, 7),
              (QStringList{"03/06/2025 06:11:00 AM", "D1", "PHARM1", "ASPIRIN tab", "20", "PH11", "10"}));
    EXPECT_EQ(row(*w.mshflexDetails, 1),
              (QStringList{"03/07/2025 08:00:00 AM", "03/07/2025 08:00:00 AM", "DE GUZMAN, ANNA", "4", "after meals"}));

    EXPECT_EQ(w.mshFlexList->CellForeColor(1, 2), 0xFFu);
    EXPECT_NE(w.mshFlexList->CellForeColor(2, 2), 0xFFu);
    pick(2);
    EXPECT_NE(w.mshFlexList->CellForeColor(1, 2), 0xFFu);
    EXPECT_EQ(w.mshFlexList->CellForeColor(2, 2), 0xFFu);
    EXPECT_EQ(w.mshflexDetails->TextMatrix(1, 1), ""); // nothing given of D2 yet
}

TEST_F(AdministeredMedsTest, AMedicineWithoutIssuesCannotBeSaved)
{
    issue(11, "D1", 10);
    frmAdministeredMeds& w = open();
    sqlite("DELETE FROM inventory.tbInvStockCard"); // its issue taken back since the list was read
    pick(1);
    EXPECT_FALSE(w.mshflexMeds->isEnabled());
    EXPECT_FALSE(w.cmdOption[0]->isEnabled());
}

TEST_F(AdministeredMedsTest, TheSaveTakesOnlyAPlainQuantityWithinWhatIsAvailable)
{
    const struct {
        double issued, administered;
        const char* quantity;
        bool saved;
    } cases[] = {
        {10, 4, "6", true},   {10, 4, "6.5", false}, {10, 4, "0", false},  {10, 4, "1/2", false},
        {10, 4, "", false},   {0.3, 0.1, "0.2", true}, {10, 10, "1", false}, {2, 5, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.issued << " less " << c.administered << ", quantity " << c.quantity);
        sqlite("DELETE FROM station.tbNursePatientMedicines; DELETE FROM inventory.tbInvStockCard;"
               "DELETE FROM station.tbNurse_AdministeredMedicines;");
        issue(11, "D1", c.issued, c.administered);
        open();
        pick(1);
        window().txtQuantity->setText(QString::fromLatin1(c.quantity));
        if (c.saved)
            msgbox.answer(vbYes).answer(vbOK);
        else
            msgbox.answer(vbOK);
        window().cmdOption[0]->click();
        EXPECT_EQ(msgbox.last().text, c.saved ? "Administered medicines successfully recorded."
                                              : "You have entered an invalid quantity.");
        EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), c.saved ? 1 : 0);
        msgbox.clear();
    }
}

TEST_F(AdministeredMedsTest, WhatWentBackToThePharmacyCannotBeAdministered)
{
    const struct {
        double returned;
        const char* quantity;
        const char* refusal; // none: saved
    } cases[] = {
        {5, "2", nullptr},
        {5, "3", "You have entered an invalid quantity. Only 2 can be administered: 8 posted, 5 returned, 1 administered."},
        {7, "1", "You have entered an invalid quantity. Only 0 can be administered: 8 posted, 7 returned, 1 administered."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        sqlite("DELETE FROM station.tbNursePatientMedicines; DELETE FROM inventory.tbInvStockCard;"
               "DELETE FROM station.tbNurse_AdministeredMedicines;");
        issue(11, "D1", 8, 1);
        insert("INVENTORY..tbInvStockCard", {{"IdNum", "A1"}, {"ItemId", "D1"}, {"RefNum", "PH11"},
                                              {"Quantity", -c.returned}, {"TransType", "C"}, {"LocationID", "20"},
                                              {"RevenueID", "PC"}});
        open();
        pick(1);
        msgbox.clear();
        if (c.refusal)
            msgbox.answer(vbOK);
        else
            msgbox.answer(vbYes).answer(vbOK);
        window().txtQuantity->setText(QString::fromLatin1(c.quantity));
        window().cmdOption[0]->click();
        EXPECT_EQ(msgbox.last().text, c.refusal ? QString::fromLatin1(c.refusal)
                                                : QStringLiteral("Administered medicines successfully recorded."));
        EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), c.refusal ? 0 : 1);
    }
    // Nothing left of the issue: the box warns as it takes the focus.
    msgbox.clear();
    msgbox.answer(vbOK);
    window().txtQuantity_GotFocus();
    EXPECT_EQ(msgbox.last().text, "No more available D1 tab  to administer. Please request from Pharmacy department.");
}

TEST_F(AdministeredMedsTest, AnIssueRevokedInFullLeavesNothingToAdminister)
{
    // Issued and revoked on the same slip: the list still shows the issue's line.
    issue(11, "D1", 4);
    insert("INVENTORY..tbInvStockCard", {{"IdNum", "A1"}, {"ItemId", "D1"}, {"RefNum", "PH11"}, {"Quantity", -4},
                                          {"TransType", "D"}, {"LocationID", "20"}, {"RevenueID", "PH"}});
    frmAdministeredMeds& w = open();
    pick(1);
    msgbox.answer(vbOK);
    w.txtQuantity_GotFocus();
    EXPECT_EQ(msgbox.last().text, "No more available D1 tab  to administer. Please request from Pharmacy department.");
    msgbox.answer(vbOK);
    w.txtQuantity->setText("2");
    w.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "You have entered an invalid quantity. Only 0 can be administered: 0 posted.");
    EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), 0);
}

TEST_F(AdministeredMedsTest, ARequestIssuedTwiceOnOneSlipCountsAnAdministrationOnce)
{
    // Two issues of request 11 on slip PH11, four each.
    for (int seq : {11, 12}) {
        insert("INVENTORY..tbInvStockCard", {{"SequenceNumber", seq}, {"HospNum", "H1"}, {"IdNum", "A1"}, {"ItemId", "D1"},
                                              {"TransDate", QDateTime(QDate(2025, 3, 6), QTime(6, seq))},
                                              {"RefNum", "PH11"}, {"Quantity", 4}, {"LocationID", "20"},
                                              {"RevenueID", "PH"}, {"RequestNum", "11"}});
    }
    frmAdministeredMeds& w = open();
    ASSERT_EQ(w.mshFlexList->Rows(), 3);
    pick(1);
    saveQuantity("2");
    const auto left = [this] { return readIssueBalance(conn(), "A1", "PH11", "PH", "D1"); };
    EXPECT_EQ(left().administered, 2);
    EXPECT_EQ(left().left(), 6);
    EXPECT_EQ(w.mshFlexList->TextMatrix(1, 5), "2");
    EXPECT_EQ(w.mshFlexList->TextMatrix(2, 5), "0");
    // Four more from the second line: it holds them, the first does not.
    pick(2);
    saveQuantity("4");
    EXPECT_EQ(msgbox.last().text, "Administered medicines successfully recorded.");
    EXPECT_EQ(left().administered, 6);
    EXPECT_EQ(w.mshFlexList->TextMatrix(1, 5), "2");
    EXPECT_EQ(w.mshFlexList->TextMatrix(2, 5), "4");
    // Two are left to return from the slip.
    EXPECT_EQ(returnBeyondIssueMessage(left(), 3),
              "Quantity returned is greater than what is left to return. Only 2 can be returned: 8 issued, 6 "
              "administered.");
}

TEST_F(AdministeredMedsTest, AReturnSavedWhileTheQuestionIsOpenIsCountedInTheSave)
{
    HospitalSettings.AdmMedsAdvQty = true;
    issue(11, "D1", 8);
    frmAdministeredMeds& w = open();
    pick(1);
    w.AdvanceQtyQuery = PendingAdvance{"A1", "D1", "D1 tab ", "ml", "80", "80", "80"};
    w.txtQuantity->setText("8");
    // Another workstation posts the return of all eight while the nurse reads the question.
    MsgBoxHook previous;
    previous = setMsgBoxHook([&](const QString& prompt, int buttons, const QString& title) {
        if (prompt == "Save administered medicine?")
            sqlite("INSERT INTO inventory.tbInvStockCard (IdNum, ItemId, RefNum, Quantity, Amount, TransType, LocationID, "
                   "RevenueID) VALUES ('A1', 'D1', 'PH11', -8, -40, 'C', '20', 'PC');");
        return previous(prompt, buttons, title);
    });
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption[0]->click();
    setMsgBoxHook(previous);
    EXPECT_EQ(msgbox.last().text, "You have entered an invalid quantity. Only 0 can be administered: 8 posted, 8 returned.");
    EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), 0);
    EXPECT_EQ(count("station.tbAdvMedicineQty"), 0);
    EXPECT_EQ(count("station.tbNursePatientMedicines", "QtyAdministered = 0"), 1);
    EXPECT_EQ(w.txtQuantity->text(), "8"); // the entry stays
}

TEST_F(AdministeredMedsTest, ASaveRightAfterAReloadIsCheckedAgainstTheFiguresReadAgain)
{
    issue(11, "D1", 10, 4);
    frmAdministeredMeds& w = open();
    pick(1);
    saveQuantity("2");
    ASSERT_EQ(count("station.tbNurse_AdministeredMedicines"), 1);
    EXPECT_EQ(w.lblMed[7]->text(), "6 "); // the pick is kept, its figures read again
    EXPECT_EQ(w.mshFlexList->TextMatrix(1, 5), "6");

    // 10 issued, 6 given: 5 is beyond what is left, 4 is not.
    w.txtQuantity->setText("5");
    msgbox.answer(vbOK);
    w.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, "You have entered an invalid quantity.");
    EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), 1);
    saveQuantity("4");
    EXPECT_EQ(msgbox.last().text, "Administered medicines successfully recorded.");
    EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), 2);
}

TEST_F(AdministeredMedsTest, TheSaveSendsItsNineValuesAndRecordsTheValidatedUserTwice)
{
    issue(11, "D1", 10, 4);
    frmAdministeredMeds& w = open();
    pick(1);
    w.dtpADM->setDateTime(QDateTime(QDate(2025, 3, 8), QTime(13, 5, 7)));
    w.txtRemarks->setPlainText("given with meals, patient's own cup");
    w.txtQuantity->setText("2.5");
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption[0]->click();

    EXPECT_EQ(msgbox.shown()[0].text, "Save administered medicine?");
    EXPECT_EQ(msgbox.shown()[0].buttons, vbYesNo + vbQuestion);
    EXPECT_EQ(msgbox.shown()[0].title, "Confirmation");
    const db::ResultSet r = select("SELECT IDNum, DrugID, Quantity, RequestNum, strftime('%Y-%m-%d %H:%M:%S', AdministeredDate), UserID, EnteredBy, "
                                   "TransRequestNum, Remarks FROM station.tbNurse_AdministeredMedicines");
    ASSERT_EQ(r.rows.size(), 1u);
    QStringList values;
    for (const QVariant& v : r.rows[0])
        values << v.toString();
    EXPECT_EQ(values, (QStringList{"A1", "D1", "2.5", "11", "2025-03-08 13:05:07", "NURSE1", "NURSE1", "11",
                                   "given with meals, patient's own cup"}));
    EXPECT_EQ(w.mshFlexList->TextMatrix(1, 5), "6.5");

    Administration a{"A1", "D1", 2, "11", QDateTime(QDate(2025, 3, 8), QTime(14, 15, 9)), "NURSE1", "12", "after meals "};
    EXPECT_EQ(administrationStatement(a),
              "STATION..sp_Nurse_Save_Patient_AdministeredMedicines 'A1','D1',2,'11','03/08/2025 02:15:09 PM',"
              "'NURSE1','NURSE1','12', 'after meals '");
}

TEST_F(AdministeredMedsTest, NothingAvailableWarnsOnTheQuantityAndInPlaceOfTheAdvanceDialog)
{
    HospitalSettings.AdmMedsAdvQty = true;
    issue(11, "D1", 10, 10);
    frmAdministeredMeds& w = open();
    w.txtQuantity_GotFocus(); // nothing picked: no warning
    pick(1);
    const QString message = "No more available D1 tab  to administer. Please request from Pharmacy department.";
    msgbox.answer(vbOK);
    w.txtQuantity_GotFocus();
    EXPECT_EQ(msgbox.last().text, message);
    msgbox.answer(vbOK);
    w.cmdAdvQty->click();
    EXPECT_EQ(msgbox.last().text, message);
    EXPECT_TRUE(modal.shown().isEmpty());
}

TEST_F(AdministeredMedsTest, AFailedSaveIsShownAndWritesNothing)
{
    issue(11, "D1", 10, 4);
    frmAdministeredMeds& w = open();
    pick(1);
    server().failWhenTextContains("sp_Nurse_Save_Patient_AdministeredMedicines", "Deadlock victim");
    w.txtQuantity->setText("1");
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption[0]->click();
    EXPECT_EQ(msgbox.last().text, errorBox("Deadlock victim"));
    EXPECT_EQ(count("station.tbNurse_AdministeredMedicines"), 0);
    EXPECT_EQ(w.txtQuantity->text(), "1"); // the entry stays
}

TEST_F(AdministeredMedsTest, AFailingReadOfAClickedMedicineIsShownAndLeavesNothingPicked)
{
    issue(11, "D1", 10, 4);
    frmAdministeredMeds& w = open();
    server().failWhenTextContains("sp_Nurse_Get_Patient_Administered_Medicines_PerItem", "Deadlock victim");
    msgbox.answer(vbOK);
    w.mshFlexList->setRow(1);
    emit w.mshFlexList->Click();
    EXPECT_EQ(msgbox.last().text, errorBox("Deadlock victim"));
    EXPECT_EQ(w.lblMed[4]->text(), "");
    EXPECT_FALSE(w.fraEntry->isEnabled());
    EXPECT_FALSE(w.cmdUpdate->isEnabled());
}

TEST_F(AdministeredMedsTest, AFailingReadOfAClickedIssueIsShownAndThePickStays)
{
    issue(11, "D1", 10, 4);
    frmAdministeredMeds& w = open();
    pick(1);
    const QStringList transaction = row(*w.mshFlexTrans, 1);
    server().failWhenTextContains("Drug_ListPostedDrugs", "Deadlock victim");
    msgbox.answer(vbOK);
    emit w.mshflexMeds->Click();
    EXPECT_EQ(msgbox.last().text, errorBox("Deadlock victim"));
    EXPECT_EQ(w.pickedTransaction(), "11");
    EXPECT_EQ(row(*w.mshFlexTrans, 1), transaction);
}

TEST_F(AdministeredMedsTest, TheSideButtonsOpenerShowsTheWindowOnTheWorkspacesStay)
{
    issue(11, "D1", 10, 4);
    bool shown = false;
    modal.once<frmAdministeredMeds>([&](frmAdministeredMeds& d) {
        shown = true;
        EXPECT_EQ(d.windowTitle(), "Entry for Administered Medicines");
        EXPECT_EQ(d.mshFlexList->TextMatrix(1, 1), "D1");
        d.cmdOption[1]->click();
    });
    ShowAdministeredMedsWindow();
    EXPECT_TRUE(shown);
}

} // namespace

namespace {

// The administration procedure is one unit on its own too: a statement of it
// that the hospital's table refuses undoes the rest, even without the
// program's transaction around the call.
TEST_F(AdministeredMedsTest, TheAdministrationProcedureAloneIsAllOrNothing)
{
    issue(1, "D1", 10);
    const QString refusal = QStringLiteral("The INSERT statement conflicted with the CHECK constraint \"CK_Given\".");
    sqlite("CREATE TEMP TRIGGER refuse_given BEFORE INSERT ON station.tbNurse_AdministeredMedicines "
           "BEGIN SELECT RAISE(ABORT, '" + refusal + "'); END;");
    Administration a;
    a.idNum = QStringLiteral("A1");
    a.drugCode = QStringLiteral("D1");
    a.quantity = 2;
    a.requestNum = QStringLiteral("1");
    a.administered = QDateTime(QDate(2025, 3, 7), QTime(9, 0));
    a.userId = QStringLiteral("NURSE1");
    a.transRequestNum = QStringLiteral("1");
    EXPECT_EQ(errorOf([&] { conn().execute(administrationStatement(a)); }), refusal);
    EXPECT_EQ(select("SELECT IFNULL(QtyAdministered, 0) FROM station.tbNursePatientMedicines WHERE SequenceNumber = 1")
                  .rows[0][0]
                  .toDouble(),
              0);
}

} // namespace
