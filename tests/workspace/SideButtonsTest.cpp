#include "WorkspaceFixture.h"

#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/ReportView.h"
#include "components/CodeSearchDialog.h"
#include "components/ICDCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "hospitaldb/Server.h"
#include "components/frmReportViewer.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "workspace/ActivityPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

class SideButtonsTest : public WorkspaceFixture {
protected:
    void SetUp() override
    {
        WorkspaceFixture::SetUp();
        patient("00091544", "SANTOS", "MARIA");
        admit("2510233", "00091544");
    }
    frmFinal& open() { return workspace("00091544", "2510233"); }
    void press(frmFinal& w, int command) // 0..12 a side button, 116.. a function key
    {
        if (command <= 12)
            w.cmdNextPatient[command]->click();
        else
            w.functionKey(command);
    }
};

constexpr int F6 = vbKeyF5 + 1, F7 = vbKeyF5 + 2, F8 = vbKeyF5 + 3, F9 = vbKeyF5 + 4, F11 = vbKeyF11;

TEST_F(SideButtonsTest, EachCommandRefusesAUserWithoutItsRight)
{
    grantRights({});
    frmFinal& w = open();
    struct Case {
        int command;
        const char* text;
        const char* title;
    };
    const Case cases[] = {
        {1, "Sorry, you don't have access right to Request Medicines.", "Notification"},
        {2, "Sorry, you don't have access right to Request Central Supplies.", "Notification"},
        {3, "Sorry,you don't have access right to Post New Diet!", "Message"},
        {4, "Sorry,you don't have access right to Discharge and Transfer Room of Patient!", "Message"},
        {5, "Sorry, you don't have access right to Post Charges.", "Notification"},
        {6, "Sorry, you don't have access right to Send Clearance/Discharge Order.", "Notification"},
        {7, "Sorry, you don't have access right for Assessment Entry.", "Notification"},
        {12, "Sorry, you don't have access right to enter Admitting Diagnosis/Chief Complaints.", "Notification"},
        {F6, "Sorry, you don't have access right to Request Medicines.", "Notification"},
        {F7, "Sorry, you don't have access right to request from Central Supplies.", "Notification"},
        {F8, "Sorry,you don't have access right to Discharge and Transfer Room of Patient!", "Message"},
        {F9, "Sorry, you don't have access right to Send Clearance/Discharge Order.", "Notification"},
        {F11, "Sorry, you don't have access right to View Statement Of Account.", "Notification"},
    };
    for (const Case& c : cases) {
        msgbox.answer(vbOK);
        press(w, c.command);
        EXPECT_EQ(msgbox.last().text, c.text) << c.command;
        EXPECT_EQ(msgbox.last().title, c.title) << c.command;
        EXPECT_EQ(msgbox.last().icon(), vbInformation) << c.command;
    }
    EXPECT_TRUE(opened.isEmpty()) << opened.join(',').toStdString();
}

TEST_F(SideButtonsTest, PharmacyAndSuppliesPassTheirGatesInOrder)
{
    grantRights({1});
    frmFinal& w = open();
    sqlite("UPDATE patient_data.tbPatient2 SET PatientsMed = 1 WHERE IDNum = '2510233'");
    msgbox.answer(vbOK);
    w.cmdNextPatient[1]->click(); // a notice only
    EXPECT_EQ(msgbox.last().text, "Records indicate that this Patient is under patients medicine.");
    EXPECT_EQ(opened, QStringList{"frmPharmacyRequest"});
    EXPECT_EQ(inputs.revenue, "PH");

    HospitalSettings.NoRequestingAfterFinalNotice = true;
    insert("STATION..TBNURSEDISCHARGENOTICE", {{"IDNUM", "2510233"}, {"RECORDSTATUS", "F"}});
    msgbox.answer(vbOK);
    w.cmdNextPatient[2]->click();
    EXPECT_EQ(msgbox.last().text, "Final discharge order was already sent for SANTOS, MARIA REYES.");
    EXPECT_EQ(msgbox.last().icon(), vbCritical);

    insert("STATION..tbNurseDepartmentClearance", {{"IDNum", "2510233"}, {"RevenueID", "CS"},
                                                   {"ClearDate", QDateTime(QDate(2025, 3, 8), QTime(8, 0))}});
    msgbox.answer(vbOK);
    w.functionKey(F7);
    EXPECT_EQ(msgbox.last().text, "Patient is already cleared by (Central Supply Department). If you have requests "
                                  "to make, please notify the Billing staff immediately for further instructions.");
    EXPECT_EQ(opened, QStringList{"frmPharmacyRequest"});
}

TEST_F(SideButtonsTest, CentralSupplyByPassNeedsASupervisorAndLastsWhileTheWindowIsOpen)
{
    grantRights({1});
    addEmployee("HEAD1", "h1pass", "MACARAEG", "LUZ");
    grantRights("HEAD1", {29});
    sqlite("UPDATE patient_data.tbPatient2 SET OkeyCS = NULL WHERE IDNum = '2510233'"); // Null is cash basis
    frmFinal& w = open();
    HospitalSettings.IsAllowByPassClinicalDepartmentCashBasis = true; // after the load's settings

    Shell.SupervisorID = "EARLIER"; // an approval given for something else
    msgbox.answer(vbOK).answer(vbNo);
    w.functionKey(F7);
    ASSERT_EQ(msgbox.shown().size(), 2u);
    EXPECT_EQ(msgbox.shown()[0].text, "The patient's account has been placed under cash basis for ( Central Supply "
                                      "Charges ) by the Billing Officer. Please advise the patient/watcher to see the "
                                      "Billing staff immediately for further instructions.");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(Shell.SupervisorID.isEmpty());

    msgbox.clear();
    msgbox.answer(vbOK).answer(vbYes).answer(vbYes);
    supervisor("", "");
    supervisor("HEAD1", "h1pass");
    w.CSR();
    ASSERT_EQ(msgbox.shown().size(), 3u);
    EXPECT_EQ(msgbox.shown()[2].text, "Selected transaction will not continue! \r\nAre you sure you want to by pass "
                                      "the cash basis condition if the request is really a 'STAT'?");
    EXPECT_EQ(opened, QStringList{"frmCSREntry"});
    EXPECT_TRUE(bypassWhileOpen);
    EXPECT_FALSE(Workspace.StatBypassActive);
    EXPECT_EQ(Shell.ValidatedUserID, "HEAD1");
}

TEST_F(SideButtonsTest, PharmacyEntryKeyOpensOnlyWithoutCashBasis)
{
    grantRights({1});
    sqlite("UPDATE patient_data.tbPatient2 SET OkeyPH = 0 WHERE IDNum = '2510233'");
    frmFinal& w = open();
    msgbox.answer(vbOK);
    w.functionKey(F6);
    EXPECT_EQ(msgbox.last().text, "The patient's account has been placed under cash basis for ( Pharmacy Charges ) by "
                                  "the Billing Officer. Please advise the patient/watcher to see the Billing staff "
                                  "immediately for further instructions.");
    EXPECT_EQ(msgbox.last().icon(), vbExclamation);
    EXPECT_TRUE(opened.isEmpty());

    sqlite("UPDATE patient_data.tbPatient2 SET OkeyPH = 1 WHERE IDNum = '2510233'");
    w.Timer1_Timer(); // F5's reload reads the flag again
    w.functionKey(F6);
    EXPECT_EQ(opened, QStringList{"frmPHEntry"});
}

TEST_F(SideButtonsTest, ChangeDietWaitsForTheDietaryAndReadsTheNewDiet)
{
    grantRights({6});
    insert("BUILD_FILE..tbCoDiet", {{"DietID", "LSLF"}, {"Diet", "LOW SALT, LOW FAT"}});
    insert("BUILD_FILE..tbCoDiet", {{"DietID", "NPO"}, {"Diet", "NOTHING BY MOUTH"}});
    registerSubsystemWindow("frmPostDiet", [this](const SubsystemWindowInputs&) -> QWidget* {
        opened << "frmPostDiet";
        sqlite("UPDATE patient_data.tbPatient2 SET DietID = 'NPO' WHERE IDNum = '2510233'");
        return nullptr;
    });
    frmFinal& w = open();
    insert("STATION..tbNurseDepartmentClearance", {{"IDNum", "2510233"}, {"RevenueID", "DT"},
                                                   {"ClearDate", QDateTime(QDate(2025, 3, 8), QTime(8, 0))}});
    msgbox.answer(vbOK);
    w.cmdNextPatient[3]->click();
    EXPECT_EQ(msgbox.last().text, "Patient is already cleared by (Dietary Department). If you have requests to make, "
                                  "notify the Billing staff immediately for further instructions.");
    EXPECT_EQ(msgbox.last().title, "Message");
    EXPECT_TRUE(opened.isEmpty());

    sqlite("DELETE FROM station.tbNurseDepartmentClearance");
    ASSERT_EQ(w.txtAdiet->text(), "LOW SALT, LOW FAT");
    w.cmdNextPatient[3]->click();
    EXPECT_EQ(opened, QStringList{"frmPostDiet"});
    EXPECT_EQ(w.txtAdiet->text(), "NOTHING BY MOUTH");
}

TEST_F(SideButtonsTest, AdmittingDiagnosisNeedsASupervisorOnlyAtItsSite)
{
    grantRights({8});
    addEmployee("ACTOR", "5678", "REYES", "JOSE");
    addEmployee("HEAD1", "h1pass", "MACARAEG", "LUZ");
    grantRights("HEAD1", {29});
    frmFinal& w = open();
    // The site as typed into the settings: case and outer blanks do not count.
    for (const char* site : {"zohri", "ZOHRI ", "ZOHRI"}) { // after the load's settings
        SCOPED_TRACE(site);
        Shell.SiteCode = site;
        supervisor("", "");
        msgbox.clear();
        msgbox.answer(vbNo);
        w.cmdNextPatient[12]->click();
        EXPECT_EQ(msgbox.texts(), QStringList{"Selected transaction will not continue! \r\nDo you want to try again?"});
        EXPECT_TRUE(opened.isEmpty());
    }

    supervisor("HEAD1", "h1pass");
    accessCode("", "");
    w.cmdNextPatient[12]->click(); // approved, but nobody gave the access code
    EXPECT_TRUE(opened.isEmpty());

    Shell.SiteCode = "SLMC";
    accessCode("ACTOR", "5678");
    w.cmdNextPatient[12]->click(); // elsewhere the access code alone
    EXPECT_EQ(opened, QStringList{"frmCheckData"});
}

TEST_F(SideButtonsTest, ClinicalAssessmentFollowsTheCashBasisOfTheDepartments)
{
    insert("STATION..tbNurseChargingCodes", {{"RevenueID", "LB"}, {"ItemName", "LABORATORY"}, {"SortOrder", 1},
                                             {"IsClinical", 1}});
    insert("STATION..tbNurseChargingCodes", {{"RevenueID", "XR"}, {"ItemName", "X-RAY"}, {"SortOrder", 2},
                                             {"IsClinical", 1}});
    frmFinal& w = open();
    EXPECT_FALSE(w.cmdNextPatient[11]->isEnabled()); // no department on cash basis (Null counts as none)

    sqlite("UPDATE patient_data.tbPatient2 SET OkeyXray = 0 WHERE IDNum = '2510233'");
    w.Timer1_Timer();
    ASSERT_TRUE(w.cmdNextPatient[11]->isEnabled());
    w.cmdNextPatient[11]->click();
    ASSERT_EQ(opened, QStringList{"frmAssessmentClinical"});
    EXPECT_EQ(inputs.departments, (QList<QPair<QString, QString>>{{"XR", "X-RAY"}}));
    EXPECT_EQ(inputs.deptCode, "CCU");
    EXPECT_EQ(inputs.headerBoxes.size(), 16);

    sqlite("UPDATE patient_data.tbPatient2 SET OkeyXray = 1 WHERE IDNum = '2510233'");
    HospitalSettings.IsAllowClinicalAssessmentWithoutValidation = true;
    w.Timer1_Timer();
    ASSERT_TRUE(w.cmdNextPatient[11]->isEnabled());
    w.cmdNextPatient[11]->click();
    EXPECT_EQ(inputs.departments.size(), 2); // every clinical department
}

TEST_F(SideButtonsTest, StatementOfAccountShowsTheHeaderInAViewer)
{
    grantRights({19}); // not 17: the viewer may not print
    frmFinal& w = open();
    HospitalSettings.HospitalAddress = "1250 RIZAL AVENUE";
    w.functionKey(F11);
    frmReportViewer* viewer = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmReportViewer*>(top))
            viewer = v;
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), "Statement Of Accounts");
    EXPECT_FALSE(viewer->CRViewer1->printEnabled());
    EXPECT_TRUE(ReportPrintAllowed); // for the viewers opened after it

    const std::shared_ptr<Report> report = currentReport();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->definition().fileName.endsWith("StatementOfAccountPatientsLedgerByDepartment.RPT"));
    QStringList values;
    for (const ReportParameter& f : report->definition().main.parameters)
        values << report->parameterValue(QString(), f.name).toString();
    EXPECT_EQ(values, (QStringList{"2510233", "1250 RIZAL AVENUE", "SANTOS, MARIA REYES",
                                   "12 Sampaguita Road, Caloocan City", "00091544", "PERSONAL", "00091544",
                                   "03/05/2025", "", "CCU-01", "6500", "10:15:00 AM", "", "", "",
                                   user().EmployeeName(), "CRUZ, JUAN SANTOS"}));
    EXPECT_EQ(report->parameterValue("HospitalBill", "IDNum").toString(), "2510233");
    EXPECT_EQ(report->parameterValue("MedicalFee", "IDNum").toString(), "2510233");
    delete viewer;
}

TEST_F(SideButtonsTest, RoomTransferWaitsForPendingRequestsAndF8DoesNot)
{
    grantRights({5});
    pendingRequest("2510233");
    frmFinal& w = open();
    msgbox.answer(vbOK);
    press(w, 4);
    EXPECT_EQ(msgbox.last().text, "Patient can't be transferred at this time. There are still pending requests.");
    EXPECT_TRUE(opened.isEmpty());

    msgbox.clear();
    w.functionKey(F8);
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.texts().join("|").toStdString();
    EXPECT_EQ(opened, QStringList{"frmDischargeMenu"});
    EXPECT_TRUE(inputs.fromFunctionKey);
    EXPECT_EQ(inputs.admissionDate, QDateTime(QDate(2025, 3, 5), QTime(10, 15)));

    HospitalSettings.IsAllowRoomTransferWithPendingRequest = true;
    press(w, 4);
    EXPECT_EQ(opened, (QStringList{"frmDischargeMenu", "frmDischargeMenu"}));
}

TEST_F(SideButtonsTest, DischargeOrderGates)
{
    grantRights({6});
    frmFinal& w = open();

    // The cut-off is tested against the clock read now, not a stale one.
    HospitalSettings.IsCutoffClearance = true;
    HospitalSettings.CutoffClearanceTime = QDateTime(QDate(1899, 12, 30), QTime(14, 15, 9));
    Shell.ServerDateTime = QDateTime(QDate(2025, 3, 8), QTime(8, 0));
    msgbox.answer(vbOK);
    w.cmdNextPatient[6]->click();
    EXPECT_EQ(msgbox.last().text, "Sending of Clearance/Discharge Order! is up to  02:15:09 PM only.\r\n"
                                  "Please notify the Billing staff immediately for further instructions.");
    HospitalSettings.CutoffClearanceTime = QDateTime(QDate(1899, 12, 30), QTime(14, 15, 10));

    insert("BILLING..tbBillDailyBill", {{"IDNum", "2510233"}, {"ItemID", "ICRC"}, {"Amount", 250}});
    msgbox.answer(vbOK);
    w.cmdNextPatient[6]->click();
    EXPECT_EQ(msgbox.last().text, "Records indicate that the Patient has Remote Control Charges! \r\nPlease credit "
                                  "first the remote control charge before sending Discharge Order.");
    insert("BILLING..tbBillDailyBill", {{"IDNum", "2510233"}, {"ItemID", "ICRC"}, {"Amount", -250}});

    // The refusal is the one sentence, whatever is pending.
    pendingRequest("2510233");
    for (int i = 0; i < 3; ++i)
        pendingRequest("2510233", QString::number(880210 + i));
    msgbox.clear();
    msgbox.answer(vbOK);
    w.cmdNextPatient[6]->click();
    EXPECT_EQ(msgbox.texts(),
              QStringList{"You can`t send discharge order at this time.There are still pending requests."});
    EXPECT_TRUE(opened.isEmpty());

    // F9 opens the plain order past the cut-off, the pending requests and the
    // remote-control charge, also with the case-rate order on; the button
    // still waits for them.
    HospitalSettings.DOrderCaseRate = true;
    HospitalSettings.CutoffClearanceTime = QDateTime(QDate(1899, 12, 30), QTime(7, 0));
    insert("BILLING..tbBillDailyBill", {{"IDNum", "2510233"}, {"ItemID", "ICRC"}, {"Amount", 500}});
    msgbox.clear();
    w.functionKey(F9);
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.texts().join("|").toStdString();
    EXPECT_EQ(opened, QStringList{"frmHBPS"});
    HospitalSettings.CutoffClearanceTime = QDateTime(QDate(1899, 12, 30), QTime(14, 15, 10));
    insert("BILLING..tbBillDailyBill", {{"IDNum", "2510233"}, {"ItemID", "ICRC"}, {"Amount", -500}});
    sqlite("UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'X'");

    w.cmdNextPatient[6]->click();
    EXPECT_EQ(opened, (QStringList{"frmHBPS", "frmHBPSCaseRate"}));

    // A pending list that cannot be read is no proof that nothing is pending.
    Components.NurseRequests = nullptr;
    msgbox.answer(vbOK);
    w.cmdNextPatient[6]->click();
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(SideButtonsTest, PostChargesCopiesTheHeaderOnceAndThenBringsTheWindowForward)
{
    grantRights({3});
    insert("STATION..tbNurseChargingCodes", {{"RevenueID", "IC"}, {"ItemName", "CCU SERVICES"}, {"SortOrder", 1}});
    insert("STATION..tbNurseChargingCodes", {{"RevenueID", "PH"}, {"ItemName", "PHARMACY"}, {"SortOrder", 2}});
    QWidget chargeWindow;
    registerSubsystemWindow("frmCharge", [&](const SubsystemWindowInputs& in) -> QWidget* {
        opened << "frmCharge";
        inputs = in;
        chargeWindow.setObjectName("frmCharge");
        auto* id = new QLineEdit(&chargeWindow);
        id->setObjectName("txtId");
        id->setText(in.headerBoxes[4].second);
        chargeWindow.show();
        return &chargeWindow;
    });
    frmFinal& w = open();
    w.cmdNextPatient[5]->click();
    ASSERT_EQ(opened, QStringList{"frmCharge"});
    EXPECT_EQ(inputs.caption, "POST CHARGES");
    EXPECT_EQ(inputs.deptCode, "CCU");
    EXPECT_EQ(inputs.departments.size(), 2);
    EXPECT_EQ(inputs.departments[1], (QPair<QString, QString>{"PH", "PHARMACY"}));
    ASSERT_EQ(inputs.headerBoxes.size(), 16);
    EXPECT_EQ(inputs.headerBoxes[0], (QPair<QString, QString>{"txtPatient", "SANTOS, MARIA REYES"}));

    w.cmdNextPatient[5]->click(); // open for this admission: only brought forward
    EXPECT_EQ(opened.size(), 1);

    sqlite("UPDATE patient_data.tbPatient SET BillingDate = '2025-03-08 09:00:00.000'");
    chargeWindow.hide();
    msgbox.answer(vbOK);
    w.cmdNextPatient[5]->click();
    EXPECT_EQ(msgbox.last().text, "The patient's account has already been closed . If you have charges to make, "
                                  "notify the Billing staff immediately for further instructions.");
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(SideButtonsTest, CommandsWorkOnTheHeaderAfterTheListPickedAnotherPatient)
{
    grantRights({3, 19});
    insert("PATIENT_DATA..tbMaster", {{"HospNum", "00058817"}, {"LastName", "OCAMPO"}, {"FirstName", "TERESA"},
                                      {"Address", "6 Luna Street"}, {"City", "Malabon City"}});
    admit("2510259", "00058817", {{"BillingDate", QDateTime(QDate(2025, 3, 8), QTime(9, 0))}});
    frmFinal& w = open();
    // A row click in the list while the workspace stays open on 2510233.
    ASSERT_TRUE(search.ValidatePatient("00058817"));
    ASSERT_TRUE(search.ValidateAdmission("2510259"));
    Workspace.SelectedRoomRate = "8500";

    w.cmdNextPatient[5]->click(); // the other stay is billed; this one is not
    EXPECT_EQ(opened, QStringList{"frmCharge"});

    w.functionKey(F11);
    const std::shared_ptr<Report> report = currentReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->parameterValue(QString(), report->definition().main.parameters[3].name).toString(),
              "12 Sampaguita Road, Caloocan City");
    EXPECT_EQ(report->parameterValue(QString(), report->definition().main.parameters[10].name).toString(),
              "6500"); // the header's room rate
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<frmReportViewer*>(top))
            delete top;
}

TEST_F(SideButtonsTest, CashAssessmentOnlyForCashBasisOrOutPatients)
{
    grantRights({9});
    frmFinal& w = open();
    msgbox.answer(vbOK);
    w.cmdNextPatient[7]->click();
    EXPECT_EQ(msgbox.last().text, "The patient's account has not been placed under cash basis \r\n for ( CCU Charges "
                                  "). Please use the Post Charges Option to enter charges.");
    sqlite("UPDATE patient_data.tbPatient2 SET OkeyCU = 0");
    w.cmdNextPatient[7]->click();
    EXPECT_EQ(opened, QStringList{"frmCashAssessment"});
    EXPECT_EQ(inputs.caption, "Cash Assessment Entry");
}

TEST_F(SideButtonsTest, F10RunsTheIcdSearchsOwnLookUp)
{
    // The program's own opener, not the fixture's recorder.
    registerSubsystemWindow("ICDCodeSearch", replacedOpeners.value("ICDCodeSearch"));
    insert("BUILD_FILE..tbicddiagmain", {{"code", "I21.9"}, {"Description", "Acute myocardial infarction, unspecified"}});
    insert("BUILD_FILE..tbicddiagmain", {{"code", "I63.9"}, {"Description", "Cerebral infarction, unspecified"}});
    ICDCodeSearch icd;
    icd.ActiveConnection = conn();
    Components.ICDSearch = &icd;
    frmFinal& w = open();
    w.show();
    QString title;
    modal.once<CodeSearchDialog>([&](CodeSearchDialog& d) {
        title = d.windowTitle();
        QTest::keyClicks(d.txtSearch, "myocardial");
        QTest::keyClick(d.txtSearch, Qt::Key_Return);
    });
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_EQ(modal.shown(), QStringList{"CodeSearchDialog"});
    EXPECT_EQ(title, "ICD-10 Codes");
    EXPECT_EQ(icd.clsICD.ICDCode, "I21.9"); // found; the workspace does not use it
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(SideButtonsTest, ButtonsWithoutRightsAndTheKeysOfTheWindow)
{
    addEmployee("ACTOR", "5678", "REYES", "JOSE");
    frmFinal& w = open();
    accessCode("", "");
    w.cmdNextPatient[9]->click(); // no acting user: nothing opens, nothing said
    accessCode("ACTOR", "5678");
    w.cmdNextPatient[9]->click();
    w.cmdNextPatient[0]->click();
    w.cmdNextPatient[10]->click();
    w.functionKey(vbKeyF5 + 5);
    EXPECT_EQ(opened, (QStringList{"frmAdministeredMeds", "frmHtWt", "frmDoctors", "ICDCodeSearch"}));
    EXPECT_TRUE(w.cmdNextPatient[8]->isHidden());

    w.show();
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_TRUE(w.Timer1->isActive());

    // A box on a tab: the apostrophe is dropped, editing keys still edit, and
    // the function keys still reach the window.
    w.Timer1->stop();
    auto* box = new QLineEdit(w.pages[0]);
    QTest::keyClicks(box, "O'BRIEN");
    EXPECT_EQ(box->text(), "OBRIEN");
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), "BRIEN");
    QTest::keyClick(box, Qt::Key_F5);
    EXPECT_TRUE(w.Timer1->isActive());
}

} // namespace

TEST_F(SideButtonsTest, CommandsWorkOnTheHeaderAfterAPartlyFailedLoad)
{
    grantRights({3});
    insert("PATIENT_DATA..tbMaster", {{"HospNum", "00058817"}, {"LastName", "OCAMPO"}, {"FirstName", "TERESA"}});
    admit("2510259", "00058817", {{"BillingDate", QDateTime(QDate(2025, 3, 8), QTime(9, 0))}});
    // Each later step of the header load, failing after the numbers are shown.
    for (const char* step : {"transplantID", "tbCoDiet", "ADMTypeMembership"}) {
        SCOPED_TRACE(step);
        server().failWhenTextContains(QString::fromLatin1(step), "Server went away");
        msgbox.answer(vbOK);
        frmFinal& w = open();
        server().clearFaults();
        ASSERT_EQ(w.txtId->text(), "2510233");
        // A row click in the list makes the other, billed stay current.
        ASSERT_TRUE(search.ValidateAdmission("2510259"));
        opened.clear();
        w.cmdNextPatient[5]->click(); // this header's stay is not billed
        EXPECT_EQ(opened, QStringList{"frmCharge"});
        EXPECT_EQ(search.Admission.IDNumber, "2510233");
        delete frmFinal::Loaded();
    }
}
