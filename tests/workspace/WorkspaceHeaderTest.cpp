#include "WorkspaceFixture.h"

#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "db/Error.h"
#include "shell/clsParameters.h"
#include "shell/frmMessage.h"
#include "workspace/ActivityPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

class WorkspaceHeaderTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        insert("BUILD_FILE..tbCoDiet", {{"DietID", "LSLF"}, {"Diet", "LOW SALT, LOW FAT"}});
        patient("00091544", "SANTOS  ", "MARIA LOURDES");
        admit("2510233", "00091544");
        insert("PATIENT_DATA..tbPatientHistory", {{"IDNum", "2510233"}, {"ADMDiagnosis", "NSTEMI"},
                                                  {"ChiefComplaint", "Epigastric pain"},
                                                  {"AdmittingImpression", "ACS"}, {"Height", "155"},
                                                  {"Weight", "68"}});
    }
};

TEST_F(WorkspaceHeaderTest, TheHeaderOfAnInPatient)
{
    pendingRequest("2510233");
    frmFinal& w = workspace("00091544", "2510233");
    EXPECT_EQ(w.txtPatient->text(), "SANTOS, MARIA LOURDES REYES");
    EXPECT_EQ(w.txtSex->text(), "F");
    EXPECT_EQ(w.txtStatus->text(), "WIDOWED");
    EXPECT_EQ(w.txtDob->text(), "8/22/1961");
    EXPECT_EQ(w.txtAge->text(), "63");
    EXPECT_EQ(text(w.txtDiagnosis), "NSTEMI");
    EXPECT_EQ(w.txtADMDiagnosis->text(), "NSTEMI");
    EXPECT_EQ(w.txtChiefComplaints->text(), "Epigastric pain");
    EXPECT_EQ(w.txtHt->text(), "155");
    EXPECT_EQ(w.txtWt->text(), "68");
    EXPECT_EQ(w.txtRoom->text(), "CCU-01");
    EXPECT_EQ(w.txtDateAdmitted->text(), "03/05/2025 10:15:00 AM");
    EXPECT_EQ(w.txtDateDischarged->text(), "");
    EXPECT_EQ(w.txtMannerOfAdmission->text(), "EMERGENCY ROOM");
    EXPECT_EQ(w.txtDoctor2->text(), "CRUZ, JUAN SANTOS");
    EXPECT_EQ(w.txtDoctor1->text(), "CRUZ, JUAN SANTOS");
    EXPECT_EQ(w.txtBloodType->text(), "A+");
    EXPECT_EQ(text(w.txtPxAccount), "PERSONAL");
    EXPECT_EQ(w.txtAdiet->text(), "LOW SALT, LOW FAT");
    EXPECT_EQ(w.lblPhilhealth[1]->text(), " MEMBER");
    EXPECT_EQ(Workspace.PHICMembership, "MEMBER");
    EXPECT_EQ(Workspace.AdmissionType, "REGULAR");
    EXPECT_EQ(Workspace.AttendingDoctorCode, "D001");
    EXPECT_EQ(Workspace.PatientRateClass, "E");
    EXPECT_EQ(Workspace.SelectedRoomRate, "6500");
    EXPECT_EQ(Workspace.WorkspacePatientAddress, "12 Sampaguita Road, Caloocan City");
    EXPECT_TRUE(w.tabSSTab1->isEnabled());
    EXPECT_EQ(w.activity->mshflexProcessed[1]->TextMatrix(1, 1), "COMPLETE BLOOD COUNT");
    EXPECT_TRUE(w.pctMeter->isHidden());
}

TEST_F(WorkspaceHeaderTest, EveryHeaderBoxShowsItsTextFromTheStartAndWholeAsItsTip)
{
    insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D009"}, {"Lastname", "VILLANUEVA-SANTIAGO"},
                                      {"Firstname", "MARIA CONCEPCION"}, {"Middlename", "DE LOS REYES"}});
    patient("00091545", "DELA CRUZ-MACAPAGAL", "MARIA CONCEPCION ESPERANZA");
    admit("2510234", "00091545", {{"AttendingDr1", "D009"}});
    frmFinal& w = workspace("00091545", "2510234");
    w.show();
    auto checkBoxes = [&](const char* when) {
        for (QLineEdit* box : w.frame3->findChildren<QLineEdit*>()) {
            EXPECT_EQ(box->cursorPosition(), 0) << when << " " << box->objectName().toStdString();
            EXPECT_EQ(box->toolTip(), box->text().trimmed().isEmpty() ? QString() : box->text())
                << when << " " << box->objectName().toStdString();
        }
        for (QPlainTextEdit* memo : w.frame3->findChildren<QPlainTextEdit*>())
            EXPECT_EQ(memo->toolTip(), memo->toPlainText().trimmed().isEmpty() ? QString() : memo->toPlainText())
                << when << " " << memo->objectName().toStdString();
    };
    // Too long for their boxes: the tips are the only way to read them whole.
    EXPECT_GT(w.txtPatient->fontMetrics().horizontalAdvance(w.txtPatient->text()), w.txtPatient->width());
    EXPECT_EQ(w.txtDoctor2->toolTip(), "VILLANUEVA-SANTIAGO, MARIA CONCEPCION DE LOS REYES");
    checkBoxes("loaded");

    // Another window writes a box (the diet dialog does): it still shows its start.
    w.txtAdiet->setText("LOW SALT, LOW FAT, HIGH FIBER DIET");
    checkBoxes("written");
    QTest::keyClick(&w, Qt::Key_F5); // reloads on the next tick
    w.Timer1_Timer();
    EXPECT_EQ(w.txtAdiet->text(), "LOW SALT, LOW FAT");
    checkBoxes("reloaded");
}

TEST_F(WorkspaceHeaderTest, InsurerLabelOfInAndOutPatients)
{
    struct Case {
        const char* idNum;
        const char* hospNum;
        QVariant philhealth; // of the patient master; "none": no master row
        const char* label;
    };
    const Case cases[] = {
        {"2510301", "H1", "0", " NON-PHIC"},       // in-patient, not a member
        {"2510302", "H2", "4", " PENSIONER/RETIREE-DEPENDENT"},
        {"2510601B", "H3", "1", " WITH-PHIC"},     // out-patient member
        {"2510602b", "H4", QVariant(), " NON-PHIC"}, // null flag, lower-case b
        {"2510604b", "H6", "1", " WITH-PHIC"},     // a member: the out-patient label, not the in-patient one
        {"2510603B", "H5", "none", " NON-PHIC"},   // no master row: not known to be covered
    };
    for (const Case& c : cases) {
        patient(c.hospNum, "CRUZ", "ANA", c.philhealth);
        const QString id = QString::fromLatin1(c.idNum);
        if (id.endsWith(QLatin1Char('B'), Qt::CaseInsensitive))
            insert("PATIENT_DATA..tbOutPatient", {{"IDnum", id.toUpper()}, {"HospNum", c.hospNum},
                                                  {"AdmissionDate", QDateTime(QDate(2025, 3, 8), QTime(11, 0))},
                                                  {"StationID", "CCU"}, {"OkeyCU", 1}});
        else
            admit(id, c.hospNum);
        frmFinal& w = workspace(c.hospNum, id);
        EXPECT_EQ(w.lblPhilhealth[1]->text(), c.label) << c.idNum;
        EXPECT_EQ(w.txtPatient->text(), "CRUZ, ANA REYES") << c.idNum;
        if (id.endsWith(QLatin1Char('B'), Qt::CaseInsensitive)) // the visit's own record
            EXPECT_EQ(w.txtDateAdmitted->text(), "03/08/2025 11:00:00 AM") << c.idNum;
    }
}

TEST_F(WorkspaceHeaderTest, AnotherPatientReplacesTheHeaderAndAnUnknownOneClearsIt)
{
    patient("00087215", "DELA CRUZ", "ROBERTO");
    admit("2510231", "00087215", {}, {{"DietID", QVariant()}});
    frmFinal& w = workspace("00091544", "2510233");
    ASSERT_EQ(w.txtPatient->text(), "SANTOS, MARIA LOURDES REYES");

    // Opened again from the list while it is open: emptied at once, reloaded at the tick.
    w.OpenAdmission("00087215", "2510231", 0);
    EXPECT_EQ(w.txtPatient->text(), " ");
    EXPECT_EQ(w.txtAdiet->text(), "");
    EXPECT_TRUE(w.Timer1->isActive());
    w.Timer1_Timer();
    EXPECT_EQ(w.txtPatient->text(), "DELA CRUZ, ROBERTO REYES");
    EXPECT_EQ(text(w.txtDiagnosis), "");

    // An admission the patient component does not know leaves nothing behind.
    w.OpenAdmission("00087215", "9999999", 0);
    w.Timer1_Timer();
    EXPECT_EQ(w.txtPatient->text(), " ");
    EXPECT_EQ(w.txtRoom->text(), " ");
    EXPECT_EQ(w.lblPhilhealth[1]->text(), " ");
    EXPECT_FALSE(w.isPatientLoaded());
    EXPECT_TRUE(w.tabSSTab1->isEnabled());
}

TEST_F(WorkspaceHeaderTest, AFailedReloadIsReportedAndLeavesTheTabsUsable)
{
    frmFinal& w = workspace("00091544", "2510233");
    sqlite("DROP TABLE build_file.tbCoDiet");
    msgbox.answer(vbOK);
    w.cmdNextPatient[10]->click(); // "Add Additional Doctors" reloads the header directly
    EXPECT_EQ(opened, QStringList{"frmDoctors"});
    EXPECT_EQ(msgbox.last().title, "Notification");
    EXPECT_TRUE(w.tabSSTab1->isEnabled());
    EXPECT_TRUE(w.pctMeter->isHidden());
}

TEST_F(WorkspaceHeaderTest, TabsNeedTheirRightsAndLoadOnTheFirstVisit)
{
    grantRights({11});
    Workspace.setAllReloadFlags(true);
    frmFinal& w = workspace("00091544", "2510233");
    struct Case {
        int tab;
        const char* refusal; // null: allowed
    };
    for (const Case& c : {Case{2, "Sorry, you don't have access right to View Results."}, Case{5, nullptr},
                          Case{7, "Sorry, you don't have access right to Schedule Operation."}, Case{3, nullptr}}) {
        if (c.refusal)
            msgbox.answer(vbOK);
        w.tabSSTab1->setCurrentIndex(c.tab);
        if (c.refusal) {
            EXPECT_EQ(msgbox.last().text, c.refusal);
            EXPECT_EQ(msgbox.last().title, "Notification");
            EXPECT_EQ(w.tabSSTab1->currentIndex(), 0);
        } else {
            EXPECT_EQ(w.tabSSTab1->currentIndex(), c.tab);
        }
    }
    EXPECT_TRUE(Workspace.ReloadXrayResults);  // refused: not loaded
    EXPECT_TRUE(Workspace.ReloadORSchedule);
    EXPECT_FALSE(Workspace.ReloadVitalSigns);  // visited
}

TEST_F(WorkspaceHeaderTest, TheExitAsksAboutUnsentRequestsAndThenToLeave)
{
    frmSearch::Show();
    frmFinal& w = workspace("00091544", "2510233");
    // Two rows with an empty first line: nothing unsent, only the question.
    msgbox.answer(vbNo);
    w.cmdExit->click();
    EXPECT_EQ(msgbox.last().text, "Do you really want to exit?");
    ASSERT_NE(frmFinal::Loaded(), nullptr);
    EXPECT_TRUE(opened.isEmpty());

    w.findChild<FlexGrid*>("mshflexOrders")->setTextMatrix(1, 1, "LB");
    modal.once<frmMessage>([](frmMessage& d) { d.cmdOption[0]->click(); });
    msgbox.answer(vbNo);
    w.tabSSTab1->setCurrentIndex(3);
    w.cmdExit->click();
    EXPECT_EQ(opened, QStringList{"cmdSave"}); // the requests were sent
    EXPECT_EQ(w.tabSSTab1->currentIndex(), 0);
    ASSERT_NE(frmFinal::Loaded(), nullptr);

    w.findChild<FlexGrid*>("mshflexOrders")->setTextMatrix(1, 1, QString()); // as the save leaves it
    msgbox.answer(vbYes);
    w.cmdExit->click();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmFinal::Loaded(), nullptr);
    for (QLabel* label : frmSearch::Loaded()->lblProcedures)
        EXPECT_FALSE(label->isEnabled());
}

TEST_F(WorkspaceHeaderTest, FailuresOfTheButtonsAreReportedAndTheWorkspaceStays)
{
    frmFinal& w = workspace("00091544", "2510233", 1);

    // The activity tab's Exit runs the Send Requests save first.
    registerSubsystemWindow("cmdSave", [](const SubsystemWindowInputs&) -> QWidget* {
        throw db::Error("Timeout expired");
    });
    w.findChild<FlexGrid*>("mshflexOrders")->setTextMatrix(1, 1, "LB");
    modal.once<frmMessage>([](frmMessage& d) { d.cmdOption[0]->click(); });
    msgbox.answer(vbOK);
    w.activity->cmdView[1]->click();
    EXPECT_EQ(msgbox.last().text, "Timeout expired\n\nPlease notify your IT department.");
    EXPECT_NE(frmFinal::Loaded(), nullptr);

    // Without the patient component a command says so instead of reading nothing.
    Components.PatientSearch = nullptr;
    msgbox.answer(vbOK);
    w.cmdNextPatient[0]->click();
    EXPECT_EQ(msgbox.last().text, "The patient search component is not available.\n\nPlease notify your IT department.");
}

} // namespace
