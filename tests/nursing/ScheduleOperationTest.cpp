// The Schedule Operation tab: the rooms and the day's operations, the
// calendar, the request's defaults and look-ups, the details of a picked
// operation, and the station's list of requests.
#include "NursingFixture.h"

#include "components/CodeSearchDialog.h"
#include "controls/DaySchedule.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "nursing/ScheduleOperationPage.h"
#include "nursing/frmScheduleRequestStatus.h"
#include "shell/globals.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class ScheduleOperationTest : public NursingFixture {
protected:
    void SetUp() override
    {
        NursingFixture::SetUp();
        grantRights({12});
    }
    void rooms()
    {
        insert("SCHEDULE..tbORRoom", {{"RoomID", "OR1"}, {"RoomName", "OR 1"}});
        insert("SCHEDULE..tbORRoom", {{"RoomID", "OR2"}, {"RoomName", "OR 2"}});
        insert("SCHEDULE..tbORCategory", {{"CategoryID", "ELEC"}, {"CategoryName", "Elective"}});
    }
    void operation(const QString& room, const QDateTime& start, int length, const QVariant& text,
                   const QVariant& category = QVariant())
    {
        insert("SCHEDULE..tbORSchedule", {{"RoomID", room}, {"StartTime", start}, {"Length", length},
                                          {"Description", text}, {"CategoryID", category}});
    }
    ScheduleOperationPage& page() const { return *qobject_cast<ScheduleOperationPage*>(ws().pages[7]); }
    QStringList entries() const
    {
        QStringList texts;
        for (const DaySchedule::Entry& e : page().Schedule1->entries())
            texts << e.room + " " + e.start.toString("hh:mm") + " " + QString::number(e.length) + " " + e.text + " [" +
                         e.category + "]";
        return texts;
    }
    static QDateTime on(int day, int hour, int minute = 0) { return QDateTime(QDate(2025, 3, day), QTime(hour, minute)); }
};

TEST_F(ScheduleOperationTest, SetUpTakesTheRoomsAndTheSettingsRowWhenThereAreAny)
{
    const struct {
        bool rooms, settings;
        QStringList names;
        int increment, length;
        QTime start;
    } cases[] = {{false, false, {}, 6, 12, QTime(7, 0)},
                 {true, false, {"OR 1", "OR 2"}, 6, 12, QTime(7, 0)},
                 {true, true, {"OR 1", "OR 2"}, 30, 10, QTime(6, 30)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(",").toStdString() + (c.settings ? " with settings" : ""));
        sqlite("DELETE FROM schedule.tbORRoom; DELETE FROM schedule.tbORCategory; DELETE FROM schedule.tbORApplication;");
        if (c.rooms)
            rooms();
        if (c.settings)
            insert("SCHEDULE..tbORApplication",
                   {{"StartTime", QDateTime(QDate(1900, 1, 1), QTime(6, 30))}, {"DayLength", 10}, {"ScheduleIncrement", 30}});
        open();
        chooseTab(7);
        EXPECT_FALSE(Workspace.ReloadORSchedule);
        const DaySchedule& s = *page().Schedule1;
        EXPECT_EQ(s.rooms(), c.names);
        EXPECT_EQ(s.scheduleIncrement(), c.increment);
        EXPECT_EQ(s.dayLength(), c.length);
        EXPECT_EQ(s.dayStartTime(), c.start);
        delete frmFinal::Loaded();
    }
}

TEST_F(ScheduleOperationTest, TheDayShowsItsOperationsAndANullValueStopsTheLoad)
{
    rooms();
    operation("OR2", on(8, 13), 90, "DELA CRUZ - CABG", "ELEC");
    operation("OR1", on(8, 8), 60, "SANTOS - ANGIOGRAPHY");
    operation("OR1", on(9, 8), 60, "TOMORROW - NOT SHOWN");
    open();
    chooseTab(7);
    EXPECT_EQ(entries(), QStringList({"OR 1 08:00 60 SANTOS - ANGIOGRAPHY []", "OR 2 13:00 90 DELA CRUZ - CABG [Elective]"}));
    EXPECT_EQ(page().Schedule1->entries()[0].date, QDate(2025, 3, 8));

    // A day without operations is empty; a row without a text ends the load.
    sqlite("UPDATE schedule.tbORSchedule SET Description = NULL WHERE Length = 90");
    msgbox.answer(vbOK);
    page().MonthView1->setSelectedDate(QDate(2025, 3, 8));
    page().ResetScheduleRequest();
    EXPECT_EQ(msgbox.last().text, errorBox("Invalid use of Null"));
    EXPECT_EQ(entries(), QStringList({"OR 1 08:00 60 SANTOS - ANGIOGRAPHY []"}));
    page().MonthView1->setSelectedDate(QDate(2025, 3, 10));
    page().ResetScheduleRequest();
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(ScheduleOperationTest, TheCalendarStaysWithinTheServersMonth)
{
    rooms();
    operation("OR1", on(20, 8), 60, "ON THE 20TH");
    const struct {
        QDateTime clock;
        QDate clicked;
        const char* refusal; // empty: accepted
    } cases[] = {
        {on(8, 14), QDate(2025, 3, 20), ""},
        {on(8, 14), QDate(2025, 2, 28), "Can't view last month's schedule."},
        {on(8, 14), QDate(2025, 4, 1), "Can't view next month's schedule."},
        {on(8, 14), QDate(2024, 3, 20), "Can't view last month's schedule."},
        {on(8, 14), QDate(2026, 3, 20), "Can't view next month's schedule."},
        {QDateTime(QDate(2025, 12, 20), QTime(9, 0)), QDate(2026, 1, 5), "Can't view next month's schedule."},
        {QDateTime(QDate(2026, 1, 5), QTime(9, 0)), QDate(2025, 12, 31), "Can't view last month's schedule."},
    };
    open();
    chooseTab(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clicked.toString().toStdString());
        page().MonthView1->setSelectedDate(c.clock.date());
        page().ResetScheduleRequest();
        // The clock moves on after the tab was set up: the click reads it again.
        server().setFixedClock(c.clock);
        msgbox.clear();
        if (*c.refusal)
            msgbox.answer(vbOK);
        page().MonthView1->setSelectedDate(c.clicked);
        page().MonthView1_DateClick(c.clicked);
        if (*c.refusal) {
            EXPECT_EQ(msgbox.last().text, c.refusal);
            EXPECT_EQ(msgbox.last().buttons, vbOKOnly);
            EXPECT_EQ(page().MonthView1->selectedDate(), c.clock.date());
        } else {
            EXPECT_TRUE(msgbox.shown().empty());
            EXPECT_EQ(entries(), QStringList({"OR 1 08:00 60 ON THE 20TH []"}));
            EXPECT_EQ(page().dtpSchedule[0]->date(), c.clock.date()); // the request stays on today
        }
    }
}

TEST_F(ScheduleOperationTest, TheResetStartsFromTheServersHourAndDay)
{
    const struct {
        QTime time;
        const char* hour;
    } cases[] = {{QTime(14, 35), "2:00:00 PM"}, {QTime(0, 10), "12:00:00 AM"}, {QTime(23, 10), "11:00:00 PM"},
                 {QTime(9, 0), "9:00:00 AM"}};
    open();
    chooseTab(7);
    ScheduleOperationPage& p = page();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hour);
        server().setFixedClock(QDateTime(QDate(2025, 3, 8), c.time));
        p.txtSurgeon[0]->setText("D001");
        p.txtSurgeon[1]->setText("CRUZ, JUAN");
        p.txtOperation[1]->setText("CABG");
        p.txtScheduleRemarks->setPlainText("NPO");
        p.ResetScheduleRequest();
        EXPECT_EQ(p.cboStartTime->currentText(), c.hour);
        EXPECT_EQ(p.dtpSchedule[0]->date(), QDate(2025, 3, 8));
        for (QLineEdit* box : {p.txtSurgeon[0], p.txtSurgeon[1], p.txtOperation[1]})
            EXPECT_TRUE(box->text().isEmpty());
        EXPECT_TRUE(p.txtScheduleRemarks->toPlainText().isEmpty());
    }
    EXPECT_EQ(p.cboStartTime->count(), 23);
    EXPECT_EQ(p.cboStartTime->itemText(0), "1:00:00 AM");
    EXPECT_EQ(p.cboStartTime->itemText(22), "11:00:00 PM");
    EXPECT_EQ(p.dtpSchedule[0]->minimumDate(), QDate(2025, 3, 8));
    EXPECT_EQ(p.dtpSchedule[0]->maximumDate(), QDate(2025, 3, 14));
}

TEST_F(ScheduleOperationTest, SurgeonAndAnesthesiologistAreFoundByEnterOrByTheirButtons)
{
    insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D008"}, {"Lastname", " TAN "}, {"Firstname", "WILLIAM "}});
    open();
    chooseTab(7);
    ScheduleOperationPage& p = page();
    const struct {
        QLineEdit* (&pair)[2];
        QToolButton* button;
    } searches[] = {{p.txtSurgeon, p.Command1}, {p.txtAnesthesiologist, p.Command2}};
    for (const auto& s : searches) {
        SCOPED_TRACE(s.pair[1]->objectName().toStdString());
        // Typed in capitals; Enter finds the doctor and moves on.
        s.pair[1]->setFocus();
        QTest::keyClicks(s.pair[1], "d008");
        EXPECT_EQ(s.pair[1]->text(), "D008");
        QTest::keyClick(s.pair[1], Qt::Key_Return);
        EXPECT_EQ(s.pair[0]->text(), "D008");
        EXPECT_EQ(s.pair[1]->text(), "TAN, WILLIAM");
        EXPECT_NE(ws().focusWidget(), s.pair[1]);

        // A name nobody has: the code found before stays.
        s.pair[1]->setText("NOBODY");
        s.pair[1]->setFocus();
        QTest::keyClick(s.pair[1], Qt::Key_Return);
        EXPECT_EQ(s.pair[0]->text(), "D008");
        EXPECT_EQ(s.pair[1]->text(), "NOBODY");

        // The button finds it without moving the focus.
        s.pair[1]->setText("D001");
        s.pair[1]->setFocus();
        s.button->click();
        EXPECT_EQ(s.pair[0]->text(), "D001");
        EXPECT_EQ(s.pair[1]->text(), "CRUZ, JUAN");
        EXPECT_EQ(ws().focusWidget(), s.pair[1]);
    }
}

TEST_F(ScheduleOperationTest, APickedOperationShowsItsDetailsUntilTheirExit)
{
    rooms();
    operation("OR2", on(8, 13, 30), 90, "DELA CRUZ - CABG", "ELEC");
    open();
    chooseTab(7);
    ScheduleOperationPage& p = page();
    p.Schedule1->pickEntry(-1); // an empty slot
    EXPECT_TRUE(p.pictSchedule->isHidden());
    p.Schedule1->pickEntry(0);
    EXPECT_FALSE(p.pictSchedule->isHidden());
    EXPECT_EQ(p.txtScheduleRoom[2]->text(), "OR 2");
    EXPECT_EQ(p.txtDuration[5]->text(), "3/8/2025"); // the short date form
    EXPECT_EQ(p.txtDuration[2]->text(), "1:30 PM");
    EXPECT_EQ(p.txtDuration[3]->text(), "90");
    EXPECT_EQ(p.txtDuration[4]->text(), "DELA CRUZ - CABG");
    p.cmdSaveSchedule[2]->click();
    EXPECT_TRUE(p.pictSchedule->isHidden());
}

// ---- the request ----------------------------------------------------------------

TEST_F(ScheduleOperationTest, AClearedAdmissionRequestsNothingButCanLeave)
{
    insert("STATION..tbNurseDepartmentClearance", {{"IDNum", "A1"}, {"RevenueID", "OR"}, {"ClearDate", on(8, 9)}});
    open();
    chooseTab(7);
    ScheduleOperationPage& p = page();
    const QString cleared = "Patient is already cleared by (Operating Room Department). If you have requests to make, "
                            "notify the Billing staff immediately for further instructions.";
    p.txtSurgeon[0]->setText("D001");
    p.cboStartTime->setCurrentText("5:00:00 PM");
    for (int index : {0, 3}) {
        SCOPED_TRACE(index);
        msgbox.answer(vbOK);
        p.cmdSaveSchedule[index]->click();
        EXPECT_EQ(msgbox.last().text, cleared);
        EXPECT_EQ(msgbox.last().icon(), vbInformation);
        EXPECT_TRUE(modal.shown().isEmpty());
    }
    EXPECT_EQ(count("schedule.tbORRequest"), 0);

    // Both Exit buttons still work.
    p.pictSchedule->show();
    p.cmdSaveSchedule[2]->click();
    EXPECT_TRUE(p.pictSchedule->isHidden());
    msgbox.answer(vbNo);
    p.cmdSaveSchedule[1]->click();
    EXPECT_EQ(msgbox.last().text, "Do you really want to exit?");
}

TEST_F(ScheduleOperationTest, ARequestIsCompleteAndForALaterHourBeforeItIsSent)
{
    rooms();
    insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D008"}, {"Lastname", "TAN"}, {"Firstname", "WILLIAM"}});
    open();
    chooseTab(7);
    recordStatements();
    ScheduleOperationPage& p = page();
    const struct {
        const char* what;
        const char *procedure, *surgeon, *anesthesiologist;
        QDate date;
        const char* hour;
        const char* refusal; // empty: sent
        const char* sent;
    } cases[] = {
        {"neither procedure nor surgeon", "", "", "D008", QDate(2025, 3, 9), "9:00:00 AM", "Can't save incomplete data.", ""},
        {"the hour begun", "PPMI", "D001", "", QDate(2025, 3, 8), "2:00:00 PM", "Invalid Time of Operation", ""},
        {"the next hour", "PPMI", "D001", "D008", QDate(2025, 3, 8), "3:00:00 PM", "",
         "SCHEDULE..sp_Save_RequestORSchedule '03/08/2025 3:00:00 PM','Patient Name :DELA CRUZ, ROBERTO MANALO "
         "Procedure :PACEMAKER Surgeon:CRUZ, JUAN Anesthesiologist :TAN, WILLIAM ','03/08/2025 3:00:00 PM','A1',"
         "'TNURSE','PPMI','D001','D008','H1','CCU','Fasting since midnight'"},
        {"a surgeon alone", "", "D001", "", QDate(2025, 3, 10), "7:00:00 AM", "",
         "SCHEDULE..sp_Save_RequestORSchedule '03/10/2025 7:00:00 AM','Patient Name :DELA CRUZ, ROBERTO MANALO "
         "Procedure : Surgeon:CRUZ, JUAN Anesthesiologist : ','03/10/2025 7:00:00 AM','A1','TNURSE','','D001','',"
         "'H1','CCU','Fasting since midnight'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        msgbox.clear();
        p.txtOperation[0]->setText(c.procedure);
        p.txtOperation[1]->setText(*c.procedure ? "PACEMAKER" : "");
        p.txtSurgeon[0]->setText(c.surgeon);
        p.txtSurgeon[1]->setText(*c.surgeon ? "CRUZ, JUAN" : "");
        p.txtAnesthesiologist[0]->setText(c.anesthesiologist);
        p.txtAnesthesiologist[1]->setText(*c.anesthesiologist ? "TAN, WILLIAM" : "");
        p.dtpSchedule[0]->setDate(c.date);
        p.cboStartTime->setCurrentText(c.hour);
        p.txtScheduleRemarks->setPlainText("Fasting since midnight");
        const qsizetype before = sent("sp_Save_RequestORSchedule").size();
        msgbox.answer(vbOK);
        p.cmdSaveSchedule[0]->click();
        if (*c.refusal) {
            EXPECT_EQ(msgbox.last().text, c.refusal);
            EXPECT_EQ(sent("sp_Save_RequestORSchedule").size(), before);
            EXPECT_EQ(p.txtScheduleRemarks->toPlainText(), "Fasting since midnight"); // kept for a correction
            continue;
        }
        EXPECT_EQ(msgbox.last().text, "Schedule data successfully saved.");
        EXPECT_EQ(msgbox.last().title, "Notification");
        EXPECT_EQ(sent("sp_Save_RequestORSchedule").last(), c.sent);
        // Back to the starting state.
        EXPECT_EQ(p.dtpSchedule[0]->date(), QDate(2025, 3, 8));
        EXPECT_EQ(p.cboStartTime->currentText(), "2:00:00 PM");
        for (QLineEdit* box : {p.txtOperation[0], p.txtOperation[1], p.txtSurgeon[0], p.txtSurgeon[1],
                               p.txtAnesthesiologist[0], p.txtAnesthesiologist[1]})
            EXPECT_TRUE(box->text().isEmpty());
        EXPECT_TRUE(p.txtScheduleRemarks->toPlainText().isEmpty());
    }
    // The requests reach the station's list as pending.
    modal.once<frmScheduleRequestStatus>([](frmScheduleRequestStatus& d) {
        ASSERT_EQ(d.mshflexPending->Rows(), 3);
        EXPECT_EQ(d.mshflexPending->TextMatrix(1, 8), "Pending");
        EXPECT_EQ(d.mshflexPending->TextMatrix(1, 6), "A1");
        d.cmdPending[2]->click();
    });
    p.cmdSaveSchedule[3]->click();
    modal.expectAllUsed();

    // A starting hour that is no time stores nothing.
    p.txtSurgeon[0]->setText("D001");
    p.cboStartTime->setCurrentText("noon");
    msgbox.answer(vbOK);
    p.cmdSaveSchedule[0]->click();
    EXPECT_EQ(msgbox.last().text, errorBox("\"noon\" is not a starting time."));
    EXPECT_EQ(count("schedule.tbORRequest"), 2);
}

TEST_F(ScheduleOperationTest, TheProcedureIsSearchedAmongTheOperatingRoomsItems)
{
    insert("BUILD_FILE..tbCoOtherRevenue", {{"OtherRevenueID", "PPMI"}, {"OtherRevenue", "PERMANENT PACEMAKER INSERTION"},
                                            {"OtherSectionID", "OR"}});
    insert("BUILD_FILE..tbCoOtherRevenue", {{"OtherRevenueID", "PERI"}, {"OtherRevenue", "PERICARDIOCENTESIS"},
                                            {"OtherSectionID", "OR"}});
    insert("BUILD_FILE..tbCoOtherRevenue", {{"OtherRevenueID", "PET"}, {"OtherRevenue", "PET SCAN"},
                                            {"OtherSectionID", "NU"}});
    open();
    chooseTab(7);
    ScheduleOperationPage& p = page();
    // By Enter: one item of the operating room begins with the text.
    p.txtOperation[1]->setText("PERM");
    p.txtOperation[1]->setFocus();
    QTest::keyClick(p.txtOperation[1], Qt::Key_Return);
    EXPECT_EQ(p.txtOperation[0]->text(), "PPMI");
    EXPECT_EQ(p.txtOperation[1]->text(), "PERMANENT PACEMAKER INSERTION");
    // Another section's item is not offered: nothing changes.
    p.txtOperation[1]->setText("PET");
    p.cmdProcedure->click();
    EXPECT_EQ(p.txtOperation[0]->text(), "PPMI");
    EXPECT_EQ(p.txtOperation[1]->text(), "PET");
    // By the button, picked from the list of several.
    p.txtOperation[1]->setText("PE");
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) { QTest::keyClick(d.txtSearch, Qt::Key_Return); });
    p.cmdProcedure->click();
    EXPECT_EQ(p.txtOperation[0]->text(), "PERI");
    // A failing search is reported; the boxes stay.
    server().failWhenTextContains("tbCoOtherRevenue", "Catalogue offline");
    msgbox.answer(vbOK);
    p.cmdProcedure->click();
    EXPECT_EQ(msgbox.last().text, errorBox("Catalogue offline"));
    EXPECT_EQ(p.txtOperation[0]->text(), "PERI");
}

// ---- the list of requests ------------------------------------------------------

class ScheduleRequestListTest : public ScheduleOperationTest {
protected:
    void request(const QString& idNum, const QString& status, const QString& station = "CCU")
    {
        insert("SCHEDULE..tbORRequest", {{"ScheduleDate", on(10, 8)}, {"IDNum", idNum}, {"HospNum", "H1"},
                                         {"ProcedureID", "CABG"}, {"SurgeonID", "D001"}, {"StationID", station},
                                         {"Status", status}, {"RequestedBy", "NURSE1"}});
    }
    QString status(int requestId)
    {
        return select(QStringLiteral("SELECT Status FROM schedule.tbORRequest WHERE RequestID = %1").arg(requestId))
            .rows[0][0]
            .toString();
    }
};

TEST_F(ScheduleRequestListTest, TheStationsRequestsAreColouredByStatusAndCounted)
{
    request("A1", "Pending");
    request("A1", "Revoked");
    request("A1", "CONFIRMED");
    request("A1", "Confirmed");
    request("A9", "Pending", "ICU"); // another station's
    frmScheduleRequestStatus dlg;
    EXPECT_EQ(dlg.windowTitle(), "List of Request Entered");
    FlexGrid& g = *dlg.mshflexPending;
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_FALSE(dlg.fraPendingRequest->isHidden());
    EXPECT_FALSE(dlg.cmdPending[1]->isEnabled());
    EXPECT_EQ(dlg.lblRecNum->text(), "1  out of  4");
    const std::map<QString, quint32> colours = {{"Revoked", 255}, {"CONFIRMED", 0xC00000}, {"Confirmed", 0xC00000}};
    for (int r = 1; r < g.Rows(); ++r) {
        const auto it = colours.find(g.TextMatrix(r, 8));
        for (int c = 0; c < g.Cols(); ++c)
            if (it != colours.end())
                EXPECT_EQ(g.CellForeColor(r, c), it->second) << r << "," << c;
            else
                EXPECT_NE(g.CellForeColor(r, c), 255u);
    }
    g.setRow(3);
    emit g.EnterCell();
    EXPECT_EQ(dlg.lblRecNum->text(), "3  out of  4");
    emit g.Click();
    EXPECT_TRUE(dlg.cmdPending[1]->isEnabled());
}

TEST_F(ScheduleRequestListTest, OnlyAnOpenRequestIsRevoked)
{
    request("A1", "Pending");   // 1
    request("A1", "Revoked");   // 2
    request("A1", "CONFIRMED"); // 3
    request("A1", "Confirmed"); // 4
    frmScheduleRequestStatus dlg;
    FlexGrid& g = *dlg.mshflexPending;
    const auto rowOf = [&g](int requestId) {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 9) == QString::number(requestId))
                return r;
        return -1;
    };
    const struct {
        int request;
        const char* refusal;
    } refused[] = {{2, "Can't revoke this request! It is already been REVOKED."},
                   {3, "Can't revoke this request! It is already been CONFIRMED."},
                   {4, "Can't revoke this request! It is already been CONFIRMED."}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.request);
        g.setRow(rowOf(c.request));
        emit g.Click();
        msgbox.answer(vbOK);
        dlg.cmdPending[1]->click();
        EXPECT_EQ(msgbox.last().text, c.refusal);
        EXPECT_EQ(msgbox.last().icon(), vbExclamation);
    }
    EXPECT_EQ(status(3), "CONFIRMED");

    g.setRow(rowOf(1));
    emit g.Click();
    msgbox.answer(vbNo);
    dlg.cmdPending[1]->click();
    EXPECT_EQ(msgbox.last().text, "Are you sure to revoke  this request?");
    EXPECT_EQ(status(1), "Pending");

    recordStatements();
    g.setRow(rowOf(1));
    emit g.Click();
    msgbox.answer(vbYes).answer(vbOK);
    dlg.cmdPending[1]->click();
    EXPECT_EQ(msgbox.last().text, "OR Schedule request successfully revoked.");
    EXPECT_EQ(sent("sp_Revoke_ORSchedule_Request"),
              QStringList({"SCHEDULE..sp_Revoke_ORSchedule_Request 'A1','H1','TNURSE',1"}));
    EXPECT_EQ(status(1), "Revoked");
    EXPECT_EQ(g.TextMatrix(rowOf(1), 8), "Revoked"); // listed again
    EXPECT_EQ(g.CellForeColor(rowOf(1), 1), 255u);
    EXPECT_FALSE(dlg.cmdPending[1]->isEnabled());

    // A number that is no number never reaches the server.
    const int row4 = rowOf(4);
    g.setTextMatrix(row4, 8, "Pending");
    g.setTextMatrix(row4, 9, "4 or 1=1");
    g.setRow(row4);
    emit g.Click();
    msgbox.answer(vbYes).answer(vbOK);
    dlg.cmdPending[1]->click();
    EXPECT_EQ(msgbox.last().text, errorBox("\"4 or 1=1\" is not a request number."));
}

TEST_F(ScheduleRequestListTest, AStationWithoutRequestsShowsNoListAndTheTabButtonOpensIt)
{
    request("A9", "Pending", "ICU");
    open();
    chooseTab(7);
    bool hidden = false;
    modal.once<frmScheduleRequestStatus>([&hidden](frmScheduleRequestStatus& d) {
        hidden = d.fraPendingRequest->isHidden();
        d.close();
    });
    page().cmdSaveSchedule[3]->click();
    EXPECT_TRUE(hidden);
}

} // namespace
