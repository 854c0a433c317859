#include "ActivityFixture.h"

#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

ActivityFixture::ActivityFixture() = default;
ActivityFixture::~ActivityFixture() = default;

const QDateTime& ActivityFixture::requested()
{
    static const QDateTime t(QDate(2025, 3, 8), QTime(9, 0));
    return t;
}

void ActivityFixture::SetUp()
{
    StationTest::SetUp();
    Shell.StationName = QStringLiteral("Coronary Care Unit");
    addEmployee("NURSE1", "n1pass", "DE GUZMAN", "ANNA", "SALVADOR");

    insert("PATIENT_DATA..tbMaster", {{"HospNum", "H1"}, {"LastName", "DELA CRUZ"}, {"FirstName", "ROBERTO"}});
    insert("PATIENT_DATA..tbPatient", {{"IDNum", "A1"},
                                       {"HospNum", "H1"},
                                       {"StationID", "CCU"},
                                       {"RoomID", "CCU-01"},
                                       {"AdmissionDate", QDateTime(QDate(2025, 3, 5), QTime(8, 0))}});
    insert("PATIENT_DATA..tbPatient2", {{"IDNum", "A1"}, {"DietID", "LS"}, {"DietRemarks", "NO ADDED SALT"}});
    insert("PATIENT_DATA..tbPatientHistory", {{"IDNum", "A1"},
                                              {"ADMDiagnosis", "ACUTE MI"},
                                              {"ChiefComplaint", "CHEST PAIN"},
                                              {"Height", "170"},
                                              {"Weight", "72"}});
    insert("BUILD_FILE..tbCoDiet", {{"DietID", "LS"}, {"Diet", "LOW SALT DIET"}, {"Remarks", "2 G SODIUM"}});
    insert("BUILD_FILE..tbCoDiet", {{"DietID", "DM"}, {"Diet", "DIABETIC DIET"}, {"Remarks", "1800 KCAL"}});
    insert("BUILD_FILE..tbCoDiet", {{"DietID", "SF"}, {"Diet", "SOFT DIET"}, {"Remarks", "PATIENT'S CHOICE"}});

    requests_ = std::make_unique<clsRequest>(QString());
    Components.NurseRequests = requests_.get();
    search_ = std::make_unique<clsPatientSearch>();
    ASSERT_TRUE(search_->InitConnection(conn()));
    Components.PatientSearch = search_.get();
    codes_ = std::make_unique<clsCodeSearch>();
    codes_->Connection = conn();
    Components.CodeSearch = codes_.get();

    ws_ = &frmFinal::Get();
    ws_->Timer1->stop();
    ws_->txtPno->setText("H1");
    ws_->txtId->setText("A1");
    ws_->txtAdiet->setText("LOW SALT DIET");
    ws_->txtHt->setText("170");
    ws_->txtWt->setText("72");
    ASSERT_TRUE(search_->ValidateAdmission("A1"));
}

void ActivityFixture::TearDown()
{
    delete frmFinal::Loaded();
    resetWorkspaceState();
    StationTest::TearDown();
}

void ActivityFixture::request(const QString& number, const QString& idNum, const QString& dept, const QString& item,
                              const QString& description, const QVariant& status, const QString& station)
{
    const bool processed = status.toString() == QLatin1String("X");
    insert("STATION..tbNurseCommunicationFile",
           {{"Requestnum", number},
            {"IDNum", idNum},
            {"HospNum", "H1"},
            {"RevenueID", dept},
            {"ItemID", item},
            {"Description", description},
            {"Quantity", 1},
            {"StationID", station},
            {"RequestDate", requested()},
            {"UserID", "NURSE1"},
            {"Remarks", "STAT"},
            {"RecordStatus", status},
            {"ProcessDate", processed ? QVariant(requested().addSecs(7200)) : QVariant()},
            {"ProcessBy", processed ? QVariant("RAD01") : QVariant()}});
}

void ActivityFixture::scriptSignIn(const QString& userId, const QString& code, const QString& reason)
{
    modal.once<frmTransaction_UserValidation>([userId, code, reason](frmTransaction_UserValidation& d) {
        d.txtRemarks->setPlainText(reason);
        QTest::keyClicks(d.txtUserID, userId);
        QTest::keyClick(d.txtUserID, Qt::Key_Return);
        QTest::keyClicks(d.txtAccessCode, code);
        QTest::keyClick(d.txtAccessCode, Qt::Key_Return);
    });
}

void ActivityFixture::scriptNoSignIn()
{
    modal.once<frmTransaction_UserValidation>([](frmTransaction_UserValidation& d) { d.reject(); });
}
