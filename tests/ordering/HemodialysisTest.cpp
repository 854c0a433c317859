// The hemodialysis notification: its load from the server's clock and the
// patient header, the dialyzer and doctor searches, the save with its
// pending check, and the station's list with its revocation.
#include "OrderingFixture.h"

#include "components/CodeSearchDialog.h"
#include "components/clsCodeSearch.h"
#include "hospitaldb/Server.h"
#include "ordering/frmNotificationforHemodialysis.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

class HemodialysisTest : public OrderingFixture {
protected:
    void SetUp() override
    {
        OrderingFixture::SetUp();
        for (const auto& [code, name] : {std::pair{"HD01", "POLYSULFONE LOW FLUX 1.3"},
                                         {"HD03", "POLYSULFONE HIGH FLUX"},
                                         {"HD05", "CELLULOSE TRIACETATE"}})
            insert("HEMODIALYSIS..tbHemoDialyzer", {{"DialyzerID", code}, {"Description", name}});
        insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D006"}, {"Lastname", "CRUZ"}, {"Firstname", "ANA"}});
        insert("PATIENT_DATA..tbPatientHistory", {{"IDNum", kIdNum}, {"ADMDiagnosis", "CKD STAGE 5"}});
        openAdmission({{"patientclass", "P"}});
        page();
        useCodeSearch();
    }
    void TearDown() override
    {
        window.reset();
        OrderingFixture::TearDown();
    }
    frmNotificationforHemodialysis& open(const QString& idNum = kIdNum)
    {
        window = std::make_unique<frmNotificationforHemodialysis>(frmFinal::Get(), &frmFinal::Get());
        window->IDNum = idNum;
        window->HospNum = kHospNum;
        window->Form_Load();
        return *window;
    }
    QStringList header()
    {
        QStringList labels;
        for (QLabel* l : window->lblData)
            labels << l->text();
        return labels;
    }
    void pendingNotification(const QString& idNum, const QString& ward = "CCU")
    {
        insert("HEMODIALYSIS..tbHemo_Communication",
               {{"HospNum", "00063702"},
                {"idnum", idNum},
                {"Transdate", QDateTime(QDate(2025, 3, 8), QTime(7, 5))},
                {"Ward", ward},
                {"RoomID", "CCU-11"},
                {"DialyzerID", "HD01"},
                {"ChargeType", "1"}});
    }

    std::unique_ptr<frmNotificationforHemodialysis> window;
};

TEST_F(HemodialysisTest, TheProposedDateAndTimeAreAnHourOnTheServersClock)
{
    struct Case {
        QDateTime now;
        QDate date;
        QTime time;
    };
    const Case cases[] = {
        {QDateTime(QDate(2025, 3, 8), QTime(14, 15, 9)), QDate(2025, 3, 8), QTime(15, 15, 9)},
        // Past midnight the proposal is tomorrow's, never 23 hours ago.
        {QDateTime(QDate(2025, 3, 8), QTime(23, 30)), QDate(2025, 3, 9), QTime(0, 30)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString());
        server().setFixedClock(c.now);
        frmNotificationforHemodialysis& w = open();
        EXPECT_EQ(w.dtpHemo[0]->date(), c.date);
        EXPECT_EQ(w.dtpHemo[0]->minimumDate(), QDate(2025, 3, 8));
        EXPECT_EQ(w.dtpHemo[1]->time(), c.time);
        EXPECT_EQ(w.windowTitle(), "Notification for Hemodialysis");
        EXPECT_FALSE(w.expanded());
        EXPECT_FALSE(w.Picture6->isVisibleTo(&w));
        EXPECT_EQ(w.mshflexDialyzer->Rows(), 4); // every dialyzer, before anything is typed
    }
}

TEST_F(HemodialysisTest, TheHeaderComesFromTheAdmissionAndItsClass)
{
    const QStringList patient{"SANTOS", "MARIA LOURDES", "REYES", "8/22/1961",
                              "63",     "FEMALE",        "CCU",   "CCU-01"};
    struct Case {
        const char* name;
        QString idNum;  // given to the window
        QVariant klass; // of the stay row; "none": no row
        QString shown;
    };
    const Case cases[] = {{"pay", kIdNum, "P", "P-ay Patient"},
                          {"service", kIdNum, "X", "S-ervice Patient"},
                          {"an admission the component refuses", "9999999", "P", "P-ay Patient"},
                          {"no class row", kIdNum, "none", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.klass.toString() == "none")
            sqlite("DELETE FROM patient_data.tbPatient2");
        else
            sqlite(QString("UPDATE patient_data.tbPatient2 SET patientclass = '%1'").arg(c.klass.toString()));
        open(c.idNum);
        EXPECT_EQ(header()[8], c.shown);
        if (c.klass.toString() == "none")
            continue; // whether the component takes a stay without its details is its own affair
        const bool known = c.idNum == kIdNum;
        EXPECT_EQ(header().mid(0, 8), known ? patient : QStringList(8, QString()));
        EXPECT_EQ(window->txtDiagnosis->toPlainText(), known ? "CKD STAGE 5" : "");
    }
}

TEST_F(HemodialysisTest, DialyzerAndDoctorsArePickedFromTheirSearches)
{
    frmNotificationforHemodialysis& w = open();
    // An apostrophe is searched for, not sent as SQL.
    QTest::keyClicks(w.txtDialyzer[0], "PO'LY");
    w.cmdDialyzer->click();
    EXPECT_EQ(w.mshflexDialyzer->Rows(), 2); // one blank line
    EXPECT_TRUE(msgbox.shown().empty());
    w.txtDialyzer[0]->clear();
    QTest::keyClicks(w.txtDialyzer[0], "POLY");
    QTest::keyClick(w.txtDialyzer[0], Qt::Key_Return);
    EXPECT_TRUE(w.Picture6->isVisibleTo(&w));
    ASSERT_EQ(w.mshflexDialyzer->Rows(), 3);
    EXPECT_EQ(w.mshflexDialyzer->TextMatrix(1, 2), "POLYSULFONE HIGH FLUX"); // by description
    w.mshflexDialyzer->setRow(2);
    w.mshflexDialyzer_Click();
    EXPECT_EQ(w.txtDialyzer[0]->text(), "POLYSULFONE LOW FLUX 1.3");
    EXPECT_EQ(w.txtDialyzer[1]->text(), "HD01");
    EXPECT_FALSE(w.Picture6->isVisibleTo(&w));

    // Two doctors named CRUZ: the pick list asks.
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) { QTest::keyClick(d.txtSearch, Qt::Key_Return); });
    QTest::keyClicks(w.txtConsultant[0], "CRUZ");
    QTest::keyClick(w.txtConsultant[0], Qt::Key_Return);
    EXPECT_EQ(w.txtConsultant[1]->text(), "D006");
    EXPECT_EQ(w.txtConsultant[0]->text(), "CRUZ, ANA");
    // Leaving the list keeps what the boxes held.
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) { QTest::keyClick(d.txtSearch, Qt::Key_Escape); });
    QTest::keyClicks(w.txtResident[0], "CRUZ");
    w.cmdResident->click();
    EXPECT_EQ(w.txtResident[0]->text(), "CRUZ");
    EXPECT_EQ(w.txtResident[1]->text(), "");
    w.txtResident[0]->setText("d001");
    w.cmdResident->click();
    EXPECT_EQ(w.txtResident[1]->text(), "D001");
    EXPECT_EQ(w.txtResident[0]->text(), "CRUZ, JUAN");
}

TEST_F(HemodialysisTest, TheSaveSendsNineteenValuesAndClosesTheWindow)
{
    frmNotificationforHemodialysis& w = open();
    QTest::keyClicks(w.txtOthers, "hold pt's meds");
    msgbox.answer(vbOK);
    w.cmdOption[0]->click();
    EXPECT_EQ(msgbox.texts(), QStringList{"Hemodialysis notification successfully sent."});
    EXPECT_EQ(msgbox.last().title, "Notification");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const db::ResultSet rows = select(
        "SELECT HospNum, idnum, Transdate, Ward, RoomID, PayOrService, ScheduleDate, Duration, AccessType, "
        "DialyzerID, ConsultantID, ResidentID, Diagnosis, Dialysate, Heparin, Others, PSText, ChargeType, "
        "PatientType, IFNULL(recordstatus, 'pending') FROM hemodialysis.tbHemo_Communication");
    ASSERT_EQ(rows.rows.size(), 1u);
    QStringList values;
    for (const QVariant& v : rows.rows[0])
        values << v.toString();
    EXPECT_EQ(values, (QStringList{kHospNum,
                                   kIdNum,
                                   "2025-03-08T14:15:09.000",
                                   "CCU",
                                   "CCU-01",
                                   "P",
                                   "2025-03-08T15:15:09.000",
                                   "",
                                   "0",
                                   "",
                                   "",
                                   "",
                                   "CKD STAGE 5",
                                   "0",
                                   "",
                                   "hold pt's meds",
                                   "",
                                   "0",
                                   "I",
                                   "pending"}));
}

TEST_F(HemodialysisTest, APendingNotificationRefusesTheSaveAndAFailureKeepsTheWindowOpen)
{
    pendingNotification(kIdNum);
    frmNotificationforHemodialysis& w = open();
    QTest::keyClicks(w.txtDuration, "4 hours");
    msgbox.answer(vbOK);
    w.cmdOption[0]->click();
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(
        msgbox.last().text,
        "A notification was previously sent to HEMODIALYSIS at 2025-03-08 07:05:00  and it is Pending.");
    EXPECT_EQ(msgbox.last().icon(), vbQuestion);
    EXPECT_EQ(msgbox.last().title, "Confirmation");
    EXPECT_EQ(count("hemodialysis.tbHemo_Communication"), 1);

    sqlite("UPDATE hemodialysis.tbHemo_Communication SET recordstatus = 'R'");
    // The unit's save fails at the server.
    server().failWhenTextContains("sp_Save_Hemodialysis_Request", "String or binary data would be truncated.");
    msgbox.clear();
    msgbox.answer(vbOK);
    w.cmdOption[0]->click();
    server().clearFaults();
    EXPECT_TRUE(msgbox.last().text.endsWith("\n\nPlease notify your IT department."));
    EXPECT_EQ(count("hemodialysis.tbHemo_Communication"), 1);
    EXPECT_EQ(w.txtDuration->text(), "4 hours");
    EXPECT_NE(w.result(), QDialog::Accepted);
}

TEST_F(HemodialysisTest, TheStationsListRevokesOnYesOnly)
{
    frmNotificationforHemodialysis& w = open();
    // Nothing requested: one blank line that cannot be revoked.
    w.cmdList->click();
    EXPECT_TRUE(w.expanded());
    FlexGrid& list = *w.mshflexLsitHemodialysis;
    EXPECT_EQ(list.Rows(), 2);
    EXPECT_FALSE(list.isEnabled());
    w.cmdList->click();
    EXPECT_FALSE(w.expanded());

    pendingNotification("2510249");
    pendingNotification("2510250", "4S"); // another station's
    w.cmdList->click();
    ASSERT_EQ(list.Rows(), 2);
    EXPECT_TRUE(list.isEnabled());
    EXPECT_EQ(list.Cols(), 11);
    EXPECT_EQ(list.TextMatrix(1, 1), "2510249");
    list.setRow(1);
    msgbox.answer(vbNo);
    w.mshflexLsitHemodialysis_DblClick();
    EXPECT_EQ(msgbox.last().text, "Are you sure you want to revoke this request?");
    EXPECT_EQ(msgbox.last().title, "Confirmation");
    EXPECT_EQ(count("hemodialysis.tbHemo_Communication", "recordstatus IS NULL"), 2);

    msgbox.clear();
    msgbox.answer(vbYes).answer(vbOK);
    w.mshflexLsitHemodialysis_DblClick();
    EXPECT_EQ(msgbox.texts(), (QStringList{"Are you sure you want to revoke this request?",
                                           "Request Successfully Revoked."}));
    EXPECT_EQ(count("hemodialysis.tbHemo_Communication", "recordstatus IS NULL AND idnum = '2510249'"), 0);
    EXPECT_FALSE(list.isEnabled()); // the station has none left
}

TEST_F(HemodialysisTest, TheHiddenSideButtonOpensItForTheHeadersPatient)
{
    const SubsystemWindowOpener recorder = registerSubsystemWindow(
        "frmNotificationforHemodialysis", replacedOpeners.value("frmNotificationforHemodialysis"));
    QString idNum, hospNum, name;
    modal.once<frmNotificationforHemodialysis>([&](frmNotificationforHemodialysis& w) {
        idNum = w.IDNum;
        hospNum = w.HospNum;
        name = w.lblData[0]->text();
        w.cmdOption[1]->click();
    });
    frmFinal& f = frmFinal::Get();
    EXPECT_FALSE(f.cmdNextPatient[8]->isVisibleTo(&f));
    f.cmdNextPatient_Click(8);
    registerSubsystemWindow("frmNotificationforHemodialysis", recorder);
    EXPECT_EQ(idNum, kIdNum);
    EXPECT_EQ(hospNum, kHospNum);
    EXPECT_EQ(name, "SANTOS");
}

} // namespace
