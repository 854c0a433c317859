#include "ReturnFixture.h"

#include "components/CodeSearchDialog.h"
#include "components/Patient.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsPatientSearch.h"
#include "controls/FlexGrid.h"
#include "medication/frmReturn.h"
#include "shell/frmTransaction_UserValidation.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

ReturnFixture::ReturnFixture() = default;
ReturnFixture::~ReturnFixture() = default;

void ReturnFixture::SetUp()
{
    StationTest::SetUp();
    addEmployee("NURSE1", "n1pass", "DE GUZMAN", "ANNA", "SALVADOR");
    addEmployee("HEAD1", "h1pass", "REYES", "MARIA");
    insert("PATIENT_DATA..tbMaster", {{"HospNum", "H1"}, {"LastName", "DELA CRUZ"}, {"FirstName", "ROBERTO"},
                                      {"MiddleName", "M"}, {"Sex", "M"}, {"BirthDate", QDate(1960, 3, 6)}});
    insert("PATIENT_DATA..tbPatient", {{"IDNum", "A1"}, {"HospNum", "H1"}, {"StationID", "CCU"}, {"RoomID", "CCU-01"},
                                       {"AttendingDr1", "D01"},
                                       {"AdmissionDate", QDateTime(QDate(2025, 3, 5), QTime(8, 0))}});
    insert("BUILD_FILE..tbCoStation", {{"StationID", "CCU"}, {"Station", "CORONARY CARE UNIT"}});
    insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D01"}, {"Lastname", "CRUZ"}, {"Firstname", "JUAN"}, {"Middlename", "P"}});
    const struct {
        const char *code, *name, *description;
        int drug;
    } items[] = {{"D1", "PARACETAMOL", "500 mg tablet", 1}, {"D2", "ASPIRIN", "80 mg tablet", 1},
                 {"D3", "CEFTRIAXONE", "1 g vial", 1},      {"S1", "SYRINGE 10 ML", "with needle", 0}};
    for (const auto& i : items) {
        insert("INVENTORY..tbInvItem", {{"ItemID", i.code}, {"ItemName", i.name}, {"Description", i.description},
                                         {"IsDrug", i.drug}, {"SellingPriceIn", 5}});
        insert("INVENTORY..tbInvOnHand", {{"LocationID", i.drug ? "20" : "21"}, {"ItemID", i.code}, {"OnHand", 40}});
    }
    insert("INVENTORY..tbInvCounters", {{"CreditMemo", 100231}, {"AdjustmentSlip", 5012}});

    setComponentConnectionResolver([this](const QString&, db::Connection& out) {
        out = user().sqlconnection();
        return true;
    });
    reconnectComponents();
    search_ = std::make_unique<clsPatientSearch>();
    ASSERT_TRUE(search_->InitConnection(conn()));
    Components.PatientSearch = search_.get();
    ASSERT_TRUE(search_->ValidateAdmission("A1"));
    Shell.PatientType = QStringLiteral("I");
    grantRights({1, 29});
}

void ReturnFixture::reconnectComponents()
{
    drug_ = std::make_unique<clsDrug>();
    ASSERT_TRUE(drug_->InitConnect(QStringLiteral("fixture")));
    Components.DrugLookup = drug_.get();
    issued_ = std::make_unique<clsIssuedMedicines>();
    ASSERT_TRUE(issued_->InitConnection(QStringLiteral("fixture")));
    Components.IssuedMedicines = issued_.get();
    patient_ = std::make_unique<Patient>();
    ASSERT_TRUE(patient_->InitConnect(QStringLiteral("fixture")));
    Components.PatientRecord = patient_.get();
}

void ReturnFixture::TearDown()
{
    window_.reset();
    setComponentConnectionResolver({});
    StationTest::TearDown();
}

void ReturnFixture::issue(const QString& slip, const QString& item, double quantity, double unitPrice,
                          const QString& location)
{
    insert("INVENTORY..tbInvStockCard", {{"HospNum", "H1"}, {"IdNum", "A1"}, {"ItemId", item},
                                          {"TransDate", QDateTime(QDate(2025, 3, 6), QTime(6, 0))}, {"RefNum", slip},
                                          {"Quantity", quantity}, {"QuantityIssued", quantity},
                                          {"Amount", quantity * unitPrice}, {"UserID", "PHARM1"},
                                          {"LocationID", location}, {"RevenueID", location == "20" ? "PH" : "CS"}});
}

frmReturn& ReturnFixture::open(bool supplies, const QString& patientId)
{
    window_ = std::make_unique<frmReturn>();
    window_->isCSRMode = supplies;
    window_->PatientID = patientId;
    window_->ReturnOrAdjustment = 1;
    window_->Form_Load();
    return *window_;
}

void ReturnFixture::pick(const QString& slip, const QString& item)
{
    modal.once<CodeSearchDialog>([slip, item](CodeSearchDialog& d) {
        if (slip.isEmpty()) {
            d.reject();
            return;
        }
        for (int r = 0; r < d.lstEntries->rowCount(); ++r)
            if (d.lstEntries->item(r, 0)->text() == slip && d.lstEntries->item(r, 1)->text() == item) {
                d.lstEntries->setCurrentCell(r, 0);
                d.pickCurrent();
                return;
            }
        ADD_FAILURE() << "no issued entry " << slip.toStdString() << "/" << item.toStdString();
        d.reject();
    });
    QTest::keyClick(window_->txtEntry, Qt::Key_Return);
}

void ReturnFixture::quantity(const QString& typed)
{
    window_->txtEntry->clear();
    QTest::keyClicks(window_->txtEntry, typed);
    QTest::keyClick(window_->txtEntry, Qt::Key_Return);
}

void ReturnFixture::line(const QString& slip, const QString& item, const QString& returned)
{
    pick(slip, item);
    quantity(returned);
}

QString ReturnFixture::cell(int row, int col) const
{
    return window_->flexMSEntry->TextMatrix(row, col);
}

QStringList ReturnFixture::lineCells(int row, int from, int to) const
{
    QStringList cells;
    for (int c = from; c <= to; ++c)
        cells << cell(row, c);
    return cells;
}

void ReturnFixture::validate(const QString& reason)
{
    modal.once<frmTransaction_UserValidation>([reason](frmTransaction_UserValidation& d) {
        d.txtUserID->setText("NURSE1");
        d.txtAccessCode->setText("n1pass");
        d.txtRemarks->setPlainText(reason);
        d.cmdOK->click();
    });
}
