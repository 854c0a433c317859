// The Vital Signs tab: the readings list and the checks of a new reading.
#include "NursingFixture.h"
#include "support/PasteByMenu.h"

#include "components/Components.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "db/Sql.h"
#include "nursing/VitalSignsPage.h"
#include "workspace/WorkspaceState.h"
#include "hospitaldb/Server.h"
#include "workspace/frmFinal.h"

#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace {

class VitalSignsTest : public NursingFixture {
protected:
    void reading(const QString& idNum, const QDateTime& when, const QString& bp, const QVariant& temperature,
                 const QString& user = QStringLiteral("NURSE1"))
    {
        insert("STATION..tbNurseVitalSigns", {{"IDNum", idNum},
                                              {"TransDate", when},
                                              {"BloodPressure", bp},
                                              {"Temperature", temperature},
                                              {"PulseRate", "88"},
                                              {"RespiratoryRate", "20"},
                                              {"UserID", user}});
    }
    FlexGrid& list() const { return *vitals().mshflexProcessed[3]; }
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 1; c < list().Cols(); ++c)
            cells << list().TextMatrix(r, c);
        return cells;
    }
};

TEST_F(VitalSignsTest, TheListShowsEveryReadingOfTheAdmissionInOrder)
{
    const QDateTime morning(QDate(2025, 3, 8), QTime(6, 0));
    const struct {
        int readings;
        int rows;
        bool print;
    } cases[] = {{0, 2, false}, {1, 2, true}, {3, 4, true}};
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readings);
        sqlite("DELETE FROM station.tbNurseVitalSigns");
        for (int i = 0; i < c.readings; ++i)
            reading("A1", morning.addSecs(i * 3600), QStringLiteral("1%1/80").arg(i + 2), i == 1 ? QVariant() : "37.2");
        reading("A2", morning, "90/60", "38"); // another admission's
        vitals().Get_VitalSigns();

        ASSERT_EQ(list().Rows(), c.rows);
        ASSERT_EQ(list().Cols(), 7);
        EXPECT_EQ(vitals().cmdPrintVitalSigns->isEnabled(), c.print);
        if (c.readings == 0)
            EXPECT_EQ(row(1), QStringList({"", "", "", "", "", ""}));
        for (int i = 0; i < c.readings; ++i)
            EXPECT_EQ(row(i + 1), QStringList({morning.addSecs(i * 3600).toString("MM/dd/yyyy hh:mm:ss AP"),
                                               QStringLiteral("1%1/80").arg(i + 2), i == 1 ? "" : "37.2", "20", "88",
                                               "NURSE1"}));
    }
    EXPECT_EQ(list().TextMatrix(0, 1).trimmed(), "Date / Time");
    EXPECT_EQ(list().TextMatrix(0, 6).trimmed(), "Encoder");
    EXPECT_EQ(list().ColWidth(0), 1);
    EXPECT_EQ(list().ColWidth(1), 1901);
    EXPECT_EQ(list().ColWidth(6), 751);
    EXPECT_TRUE(vitals().cmdSaveVitalSign->isEnabled());
}

TEST_F(VitalSignsTest, AReadingWrittenBySaveProcedureIsListed)
{
    open();
    conn().execute(sql::call("STATION..Nurse_UpdateVitalSigns",
                             {"A1", "03/08/2025 02:15:09 PM", "120/", "36.8", "72", "18", "NURSE2"}));
    vitals().Get_VitalSigns();
    EXPECT_EQ(row(1), QStringList({"03/08/2025 02:15:09 PM", "120/", "36.8", "18", "72", "NURSE2"}));
}

TEST_F(VitalSignsTest, TheTabLoadsOnItsFirstVisitAndOnRefresh)
{
    reading("A1", admitted(), "130/85", "37");
    open();
    chooseTab(3);
    EXPECT_FALSE(Workspace.ReloadVitalSigns);
    EXPECT_EQ(list().TextMatrix(1, 2), "130/85");

    reading("A1", admitted().addDays(1), "120/80", "37");
    vitals().txtPulserate->setText("90");
    chooseTab(0);
    chooseTab(3);
    EXPECT_EQ(list().Rows(), 2); // shown as it was
    EXPECT_EQ(vitals().txtPulserate->text(), "90");

    vitals().cmdVitalExit[1]->click();
    EXPECT_EQ(list().Rows(), 3);
    EXPECT_TRUE(vitals().txtPulserate->text().isEmpty()); // every load empties the entry
    // The workspace's own name for the load reaches the page.
    reading("A1", admitted().addDays(2), "110/70", "37");
    ws().Get_VitalSigns();
    EXPECT_EQ(list().Rows(), 4);
}

TEST_F(VitalSignsTest, AFailedLoadIsReportedAndTriedAgainOnTheNextVisit)
{
    open();
    Components.NurseRequests = nullptr;
    msgbox.answer(vbOK);
    chooseTab(3);
    EXPECT_EQ(msgbox.last().text, errorBox("The request list component is not available."));
    EXPECT_TRUE(Workspace.ReloadVitalSigns);
}

TEST_F(VitalSignsTest, OnlyDigitsPointAndSlashCanBeTyped)
{
    open();
    chooseTab(3);
    VitalSignsPage& p = vitals();
    for (QLineEdit* box : {p.txtBloodPressure[0], p.txtBloodPressure[1], p.txtTemperature, p.txtRespiratoryrate,
                           p.txtPulserate}) {
        SCOPED_TRACE(box->objectName().toStdString());
        QTest::keyClicks(box, "a1- .");
        QTest::keyClicks(box, "/B9");
        EXPECT_EQ(box->text(), QString("1./9").left(box->maxLength()));
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text().size(), qMin(4, box->maxLength()) - 1);
    }
}

// Enter in each box, and the save, at the bounds of their checks.
TEST_F(VitalSignsTest, EachCheckAtItsBounds)
{
    open();
    chooseTab(3);
    VitalSignsPage& p = vitals();
    QLineEdit* const sys = p.txtBloodPressure[0];
    QLineEdit* const dia = p.txtBloodPressure[1];
    QLineEdit* const temp = p.txtTemperature;
    QLineEdit* const resp = p.txtRespiratoryrate;
    QLineEdit* const pulse = p.txtPulserate;
    QPushButton* const save = p.cmdSaveVitalSign;
    const QString systolic = "Please validate systolic. Range is from 0 - 300 mmHg.";
    const QString diastolic = "Please validate diastolic. Range is from 0 - 300 mmHg.";
    const QString order = "Please verify blood pressure. Systolic must always be higher than diastolic.";
    const QString question = "Is this Entry Correct ?";
    const QString bodyTemp = "Please validate temperature. Range is from 10 - 50 °C.";
    const QString bodyResp = "Please validate respiratory rate. Range is from 0 - 400 / min.";
    const QString bodyPulse = "Please validate pulse rate. Range is from 0 - 400 / min.";
    const struct {
        QLineEdit* box; // the box Enter is pressed in; null: the save button
        const char* sys;
        const char* dia;
        const char* value; // the text of `box` when it is not a pressure box
        QString shown;     // the message or question, empty for none
        int answer;        // to the question
        const char* sysAfter;
        const char* diaAfter;
        QWidget* focus; // where the focus is afterwards (null: not checked)
    } cases[] = {
        {sys, "300", "", nullptr, {}, 0, "300", "", dia},
        {sys, "301", "", nullptr, systolic, 0, "", "", sys},
        {dia, "120", "301", nullptr, diastolic, 0, "120", "301", sys},
        {dia, "120", "120", nullptr, {}, 0, "120", "120", temp},
        {dia, "120", "121", nullptr, order, 0, "", "", sys},
        {sys, "100", "110", nullptr, order, 0, "", "", sys},
        {sys, "120", "", nullptr, {}, 0, "120", "", dia},
        {sys, "90/", "", nullptr, {}, 0, "90/", "", dia}, // read as 90
        {temp, "", "", "", question, vbYes, "", "", resp},
        {temp, "", "", "37.5", {}, 0, "", "", resp},
        {temp, "", "", "37", {}, 0, "", "", resp},
        {temp, "", "", "42", {}, 0, "", "", resp},
        {temp, "", "", "36.9", question, vbYes, "", "", resp},
        {temp, "", "", "42.1", question, vbNo, "", "", temp},
        // What no patient or instrument shows is refused outright; every real
        // reading, however unusual, is only questioned.
        {temp, "", "", "372", bodyTemp, 0, "", "", temp},
        {temp, "", "", "9.9", bodyTemp, 0, "", "", temp},
        {temp, "", "", "50.1", bodyTemp, 0, "", "", temp},
        // A text that is no number breaks no range: it is told as what it is.
        {temp, "", "", "37/5", "Please validate temperature. 37/5 is not a number.", 0, "", "", temp},
        {temp, "", "", "3.7.", "Please validate temperature. 3.7. is not a number.", 0, "", "", temp},
        {temp, "", "", "10", question, vbYes, "", "", resp},
        {temp, "", "", "18.5", question, vbYes, "", "", resp}, // deep hypothermia
        {temp, "", "", "50", question, vbNo, "", "", temp},
        {resp, "", "", "", {}, 0, "", "", pulse},
        {resp, "", "", "0", {}, 0, "", "", pulse}, // apnoea
        {resp, "", "", "100", {}, 0, "", "", pulse},
        {resp, "", "", "101", question, vbNo, "", "", resp},
        {resp, "", "", "401", bodyResp, 0, "", "", resp},
        {resp, "", "", "1/8", "Please validate respiratory rate. 1/8 is not a number.", 0, "", "", resp},
        {resp, "", "", "400", question, vbNo, "", "", resp},
        {pulse, "", "", "50", {}, 0, "", "", nullptr},
        {pulse, "", "", "110", {}, 0, "", "", nullptr},
        {pulse, "", "", "49", question, vbYes, "", "", nullptr},
        {pulse, "", "", "111", question, vbNo, "", "", pulse},
        {pulse, "", "", "18", question, vbYes, "", "", nullptr},  // complete heart block
        {pulse, "", "", "320", question, vbYes, "", "", nullptr}, // pre-excited atrial fibrillation
        {pulse, "", "", "0", question, vbNo, "", "", pulse},
        {pulse, "", "", "401", bodyPulse, 0, "", "", pulse},
        {pulse, "", "", "880", bodyPulse, 0, "", "", pulse},
        {pulse, "", "", "7/2", "Please validate pulse rate. 7/2 is not a number.", 0, "", "", pulse},
        {pulse, "", "", "400", question, vbNo, "", "", pulse},
        // A click on Save refuses what Enter refuses.
        {nullptr, "120", "121", nullptr, order, 0, "", "", sys},
        {nullptr, "301", "80", nullptr, systolic, 0, "", "80", sys},
        {nullptr, "120", "301", nullptr, diastolic, 0, "120", "301", sys},
        // One that passes is saved, and the entry empties.
        {nullptr, "300", "300", nullptr, {}, 0, "", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.box ? c.box->objectName() : QString("save")).toStdString() + " " + c.sys + "/" + c.dia + " " +
                     (c.value ? c.value : ""));
        msgbox.clear();
        sys->setText(c.sys);
        dia->setText(c.dia);
        if (c.box && c.value) { // typed, as the nurse types it
            c.box->clear();
            QTest::keyClicks(c.box, c.value);
        }
        if (!c.shown.isEmpty())
            msgbox.answer(c.answer ? c.answer : vbOK);
        if (c.box) {
            c.box->setFocus();
            QTest::keyClick(c.box, Qt::Key_Return);
        } else {
            save->click();
        }
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(msgbox.shown().empty());
        } else {
            ASSERT_EQ(msgbox.shown().size(), 1u);
            EXPECT_EQ(msgbox.last().text, c.shown);
            EXPECT_EQ(msgbox.last().title, c.answer ? "Message" : "Notification");
            EXPECT_EQ(msgbox.last().icon(), c.answer ? vbQuestion : vbCritical);
        }
        EXPECT_EQ(sys->text(), c.sysAfter);
        EXPECT_EQ(dia->text(), c.diaAfter);
        if (c.box && c.value)
            EXPECT_EQ(c.box->text(), c.value); // a question never changes the box
        if (c.focus)
            EXPECT_EQ(ws().focusWidget(), c.focus);
    }
    EXPECT_EQ(count("station.tbNurseVitalSigns"), 1);
}

TEST_F(VitalSignsTest, SaveSendsTheReadingInTheProceduresOrderAndListsIt)
{
    const struct {
        const char *sys, *dia, *temp, *resp, *pulse;
        const char* sent; // empty: refused as incomplete
    } cases[] = {
        {"120", "80", "36.8", "18", "72",
         "STATION..Nurse_UpdateVitalSigns 'A1','03/08/2025 02:15:09 PM','120/80','36.8','72','18','TNURSE'"},
        {"120", "", "37", "", "",
         "STATION..Nurse_UpdateVitalSigns 'A1','03/08/2025 02:15:09 PM','120/','37','','','TNURSE'"},
        // Blanks around the pressures go; the other values are sent as typed.
        {" 90", "60 ", " 37", "20 ", " 80",
         "STATION..Nurse_UpdateVitalSigns 'A1','03/08/2025 02:15:09 PM','90/60',' 37',' 80','20 ','TNURSE'"},
        {"", "80", "37", "18", "72", ""},
        {"120", "80", "", "18", "72", ""},
        {" ", "80", "37", "18", "72", ""}, // a blank is no value
        {"120", "80", "  ", "18", "72", ""},
    };
    open();
    chooseTab(3);
    recordStatements();
    VitalSignsPage& p = vitals();
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sys) + "/" + c.dia + " " + c.temp);
        p.txtBloodPressure[0]->setText(c.sys);
        p.txtBloodPressure[1]->setText(c.dia);
        p.txtTemperature->setText(c.temp);
        p.txtRespiratoryrate->setText(c.resp);
        p.txtPulserate->setText(c.pulse);
        msgbox.clear();
        if (!*c.sent)
            msgbox.answer(vbOK);
        p.cmdSaveVitalSign->click();
        if (!*c.sent) {
            EXPECT_EQ(msgbox.last().text, "Can't Save Incomplete Vital Signs");
            EXPECT_EQ(msgbox.last().buttons, vbOKOnly);
            EXPECT_EQ(p.txtRespiratoryrate->text(), c.resp); // the entry stays
            continue;
        }
        ++saved;
        EXPECT_TRUE(msgbox.shown().empty());
        EXPECT_EQ(sent("Nurse_UpdateVitalSigns").last(), c.sent);
        EXPECT_TRUE(p.txtBloodPressure[0]->text().isEmpty());
        EXPECT_TRUE(p.txtPulserate->text().isEmpty());
        EXPECT_EQ(ws().focusWidget(), p.txtBloodPressure[0]);
        EXPECT_TRUE(p.cmdPrintVitalSigns->isEnabled());
        EXPECT_EQ(list().Rows(), saved + 1);
        EXPECT_EQ(list().TextMatrix(saved, 1), "03/08/2025 02:15:09 PM");
        EXPECT_EQ(list().TextMatrix(saved, 6), TestUserId);
    }
    EXPECT_EQ(sent("Nurse_UpdateVitalSigns").size(), saved);
    EXPECT_FALSE(server().inTransaction());
}

// A reading typed and saved with a click, never Enter, meets the same bounds.
TEST_F(VitalSignsTest, SaveRefusesAReadingNoBodyShowsAndKeepsTheEntry)
{
    open();
    chooseTab(3);
    recordStatements();
    VitalSignsPage& p = vitals();
    const struct {
        QLineEdit* box;
        const char* value;
        const char* message;
    } cases[] = {
        {p.txtTemperature, "372", "Please validate temperature. Range is from 10 - 50 °C."},
        {p.txtTemperature, "3.7.", "Please validate temperature. 3.7. is not a number."},
        // A paste's control characters and direction marks are not quoted.
        {p.txtTemperature, "3\x1b/", "Please validate temperature. 3/ is not a number."},
        {p.txtPulserate, "\xE2\x80\xAE" "2/", "Please validate pulse rate. 2/ is not a number."},
        {p.txtTemperature, "9", "Please validate temperature. Range is from 10 - 50 °C."},
        {p.txtRespiratoryrate, "401", "Please validate respiratory rate. Range is from 0 - 400 / min."},
        {p.txtPulserate, "880", "Please validate pulse rate. Range is from 0 - 400 / min."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        p.txtBloodPressure[0]->setText("120");
        p.txtBloodPressure[1]->setText("80");
        p.txtTemperature->setText("37.2");
        p.txtRespiratoryrate->setText("18");
        p.txtPulserate->setText("72");
        c.box->setText(c.value);
        msgbox.clear();
        msgbox.answer(vbOK);
        p.cmdSaveVitalSign->click();
        EXPECT_EQ(msgbox.last().text, c.message);
        EXPECT_EQ(msgbox.last().icon(), vbCritical);
        EXPECT_EQ(c.box->text(), c.value);
        EXPECT_EQ(p.txtBloodPressure[0]->text(), "120");
        EXPECT_EQ(ws().focusWidget(), c.box);
    }
    EXPECT_TRUE(sent("Nurse_UpdateVitalSigns").isEmpty());
    EXPECT_EQ(count("station.tbNurseVitalSigns"), 0);
}

// The readings of the very ill are saved with a click as typed: nothing asks
// or refuses on Save inside what a patient can show.
TEST_F(VitalSignsTest, SaveStoresEveryReadingAPatientCanShow)
{
    open();
    chooseTab(3);
    recordStatements();
    VitalSignsPage& p = vitals();
    const struct {
        const char *temp, *pulse, *resp;
    } cases[] = {
        {"37", "320", "24"}, // pre-excited atrial fibrillation
        {"36.5", "18", "12"}, // complete heart block
        {"18.5", "40", "6"},  // deep hypothermia
        {"36", "0", "0"},    // arrest
        {"10", "400", "400"},
        {"50", "60", "16"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.temp) + " " + c.pulse + " " + c.resp);
        p.txtBloodPressure[0]->setText("90");
        p.txtBloodPressure[1]->setText("60");
        p.txtTemperature->setText(c.temp);
        p.txtPulserate->setText(c.pulse);
        p.txtRespiratoryrate->setText(c.resp);
        msgbox.clear();
        p.cmdSaveVitalSign->click();
        EXPECT_TRUE(msgbox.shown().empty()) << msgbox.texts().join("|").toStdString();
        EXPECT_EQ(sent("Nurse_UpdateVitalSigns").last(),
                  QString("STATION..Nurse_UpdateVitalSigns 'A1','03/08/2025 02:15:09 PM','90/60','%1','%2','%3','TNURSE'")
                      .arg(c.temp, c.pulse, c.resp));
    }
    EXPECT_EQ(count("station.tbNurseVitalSigns"), int(std::size(cases)));
}

TEST_F(VitalSignsTest, APastedTemperatureArrivesWithoutItsControlAndDirectionCharacters)
{
    open();
    chooseTab(3);
    recordStatements();
    VitalSignsPage& p = vitals();
    ws().show();
    p.txtBloodPressure[0]->setText("120");
    p.txtBloodPressure[1]->setText("80");
    p.txtRespiratoryrate->setText("18");
    p.txtPulserate->setText("72");
    // Pasted from the box's menu: RIGHT-TO-LEFT OVERRIDE, 38.5, BEL, x.
    QLineEdit* box = p.txtTemperature;
    box->clear();
    pasteByMenu(box, QString::fromUtf16(u"\u202e38.5\ax"));
    // Four characters, as the box takes: those of the reading.
    EXPECT_EQ(box->text(), "38.5");
    msgbox.clear();
    p.cmdSaveVitalSign->click();
    EXPECT_TRUE(msgbox.shown().empty()) << msgbox.texts().join("|").toStdString();
    ASSERT_FALSE(sent("Nurse_UpdateVitalSigns").isEmpty());
    EXPECT_EQ(sent("Nurse_UpdateVitalSigns").last(),
              "STATION..Nurse_UpdateVitalSigns 'A1','03/08/2025 02:15:09 PM','120/80','38.5','72','18','TNURSE'");
}

TEST_F(VitalSignsTest, PrintShowsTheAdmissionsReadingsUnderTheHeader)
{
    reading("A1", admitted().addDays(1), "130/85", "37.4");
    reading("A2", admitted(), "90/60", "38"); // another admission's
    open();
    chooseTab(3);
    vitals().cmdPrintVitalSigns->click();
    const ShownReport s = shown();
    EXPECT_EQ(s.file, "Vital Signs.rpt");
    const frmFinal& w = ws();
    EXPECT_EQ(s.params, QStringList({w.txtId->text(), w.txtPatient->text(), w.txtDateAdmitted->text(), w.txtId->text(),
                                     w.txtPno->text(), w.txtRoom->text(), w.txtSex->text(), w.txtAge->text()}));
    EXPECT_EQ(s.params[1], "DELA CRUZ, ROBERTO MANALO");
    EXPECT_EQ(s.caption, "Vital Signs");
    for (const char* text : {"DELA CRUZ, ROBERTO MANALO", "CCU-01", "130/85", "37.4", "03/06/2025 10:15 AM"})
        EXPECT_TRUE(s.html.contains(text)) << text;
    EXPECT_FALSE(s.html.contains("90/60"));
}

} // namespace
