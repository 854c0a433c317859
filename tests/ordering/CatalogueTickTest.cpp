// Ticking and unticking the laboratory, X-ray and ultrasound lists of the
// Send Requests tab: the department gates, the pending, repeat and duplicate
// checks, the laboratory profiles, the remarks dialog, the price and the row
// written; an untick withdraws without a gate, and a tick that ends in no
// order is taken back.
#include "OrderingFixture.h"

#include "hospitaldb/Server.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

class CatalogueTickTest : public OrderingFixture {
protected:
    void SetUp() override
    {
        OrderingFixture::SetUp();
        grantRights({1});
        labExam("KUB", "KUB URINE DIPSTICK", "CM");
        labExam("TRIG", "TRIGLYCERIDES", "CHE");
        for (const char* member : {"TRIG", "HDL"})
            insert("BUILD_FILE..tbCoLabProfile", {{"ProfileID", "LIPP"}, {"MemberExamID", member}});
        sqlite("UPDATE build_file.tbCoLabExam SET RateA = 300, RateE = 350 WHERE LabexamID = 'CBC';"
               "UPDATE build_file.tbCoLabExam SET RateE = 1000 WHERE LabexamID = 'LIPP';"
               "UPDATE build_file.tbCoXrayExam SET RateE = 12.5 WHERE XrayexamID = 'CXPA';");
        openAdmission();
    }

    CheckList& lab() { return *page().lstListLaboratory; }
    CheckList& xray() { return *page().lstListXray; }
    CheckList& ultra() { return *page().lstListUltra; }
    QStringList profileMembers()
    {
        QStringList members;
        const FlexGrid& g = *page().mshflexProfileList;
        for (int r = 1; r < g.Rows(); ++r)
            members << g.TextMatrix(r, 1) + ":" + g.TextMatrix(r, 3);
        return members;
    }
    void processedToday(const QString& code)
    {
        insert("STATION..tbNurseCommunicationFile",
               {{"Requestnum", "880301"}, {"IDNum", kIdNum}, {"RevenueID", "LB"}, {"ItemID", code},
                {"Quantity", 1}, {"StationID", "CCU"}, {"RequestDate", QDateTime(QDate(2025, 3, 8), QTime(7, 0))},
                {"RecordStatus", "X"}, {"ProcessDate", QDateTime(QDate(2025, 3, 8), QTime(9, 30))}});
    }
};

TEST_F(CatalogueTickTest, TicksAreOrderedWithTheirRemarksAndPriceInEveryColumn)
{
    remarksOK([](frmRemarks& d) {
        EXPECT_EQ(frmRemarks::DeptID, "LB");
        EXPECT_EQ(frmRemarks::ExamID, "CBC");
        EXPECT_TRUE(d.cmdSpecimen->isEnabled());
        QTest::keyClicks(d.txtRemarks, "fasting");
        QTest::keyClicks(d.txtReason, "chest pain");
    });
    click(lab(), "CBC");
    remarksOK([](frmRemarks& d) {
        EXPECT_EQ(frmRemarks::DeptID, "XR");
        EXPECT_FALSE(d.lblSpecimen[1]->isEnabled());
        EXPECT_FALSE(d.cmdSpecimen->isEnabled());
        d.chkPortable->click();
    });
    click(xray(), "CXPA");
    // The ultrasound entry ticked with the space bar, as the nurse does.
    remarksOK();
    ultra().setCurrentRow(rowOf(ultra(), "WAB"));
    QTest::keyClick(&ultra(), Qt::Key_Space);
    QCoreApplication::sendPostedEvents();

    const QString cbc = lab().item(rowOf(lab(), "CBC"))->text();
    const QString cxpa = xray().item(rowOf(xray(), "CXPA"))->text();
    const QString wab = ultra().item(rowOf(ultra(), "WAB"))->text();
    EXPECT_EQ(row(1), (QStringList{"LB", "CBC", "Complete blood count", "1", " 350", "HEM", "Y", "FASTING",
                                   "lstListLaboratory", cbc, QString::number(rowOf(lab(), "CBC")), "0", "0", "0",
                                   "0", "", "CHEST PAIN"}));
    EXPECT_EQ(row(2), (QStringList{"XR", "CXPA", "Chest pa", "1", " 12.5", "", "N", "", "lstListXray", cxpa,
                                   QString::number(rowOf(xray(), "CXPA")), "0", "0", "0", "0", "1", ""}));
    EXPECT_EQ(row(3), (QStringList{"US", "WAB", "Whole abdomen", "1", "", "", "N", "", "lstListUltra", wab, "0",
                                   "0", "0", "0", "0", "0", ""})); // no price at class E: no amount
    EXPECT_TRUE(isTicked(lab(), "CBC"));
    EXPECT_TRUE(isTicked(xray(), "CXPA"));
    EXPECT_TRUE(isTicked(ultra(), "WAB"));
    EXPECT_EQ(ExamAmount, "");
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(CatalogueTickTest, AfterTheRemarksTheListKeepsItsPlace)
{
    // Ticked by keyboard, an order made or not: Down goes on from the entry ticked.
    for (const bool ordered : {true, false}) {
        SCOPED_TRACE(ordered ? "ordered" : "remarks cancelled");
        const int kub = rowOf(lab(), ordered ? "KUB" : "TRIG");
        ASSERT_GT(kub, 0);
        ASSERT_LT(kub + 1, lab().count());
        if (ordered)
            remarksOK();
        else
            modal.once<frmRemarks>([](frmRemarks& d) { QTest::keyClick(d.txtRemarks, Qt::Key_Escape); });
        lab().setFocus();
        lab().setCurrentRow(kub);
        QTest::keyClick(&lab(), Qt::Key_Space);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(lab().currentRow(), kub);
        page().mshflexOrders->setFocus(); // the focus away and back, as around a dialog
        lab().setFocus();
        QTest::keyClick(&lab(), Qt::Key_Down);
        EXPECT_EQ(lab().currentRow(), kub + 1);
    }
}

TEST_F(CatalogueTickTest, AnEntryTickedWithTheMouseBecomesTheListsPlace)
{
    // The list stands on one entry; the nurse ticks another, further down, with the mouse.
    CheckList& list = lab();
    const int standing = rowOf(list, "CBC");
    const int ticked = rowOf(list, "TRIG");
    ASSERT_GE(standing, 0);
    ASSERT_GT(ticked, standing + 1);
    ASSERT_LT(ticked + 1, list.count());

    frmFinal::Get().tabSSTab1->setCurrentWidget(&page());
    frmFinal::Get().show();
    list.setFocus();
    list.setCurrentRow(standing);
    QListWidgetItem* entry = list.item(ticked);
    list.scrollToItem(entry);
    // The press on the entry's box, where the mouse ticks it.
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualItemRect(entry);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = Qt::Unchecked;
    const QPoint box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list).center();
    remarksEsc();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, box);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(modal.shown(), QStringList{"frmRemarks"}) << "the mouse ticked the entry";
    EXPECT_FALSE(isTicked(list, "TRIG")); // the remarks were left: no order
    // Down goes on from the entry ticked, not from the one the list stood on.
    EXPECT_EQ(list.currentRow(), rowOf(list, "TRIG"));
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), rowOf(list, "TRIG") + 1);
}

TEST_F(CatalogueTickTest, EachGateRefusesATickInItsDepartmentsWords)
{
    const struct {
        CheckList* list;
        const char *code, *dept, *word, *flag;
    } lists[] = {{&lab(), "CBC", "LB", "Laboratory", "OkeyLab"},
                 {&xray(), "CXPA", "XR", "Xray", "OkeyXray"},
                 {&ultra(), "WAB", "US", "Ultrasound", "OkeyUltra"}};
    const QString closed = "The patient's account has already been closed . If you have charges to make, notify "
                           "the Billing staff immediately for further instructions.";
    for (const auto& l : lists) {
        SCOPED_TRACE(l.dept);
        const QStringList before = texts(*l.list);
        const QString word = l.word;
        auto refused = [&](const QString& text, int buttons, const QString& title) {
            msgbox.clear();
            msgbox.answer(vbOK);
            click(*l.list, l.code);
            ASSERT_EQ(msgbox.shown().size(), 1u);
            EXPECT_EQ(msgbox.last().text, text);
            EXPECT_EQ(msgbox.last().buttons, buttons);
            EXPECT_EQ(msgbox.last().title, title);
            EXPECT_EQ(texts(*l.list), before);
            EXPECT_EQ(ticked(*l.list), 0);
            EXPECT_TRUE(page().ordersEmpty());
        };

        grantRights({});
        refused("Sorry, you don't have access right to Request " + word + " Exams.", vbInformation, "Notification");
        grantRights({1});

        insert("STATION..tbNurseDepartmentClearance",
               {{"IDNum", kIdNum}, {"RevenueID", l.dept}, {"ClearDate", QDateTime(QDate(2025, 3, 8), QTime(8, 0))}});
        refused("Patient is already cleared by (" + word + " Department). If you have requests to make, notify the "
                "Billing staff immediately for further instructions.",
                vbInformation, "Notification");
        sqlite("DELETE FROM station.tbNurseDepartmentClearance");

        // A closed account takes the tick back too.
        sqlite("UPDATE patient_data.tbPatient SET BillingDate = '2025-03-08 10:00:00.000'");
        refused(closed, vbExclamation, "Message");
        sqlite("UPDATE patient_data.tbPatient SET BillingDate = NULL");

        const QString cashBasis = "The patient's account has been placed under cash basis for ( " + word +
                                  " Charges ) by the Billing Officer. Please advise the patient/watcher to see the "
                                  "Billing staff immediately for further instructions.";
        for (const char* value : {"0", "NULL"}) { // an unset flag is no permission
            sqlite(QString("UPDATE patient_data.tbPatient2 SET %1 = %2").arg(l.flag, value));
            refused(cashBasis, vbExclamation, "Notification");
        }
        sqlite(QString("UPDATE patient_data.tbPatient2 SET %1 = 1").arg(l.flag));
    }
    EXPECT_TRUE(modal.shown().empty());
}

TEST_F(CatalogueTickTest, PendingAndRepeatAreAskedBeforeTheDuplicate)
{
    orderFromRequestGrid("LB", "CBC");
    pendingRequest(kIdNum); // CBC, requested at 09:00
    msgbox.answer(vbOK);
    click(lab(), "CBC");
    EXPECT_EQ(msgbox.texts(),
              QStringList{"The same exam had been requested at...03/08/2025 09:00:00 AM   and it is pending."});
    EXPECT_EQ(msgbox.last().buttons, vbOKOnly);
    EXPECT_EQ(msgbox.last().title, "Confirmation");
    EXPECT_FALSE(isTicked(lab(), "CBC"));

    sqlite("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'R'");
    processedToday("CBC");
    const QString repeat = "This Request has been PROCCESSED TODAY AT 03/08/2025 09:30:00 AM! Do you wish to REPEAT it ?";
    msgbox.clear();
    msgbox.answer(vbNo);
    click(lab(), "CBC");
    EXPECT_EQ(msgbox.texts(), QStringList{repeat});
    EXPECT_EQ(msgbox.last().buttons, vbCritical + vbYesNo);
    EXPECT_EQ(msgbox.last().title, "Confirmation ");
    EXPECT_FALSE(isTicked(lab(), "CBC"));

    msgbox.clear();
    msgbox.answer(vbYes).answer(vbOK);
    click(lab(), "CBC");
    EXPECT_EQ(msgbox.texts(), (QStringList{repeat, "Examination is already in the Orders List."}));
    EXPECT_EQ(msgbox.last().buttons, vbExclamation);
    EXPECT_EQ(msgbox.last().title, "Notification");
    EXPECT_FALSE(isTicked(lab(), "CBC"));
    EXPECT_EQ(orders(), QStringList{"LB:CBC"});
    EXPECT_TRUE(modal.shown().empty());
}

TEST_F(CatalogueTickTest, TheSameCodeInAnotherDepartmentIsAnotherOrder)
{
    remarksOK();
    click(lab(), "KUB");
    remarksOK();
    click(xray(), "KUB");
    EXPECT_EQ(orders(), (QStringList{"LB:KUB", "XR:KUB"}));
    EXPECT_TRUE(msgbox.shown().empty());

    click(xray(), "KUB"); // untick: the X-ray order goes, the laboratory's stays
    EXPECT_EQ(orders(), QStringList{"LB:KUB"});
    EXPECT_TRUE(isTicked(lab(), "KUB"));
    click(lab(), "KUB");
    EXPECT_EQ(orders(), QStringList{""});
}

TEST_F(CatalogueTickTest, AProfileReplacesItsOrderedMemberAndKeepsItOut)
{
    remarksOK();
    click(lab(), "TRIG");
    ASSERT_EQ(orders(), QStringList{"LB:TRIG"});

    msgbox.answer(vbOK);
    remarksOK();
    click(lab(), "LIPP");
    EXPECT_EQ(msgbox.texts(),
              QStringList{"The Exam TRIGLYCERIDES in the ORDER LIST is included in this Profile(LIPID PROFILE)"});
    EXPECT_EQ(orders(), QStringList{"LB:LIPP"});
    EXPECT_EQ(page().mshflexOrders->TextMatrix(1, 5), " 1000");
    EXPECT_FALSE(isTicked(lab(), "TRIG"));
    EXPECT_TRUE(isTicked(lab(), "LIPP"));
    EXPECT_EQ(profileMembers(), (QStringList{"HDL:LIPP", "TRIG:LIPP"}));

    // A member of a ticked profile is refused with the profile's notice.
    msgbox.clear();
    msgbox.answer(vbOK);
    click(lab(), "TRIG");
    EXPECT_EQ(msgbox.texts(), QStringList{"This Exam TRIGLYCERIDES is included in this Profile(LIPID PROFILE)"});
    EXPECT_EQ(msgbox.last().buttons, vbExclamation);
    EXPECT_FALSE(isTicked(lab(), "TRIG"));

    // Unticking the profile sets its members free again.
    click(lab(), "LIPP");
    EXPECT_EQ(orders(), QStringList{""});
    EXPECT_EQ(profileMembers(), QStringList{":"});
    remarksOK();
    click(lab(), "TRIG");
    EXPECT_EQ(orders(), QStringList{"LB:TRIG"});
}

TEST_F(CatalogueTickTest, EscOnAProfileTakesItsMembersBackOutAndUnticksIt)
{
    remarksOK();
    click(lab(), "TRIG");
    msgbox.answer(vbOK);
    remarksEsc();
    click(lab(), "LIPP");
    EXPECT_FALSE(RemarksResult.RemarksCancelled); // read and set back
    EXPECT_FALSE(isTicked(lab(), "LIPP"));
    EXPECT_EQ(profileMembers(), QStringList{":"});
    // The member taken out for the profile stays out.
    EXPECT_FALSE(isTicked(lab(), "TRIG"));
    EXPECT_EQ(orders(), QStringList{""});

    // Its members can be ordered one by one.
    remarksOK();
    click(lab(), "TRIG");
    EXPECT_EQ(orders(), QStringList{"LB:TRIG"});
}

TEST_F(CatalogueTickTest, AnUntickWithdrawsWhateverTheGatesSayAndTheNextRowIsWrittenWhole)
{
    remarksOK([](frmRemarks& d) { d.chkPortable->click(); });
    click(xray(), "CXPA");
    remarksOK();
    click(lab(), "CBC");
    ASSERT_EQ(orders(), (QStringList{"XR:CXPA", "LB:CBC"}));

    // No right, cash basis and a closed account: the orders still go with their ticks.
    grantRights({});
    sqlite("UPDATE patient_data.tbPatient2 SET OkeyLab = 0, OkeyXray = 0;"
           "UPDATE patient_data.tbPatient SET BillingDate = '2025-03-08 10:00:00.000'");
    click(lab(), "CBC");
    EXPECT_EQ(orders(), QStringList{"XR:CXPA"});
    click(xray(), "CXPA");
    EXPECT_TRUE(msgbox.shown().empty());
    EXPECT_EQ(orders(), QStringList{""});
    // The only line is blanked; its AMOUNT and remarks columns stay behind.
    EXPECT_EQ(row(1)[4], " 12.5");
    EXPECT_EQ(row(1)[15], "1");

    grantRights({1});
    sqlite("UPDATE patient_data.tbPatient2 SET OkeyLab = 1, OkeyXray = 1;"
           "UPDATE patient_data.tbPatient SET BillingDate = NULL");
    remarksOK();
    click(lab(), "CBC");
    EXPECT_EQ(row(1)[4], " 350");
    EXPECT_EQ(row(1)[15], ""); // nothing of the X-ray line survives
}

TEST_F(CatalogueTickTest, EscAndFailuresTakeTheTickBackAndWriteNoRow)
{
    remarksEsc();
    click(lab(), "CBC");
    EXPECT_FALSE(isTicked(lab(), "CBC"));
    EXPECT_FALSE(RemarksResult.RemarksCancelled);

    // The price look-up fails after Enter stored the admission's status: the
    // status stays stored, the pick goes.
    sqlite("UPDATE patient_data.tbPatient2 SET transplantID = '1'");
    frmFinal::Get().LoadPatientHeader();
    sqlite("UPDATE patient_data.tbPatient2 SET transplantID = '0'");
    server().failWhenTextContains("Nurse_GetExamAmount", "no price list");
    msgbox.answer(vbOK);
    remarksOK();
    click(xray(), "CXPA");
    EXPECT_EQ(msgbox.last().text, "no price list\n\nPlease notify your IT department.");
    EXPECT_EQ(msgbox.last().title, "Notification");
    EXPECT_FALSE(isTicked(xray(), "CXPA"));
    EXPECT_TRUE(page().ordersEmpty());
    EXPECT_EQ(select("SELECT transplantID FROM patient_data.tbPatient2").rows[0][0].toString(), "1");
    server().clearFaults();

    // The remarks dialog cannot load: it is not shown, and the profile's members go.
    server().failWhenTextContains("sp_Nurse_GetLabExam_Specimen");
    msgbox.answer(vbOK);
    const int shown = modal.shown().size();
    click(lab(), "LIPP");
    EXPECT_EQ(modal.shown().size(), shown);
    EXPECT_FALSE(isTicked(lab(), "LIPP"));
    EXPECT_EQ(profileMembers(), QStringList{":"});
    server().clearFaults();

    // A gate that cannot be asked.
    server().failWhenTextContains("sp_Nurse_Check_ClearedDepartment");
    msgbox.answer(vbOK);
    click(ultra(), "WAB");
    EXPECT_FALSE(isTicked(ultra(), "WAB"));
    EXPECT_TRUE(page().ordersEmpty());
}

} // namespace
