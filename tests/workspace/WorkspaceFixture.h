#pragma once
// A station with a signed-on nurse, the patient component on the test's
// hospital, and helpers that admit patients tersely. The windows of later
// subsystems that the workspace opens are recorded, not shown.
#include "components/clsConfinement.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "components/clsResults.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/StationTest.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"
#include "workspace/frmSearch.h"

#include <QLineEdit>
#include <QTest>

class WorkspaceFixture : public StationTest {
protected:
    static constexpr const char* kRecordedWindows[] = {
        "frmHtWt", "frmPharmacyRequest", "frmPostDiet", "frmDischargeMenu", "frmHBPS", "frmHBPSCaseRate",
        "frmCharge", "frmCashAssessment", "frmAdministeredMeds", "frmDoctors", "frmAssessmentClinical",
        "frmCheckData", "frmPHEntry", "frmCSREntry", "ICDCodeSearch", "frmNotificationforHemodialysis", "cmdSave"};

    void SetUp() override
    {
        StationTest::SetUp();
        ASSERT_TRUE(search.InitConnection(conn()));
        Components.PatientSearch = &search;
        Components.NurseRequests = &requests;
        Components.NurseConfinement = &confinements;
        Components.NurseResults = &results;
        insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D001"}, {"Lastname", "CRUZ"}, {"Firstname", "JUAN"},
                                          {"Middlename", "SANTOS"}});
        insert("PATIENT_DATA..tbRoom", {{"RoomID", "CCU-01"}, {"StationID", "CCU"}, {"RoomClassID", "E"},
                                        {"RoomRate", 6500}});
        insert("PATIENT_DATA..tbRoom", {{"RoomID", "4S-412"}, {"StationID", "4S"}, {"RoomClassID", "H"},
                                        {"RoomRate", 8500}});
        for (const char* window : kRecordedWindows) {
            const QString name = QString::fromLatin1(window);
            replacedOpeners[name] = registerSubsystemWindow(name, [this, name](const SubsystemWindowInputs& in) -> QWidget* {
                opened << name;
                inputs = in;
                bypassWhileOpen = Workspace.StatBypassActive;
                return nullptr;
            });
        }
    }
    void TearDown() override
    {
        delete frmFinal::Loaded();
        delete frmSearch::Loaded();
        // Every opener goes, opened or not: each one holds this fixture.
        for (const char* window : kRecordedWindows)
            registerSubsystemWindow(QString::fromLatin1(window), replacedOpeners.value(QString::fromLatin1(window)));
        resetWorkspaceState();
        StationTest::TearDown();
    }

    void patient(const QString& hospNum, const QString& last, const QString& first, const QVariant& philhealth = "1")
    {
        insert("PATIENT_DATA..tbMaster", {{"HospNum", hospNum}, {"LastName", last}, {"FirstName", first},
                                          {"MiddleName", "REYES"}, {"Sex", "F"},
                                          {"BirthDate", QDate(1961, 8, 22)}, {"CivilStatus", "WIDOWED"},
                                          {"Address", "12 Sampaguita Road"}, {"City", "Caloocan City"},
                                          {"BloodType", "A+"}});
        if (philhealth.toString() != QLatin1String("none")) // "none": no extension row
            insert("PATIENT_DATA..tbMaster2", {{"Hospnum", hospNum}, {"Philhealth", philhealth}});
    }
    // An in-patient admission at CCU-01 with open department flags.
    void admit(const QString& idNum, const QString& hospNum, const Values& more = {}, const Values& stay = {})
    {
        insert("PATIENT_DATA..tbPatient",
               withValues({{"IDNum", idNum},           {"HospNum", hospNum},     {"AccountNum", hospNum},
                           {"AdmissionDate", QDateTime(QDate(2025, 3, 5), QTime(10, 15))},
                           {"RoomID", "CCU-01"},       {"RoomRate", 6500},       {"StationID", "CCU"},
                           {"HowAdmitted", "EMERGENCY ROOM"}, {"AttendingDr1", "D001"}, {"AdmittingDr", "D001"}},
                          more));
        insert("PATIENT_DATA..tbPatient2",
               withValues({{"IDNum", idNum}, {"DietID", "LSLF"}, {"OkeyCU", 1}, {"OkeyPH", 1}, {"OkeyCS", 1}, {"OkeyLab", 1}},
                          stay));
    }
    void pendingRequest(const QString& idNum, const QString& requestNum = "880201")
    {
        insert("STATION..tbNurseCommunicationFile",
               {{"Requestnum", requestNum}, {"IDNum", idNum}, {"RevenueID", "LB"}, {"ItemID", "CBC"},
                {"Description", "COMPLETE BLOOD COUNT"}, {"Quantity", 1}, {"StationID", "CCU"},
                {"RequestDate", QDateTime(QDate(2025, 3, 8), QTime(9, 0))}});
    }

    // The workspace on an admission, its header loaded as the first tick does.
    frmFinal& workspace(const QString& hospNum, const QString& idNum, int tab = 0)
    {
        frmFinal& w = frmFinal::Get();
        w.OpenAdmission(hospNum, idNum, tab);
        w.Timer1_Timer();
        return w;
    }
    static QString text(const QWidget* box) { return headerBoxText(box); }

    clsPatientSearch search;
    clsRequest requests{QString()};
    clsConfinement confinements{QString()};
    clsResults results{QString()};
    QStringList opened;
    QHash<QString, SubsystemWindowOpener> replacedOpeners; // restored when the test ends
    SubsystemWindowInputs inputs;
    bool bypassWhileOpen = false;
};
