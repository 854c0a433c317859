#include "NursingFixture.h"

#include "components/clsCodeSearch.h"
#include "components/clsConfinement.h"
#include "components/clsConfinementResults.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "nursing/ClinicalSummaryPage.h"
#include "nursing/NurseNotesPage.h"
#include "nursing/PatientProfilePage.h"
#include "nursing/VitalSignsPage.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"
#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/clsCurrentuser.h"
#include "components/frmReportViewer.h"
#include "support/RecordingDriver.h"

#include <QApplication>

#include <QTabWidget>

NursingFixture::NursingFixture() = default;
NursingFixture::~NursingFixture() = default;

void NursingFixture::SetUp()
{
    StationTest::SetUp();
    insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D001"}, {"Lastname", "CRUZ"}, {"Firstname", "JUAN"}});
    insert("PATIENT_DATA..tbRoom", {{"RoomID", "CCU-01"}, {"StationID", "CCU"}, {"RoomClassID", "E"}});
    patient("H1", "DELA CRUZ");
    admit("A1", "H1", admitted());

    requests_ = std::make_unique<clsRequest>(QString());
    confinements_ = std::make_unique<clsConfinement>(QString());
    search_ = std::make_unique<clsPatientSearch>();
    ASSERT_TRUE(search_->InitConnection(conn()));
    Components.NurseRequests = requests_.get();
    Components.NurseConfinement = confinements_.get();
    confinementResults_ = std::make_unique<clsConfinementResults>(QString());
    Components.NurseConfinementResults = confinementResults_.get();
    Components.PatientSearch = search_.get();
    codeSearch_ = std::make_unique<clsCodeSearch>();
    codeSearch_->Connection = conn();
    Components.CodeSearch = codeSearch_.get();
}

void NursingFixture::TearDown()
{
    delete frmFinal::Loaded();
    resetWorkspaceState();
    StationTest::TearDown();
}

void NursingFixture::patient(const QString& hospNum, const QString& lastName, const Values& more)
{
    const Values v = withValues({{"HospNum", hospNum},
                                 {"LastName", lastName},
                                 {"FirstName", "ROBERTO"},
                                 {"MiddleName", "MANALO"},
                                 {"Sex", "M"},
                                 {"BirthDate", QDate(1954, 3, 11)},
                                 {"CivilStatus", "MARRIED"},
                                 {"Address", " 45 Mabini Street"},
                                 {"City", "Caloocan City "}},
                                more);
    insert("PATIENT_DATA..tbMaster", v);
}

void NursingFixture::admit(const QString& idNum, const QString& hospNum, const QDateTime& when,
                           const QVariant& discharged)
{
    insert("PATIENT_DATA..tbPatient", {{"IDNum", idNum},
                                       {"HospNum", hospNum},
                                       {"AccountNum", hospNum},
                                       {"AdmissionDate", when},
                                       {"DischargeDate", discharged},
                                       {"RoomID", "CCU-01"},
                                       {"StationID", "CCU"},
                                       {"AttendingDr1", "D001"}});
}

void NursingFixture::visit(const QString& idNum, const QString& hospNum, const QDateTime& seen)
{
    insert("PATIENT_DATA..tbOutPatient", {{"IDnum", idNum}, {"HospNum", hospNum}, {"AccountNum", hospNum},
                                          {"AdmissionDate", seen}, {"StationID", "CCU"}, {"AttendingDr1", "D001"}});
}

frmFinal& NursingFixture::open(const QString& hospNum, const QString& idNum)
{
    Workspace.setAllReloadFlags(true);
    EXPECT_TRUE(search_->ValidateAdmission(idNum));
    ws_ = &frmFinal::Get();
    ws_->OpenAdmission(hospNum, idNum, 0);
    ws_->Timer1_Timer();
    return *ws_;
}

void NursingFixture::chooseTab(int tab)
{
    ws_->tabSSTab1->setCurrentIndex(tab);
}

VitalSignsPage& NursingFixture::vitals() const
{
    return *qobject_cast<VitalSignsPage*>(ws_->pages[3]);
}

NurseNotesPage& NursingFixture::notes() const
{
    return *qobject_cast<NurseNotesPage*>(ws_->pages[4]);
}

PatientProfilePage& NursingFixture::profile() const
{
    return *qobject_cast<PatientProfilePage*>(ws_->pages[5]);
}

ClinicalSummaryPage& NursingFixture::summary() const
{
    return *qobject_cast<ClinicalSummaryPage*>(ws_->pages[6]);
}

ShownReport NursingFixture::shown()
{
    ShownReport s;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!qobject_cast<frmReportViewer*>(w))
            continue;
        const std::shared_ptr<Report> report = currentReport();
        s.file = report->definition().fileName.section(QLatin1Char('/'), -1);
        for (const ReportParameter& f : report->definition().main.parameters)
            s.params << report->parameterValue(QString(), f.name).toString();
        s.html = report->render()->html();
        s.caption = w->windowTitle();
        delete w;
    }
    return s;
}

void NursingFixture::recordStatements()
{
    recorder_ = std::make_shared<RecordingDriver>(*conn().driver());
    ASSERT_TRUE(user().signOn(db::Connection(recorder_), TestUserId, TestAccessCode));
}

QStringList NursingFixture::sent(const QString& fragment) const
{
    QStringList texts;
    if (recorder_)
        for (const QString& s : recorder_->sent)
            if (s.contains(fragment))
                texts << s;
    return texts;
}
