// The case-rate order's billing checklist, its save and send, and its revocation.
#include "CaseRateFixture.h"
#include "controls/FlexGrid.h"
#include "discharge/frmHBPSCaseRate.h"
#include "db/Connection.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "shell/frmCustomMessage.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/settings.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class CaseRateSaveTest : public CaseRateFixture {
protected:
    void SetUp() override
    {
        CaseRateFixture::SetUp();
        const char* items[] = {"Unused medicines returned", "Unused supplies returned", "Oxygen tank closed",
                               "All requests processed",    "Fees entered",             "Take-home medicines",
                               "Instructions explained"};
        for (int i = 0; i < 7; ++i)
            insert("STATION..tbNurseBillingCheckListItems", {{"ItemID", i + 1}, {"Description", items[i]}, {"Status", "A"}});
    }
    // Custom messages are read and closed; their texts collect here.
    void collectMessages()
    {
        modal.on<frmCustomMessage>([this](frmCustomMessage& d) {
            custom << d.txtMessage->toPlainText();
            d.accept();
        });
    }
    void tagFirst(frmHBPSCaseRate& w, int row)
    {
        w.showPopupMenu = [&w](QMenu&, const QPoint&) { w.mnuCase1->trigger(); };
        w.mshflxICD_RightClick(row, QPoint());
    }
    long long written()
    {
        return count("station.TBNURSEPROFFEES") + count("patient_data.TBPATIENTDIAGNOSIS") +
               count("station.tbPxICDRVS") + count("station.TBNURSEDISCHARGENOTICE") +
               count("station.tbNurse_BillingCheckList");
    }
    QStringList custom;
};

TEST_F(CaseRateSaveTest, TheChecklistIsOffWithoutItsSetting)
{
    auto w = open();
    EXPECT_FALSE(w->mshFlexCheckList->isEnabled());
    w->mshFlexCheckList_Click();
    EXPECT_TRUE(sent("BillingCheckList").isEmpty());
}

TEST_F(CaseRateSaveTest, ChecklistClicksCycleAndWriteRemarkItemsIntoTheRemarks)
{
    HospitalSettings.IsAllowBillingCheckListEntry = true;
    insert("STATION..tbNurse_BillingCheckList", {{"IDNum", "A1"}, {"ItemID", 6}});
    auto w = open();
    FlexGrid& g = *w->mshFlexCheckList;
    ASSERT_EQ(g.Rows(), 8);
    EXPECT_EQ(g.TextMatrix(6, 4), "2");
    EXPECT_EQ(g.TextMatrix(1, 4), "0");
    EXPECT_TRUE(g.hasCellPicture(1, 1));
    EXPECT_EQ(g.RowHeight(1), 280);

    const auto click = [&](int row) {
        g.setRow(row);
        w->mshFlexCheckList_Click();
    };
    w->txtRemarks->setPlainText("CHECK valve");
    click(3); // pending: appended
    EXPECT_EQ(g.TextMatrix(3, 4), "1");
    EXPECT_EQ(w->txtRemarks->toPlainText(), "CHECK valve Oxygen tank closed");
    click(3); // done: taken out again
    EXPECT_EQ(g.TextMatrix(3, 4), "2");
    EXPECT_EQ(w->txtRemarks->toPlainText(), "CHECK valve");
    click(7); // not a remark item
    EXPECT_EQ(g.TextMatrix(7, 4), "1");
    EXPECT_EQ(w->txtRemarks->toPlainText(), "CHECK valve");

    // Done, the item leaves the remarks at every occurrence, whatever touches it.
    const struct {
        const char* before;
        const char* after;
    } removals[] = {
        {"Oxygen tank closed; valve checked", "; valve checked"},
        {"Oxygen tank closed, Fees entered", ", Fees entered"},
        {"(Oxygen tank closed)", "()"},
        {"Please verify: Oxygen tank closed.", "Please verify: ."},
        {"Oxygen tank closed CHECK Oxygen tank closed", "CHECK"},
        {"CHECK: Oxygen tank closedown valve", "CHECK: own valve"}, // inside a longer word too
        {"oxygen tank closed", "oxygen tank closed"},               // compared with case
    };
    for (const auto& r : removals) {
        SCOPED_TRACE(r.before);
        g.setTextMatrix(3, 4, "1");
        w->txtRemarks->setPlainText(r.before);
        click(3);
        EXPECT_EQ(g.TextMatrix(3, 4), "2");
        EXPECT_EQ(w->txtRemarks->toPlainText(), r.after);
    }
    w->txtRemarks->clear();
    click(1);
    EXPECT_EQ(w->txtRemarks->toPlainText(), "Unused medicines returned");
}

TEST_F(CaseRateSaveTest, EachSharedCheckRefusesWithItsMessageAndWritesNothing)
{
    collectMessages();
    struct Case {
        const char* name;
        std::function<void(frmHBPSCaseRate&)> arrange;
        const char* message;
        bool box; // a message box rather than the custom message
    };
    const Case cases[] = {
        {"no diagnosis", [](frmHBPSCaseRate&) { HospitalSettings.IsClearFinalDiag = true; },
         "Patient's final diagnosis must be entered before sending discharge order.", false},
        {"an invalid code below a valid one",
         [](frmHBPSCaseRate& w) {
             w.mshflxICD->setTextMatrix(1, 1, "A00.1");
             w.mshflxICD->setTextMatrix(3, 1, "ZZ9.9");
         },
         "ZZ9.9 is an invalid ICD. Please double-check the code.", false},
        {"a case rate without the first tag",
         [this](frmHBPSCaseRate& w) {
             HospitalSettings.IsClearFinalDiag = true;
             HospitalSettings.RequireCaseRateTag = true;
             w.mshflxICD->setTextMatrix(1, 1, "A00.1");
             w.mshflxICD->setTextMatrix(1, 5, "ACUTE MI");
         },
         "Please tag PHIC First Case Rate.", true},
        {"no fees", [](frmHBPSCaseRate&) { HospitalSettings.RequireNurseMedicalFee = true; },
         "Professional fees must be entered before sending discharge order.", false},
        {"case rate 1 below its minimum",
         [](frmHBPSCaseRate& w) {
             HospitalSettings.RequireNurseMedicalFee = true;
             w.CaseRate1PF = 5000;
             w.flxCaseRate1Dr->setTextMatrix(1, 2, "4,999");
         },
         "The total amount for 'Case Rate 1 Doctor' must not be less than 5,000.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HospitalSettings.IsClearFinalDiag = HospitalSettings.RequireCaseRateTag = false;
        HospitalSettings.RequireNurseMedicalFee = false;
        auto w = open();
        c.arrange(*w);
        custom.clear();
        if (c.box)
            msgbox.answer(vbOK);
        w->Command1[1]->click();
        if (c.box)
            EXPECT_EQ(msgbox.last().text, c.message);
        else
            EXPECT_EQ(custom, QStringList{c.message});
        EXPECT_TRUE(modal.shown().filter("frmTransaction_UserValidation").isEmpty());
        EXPECT_EQ(written(), 0);
        EXPECT_NE(w->result(), QDialog::Accepted);
    }
}

TEST_F(CaseRateSaveTest, SaveWritesTheRowsAndTheNoticeAsSaved)
{
    collectMessages();
    diagnoses({"A00.1", "C00.3"});
    auto w = open();
    FlexGrid& g = *w->mshflxICD;
    tagFirst(*w, 2);
    g.setTextMatrix(1, 1, ""); // the first coded row is now row 2
    g.setTextMatrix(1, 3, "");
    g.setTextMatrix(2, 3, "PATIENT'S OWN WORDS");
    g.setTextMatrix(3, 2, "92920"); // a procedure row without a diagnosis
    g.setTextMatrix(3, 3, "PTCA");
    w->flxCaseRate1Dr->setTextMatrix(1, 2, "12,500");
    FlexGrid& other = *w->mshflxPF;
    other.setRows(4);
    other.setTextMatrix(1, 0, "0");
    other.setTextMatrix(1, 1, "DR. O'BRIEN");
    other.setTextMatrix(1, 2, "1,000");
    other.setTextMatrix(3, 0, "D001X");
    other.setTextMatrix(3, 1, "SANTOS, ANA");
    other.setTextMatrix(3, 2, "0");
    HospitalSettings.EnableSaveButtonDischargeOrder = true;
    signIn();
    w->Command1[0]->click();
    ASSERT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(custom, QStringList{"Discharge order successfully saved! \n\nPlease click 'Send Final Discharge "
                                  "Order to Billing' when ready."});

    const db::ResultSet fees =
        select("SELECT DOCTORID, DOCTORNAME, PF, ORDERNUMBER, CASETYPE FROM station.TBNURSEPROFFEES ORDER BY CASETYPE, "
               "ORDERNUMBER");
    ASSERT_EQ(fees.rows.size(), 3u);
    EXPECT_EQ(fees.rows[0][1].toString(), "DR. O'BRIEN");
    EXPECT_EQ(fees.rows[0][2].toDouble(), 1000);
    EXPECT_EQ(fees.rows[1][0].toString(), "D001X");
    EXPECT_EQ(fees.rows[1][3].toInt(), 3); // the gap of the empty row 2 stays
    EXPECT_EQ(fees.rows[2][0].toString(), "D001");
    EXPECT_EQ(fees.rows[2][2].toDouble(), 12500);
    EXPECT_EQ(fees.rows[2][4].toString(), "1");
    const db::ResultSet dx = select("SELECT DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS FROM patient_data.TBPATIENTDIAGNOSIS");
    ASSERT_EQ(dx.rows.size(), 1u);
    EXPECT_EQ(dx.rows[0][0].toString(), "C00.3");
    EXPECT_EQ(dx.rows[0][2].toString(), "Y");
    const db::ResultSet px =
        select("SELECT CASETYPE, RVS, ICD, ICDDescription, RVSDescription FROM station.tbPxICDRVS ORDER BY ICD DESC");
    ASSERT_EQ(px.rows.size(), 2u);
    EXPECT_EQ(px.rows[0][0].toString(), "1");
    EXPECT_EQ(px.rows[0][3].toString(), "PATIENT'S OWN WORDS");
    EXPECT_EQ(px.rows[1][1].toString(), "92920");
    EXPECT_EQ(px.rows[1][4].toString(), "PTCA");
    ASSERT_EQ(sent("Nurse_SendDcrNotice").size(), 1);
    const QString notice = sent("Nurse_SendDcrNotice")[0];
    EXPECT_TRUE(notice.contains("'PATIENT''S OWN WORDS','PTCA(92920)','CRUZ, JUAN SANTOS               12,500\r\n"
                                "DR. O''BRIEN               1,000\r\nSANTOS, ANA               0',''"))
        << notice.toStdString();
    EXPECT_TRUE(notice.endsWith("','S','DELA CRUZ, ROBERTO','I',NULL,0")) << notice.toStdString();
    EXPECT_TRUE(sent("BillingCheckList").isEmpty());
}

TEST_F(CaseRateSaveTest, SaveOfASentOrderIsRefusedOnceBillingComputedIt)
{
    collectMessages();
    notice("F");
    insert("MEDICARE..TBMEDACTUAL", {{"IDNUM", "A1"}});
    HospitalSettings.EnableSaveButtonDischargeOrder = true;
    Shell.SiteCode = "VXT";
    auto w = open();
    ASSERT_FALSE(w->Command1[1]->isEnabled());
    msgbox.answer(vbOK);
    w->Command1[0]->click();
    EXPECT_EQ(msgbox.last().text, "Sorry, transaction will not proceed. PhilHealth benefits of DELA CRUZ, ROBERTO was "
                                  "already computed. Please contact the Billing department.");
    EXPECT_EQ(msgbox.last().title, "Warning");
    EXPECT_TRUE(modal.shown().filter("frmTransaction_UserValidation").isEmpty());

    // Not computed yet: stored again as saved, without the message.
    sqlite("DELETE FROM medicare.TBMEDACTUAL");
    signIn();
    w->Command1[0]->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(custom.isEmpty());
    EXPECT_EQ(select("SELECT RECORDSTATUS FROM station.TBNURSEDISCHARGENOTICE").rows[0][0].toString(), "S");
}

TEST_F(CaseRateSaveTest, SendConfirmsChecksTheTankAndWritesTheChecklist)
{
    HospitalSettings.IsAllowBillingCheckListEntry = true;
    HospitalSettings.IsAllowOpenCloseTank = true;
    insert("STATION..tbOpenCloseTank", {{"IDNum", "A1"}, {"ItemID", "OX01"}, {"Status", 1}});
    insert("STATION..tbNurse_BillingCheckList", {{"IDNum", "A1"}, {"ItemID", 6}});
    auto w = open();
    // No at the question.
    msgbox.answer(vbNo);
    w->Command1[1]->click();
    EXPECT_TRUE(modal.shown().isEmpty());
    // A refused access code, tried again, then the open tank.
    noSignIn();
    signIn();
    msgbox.answer(vbYes).answer(vbYes).answer(vbYes).answer(vbOK);
    w->Command1[1]->click();
    EXPECT_EQ(modal.shown().size(), 2);
    EXPECT_EQ(msgbox.last().text, "You can't send discharge order right now, please turn- off the tank first.");
    EXPECT_EQ(count("station.TBNURSEDISCHARGENOTICE"), 0);
    EXPECT_EQ(count("station.tbNurse_BillingCheckList"), 1);

    sqlite("UPDATE station.tbOpenClosetank SET Status = 0");
    w->mshFlexCheckList->setRow(2);
    w->mshFlexCheckList_Click(); // pending
    w->mshFlexCheckList_Click(); // done
    w->mshFlexCheckList->setRow(4);
    w->mshFlexCheckList_Click(); // pending: not stored
    signIn();
    msgbox.answer(vbYes);
    w->Command1[1]->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(select("SELECT RECORDSTATUS FROM station.TBNURSEDISCHARGENOTICE").rows[0][0].toString(), "F");
    const db::ResultSet items = select("SELECT ItemID, UserID FROM station.tbNurse_BillingCheckList ORDER BY ItemID");
    ASSERT_EQ(items.rows.size(), 2u);
    EXPECT_EQ(items.rows[0][0].toInt(), 2);
    EXPECT_EQ(items.rows[0][1].toString(), "NURSE1");
    EXPECT_EQ(items.rows[1][0].toInt(), 6);
    EXPECT_EQ(sent("sp_Nurse_Save_Patient_BillingCheckList")[0],
              "STATION..sp_Nurse_Save_Patient_BillingCheckList 'A1',2,'NURSE1'");
}

TEST_F(CaseRateSaveTest, AFailedSendOrRevokeLeavesEverythingAsItWas)
{
    diagnoses({"A00.1"});
    savedTag("A00.1", "1");
    insert("STATION..TBNURSEPROFFEES", {{"IDNUM", "A1"}, {"DOCTORID", "D001"}, {"DOCTORNAME", "CRUZ, JUAN"},
                                        {"PF", 5000}, {"ORDERNUMBER", 1}, {"CASETYPE", "1"}});
    notice("S");
    const long long before = written();
    auto w = open();
    signIn();
    msgbox.answer(vbYes).answer(vbOK);
    server().failWhenTextContains("Nurse_SendDcrNotice", "Deadlock victim");
    w->Command1[1]->click();
    EXPECT_EQ(msgbox.last().text, "Deadlock victim\n\nPlease notify your IT department.");
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_EQ(written(), before);
    EXPECT_EQ(select("SELECT RECORDSTATUS FROM station.TBNURSEDISCHARGENOTICE").rows[0][0].toString(), "S");
    server().clearFaults();

    sqlite("UPDATE station.TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'F'");
    auto sentOrder = open();
    ASSERT_TRUE(sentOrder->cmdRevoke->isEnabled());
    signIn("WRONG PATIENT");
    msgbox.answer(vbYes).answer(vbOK);
    server().failWhenTextContains("sp_Billing_RevokeHBPS", "Timeout expired");
    sentOrder->cmdRevoke->click();
    EXPECT_EQ(msgbox.last().text, "Timeout expired\n\nPlease notify your IT department.");
    EXPECT_EQ(written(), before);
}

TEST_F(CaseRateSaveTest, RevokeDeletesTheOrderWithAReason)
{
    diagnoses({"A00.1"});
    savedTag("A00.1", "1");
    insert("STATION..TBNURSEPROFFEES", {{"IDNUM", "A1"}, {"DOCTORID", "D001"}, {"PF", 5000}, {"CASETYPE", "2"}});
    notice("F");
    auto w = open();
    short mode = -1;
    modal.once<frmTransaction_UserValidation>([&mode](frmTransaction_UserValidation& d) {
        mode = d.PostOrCancel;
        d.reject();
    });
    signIn("WRONG PATIENT");
    msgbox.answer(vbYes).answer(vbYes).answer(vbOK);
    w->cmdRevoke->click();
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(msgbox.shown()[1].text,
              "You have entered invalid user information! \r\nAre you sure you want to REVOKE the Discharge Order?");
    EXPECT_EQ(msgbox.last().text, "Discharge order was successfully revoked.");
    EXPECT_EQ(written(), 0);
    EXPECT_EQ(sent("sp_Billing_RevokeHBPS"), QStringList{"Billing..sp_Billing_RevokeHBPS 'A1','NURSE1','WRONG PATIENT'"});
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

// Billing's office, a second workstation on the same data folder, acts on the
// order while the nurse is in the access-code dialog of a save or a revoke.
class CaseRateOnAFolderTest : public CaseRateSaveTest {
protected:
    bool onDataFolder() const override { return true; }
    void TearDown() override
    {
        billing_.reset();
        CaseRateSaveTest::TearDown();
    }
    // The next access-code dialog: billing's statement first, then NURSE1.
    void signInWhileBilling(const QString& statement)
    {
        modal.once<frmTransaction_UserValidation>([this, statement](frmTransaction_UserValidation& d) {
            billing().execute(statement);
            QTest::keyClicks(d.txtUserID, "NURSE1");
            QTest::keyClick(d.txtUserID, Qt::Key_Return);
            QTest::keyClicks(d.txtAccessCode, "n1pass");
            QTest::keyClick(d.txtAccessCode, Qt::Key_Return);
        });
    }
    db::Connection& billing()
    {
        if (!billing_) {
            hospitaldb::ServerOptions options;
            options.dataFolder = dataFolder();
            options.loadDemo = false;
            options.hostName = QStringLiteral("BILLING-WS");
            billing_ = std::make_unique<db::Connection>(
                std::make_shared<hospitaldb::EmbeddedDriver>(std::make_shared<hospitaldb::Server>(options)));
        }
        return *billing_;
    }

private:
    std::unique_ptr<db::Connection> billing_;
};

TEST_F(CaseRateOnAFolderTest, WhatBillingDidMeanwhileIsReadAgainInTheSaveAndTheRevoke)
{
    const QString computed = QStringLiteral("INSERT INTO MEDICARE..TBMEDACTUAL (IDNUM) VALUES ('A1')");
    const QString processed =
        QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'P' WHERE IDNUM = 'A1'");
    const QString computedMessage = QStringLiteral(
        "Sorry, transaction will not proceed. PhilHealth benefits of DELA CRUZ, ROBERTO was already computed. "
        "Please contact the Billing department.");
    const QString processedMessage = QStringLiteral(
        "Sorry, transaction will not proceed. Discharge notice was already processed. Please contact the Billing "
        "department.");
    // A sent order ("F"): Save (at the site that offers it) and Revoke are open
    // when the window looks; billing acts before the click's transaction.
    const struct {
        const char* what;
        bool revoke;
        QString billingDoes, message, statusAfter;
    } cases[] = {
        {"save, benefits computed", false, computed, computedMessage, "F"},
        {"save, notice processed", false, processed, processedMessage, "P"},
        {"revoke, notice processed", true, processed, processedMessage, "P"},
    };
    HospitalSettings.EnableSaveButtonDischargeOrder = true;
    Shell.SiteCode = "VXT";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite("DELETE FROM medicare.TBMEDACTUAL; DELETE FROM station.TBNURSEDISCHARGENOTICE; "
               "DELETE FROM station.TBNURSEPROFFEES;");
        insert("STATION..TBNURSEPROFFEES", {{"IDNUM", "A1"}, {"DOCTORID", "D001"}, {"DOCTORNAME", "CRUZ, JUAN"},
                                            {"PF", 5000}, {"ORDERNUMBER", 1}, {"CASETYPE", "1"}});
        notice("F");
        auto w = open();
        ASSERT_FALSE(w->Command1[1]->isEnabled());
        ASSERT_TRUE(w->Command1[0]->isEnabled());
        ASSERT_TRUE(w->cmdRevoke->isEnabled());
        msgbox.clear();
        signInWhileBilling(c.billingDoes);
        if (c.revoke) {
            msgbox.answer(vbYes).answer(vbOK);
            w->cmdRevoke->click();
        } else {
            msgbox.answer(vbOK);
            w->Command1[0]->click();
        }
        EXPECT_EQ(msgbox.last().text, c.message);
        EXPECT_EQ(msgbox.last().icon(), vbCritical);
        EXPECT_EQ(msgbox.last().title, "Warning");
        EXPECT_NE(w->result(), QDialog::Accepted);
        // Nothing written: the fee row and the notice as billing left them.
        EXPECT_EQ(select("SELECT DOCTORID, PF FROM station.TBNURSEPROFFEES").rows.size(), 1u);
        EXPECT_EQ(select("SELECT RECORDSTATUS FROM station.TBNURSEDISCHARGENOTICE").rows[0][0].toString(),
                  c.statusAfter);
        EXPECT_EQ(sent("sp_Billing_RevokeHBPS"), QStringList{});
    }
}

} // namespace
