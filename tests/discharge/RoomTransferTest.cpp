// Room transfer with its hidden Discharge Patient tab, the room-transfer
// notifications and the maintained-room dialogs.
#include "DischargeFixture.h"
#include "app/mdiOrMenu.h"
#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "controls/FlexGrid.h"
#include "db/Error.h"
#include "discharge/DischargeStatements.h"
#include "discharge/frmCancelMaintainedRoom.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmMaintainedRoom.h"
#include "discharge/frmProcessNotification.h"
#include "hospitaldb/Server.h"
#include "shell/clsParameters.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

namespace {

class RoomTransferTest : public DischargeFixture {
protected:
    void SetUp() override
    {
        DischargeFixture::SetUp();
        Shell.StationCode = QStringLiteral("CCU");
        insert("BUILD_FILE..tbCoStation", {{"StationID", "3N"}, {"Station", "THIRD FLOOR NORTH"}});
        room("CCU-02", "CCU", 6500);
        room("CCU-19", "CCU", 5200);
        room("3N-301", "3N", 1500);
        room("3N-399", "3N", 45000);
        ws().txtRoom->setText("CCU-01");
        grantRights({5});
        requests_ = std::make_unique<clsRequest>(QString());
        Components.NurseRequests = requests_.get();
    }
    void TearDown() override
    {
        DischargeFixture::TearDown();
        requests_.reset();
    }
    std::unique_ptr<clsRequest> requests_;
    void room(const char* id, const char* station, int rate)
    {
        insert("PATIENT_DATA..tbRoom", {{"RoomID", id}, {"StationID", station}, {"RoomRate", rate}});
    }
    void parameter(const char* key)
    {
        insert("STATION..tbNurseSetup", {{"Field", key}, {"value", "1"}, {"status", "1"}});
        Parameters.LoadParameters();
    }
    void pendingRequest()
    {
        insert("STATION..tbNurseCommunicationFile", {{"Requestnum", "R1"},
                                                     {"IDNum", "A1"},
                                                     {"RevenueID", "LB"},
                                                     {"ItemID", "CBC"},
                                                     {"Description", "COMPLETE BLOOD COUNT"},
                                                     {"StationID", "CCU"},
                                                     {"RequestDate", fixedNow().addSecs(-3600)}});
    }
    void maintainedRoom()
    {
        insert("STATION..tbNurseMaintainedRoom",
               {{"IDNum", "A1"}, {"OldRoomID", "3N-301"}, {"Station", "3N"}, {"RoomRate", 1500}, {"Status", "A"}});
    }
    QString maintainedStatus()
    {
        db::Recordset rs = conn().open("SELECT Status, ClosedBy FROM STATION..tbNurseMaintainedRoom WHERE IDNum = 'A1'");
        return rs["Status"].text() + "/" + rs["ClosedBy"].text();
    }
    QString roomOfA1()
    {
        db::Recordset rs = conn().open("SELECT RoomID, RoomRate FROM PATIENT_DATA..tbPatient WHERE IDNum = 'A1'");
        return rs["RoomID"].text() + " " + rs["RoomRate"].text();
    }
    std::unique_ptr<frmDischargeMenu> open()
    {
        auto w = std::make_unique<frmDischargeMenu>(stay());
        EXPECT_TRUE(w->Form_Load());
        return w;
    }
    // Looks the room up as leaving the field would.
    void newRoom(frmDischargeMenu& w, const QString& room)
    {
        w.txtNewRoom->setText(room);
        w.txtNewRoom_Validate();
    }
};

// ---- the window and the new-room check ----------------------------------------------

TEST_F(RoomTransferTest, TheTabsFollowRightsFourAndFiveAndTheDischargeTabStaysHidden)
{
    const struct {
        std::initializer_list<int> rights;
        bool dischargeEnabled, transferEnabled;
        int current;
    } cases[] = {{{4, 5}, true, true, 1}, {{4}, true, false, -1}, {{5}, false, true, 1}, {{}, true, true, 1}};
    for (const auto& c : cases) {
        grantRights(c.rights);
        auto w = open();
        EXPECT_FALSE(w->SSTab1->isTabVisible(0));
        EXPECT_EQ(w->SSTab1->isTabEnabled(0), c.dischargeEnabled);
        EXPECT_EQ(w->SSTab1->isTabEnabled(1), c.transferEnabled);
        if (c.current >= 0)
            EXPECT_EQ(w->SSTab1->currentIndex(), c.current);
    }
    auto w = open();
    EXPECT_EQ(w->txtOldRoom->text(), "CCU-01");
    EXPECT_EQ(w->txtOldStation->text(), "CORONARY CARE UNIT");
    EXPECT_EQ(w->CurrentStationCode, "CCU");
    EXPECT_EQ(w->dtpTimeTransfer->time(), QTime(14, 15, 9));
    EXPECT_TRUE(w->dtpTimeTransfer->isVisibleTo(w.get()));
    EXPECT_EQ(w->txtADMDate->text(), "03/05/2025");
    EXPECT_EQ(w->txtADMTime->text(), "08:00:00 AM");
    EXPECT_EQ(w->dtpDCR[0]->minimumDateTime(), admitted());
    EXPECT_EQ(w->dtpDCR[0]->maximumDateTime(), fixedNow());
}

TEST_F(RoomTransferTest, TheNewRoomCheckRefusesADearerRoomAndAnotherStationWithPendingRequests)
{
    HospitalSettings.IsValidateRoomTransfer = true;
    auto w = open();
    msgbox.answer(vbOK);
    newRoom(*w, "4s-412");
    EXPECT_EQ(msgbox.last().text, "You can't transfer this Patient to other room at this time.\n\r \n\r"
                                  "Call BILLING Department for approval of Room Transfer.");
    EXPECT_EQ(msgbox.last().icon(), vbCritical);
    EXPECT_EQ(w->txtNewRoom->text(), "");
    EXPECT_EQ(w->txtNewStation->text(), "");

    newRoom(*w, "CCU-02"); // the same rate passes
    EXPECT_EQ(w->txtNewRoom->text(), "CCU-02");
    EXPECT_EQ(w->txtNewStation->text(), "CORONARY CARE UNIT");
    EXPECT_EQ(w->NewRoomRate, 6500);

    pendingRequest();
    newRoom(*w, "CCU-19"); // same station: not tested here
    EXPECT_EQ(w->txtNewRoom->text(), "CCU-19");
    msgbox.answer(vbOK);
    newRoom(*w, "3N-301");
    EXPECT_EQ(msgbox.last().text, "You can`t transfer this Patient to other stations at this time! There are still "
                                  "pending requests.\n\r \n\rPlease verify to the department(s) concerned to process "
                                  "your pending request(s).");
    EXPECT_EQ(w->txtNewRoom->text(), "");
    HospitalSettings.IsAllowRoomTransferWithPendingRequest = true;
    newRoom(*w, "3N-301");
    EXPECT_EQ(w->txtNewRoom->text(), "3N-301");

    // A room the look-up cannot find keeps the focus in the field.
    modal.once("RoomSearchDialog", [](QDialog& d) { d.reject(); });
    w->txtNewRoom->setText("NOWHERE");
    EXPECT_FALSE(w->txtNewRoom_Validate());
    EXPECT_EQ(msgbox.shown().size(), 2u); // the look-up itself says nothing
}

TEST_F(RoomTransferTest, TheTransferTimeLiesBetweenAdmissionAndNow)
{
    search().Admission.AdmissionDate = QDateTime(QDate(2025, 3, 8), QTime(10, 0)); // as the window opens
    auto w = open();
    const struct {
        QTime time;
        bool valid;
    } cases[] = {{QTime(10, 0), true}, {QTime(14, 15, 9), true}, {QTime(9, 59, 59), false}, {QTime(14, 15, 10), false}};
    for (const auto& c : cases) {
        w->dtpTimeTransfer->setTime(c.time);
        if (!c.valid)
            msgbox.answer(vbOK);
        EXPECT_EQ(w->dtpTimeTransfer_Validate(), c.valid) << c.time.toString().toStdString();
        EXPECT_EQ(w->dtpTimeTransfer->time(), c.valid ? c.time : QTime(14, 15, 9));
    }
    EXPECT_EQ(msgbox.last().text, "Invalid Transfer Time.");
}

TEST_F(RoomTransferTest, ATransferTimeThatCannotBeCheckedIsReportedAndKept)
{
    auto w = open();
    const QTime typed(11, 30);
    w->dtpTimeTransfer->setTime(typed);
    server().failWhenTextContains("GETDATE()", "clock unreachable");
    msgbox.answer(vbOK);
    EXPECT_FALSE(w->dtpTimeTransfer_Validate());
    EXPECT_EQ(msgbox.last().text, "clock unreachable\n\nPlease notify your IT department.");
    EXPECT_EQ(w->dtpTimeTransfer->time(), typed);
}

// ---- Save New Room --------------------------------------------------------------------

TEST_F(RoomTransferTest, SaveNewRoomRefusesInOrderAndWritesNothing)
{
    HospitalSettings.IsAllowOpenCloseTank = true;
    auto w = open();
    msgbox.answer(vbOK);
    w->cmdTransfer_Click(0);
    EXPECT_EQ(msgbox.last().text, "Please provide a new room.");

    newRoom(*w, "CCU-19");
    pendingRequest();
    msgbox.answer(vbOK);
    w->cmdTransfer_Click(0);
    EXPECT_EQ(msgbox.last().text, "Patient can't be transferred at this time. There are still pending requests.");
    sqlite("DELETE FROM station.tbNurseCommunicationFile");

    msgbox.answer(vbNo);
    w->cmdTransfer_Click(0);
    EXPECT_EQ(msgbox.last().text, "Are you sure you want to transfer this patient  to Room CCU-19?");

    msgbox.answer(vbYes).answer(vbNo);
    noSignIn();
    w->cmdTransfer_Click(0);
    EXPECT_EQ(msgbox.last().text,
              "Selected patient will not be transfered to room CCU-19 \r\nAre you sure you want to transfer this patient?");

    insert("STATION..tbOpenCloseTank", {{"IDNum", "A1"}, {"Status", 1}});
    msgbox.answer(vbYes).answer(vbOK);
    signIn();
    w->cmdTransfer_Click(0);
    EXPECT_EQ(msgbox.last().text, "You Can't Transfer Patient right now, please turn- off the tank first.");
    EXPECT_TRUE(sent("RoomTransfer").isEmpty());
    EXPECT_EQ(roomOfA1(), "CCU-01 6500");
    EXPECT_FALSE(w->closesWorkspace());
}

TEST_F(RoomTransferTest, ADirectTransferMovesThePatientAtHalfRateAndClosesTheMaintainedRoom)
{
    maintainedRoom();
    auto w = open();
    newRoom(*w, "3N-301");
    w->chkAdditionBeds->setChecked(true);
    w->dtpTimeTransfer->setTime(QTime(13, 40, 0));
    msgbox.answer(vbYes).answer(vbOK);
    signIn();
    w->cmdTransfer_Click(0);
    EXPECT_EQ(msgbox.last().text, "Patient successfully transfered to 3N-301.");
    EXPECT_EQ(sent("sp_Adm_RoomTransfer"),
              QStringList{"PATIENT_DATA..sp_Adm_RoomTransfer 'A1 ','3N-301','03/08/2025 01:40:00 PM','NURSE1',750,'1', "
                          "'CCU'"});
    EXPECT_EQ(sent("sp_Nurse_Update_Maintained_Room"),
              QStringList{"STATION..sp_Nurse_Update_Maintained_Room 'A1 ','NURSE1','R'"});
    EXPECT_EQ(roomOfA1(), "3N-301 750");
    EXPECT_EQ(maintainedStatus(), "R/NURSE1");
    EXPECT_TRUE(w->closesWorkspace());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(count("patient_data.tbRoomStay", "IDNum = 'A1' AND RoomID = '3N-301' AND DateTo IS NULL"), 1);
}

TEST_F(RoomTransferTest, SaveLooksTheTypedRoomUpAgainAndPricesItByItsOwnLookUp)
{
    // Another window's look-up of a dear room leaves nothing behind.
    newRoom(*open(), "3N-399");
    auto w = open();
    EXPECT_EQ(w->NewRoomRate, 0);

    // Typed, never accepted by the look-up: nothing is sent, and the nurse is told.
    w->txtNewRoom->setText("NOWHERE");
    modal.once("RoomSearchDialog", [](QDialog& d) { d.reject(); });
    msgbox.answer(vbOK);
    w->cmdTransfer_Click(0);
    EXPECT_EQ(msgbox.last().text, "Room NOWHERE was not found. Please provide a new room.");
    EXPECT_TRUE(sent("RoomTransfer").isEmpty());
    EXPECT_FALSE(w->closesWorkspace());

    // Typed and saved at once: the save's own look-up gives the room and its rate.
    w->txtNewRoom->setText("3n-301");
    msgbox.answer(vbYes).answer(vbOK);
    signIn();
    w->cmdTransfer_Click(0);
    EXPECT_EQ(msgbox.last().text, "Patient successfully transfered to 3N-301.");
    ASSERT_EQ(sent("sp_Adm_RoomTransfer").size(), 1);
    EXPECT_TRUE(sent("sp_Adm_RoomTransfer")[0].contains("'3N-301','03/08/2025 02:15:09 PM','NURSE1',1500,"));
    EXPECT_EQ(roomOfA1(), "3N-301 1500");
}

// A paste of any length is quoted only as far as the message can show it.
TEST_F(RoomTransferTest, ARefusedPasteIsQuotedOnlyAsFarAsTheMessageShowsIt)
{
    auto w = open();
    w->show();
    ASSERT_EQ(w->SSTab1->currentIndex(), 1);
    const QString paste = "3N-" + QString(9997, 'X');
    QGuiApplication::clipboard()->setText(paste);
    w->txtNewRoom->setFocus();
    QTest::keyClick(w->txtNewRoom, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(w->txtNewRoom->text().size(), 10000);
    modal.once("RoomSearchDialog", [](QDialog& d) { d.reject(); });
    msgbox.answer(vbOK);
    QTest::mouseClick(w->cmdTransfer[0], Qt::LeftButton);
    EXPECT_EQ(msgbox.texts(),
              QStringList{"Room 3N-" + QString(37, 'X') + "... was not found. Please provide a new room."});
    EXPECT_TRUE(sent("RoomTransfer").isEmpty());
}

// Control and direction characters of a paste are dropped from the box: ESC
// and BEL would be drawn raw, after a right-to-left override the room would
// read backwards, and the look-up would never find the room.
TEST_F(RoomTransferTest, APasteLosesItsControlAndDirectionCharactersInTheBox)
{
    auto w = open();
    w->show();
    ASSERT_EQ(w->SSTab1->currentIndex(), 1);
    const struct {
        QString paste, shown;
    } unknown[] = {
        {QString::fromUtf16(u"3N-\x1b[9\a99"), "3N-[9 99"}, // digits are not joined across BEL
        {QString::fromUtf16(u"\u202e3N-999"), "3N-999"},
        {QString::fromUtf16(u"3N\u2067-9\u200f99\u2069\u0085"), "3N-9 99"}, // nor across a direction mark
    };
    for (const auto& c : unknown) {
        SCOPED_TRACE(c.shown.toStdString());
        w->txtNewRoom->clear();
        QGuiApplication::clipboard()->setText(c.paste);
        w->txtNewRoom->setFocus();
        QTest::keyClick(w->txtNewRoom, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w->txtNewRoom->text(), c.shown);
        EXPECT_EQ(w->txtNewRoom->cursorPosition(), c.shown.size());
        modal.once("RoomSearchDialog", [](QDialog& d) { d.reject(); });
        msgbox.answer(vbOK);
        QTest::mouseClick(w->cmdTransfer[0], Qt::LeftButton);
        EXPECT_EQ(msgbox.last().text, "Room " + c.shown + " was not found. Please provide a new room.");
    }
    EXPECT_TRUE(sent("RoomTransfer").isEmpty());

    // The patient's own room, pasted with a mark, is found at once and refused.
    w->txtNewRoom->clear();
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"\u202eCCU-01\u202c"));
    w->txtNewRoom->setFocus();
    QTest::keyClick(w->txtNewRoom, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->txtNewRoom->text(), "CCU-01");
    msgbox.clear();
    msgbox.answer(vbOK);
    const qsizetype dialogs = modal.shown().size();
    QTest::mouseClick(w->cmdTransfer[0], Qt::LeftButton);
    EXPECT_EQ(modal.shown().size(), dialogs) << "no look-up";
    EXPECT_EQ(msgbox.texts(), QStringList{"The patient is already in room CCU-01."});
    EXPECT_TRUE(sent("RoomTransfer").isEmpty());
}

TEST_F(RoomTransferTest, ATransferOrRequestThatChangesNothingFails)
{
    sqlite("INSERT INTO patient_data.tbPatient (IDNum, HospNum, RoomID, StationID, AdmissionDate, DischargeDate) "
           "VALUES ('A9', 'H1', 'CCU-02', 'CCU', '2025-03-01 08:00:00.000', '2025-03-04 10:00:00.000')");
    const struct {
        const char* statement;
        const char* message;
    } cases[] = {
        {"PATIENT_DATA..sp_Adm_RoomTransfer 'A1','NOWHERE','03/08/2025 01:40:00 PM','NURSE1',6500,'1', 'CCU'",
         "Room NOWHERE does not exist. The patient was not transferred."},
        {"PATIENT_DATA..sp_Adm_RoomTransfer 'A1','CCU-01','03/08/2025 01:40:00 PM','NURSE1',6500,'1', 'CCU'",
         "The patient is already in room CCU-01."},
        {"PATIENT_DATA..sp_Adm_RoomTransfer 'A9','CCU-19','03/08/2025 01:40:00 PM','NURSE1',5200,'1', 'CCU'",
         "Admission A9 is not in the hospital. The patient was not transferred."},
        {"STATION..NurseReq_RmTransfer 'A1','NOWHERE','03/08/2025 01:40:00 PM','NURSE1',6500,'1'",
         "Room NOWHERE does not exist. The request was not sent."},
        {"STATION..NurseReq_RmTransfer 'A9','CCU-19','03/08/2025 01:40:00 PM','NURSE1',5200,'1'",
         "Admission A9 is not in the hospital. The request was not sent."},
        {"STATION..NurseReq_RmTransfer 'A1','CCU-01','03/08/2025 01:40:00 PM','NURSE1',6500,'1'",
         "The patient is already in room CCU-01. The request was not sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        try {
            conn().execute(c.statement);
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_EQ(roomOfA1(), "CCU-01 6500");
    EXPECT_EQ(count("patient_data.tbRoomStay", "DateTo IS NOT NULL"), 0);
    EXPECT_EQ(count("patient_data.tbRoom_Transfer_Communication"), 0);
}

// The save itself refuses, inside its transaction and before it calls the
// hospital's procedure, a transfer or request that the window's checks passed
// but that would change nothing or move a stay that has left meanwhile.
TEST_F(RoomTransferTest, TheSaveRefusesWhatTheProcedureIsNotTrustedToRefuse)
{
    sqlite("INSERT INTO patient_data.tbPatient (IDNum, HospNum, RoomID, StationID, AdmissionDate, DischargeDate) "
           "VALUES ('A9', 'H1', 'CCU-02', 'CCU', '2025-03-01 08:00:00.000', '2025-03-04 10:00:00.000')");
    const struct {
        const char* idNum;
        const char* room;
        const char* direct;
        const char* request;
    } cases[] = {
        {"A1", "NOWHERE", "Room NOWHERE does not exist. The patient was not transferred.",
         "Room NOWHERE does not exist. The request was not sent."},
        {"A1 ", " ccu-01", "The patient is already in room ccu-01.",
         "The patient is already in room ccu-01. The request was not sent."},
        {"A9", "CCU-19", "Admission A9 is not in the hospital. The patient was not transferred.",
         "Admission A9 is not in the hospital. The request was not sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        RoomTransferValues v;
        v.idNum = QString::fromLatin1(c.idNum);
        v.newRoom = QString::fromLatin1(c.room);
        v.when = fixedNow();
        v.userId = QStringLiteral("NURSE1");
        v.rate = 6500;
        v.station = QStringLiteral("CCU");
        for (bool request : {false, true}) {
            try {
                if (request)
                    sendRoomTransferRequest(conn(), v);
                else
                    transferRoom(conn(), v);
                ADD_FAILURE() << "no error";
            } catch (const db::Error& e) {
                EXPECT_EQ(e.message(), QString::fromLatin1(request ? c.request : c.direct));
            }
            EXPECT_FALSE(conn().inTransaction());
        }
    }
    EXPECT_TRUE(sent("RoomTransfer").isEmpty()) << "the procedures were never called";
    EXPECT_TRUE(sent("RmTransfer").isEmpty());
    EXPECT_EQ(roomOfA1(), "CCU-01 6500");
    EXPECT_EQ(count("patient_data.tbRoomStay", "DateTo IS NOT NULL"), 0);
    EXPECT_EQ(count("patient_data.tbRoom_Transfer_Communication"), 0);
}

// The room the patient is in: a plain notice before the question and the
// access code, on the direct road and on the request road alike.
TEST_F(RoomTransferTest, TheRoomThePatientIsInIsRefusedWithANoticeOnBothRoads)
{
    for (bool request : {false, true}) {
        SCOPED_TRACE(request ? "request" : "direct");
        if (request)
            parameter("DisableRoomTransferNotice");
        auto w = open();
        w->txtNewRoom->setText("ccu-01"); // typed, found by the save's own look-up
        msgbox.clear();
        msgbox.answer(vbOK);
        const qsizetype dialogs = modal.shown().size();
        w->cmdTransfer_Click(0);
        EXPECT_EQ(msgbox.texts(), QStringList{"The patient is already in room CCU-01."});
        EXPECT_EQ(msgbox.last().icon(), vbInformation);
        EXPECT_EQ(msgbox.last().title, "Notification");
        EXPECT_EQ(modal.shown().size(), dialogs); // no access code asked
        EXPECT_FALSE(w->closesWorkspace());
    }
    EXPECT_TRUE(sent("RoomTransfer").isEmpty());
    EXPECT_EQ(roomOfA1(), "CCU-01 6500");
    EXPECT_EQ(count("patient_data.tbRoom_Transfer_Communication"), 0);
    EXPECT_EQ(count("patient_data.tbRoomStay", "DateTo IS NOT NULL"), 0);
}

TEST_F(RoomTransferTest, ARequestLeavesTheRoomAndTheMaintainedRoomAlone)
{
    parameter("DisableRoomTransferNotice");
    maintainedRoom();
    auto w = open();
    EXPECT_FALSE(w->dtpTimeTransfer->isVisibleTo(w.get()));
    EXPECT_FALSE(w->lblTimetransfer->isVisibleTo(w.get()));
    newRoom(*w, "3N-301");
    msgbox.answer(vbYes).answer(vbOK);
    signIn();
    w->cmdTransfer_Click(0);
    EXPECT_EQ(msgbox.last().text, "Request for room transfer to 3N-301 sent.");
    EXPECT_EQ(sent("NurseReq_RmTransfer"),
              QStringList{"STATION..NurseReq_RmTransfer 'A1 ','3N-301','03/08/2025 02:15:09 PM','NURSE1',1500,'1'"});
    EXPECT_EQ(roomOfA1(), "CCU-01 6500");
    EXPECT_EQ(maintainedStatus(), "A/");
    EXPECT_EQ(count("patient_data.tbRoom_Transfer_Communication",
                    "IDNum = 'A1' AND DestinationRoomID = '3N-301' AND FromStation = 'CCU' AND ToStation = '3N'"),
              1);
    EXPECT_TRUE(w->closesWorkspace());
}

TEST_F(RoomTransferTest, ATransferWhoseMaintainedRoomUpdateFailsLeavesNothing)
{
    maintainedRoom();
    sqlite("CREATE TRIGGER station.refuseClose BEFORE UPDATE ON tbNurseMaintainedRoom "
           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    auto w = open();
    newRoom(*w, "3N-301");
    msgbox.answer(vbYes).answer(vbOK);
    signIn();
    w->cmdTransfer_Click(0);
    EXPECT_TRUE(msgbox.last().text.contains("disk full"));
    EXPECT_EQ(roomOfA1(), "CCU-01 6500");
    EXPECT_EQ(count("patient_data.tbRoomStay", "IDNum = 'A1' AND RoomID = '3N-301'"), 0);
    EXPECT_FALSE(w->closesWorkspace());
}

TEST_F(RoomTransferTest, RatesAreWrittenAsPlainDecimals)
{
    EXPECT_EQ(rateText(750), "750");
    EXPECT_EQ(rateText(1234.5), "1234.5");
    EXPECT_EQ(rateText(32768.25), "32768.25");
}

// ---- Discharge Patient tab ------------------------------------------------------------

TEST_F(RoomTransferTest, TheDischargeTabRefusesWithoutAProcessedNoticeADateOrWithPendingRequests)
{
    grantRights({4, 5});
    auto w = open();
    const auto refused = [&](const char* text) {
        msgbox.answer(vbOK);
        w->cmdOptions_Click(0);
        EXPECT_EQ(msgbox.last().text, text);
        EXPECT_EQ(msgbox.last().icon(), vbExclamation);
    };
    refused("You are not allowed to discharge this patient. Please process/send first the Discharge Order to "
            "Billing Dept.");
    notice("S");
    refused("You are not allowed to discharge this patient. Wait for the Billing to print the Processing Sheet.");
    sqlite("UPDATE station.TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'P'");
    // The admission's date as the window read it when it opened.
    search().Admission.AdmissionDate = fixedNow().addSecs(10);
    ASSERT_TRUE(w->Form_Load());
    refused("Please provide a valid discharge date.");
    search().Admission.AdmissionDate = admitted();
    ASSERT_TRUE(w->Form_Load());
    pendingRequest();
    refused("Patient has pending request(s)! Can't discharge this patient.");
    sqlite("DELETE FROM station.tbNurseCommunicationFile");
    msgbox.answer(vbOK);
    w->cmdOptions_Click(0); // no codes of an earlier choice, nor none
    EXPECT_EQ(msgbox.last().text, "Please choose the result of the discharge.");
    EXPECT_EQ(w->result(), 0); // still open
    EXPECT_FALSE(sent("nsc_Adm_DischargePatient").size() > 0);
    EXPECT_EQ(count("patient_data.tbPatient", "IDNum = 'A1' AND DischargeDate IS NULL"), 1);
}

TEST_F(RoomTransferTest, TheDischargeTabDischargesAndClosesTheMaintainedRoomWithD)
{
    notice("P");
    maintainedRoom();
    Workspace.AttendingDoctorCode = "D001";
    auto w = open();
    w->optDisposition[3]->setChecked(true);
    w->optDisposition_Click(3); // Autopsied ticks Died
    EXPECT_TRUE(w->optResults[3]->isChecked());
    w->optResults[1]->setChecked(true);
    w->optResults_Click(1); // any other result clears Autopsied
    EXPECT_FALSE(w->optDisposition[3]->isChecked());
    w->optDisposition[0]->setChecked(true);
    signIn();
    msgbox.answer(vbYes).answer(vbOK);
    w->cmdOptions_Click(0);
    EXPECT_EQ(msgbox.last().text, "Patient Successfully Discharged .");
    EXPECT_EQ(w->DischargeResultCode, "2");
    EXPECT_EQ(w->DischargeDispositionCode, "1");
    EXPECT_EQ(count("patient_data.tbPatient", "IDNum = 'A1' AND DischargeDate IS NOT NULL"), 1);
    EXPECT_EQ(maintainedStatus(), "D/NURSE1");
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(RoomTransferTest, ADischargeTheComponentRefusesIsReportedAndCloses)
{
    notice("P");
    sqlite("UPDATE patient_data.tbPatient SET DischargeDate = '2025-03-08 09:00:00.000' WHERE IDNum = 'A1'");
    auto w = open();
    w->optDisposition[0]->setChecked(true);
    w->optResults[0]->setChecked(true);
    signIn();
    msgbox.answer(vbYes).answer(vbOK);
    w->cmdOptions_Click(0);
    EXPECT_EQ(msgbox.last().text,
              "The patient was not discharged. Please check the patient's admission and try again.");
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

// ---- notifications ----------------------------------------------------------------------

class NotificationTest : public RoomTransferTest {
protected:
    void SetUp() override
    {
        RoomTransferTest::SetUp();
        insert("PATIENT_DATA..tbMaster", {{"HospNum", "H2"}, {"LastName", "REYES"}, {"FirstName", "LUZ"}});
        insert("PATIENT_DATA..tbPatient", {{"IDNum", "A2"}, {"HospNum", "H2"}, {"StationID", "4S"},
                                           {"RoomID", "4S-412"}, {"RoomRate", 8500},
                                           {"AdmissionDate", admitted()}});
        notification("A2", "H2", "4S-412", "CCU-02", "4S", "CCU"); // coming in
        notification("A1", "H1", "CCU-01", "4S-412", "CCU", "4S"); // going out
    }
    void notification(const char* id, const char* hosp, const char* from, const char* to, const char* fromStation,
                      const char* toStation)
    {
        insert("PATIENT_DATA..tbRoom_Transfer_Communication",
               {{"IDNum", id}, {"HospNum", hosp}, {"OriginalRoomID", from}, {"DestinationRoomID", to},
                {"RoomRate", 6500}, {"FromStation", fromStation}, {"ToStation", toStation},
                {"RequestDate", fixedNow().addSecs(-600)}, {"RequestedBy", "NURSE2"}});
    }
};

TEST_F(NotificationTest, AnIncomingTransferIsConfirmedThroughTheDetails)
{
    frmProcessNotification w;
    w.Form_Load();
    FlexGrid& g = *w.mshflexnotification;
    EXPECT_EQ(w.windowTitle(), "List of Pending Request of Notifications for Room Transfer ( From Other Stations )");
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 12);
    EXPECT_EQ(g.TextMatrix(0, 6), "To Room#");
    EXPECT_EQ(g.TextMatrix(1, 1), "REYES, LUZ");
    EXPECT_EQ(g.TextMatrix(1, 6), "CCU-02");
    EXPECT_FALSE(w.cmdOption[1]->isEnabled());
    EXPECT_FALSE(w.cmdConfirm->isEnabled());

    g.setRow(1);
    w.mshflexnotification_Click();
    EXPECT_TRUE(w.cmdConfirm->isEnabled());
    EXPECT_TRUE(w.cmdOption[1]->isEnabled());
    const char* details[7] = {"REYES, LUZ", "H2", "A2", "4S-412", "4S", "CCU-02", "CCU"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w.txtInfo[i]->text(), details[i]) << i;
    w.cmdConfirm_Click();
    EXPECT_TRUE(w.pctDetails->isVisibleTo(&w));
    EXPECT_FALSE(w.cmdOption[0]->isEnabled());

    signIn();
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdSave_Click(0);
    EXPECT_EQ(msgbox.last().text, "Patient successfully transfered to CCU-02");
    const QStringList confirms = sent("sp_Nurse_Update_NotificationForRoomTransfer");
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_TRUE(confirms[0].startsWith(
        "STATION..sp_Nurse_Update_NotificationForRoomTransfer 'H2','A2','NURSE1','4S-412','CCU-02',"));
    EXPECT_TRUE(confirms[0].endsWith(",1"));
    EXPECT_EQ(count("patient_data.tbPatient", "IDNum = 'A2' AND RoomID = 'CCU-02'"), 1);
    // Reloaded: nothing pending any more.
    EXPECT_FALSE(w.pctDetails->isVisibleTo(&w));
    EXPECT_FALSE(g.isEnabled());
    EXPECT_TRUE(w.cmdOption[1]->isEnabled());
}

TEST_F(NotificationTest, ASentTransferCanOnlyBeRevoked)
{
    frmProcessNotification w;
    w.ShowType = 2;
    w.Form_Load();
    FlexGrid& g = *w.mshflexnotification;
    EXPECT_EQ(w.windowTitle(), "List of Notifications for Room Transfer to Other Stations");
    ASSERT_EQ(g.TextMatrix(1, 3), "A1");
    g.setRow(1);
    w.mshflexnotification_Click();
    EXPECT_FALSE(w.cmdConfirm->isEnabled());
    EXPECT_TRUE(w.cmdOption[0]->isEnabled());
    EXPECT_EQ(w.txtInfo[0]->text(), "");

    signIn();
    msgbox.answer(vbNo); // not now: nothing written, the list reloaded
    w.cmdOption_Click(0);
    EXPECT_TRUE(sent("sp_Nurse_Update_NotificationForRoomTransfer").isEmpty());
    EXPECT_FALSE(w.cmdOption[0]->isEnabled());

    g.setRow(1);
    w.mshflexnotification_Click();
    signIn();
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption_Click(0);
    EXPECT_EQ(msgbox.last().text, "Successfully revoked the room transfer of DELA CRUZ, ROBERTO");
    const QStringList revokes = sent("sp_Nurse_Update_NotificationForRoomTransfer");
    ASSERT_EQ(revokes.size(), 1);
    EXPECT_TRUE(revokes[0].endsWith(",2"));
    EXPECT_EQ(count("patient_data.tbRoom_Transfer_Communication", "IDNum = 'A1' AND RecordStatus = 'R'"), 1);
    EXPECT_FALSE(g.isEnabled());
}

TEST_F(NotificationTest, GivingUpTheAccessCodeClosesTheWindowWithoutWriting)
{
    frmProcessNotification w;
    w.Form_Load();
    w.mshflexnotification->setRow(1);
    w.mshflexnotification_Click();
    w.cmdConfirm_Click();
    noSignIn();
    msgbox.answer(vbNo);
    w.cmdSave_Click(0);
    EXPECT_EQ(msgbox.last().text, "Transaction will not be save! \r\nDo you want to save and confirm the room transfer?");
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_TRUE(sent("sp_Nurse_Update_NotificationForRoomTransfer").isEmpty());
}

// ---- maintained rooms -------------------------------------------------------------------

// Both room boxes drop a paste's control characters (a NUL among them) and
// direction marks: the box shows the room as the look-up reads it, and the
// room is found on leaving the field.
TEST_F(RoomTransferTest, BothRoomBoxesDropAPastesControlAndDirectionCharacters)
{
    maintainedRoom();
    auto w = open();
    w->SSTab1->setCurrentIndex(1);
    frmMaintainedRoom maintained;
    ASSERT_TRUE(maintained.Form_Load());
    const struct {
        const char* box;
        QWidget* window;
        QLineEdit* field;
        QWidget* next;
    } boxes[] = {
        {"New Room", w.get(), w->txtNewRoom, w->cmdTransfer[0]},
        {"maintained room", &maintained, maintained.txtRoom, maintained.cmdOption[0]},
    };
    const QString pastes[] = {
        QStringLiteral("CCU") + QChar(0) + QStringLiteral("-02"),
        QString::fromUtf16(u"\u202eCCU-02"),
        QString::fromUtf16(u"CC\x1bU\a-02\u202c"),
        QString::fromUtf16(u"CCU\u2067-\u200f02\u2069\u0085"),
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.box);
        box.window->show();
        box.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box.window));
        for (const QString& paste : pastes) {
            box.field->clear();
            QGuiApplication::clipboard()->setText(paste);
            box.field->setFocus();
            QTest::keyClick(box.field, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(box.field->text(), "CCU-02");
            EXPECT_EQ(box.field->cursorPosition(), 6);
            msgbox.clear();
            box.next->setFocus();
            QCoreApplication::processEvents();
            EXPECT_TRUE(msgbox.texts().isEmpty()) << msgbox.texts().join(" | ").toStdString();
        }
        box.window->hide();
    }
}

TEST_F(RoomTransferTest, TheMaintainedRoomIsChangedWithTheSignedOnUser)
{
    maintainedRoom();
    Workspace.SelectedPatientName = "DELA CRUZ, ROBERTO";
    // The component was left on another admission: the dialog shows the list's pick whole.
    insert("PATIENT_DATA..tbPatient", {{"IDNum", "A2"}, {"HospNum", "H1"}, {"StationID", "CCU"}, {"RoomID", "CCU-02"}});
    ASSERT_TRUE(search().ValidateAdmission("A2"));
    frmMaintainedRoom w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.header.lblInfo[4]->text(), "DELA CRUZ, ROBERTO");
    EXPECT_EQ(w.header.lblInfo[7]->text(), "A1");
    EXPECT_EQ(w.txtRoom->text(), "3N-301");
    EXPECT_EQ(w.lblMaintainedRoom[2]->text(), "3N");

    // Saved without a look-up: the room's own station and rate, not "" and 0.
    msgbox.answer(vbOK);
    w.cmdOption_Click(0);
    EXPECT_EQ(msgbox.last().text, "Maintained Room Successfully Updated.");
    EXPECT_EQ(sent("sp_Nurse_Change_Maintained_Room"),
              QStringList{"STATION..sp_Nurse_Change_Maintained_Room 'A1','3N-301','3N',1500,'TNURSE','3N-301'"});

    // A typed room is looked up by the save itself; a rate above 32767 goes whole.
    frmMaintainedRoom again;
    ASSERT_TRUE(again.Form_Load());
    again.txtRoom->setText("3n-399");
    msgbox.answer(vbOK);
    again.cmdOption_Click(0);
    EXPECT_EQ(sent("sp_Nurse_Change_Maintained_Room").last(),
              "STATION..sp_Nurse_Change_Maintained_Room 'A1','3N-399','3N',45000,'TNURSE','3N-301'");
    EXPECT_EQ(conn().open("SELECT OldRoomID FROM STATION..tbNurseMaintainedRoom WHERE IDNum = 'A1'")["OldRoomID"].text(),
              "3N-399");

    // A typed room the look-up cannot find is not saved.
    frmMaintainedRoom third;
    ASSERT_TRUE(third.Form_Load());
    third.txtRoom->setText("NOWHERE");
    modal.once("RoomSearchDialog", [](QDialog& d) { d.reject(); });
    third.cmdOption_Click(0);
    EXPECT_EQ(sent("sp_Nurse_Change_Maintained_Room").size(), 2);
    EXPECT_EQ(third.result(), 0);
}

TEST_F(RoomTransferTest, TheMaintainedRoomIsRevokedOnlyAfterYes)
{
    maintainedRoom();
    frmCancelMaintainedRoom w;
    ASSERT_TRUE(w.Form_Load());
    EXPECT_EQ(w.lblMaintainedRoom[3]->text(), "3N-301");
    EXPECT_EQ(w.lblMaintainedRoom[4]->text(), "3N");
    EXPECT_EQ(w.lblMaintainedRoom[5]->text(), "1500");
    msgbox.answer(vbNo);
    w.cmdOption_Click(0);
    EXPECT_EQ(msgbox.last().text, "Are you sure you want to revoke this maintained Room?");
    EXPECT_EQ(maintainedStatus(), "A/");
    msgbox.answer(vbYes).answer(vbOK);
    w.cmdOption_Click(0);
    EXPECT_EQ(msgbox.last().text, "Maintained room successfully revoked.");
    EXPECT_EQ(sent("sp_Nurse_Update_Maintained_Room"),
              QStringList{"STATION..sp_Nurse_Update_Maintained_Room 'A1','TNURSE','C'"});
    EXPECT_EQ(maintainedStatus(), "C/TNURSE");
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

// ---- the openers --------------------------------------------------------------------------

TEST_F(RoomTransferTest, AfterATransferFromTheWorkspaceButtonTheWorkspaceClosesToo)
{
    modal.once<frmDischargeMenu>([this](frmDischargeMenu& w) {
        newRoom(w, "CCU-19");
        msgbox.answer(vbYes).answer(vbOK);
        signIn();
        w.cmdTransfer_Click(0);
    });
    ShowDischargeMenu();
    EXPECT_EQ(sent("sp_Adm_RoomTransfer").size(), 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmFinal::Loaded(), nullptr);
}

TEST_F(RoomTransferTest, TheMainWindowOpensTheNotificationsAndItsHiddenMenuTheMaintainedRoomDialogs)
{
    mdiOrMenu window;
    EXPECT_FALSE(window.mnuMaintained->menuAction()->isVisible());
    modal.once<frmProcessNotification>([](frmProcessNotification& w) {
        EXPECT_EQ(w.ShowType, 1);
        w.reject();
    });
    ShowProcessNotificationWindow(1);
    modal.once<frmMaintainedRoom>([](frmMaintainedRoom& w) { w.reject(); });
    window.mnuChange->trigger();
    modal.once<frmCancelMaintainedRoom>([](frmCancelMaintainedRoom& w) { w.reject(); });
    window.mnuCancel->trigger();
    EXPECT_EQ(modal.shown(),
              (QStringList{"frmProcessNotification", "frmMaintainedRoom", "frmCancelMaintainedRoom"}));
}

} // namespace
