// The case-rate discharge order: its load, the diagnosis grid with its tags,
// and the professional-fee grids.
#include "CaseRateFixture.h"
#include "controls/FlexGrid.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmHBPSCaseRate.h"
#include "hospitaldb/Server.h"
#include "shell/clsParameters.h"
#include "shell/frmCustomMessage.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "workspace/SubsystemWindows.h"

#include <QAction>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

namespace {

constexpr quint32 Green = 0xC0FFC0, Cyan = 0xFFFFC0, White = 0xFFFFFF;

class frmHBPSCaseRateTest : public CaseRateFixture {
protected:
    // Chooses a pop-up item (nullptr: closes the menu) on a right-click of the row.
    void rightClick(frmHBPSCaseRate& w, int row, QAction* QAction_ = nullptr)
    {
        menuShown = false;
        w.showPopupMenu = [this, QAction_](QMenu& menu, const QPoint&) {
            menuShown = true;
            visible.clear();
            for (QAction* a : menu.actions())
                if (a->isVisible())
                    visible << a->objectName();
            if (QAction_)
                QAction_->trigger();
        };
        w.mshflxICD_RightClick(row, QPoint());
    }
    static quint32 tag(frmHBPSCaseRate& w, int row) { return w.mshflxICD->CellBackColor(row, 3); }
    bool menuShown = false;
    QStringList visible;
};

TEST_F(frmHBPSCaseRateTest, ANewOrderOpensWithAutoTimeAndTheGridsLaidOut)
{
    auto w = open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->NoticeExists);
    EXPECT_TRUE(w->Command1[1]->isEnabled());
    EXPECT_FALSE(w->cmdRevoke->isEnabled());
    EXPECT_FALSE(w->lblAuto->isHidden());
    EXPECT_TRUE(w->dtpOrderTime->isHidden());
    EXPECT_EQ(w->dtpOrder->date(), QDate(2025, 3, 8));
    EXPECT_EQ(w->dtpOrder->minimumDate(), QDate(2025, 3, 8));
    EXPECT_EQ(w->dtpOperation->maximumDate(), QDate(2025, 3, 8));
    EXPECT_TRUE(w->optWithOperation[1]->isChecked());
    EXPECT_FALSE(w->txtOperation->isEnabled());
    EXPECT_EQ(w->Panels[1]->text(), TestUserId);
    EXPECT_EQ(w->Panels[3]->text(), "");
    EXPECT_EQ(w->Panels[5]->text(), "");
    EXPECT_EQ(w->lblServerDateTime->text(), " SERVER DATE/TIME: 03/08/2025 02:15:09 PM");
    EXPECT_TRUE(w->tmrServerDateTime->isActive());
    EXPECT_TRUE(w->Timer1->isActive());
    // Case-rate mode with ICD codes.
    EXPECT_FALSE(w->frmGridPF->isHidden());
    EXPECT_TRUE(w->Frame4->isHidden());
    EXPECT_FALSE(w->frmNewOR->isHidden());
    EXPECT_TRUE(w->Label4->isHidden());
    EXPECT_FALSE(w->Frame6->isHidden());
    EXPECT_TRUE(w->Frame3->isHidden());
    EXPECT_EQ(w->flxRVS->Cols(), 7);
    EXPECT_EQ(w->flxRVS->TextMatrix(0, 6), "Case Rate");
    EXPECT_EQ(w->mshflxPF->TextMatrix(0, 0), "Doctor's ID");
    // No saved diagnoses: nine empty rows and empty totals.
    EXPECT_EQ(w->mshflxICD->Rows(), 10);
    EXPECT_EQ(w->mshflxICD->TextMatrix(0, 3), "Description/Diagnosis");
    EXPECT_EQ(w->lblCase1->text(), "Attending Doctor:");
    EXPECT_EQ(w->lblHF->text(), "");
    EXPECT_EQ(w->lblPF->text(), "");
    EXPECT_TRUE(w->Command1[0]->isHidden());
    for (QLineEdit* e : {w->txtEntry, w->txtCase1Dr, w->txtCase2Dr, w->txtOREntry})
        EXPECT_TRUE(e->isHidden());
}

TEST_F(frmHBPSCaseRateTest, AStoredNoticeSetsTheButtonsByStatusAndSite)
{
    HospitalSettings.EnableSaveButtonDischargeOrder = true;
    const struct {
        const char* status;
        const char* site;
        bool save, send, revoke;
        const char* panel6;
    } cases[] = {
        {"S", "", true, true, false, ""},
        {"P", "", false, false, false, "03/07/2025 05:02:03 PM"},
        {"P", "VXT", true, false, false, "03/07/2025 05:02:03 PM"},
        {"F", "", false, false, true, "03/07/2025 05:02:03 PM"},
        {"F", "VXT", true, false, true, "03/07/2025 05:02:03 PM"},
        {"R", "", true, false, false, ""},
        {"Y", "", true, true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.site);
        sqlite("DELETE FROM station.TBNURSEDISCHARGENOTICE");
        notice(c.status, QDateTime(QDate(2025, 3, 6), QTime(10, 0)));
        Shell.SiteCode = c.site;
        auto w = open();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->Command1[0]->isEnabled(), c.save);
        EXPECT_EQ(w->Command1[1]->isEnabled(), c.send);
        EXPECT_EQ(w->cmdRevoke->isEnabled(), c.revoke);
        EXPECT_EQ(w->Panels[5]->text(), c.panel6);
        EXPECT_TRUE(w->lblAuto->isHidden());
        EXPECT_FALSE(w->dtpOrderTime->isHidden());
        EXPECT_EQ(w->txtMedicalFees->toPlainText(), "CRUZ, JUAN - 15000");
        if (QString(c.status) == "S") {
            // A saved order takes today's dates and leaves the operation off.
            EXPECT_EQ(w->dtpOrder->date(), QDate(2025, 3, 8));
            EXPECT_TRUE(w->optWithOperation[1]->isChecked());
            EXPECT_EQ(w->txtOperation->toPlainText(), "");
        } else {
            EXPECT_EQ(w->dtpOrder->date(), QDate(2025, 3, 7));
            EXPECT_EQ(w->dtpOrderTime->time(), QTime(16, 20, 5));
            EXPECT_TRUE(w->optWithOperation[0]->isChecked());
            EXPECT_EQ(w->txtOperation->toPlainText(), "CABG X3");
            EXPECT_EQ(w->dtpOperation->date(), QDate(2025, 3, 6));
        }
    }
    // "Y": the forwarded message one tick after the load, and the window closes.
    auto w = open();
    msgbox.answer(vbOK);
    w->Timer1_Timer();
    EXPECT_EQ(msgbox.last().text, "The patient`s processing sheet has been forwarded to Billing.");
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

TEST_F(frmHBPSCaseRateTest, AnOperationOfNoneIsShownButSwitchedOff)
{
    notice("F", QDateTime(QDate(2025, 3, 6), QTime(10, 0)), "NONE");
    HospitalSettings.IsAutoSavingOfDischargeOrderDateTime = true;
    auto w = open();
    EXPECT_TRUE(w->optWithOperation[1]->isChecked());
    EXPECT_FALSE(w->txtOperation->isEnabled());
    EXPECT_EQ(w->txtOperation->toPlainText(), "NONE");
    EXPECT_EQ(w->dtpOperation->date(), QDate(2025, 3, 6));
    EXPECT_FALSE(w->dtpOrder->isEnabled());
    EXPECT_FALSE(w->dtpOrderTime->isEnabled());
}

TEST_F(frmHBPSCaseRateTest, TypedTextIsAlwaysInCapitalsWithoutApostrophes)
{
    insert("STATION..tbNurseSetup", {{"Field", "DisableAutoUCaseHBPS"}, {"value", "1"}, {"status", "1"}});
    Parameters.LoadParameters();
    auto w = open();
    QTest::keyClicks(w->txtRemarks, "o'k");
    EXPECT_EQ(w->txtRemarks->toPlainText(), "OK");
}

TEST_F(frmHBPSCaseRateTest, TheClockReportsALostServerOnceAndResumes)
{
    auto w = open();
    server().failWhenTextContains("GETDATE() AS Tdate", "Communication link failure");
    msgbox.answer(vbOK);
    w->tmrServerDateTime_Timer();
    w->tmrServerDateTime_Timer();
    w->tmrServerDateTime_Timer();
    EXPECT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.last().text, "Communication link failure\n\nPlease notify your IT department.");
    EXPECT_TRUE(w->tmrServerDateTime->isActive());
    server().clearFaults();
    server().setFixedClock(QDateTime(QDate(2025, 3, 8), QTime(14, 20, 0)));
    w->tmrServerDateTime_Timer();
    EXPECT_EQ(w->lblServerDateTime->text(), " SERVER DATE/TIME: 03/08/2025 02:20:00 PM");
    // A second outage is reported again.
    server().failWhenTextContains("GETDATE() AS Tdate", "Communication link failure");
    msgbox.answer(vbOK);
    w->tmrServerDateTime_Timer();
    EXPECT_EQ(msgbox.shown().size(), 2u);
}

TEST_F(frmHBPSCaseRateTest, AFailedLoadIsReportedAndTheWindowIsNotShown)
{
    server().failWhenTextContains("Nurse_CheckDcrNotice", "Timeout expired");
    msgbox.answer(vbOK);
    ShowDischargeOrderWindow(true);
    EXPECT_TRUE(modal.shown().isEmpty());
    EXPECT_EQ(msgbox.last().text, "Timeout expired\n\nPlease notify your IT department.");
}

// ---------------------------------------------------------------------------

TEST_F(frmHBPSCaseRateTest, SavedDiagnosesLoadWithTheirCaseRatesAndTags)
{
    diagnoses({"A00.1", "B00.2", "D00.4"});
    savedTag("A00.1", "1");
    savedTag("B00.2", "2");
    insert("STATION..tbPxICDRVS", {{"IDNUM", "A1"}, {"ICD", "D00.4"}, {"ICDDescription", "OWN WORDS"}});
    auto w = open();
    FlexGrid& g = *w->mshflxICD;
    EXPECT_EQ(g.Rows(), 10);
    EXPECT_EQ(g.TextMatrix(1, 1), "A00.1");
    EXPECT_EQ(g.TextMatrix(1, 3), "Case rate text A;Second wording A");
    EXPECT_EQ(g.TextMatrix(1, 0), g.TextMatrix(1, 3));
    EXPECT_EQ(g.TextMatrix(1, 5), "ACUTE MI");
    EXPECT_EQ(g.CellForeColor(1, 5), 0xFF0000u);
    EXPECT_EQ(g.TextMatrix(1, 6), "10,000");
    EXPECT_EQ(g.TextMatrix(1, 7), "5,000");
    EXPECT_EQ(tag(*w, 1), Green);
    EXPECT_EQ(tag(*w, 2), Cyan);
    EXPECT_EQ(g.TextMatrix(2, 6), "6,000"); // second case rate of a package without 50 %: the same split
    EXPECT_EQ(g.TextMatrix(3, 3), "OWN WORDS");
    EXPECT_EQ(g.TextMatrix(3, 5), "No case rate.");
    EXPECT_EQ(g.CellForeColor(3, 5), 0xFFu);
    EXPECT_EQ(g.TextMatrix(3, 6), "");
    EXPECT_EQ(w->lblCase1->text(), "Case Rate 1 Doctor:");
    EXPECT_TRUE(w->flxCaseRate2Dr->isEnabled());
    EXPECT_EQ(w->lblHF->text(), "16,000");
    EXPECT_EQ(w->lblPF->text(), "8,000");
    EXPECT_EQ(w->CaseRate1PF, 5000);
    EXPECT_EQ(w->CaseRate2PF, 3000);
}

TEST_F(frmHBPSCaseRateTest, TwelveDiagnosesAreAllKept)
{
    const char* codes[] = {"A00.1", "B00.2", "C00.3", "D00.4"};
    for (int i = 0; i < 12; ++i)
        insert("PATIENT_DATA..TBPATIENTDIAGNOSIS",
               {{"IDNUM", "A1"}, {"DIAGNOSISID", codes[i % 4]}, {"ORDERNUMBER", i + 1}});
    auto w = open();
    EXPECT_EQ(w->mshflxICD->Rows(), 13);
    EXPECT_EQ(w->mshflxICD->TextMatrix(12, 1), "D00.4");
}

TEST_F(frmHBPSCaseRateTest, ASavedTagOfARevokedProcedureIsDropped)
{
    diagnoses({"A00.1"});
    savedTag("A00.1", "1", "92920");
    auto w = open();
    EXPECT_NE(w->mshflxICD->CellBackColor(1, 3), Green);
    EXPECT_EQ(w->mshflxICD->TextMatrix(1, 2), "");
    EXPECT_EQ(w->mshflxICD->TextMatrix(1, 6), "10,000");
    EXPECT_EQ(w->lblCase1->text(), "Attending Doctor:");
}

TEST_F(frmHBPSCaseRateTest, TaggingMovesTheCaseRatesAndTheirDoctorsAmounts)
{
    diagnoses({"A00.1", "B00.2", "C00.3", "D00.4"});
    auto w = open();
    w->flxCaseRate1Dr->setTextMatrix(1, 2, "5,000");

    // First on row 1, then first on row 2: only row 2 stays first.
    rightClick(*w, 1, w->mnuCase1);
    EXPECT_EQ(tag(*w, 1), Green);
    EXPECT_EQ(w->lblCase1->text(), "Case Rate1 Doctor:");
    EXPECT_EQ(w->flxCaseRate1Dr->TextMatrix(1, 2), "");
    w->flxCaseRate1Dr->setTextMatrix(1, 2, "5,000");
    rightClick(*w, 1, w->mnuCase1); // the same row again: amounts stay
    EXPECT_EQ(w->flxCaseRate1Dr->TextMatrix(1, 2), "5,000");
    rightClick(*w, 2, w->mnuCase1);
    EXPECT_EQ(tag(*w, 1), White);
    EXPECT_EQ(tag(*w, 2), Green);
    EXPECT_EQ(w->CaseRate1PF, 3000);

    // Second on row 1; then the totals of both tags.
    rightClick(*w, 1, w->mnuCase2);
    EXPECT_EQ(tag(*w, 1), Cyan);
    EXPECT_EQ(tag(*w, 2), Green);
    EXPECT_TRUE(w->flxCaseRate2Dr->isEnabled());
    rightClick(*w, 1, w->mnuCase1); // first on the second-case row: the other first is untagged
    rightClick(*w, 2, w->mnuCase2);
    EXPECT_EQ(tag(*w, 1), Green);
    EXPECT_EQ(tag(*w, 2), Cyan);
    EXPECT_EQ(w->lblHF->text(), "16,000");
    EXPECT_EQ(w->lblPF->text(), "8,000");
    EXPECT_EQ(w->CaseRate1PF, 5000);
    EXPECT_EQ(w->CaseRate2PF, 3000);

    // A package without a second case rate is refused by name, nothing changes.
    QString message;
    modal.once<frmCustomMessage>([&message](frmCustomMessage& d) {
        message = d.txtMessage->toPlainText();
        d.accept();
    });
    rightClick(*w, 3, w->mnuCase2);
    EXPECT_EQ(message, "Case rate HYPERTENSION is not allowed for PHIC Second Case Rate.");
    EXPECT_EQ(tag(*w, 2), Cyan);
    EXPECT_EQ(tag(*w, 3), White);

    // Untag the second: its grid goes off and its first amount empties.
    w->flxCaseRate2Dr->setTextMatrix(1, 2, "3,000");
    rightClick(*w, 2, w->mnuUntag);
    EXPECT_EQ(tag(*w, 2), White);
    EXPECT_FALSE(w->flxCaseRate2Dr->isEnabled());
    EXPECT_EQ(w->flxCaseRate2Dr->TextMatrix(1, 2), "");
    EXPECT_EQ(w->lblHF->text(), "10,000");
    EXPECT_EQ(w->CaseRate2PF, 0);
}

TEST_F(frmHBPSCaseRateTest, ThePopUpOffersWhatTheRowAllows)
{
    diagnoses({"A00.1", "D00.4"});
    auto w = open();
    rightClick(*w, 1);
    EXPECT_EQ(visible, (QStringList{"mnuCase1", "mnuCase2", "mnuEdit"}));
    rightClick(*w, 2);
    EXPECT_EQ(visible, QStringList{"mnuEdit"});
    rightClick(*w, 5); // a row without text: no menu
    EXPECT_FALSE(menuShown);
    rightClick(*w, 1, w->mnuCase1);
    rightClick(*w, 1);
    EXPECT_TRUE(visible.contains("mnuUntag"));
}

// ---------------------------------------------------------------------------

TEST_F(frmHBPSCaseRateTest, TheDoctorsOfTheStayFillTheFeeGrids)
{
    doctor("D002", "SANTOS", "ANA");
    doctor("D003", "REYES", "LUIS");
    doctor("D005", "LIM", "ROSA");
    sqlite("UPDATE patient_data.tbPatient SET AttendingDr2 = 'D002', AttendingDr5 = 'D005', AdmittingDr = 'D001', "
           "ReferringDr = 'D003', AttendingDr6 = 'D404' WHERE IDNum = 'A1'");
    auto w = open();
    FlexGrid& cr1 = *w->flxCaseRate1Dr;
    FlexGrid& other = *w->mshflxPF;
    ASSERT_EQ(cr1.Rows(), 2);
    EXPECT_EQ(cr1.TextMatrix(1, 0), "D001");
    EXPECT_EQ(cr1.TextMatrix(1, 1), "CRUZ, JUAN SANTOS");
    EXPECT_EQ(cr1.CellForeColor(1, 1), 0xFF0000u); // the attending doctor in blue
    QStringList codes;
    for (int r = 1; r < other.Rows(); ++r)
        codes << other.TextMatrix(r, 0) + "=" + other.TextMatrix(r, 1);
    // Attending 2, 5, 6 (no name in the master: empty), then referring; the admitting
    // doctor is the attending one and the additional doctors are already listed.
    EXPECT_EQ(codes, (QStringList{"D002=SANTOS, ANA M", "D005=LIM, ROSA M", "D404=", "D003=REYES, LUIS M"}));
    EXPECT_EQ(w->flxCaseRate2Dr->Rows(), 2);
    EXPECT_EQ(w->flxCaseRate2Dr->TextMatrix(1, 0), "");
}

TEST_F(frmHBPSCaseRateTest, SavedFeesComeBackPerGridInTheirOrder)
{
    const struct {
        const char *id, *name;
        QVariant pf;
        int order;
        QVariant caseType;
    } rows[] = {{"D003", "REYES, LUIS", 0, 2, QVariant()}, {"D002", "SANTOS, ANA", 1500, 1, ""},
                {"D001", "CRUZ, JUAN", 5000, 1, "1"}};
    for (const auto& r : rows)
        insert("STATION..TBNURSEPROFFEES", {{"IDNUM", "A1"}, {"DOCTORID", r.id}, {"DOCTORNAME", r.name},
                                            {"PF", r.pf}, {"ORDERNUMBER", r.order}, {"CASETYPE", r.caseType}});
    auto w = open();
    FlexGrid& other = *w->mshflxPF;
    ASSERT_EQ(other.Rows(), 3);
    EXPECT_EQ(other.TextMatrix(1, 0), "D002");
    EXPECT_EQ(other.TextMatrix(1, 2), "1,500");
    EXPECT_EQ(other.TextMatrix(2, 0), "D003");
    EXPECT_EQ(other.TextMatrix(2, 2), "0");
    ASSERT_EQ(w->flxCaseRate1Dr->Rows(), 2);
    EXPECT_EQ(w->flxCaseRate1Dr->TextMatrix(1, 2), "5,000");
    EXPECT_EQ(w->flxCaseRate1Dr->CellForeColor(1, 0), 0xFF0000u);
    EXPECT_EQ(w->flxCaseRate2Dr->Rows(), 2);
    EXPECT_EQ(w->flxCaseRate2Dr->TextMatrix(1, 0), "");
}

TEST_F(frmHBPSCaseRateTest, DoctorCodesAreResolvedOnceAcrossTheGrids)
{
    doctor("D002", "SANTOS", "ANA", "LOPEZ");
    sqlite("UPDATE patient_data.tbPatient SET AttendingDr2 = 'D002' WHERE IDNum = 'A1'");
    auto w = open();
    FlexGrid& cr2 = *w->flxCaseRate2Dr;
    const auto typeCode = [&](const char* code) {
        cr2.setRow(1);
        cr2.setCol(0);
        w->flxDx_Click(cr2, *w->txtCase2Dr);
        ASSERT_FALSE(w->txtCase2Dr->isHidden());
        w->txtCase2Dr->selectAll();
        QTest::keyClicks(w->txtCase2Dr, code);
        QTest::keyClick(w->txtCase2Dr, Qt::Key_Return);
    };
    // A doctor of "Other Doctors" may stand nowhere else.
    msgbox.answer(vbOK);
    typeCode("d002");
    EXPECT_EQ(msgbox.last().text, "Name of doctor already exists. Please double-check the list.");
    EXPECT_EQ(cr2.TextMatrix(1, 0), "");
    // The case-rate 1 doctor may stand in case rate 2 too; typed in small letters.
    typeCode("d001");
    EXPECT_EQ(cr2.TextMatrix(1, 0), "D001");
    EXPECT_EQ(cr2.TextMatrix(1, 1), "CRUZ, JUAN SANTOS");
    EXPECT_EQ(cr2.Col(), 2);
    // An unknown code empties the row.
    msgbox.answer(vbOK);
    typeCode("ZZZ9");
    EXPECT_EQ(msgbox.last().text, "You have entered an invalid doctor code.");
    EXPECT_EQ(cr2.TextMatrix(1, 1), "");

    // Code "0": the name is typed, in capitals.
    FlexGrid& other = *w->mshflxPF;
    other.setRow(1);
    other.setCol(0);
    w->flxDx_Click(other, *w->txtEntry);
    w->txtEntry->selectAll();
    QTest::keyClicks(w->txtEntry, "0");
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
    EXPECT_EQ(other.Col(), 1);
    w->txtEntry->clear();
    QTest::keyClicks(w->txtEntry, "dr. tan");
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
    EXPECT_EQ(other.TextMatrix(1, 1), "DR. TAN");
    EXPECT_EQ(other.Col(), 2);
    w->txtEntry->clear();
    QTest::keyClicks(w->txtEntry, "12a34");
    EXPECT_EQ(other.TextMatrix(1, 2), "1,234");
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
    EXPECT_EQ(other.Row(), 2); // moved on to a new row
    EXPECT_EQ(other.Col(), 0);
    EXPECT_EQ(w->txtEntry->text(), "");
}

TEST_F(frmHBPSCaseRateTest, ACaseRateAmountBelowItsMinimumIsRefusedOnEnter)
{
    for (bool several : {false, true}) {
        SCOPED_TRACE(several);
        HospitalSettings.MultipleDxNurseCaseRate = several;
        auto w = open();
        w->CaseRate1PF = 5000;
        FlexGrid& cr1 = *w->flxCaseRate1Dr;
        cr1.setRow(1);
        cr1.setCol(2);
        w->flxDx_Click(cr1, *w->txtCase1Dr);
        w->txtCase1Dr->clear();
        QTest::keyClicks(w->txtCase1Dr, "3000");
        if (!several)
            msgbox.answer(vbOK);
        QTest::keyClick(w->txtCase1Dr, Qt::Key_Return);
        if (!several) {
            EXPECT_EQ(msgbox.last().text, "The total amount for 'Case Rate 1 Doctor' must not be less than 5,000.");
            EXPECT_EQ(cr1.TextMatrix(1, 2), "");
            EXPECT_EQ(cr1.Rows(), 2);
        } else {
            EXPECT_EQ(cr1.TextMatrix(1, 2), "3,000");
            EXPECT_EQ(cr1.Rows(), 3);
            EXPECT_EQ(cr1.Row(), 2);
        }
    }
}

TEST_F(frmHBPSCaseRateTest, TotalsRoundEachPartialSumHalfToEven)
{
    auto w = open();
    FlexGrid& g = *w->mshflxPF;
    const struct {
        std::vector<const char*> amounts;
        long long total;
    } cases[] = {{{"1,500", "2,000", ""}, 3500}, {{""}, 0}, {{"0.5", "0.5", "1.5"}, 2}, {{"2.5", "0.4"}, 2}};
    for (const auto& c : cases) {
        g.setRows(int(c.amounts.size()) + 1);
        for (size_t i = 0; i < c.amounts.size(); ++i)
            g.setTextMatrix(int(i) + 1, 2, c.amounts[i]);
        EXPECT_EQ(w->ComputeTotalPF(g), c.total);
    }
}

TEST_F(frmHBPSCaseRateTest, AnIcdCodeIsListedOnAnotherRowInAnyCase)
{
    diagnoses({"A00.1", "B00.2"});
    auto w = open();
    EXPECT_TRUE(w->IsIcdCodeListed("a00.1", 2));
    EXPECT_FALSE(w->IsIcdCodeListed("A00.1", 1));
    EXPECT_FALSE(w->IsIcdCodeListed("", 3));
}

TEST_F(frmHBPSCaseRateTest, TheWorkspaceOpensTheCaseRateWindowWhenSwitchedOn)
{
    QString first;
    diagnoses({"B00.2"});
    modal.once<frmHBPSCaseRate>([&first](frmHBPSCaseRate& w) {
        first = w.mshflxICD->TextMatrix(1, 1);
        w.Command1[2]->click();
    });
    ShowDischargeOrderWindow(true);
    EXPECT_EQ(modal.shown(), QStringList{"frmHBPSCaseRate"});
    EXPECT_EQ(first, "B00.2");
}

} // namespace

namespace {

TEST_F(frmHBPSCaseRateTest, TheInstructionsButtonShowsTheInstructionSheetModal)
{
    auto w = open();
    ASSERT_TRUE(w);
    modal.once<frmDCRInstructionMedicationSheet>([](frmDCRInstructionMedicationSheet& d) { d.reject(); });
    w->btnDischargeMedication->click();
    EXPECT_EQ(modal.shown(), QStringList{"frmDCRInstructionMedicationSheet"});
}

} // namespace
