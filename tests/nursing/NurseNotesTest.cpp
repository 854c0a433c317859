// The Nurses Notes tab: the defaults of a new note and the past notes.
#include "NursingFixture.h"

#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "nursing/NurseNotesPage.h"
#include "workspace/frmFinal.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

class NurseNotesTest : public NursingFixture {
protected:
    void SetUp() override
    {
        NursingFixture::SetUp();
        addEmployee("NURSE1", "n1", "DE GUZMAN", "ANNA MARIE");
        addEmployee("NURSE2", "n2", "ESPIRITU", "KEVIN");
    }
    void note(int transNum, const QString& idNum, const QDateTime& when, const QString& shift, const QString& text,
              const QString& user)
    {
        insert("STATION..tbNurseNotes", {{"TransNum", transNum}, {"IDNum", idNum}, {"TransDate", when},
                                         {"Dayshift", shift}, {"Notes", text}, {"UserID", user}});
    }
    FlexGrid& list() const { return *notes().mshflexPrevNotes; }
    void click(int row)
    {
        list().setRow(row);
        emit list().Click();
    }
};

TEST_F(NurseNotesTest, TheDefaultShiftChangesAt6At14AndAt22)
{
    const struct {
        QTime time;
        const char* shift;
    } cases[] = {{QTime(0, 30), "10PM-6AM"},  {QTime(5, 59, 59), "10PM-6AM"}, {QTime(6, 0), "6AM-2PM"},
                 {QTime(13, 59, 59), "6AM-2PM"}, {QTime(14, 0), "2PM-10PM"}, {QTime(21, 59, 59), "2PM-10PM"},
                 {QTime(22, 0), "10PM-6AM"}, {QTime(23, 0), "10PM-6AM"}};
    open();
    chooseTab(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.toString().toStdString());
        server().setFixedClock(QDateTime(QDate(2025, 3, 8), c.time));
        notes().LoadNursesNotes();
        EXPECT_EQ(notes().cboShift[0]->currentText(), c.shift);
        EXPECT_EQ(notes().dtpNotes[1]->time(), c.time);
    }
}

TEST_F(NurseNotesTest, ANewNoteIsDatedWithinTheStayAndItsDraftSurvivesAVisitElsewhere)
{
    open();
    chooseTab(4);
    NurseNotesPage& p = notes();
    EXPECT_EQ(p.dtpNotes[0]->minimumDate(), QDate(2025, 3, 5)); // the admission's date
    EXPECT_EQ(p.dtpNotes[0]->maximumDate(), QDate(2025, 3, 8)); // the server's today
    EXPECT_EQ(p.dtpNotes[0]->date(), QDate(2025, 3, 8));
    EXPECT_EQ(p.dtpNotes[1]->time(), QTime(14, 15, 9));
    p.dtpNotes[0]->setDate(QDate(2025, 3, 4));
    EXPECT_EQ(p.dtpNotes[0]->date(), QDate(2025, 3, 5));
    p.dtpNotes[0]->setDate(QDate(2025, 3, 9));
    EXPECT_EQ(p.dtpNotes[0]->date(), QDate(2025, 3, 8));

    EXPECT_FALSE(p.cmdSaveNotes[0]->isEnabled());
    QTest::keyClicks(p.txtNotesEntry, "Patient slept well");
    EXPECT_TRUE(p.cmdSaveNotes[0]->isEnabled());
    p.cboShift[0]->setCurrentText("6AM-2PM");

    server().setFixedClock(QDateTime(QDate(2025, 3, 8), QTime(22, 30)));
    chooseTab(0);
    chooseTab(4);
    EXPECT_EQ(p.txtNotesEntry->toPlainText(), "Patient slept well");
    EXPECT_EQ(p.dtpNotes[1]->time(), QTime(22, 30));
    EXPECT_EQ(p.cboShift[0]->currentText(), "10PM-6AM");

    // Another patient never inherits the draft.
    patient("H2", "SANTOS");
    admit("A2", "H2", admitted());
    open("H2", "A2");
    EXPECT_TRUE(p.txtNotesEntry->toPlainText().isEmpty());
    EXPECT_FALSE(p.cmdSaveNotes[0]->isEnabled());
}

TEST_F(NurseNotesTest, PastNotesAreListedWithTheirAuthorsAndShownWhenClicked)
{
    note(11, "A1", QDateTime(QDate(2025, 3, 6), QTime(7, 30)), "6AM-2PM", "Received from ER.", "NURSE1");
    note(12, "A1", QDateTime(QDate(2025, 3, 7), QTime(23, 5)), "10PM-6AM", "Slept well.\r\nNo chest pain.", "NURSE2");
    note(13, "A9", QDateTime(QDate(2025, 3, 7), QTime(9, 0)), "6AM-2PM", "Another patient.", "NURSE1");
    open();
    chooseTab(4);
    NurseNotesPage& p = notes();
    ASSERT_EQ(list().Rows(), 3);
    EXPECT_TRUE(list().isEnabled());
    const QStringList first = {"03/06/2025 07:30:00 AM", "6AM-2PM", "DE GUZMAN, ANNA MARIE", "NURSE1", "11"};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(list().TextMatrix(1, c), first[c - 1]) << "column " << c;
    EXPECT_EQ(list().TextMatrix(2, 3), "ESPIRITU, KEVIN");
    EXPECT_EQ(list().TextMatrix(0, 3), "Entered By");
    EXPECT_EQ(list().ColWidth(5), 0); // the note number stays hidden
    EXPECT_FALSE(p.cmdSaveNotes[1]->isEnabled());

    click(2);
    EXPECT_EQ(p.lblInfo[13]->text(), " ESPIRITU, KEVIN");
    EXPECT_TRUE(p.cmdSaveNotes[1]->isEnabled());
    EXPECT_FALSE(p.cmdSaveNotes[2]->isEnabled());
    EXPECT_EQ(p.dtpNotes[2]->date(), QDate(2025, 3, 7));
    EXPECT_EQ(p.dtpNotes[3]->time(), QTime(23, 5));
    EXPECT_EQ(p.cboShift[1]->currentText(), "10PM-6AM");
    EXPECT_EQ(p.txtPrevNotes->toPlainText(), "Slept well.\nNo chest pain.");
    EXPECT_TRUE(p.cmdNotesPrint->isEnabled());

    // A note gone from the table meanwhile: its author shows, the last note
    // shown stays, and it cannot be printed.
    sqlite("DELETE FROM station.tbNurseNotes WHERE TransNum = 11");
    click(1);
    EXPECT_EQ(p.lblInfo[13]->text(), " DE GUZMAN, ANNA MARIE");
    EXPECT_TRUE(p.cmdSaveNotes[1]->isEnabled());
    EXPECT_FALSE(p.cmdNotesPrint->isEnabled());
    EXPECT_EQ(p.txtPrevNotes->toPlainText(), "Slept well.\nNo chest pain.");

    // A note number that is no number never reaches the server.
    list().setTextMatrix(2, 5, "12 or 1=1");
    click(2);
    EXPECT_FALSE(p.cmdNotesPrint->isEnabled());
}

TEST_F(NurseNotesTest, AnAdmissionWithoutNotesShowsADisabledEmptyList)
{
    open();
    chooseTab(4);
    NurseNotesPage& p = notes();
    EXPECT_EQ(list().Rows(), 2);
    EXPECT_FALSE(list().isEnabled());
    click(1);
    EXPECT_TRUE(p.lblInfo[13]->text().isEmpty());
    EXPECT_FALSE(p.cmdSaveNotes[1]->isEnabled());
}

TEST_F(NurseNotesTest, FailuresOfTheLoadAndOfThePastNoteAreReported)
{
    note(11, "A1", QDateTime(QDate(2025, 3, 6), QTime(7, 30)), "6AM-2PM", "Received from ER.", "NURSE1");
    open();
    chooseTab(4);
    server().failWhenTextContains("tbNurseNotes where transnum", "Note unreadable");
    msgbox.answer(vbOK);
    click(1);
    EXPECT_EQ(msgbox.last().text, errorBox("Note unreadable"));

    server().failWhenTextContains("Nurse_GetNotes", "Notes unreadable");
    server().setFixedClock(QDateTime(QDate(2025, 3, 8), QTime(16, 0)));
    msgbox.answer(vbOK);
    chooseTab(0);
    chooseTab(4);
    EXPECT_EQ(msgbox.last().text, errorBox("Notes unreadable"));
    EXPECT_EQ(notes().cboShift[0]->currentText(), "2PM-10PM"); // set before the failure
}

// A nurse writes, corrects and prints notes; after each step the buttons and
// the panel are as the step leaves them.
TEST_F(NurseNotesTest, SavingAndCorrectingNotesStepByStep)
{
    note(11, "A1", QDateTime(QDate(2025, 3, 5), QTime(11, 0)), "6AM-2PM", "Admitted.", "NURSE1");
    note(12, "A1", QDateTime(QDate(2025, 3, 7), QTime(9, 0)), "6AM-2PM", "Stable.", "NURSE2");
    open();
    chooseTab(4);
    NurseNotesPage& p = notes();
    const auto noteRow = [this](int transNum) {
        return select(QStringLiteral("SELECT TransDate, Dayshift, Notes, UserID, StationID FROM station.tbNurseNotes "
                                     "WHERE TransNum = %1")
                          .arg(transNum))
            .rows;
    };
    const auto rowOf = [this](const QString& text) {
        for (int r = 1; r < list().Rows(); ++r)
            if (notes().mshflexPrevNotes->TextMatrix(r, 5) == text)
                return r;
        return -1;
    };
    const QString noteNumber13 = "13"; // the new note's number: the server gives the next one

    const struct Step {
        const char* what;
        std::function<void()> act;
        bool save, edit, update, panel;
        std::function<void()> check;
    } steps[] = {
        {"an empty note is not saved and asks for no access code",
         [&] {
             p.txtNotesEntry->setPlainText("x");
             p.txtNotesEntry->clear(); // an emptied note enables Save too
             msgbox.answer(vbOK);
             p.cmdSaveNotes[0]->click();
             EXPECT_EQ(msgbox.last().text, "No data to save.");
             EXPECT_EQ(msgbox.last().icon(), vbInformation);
             EXPECT_EQ(msgbox.last().title, "Notification");
             EXPECT_TRUE(modal.shown().isEmpty());
         },
         false, false, false, false, [&] { EXPECT_EQ(count("station.tbNurseNotes"), 2); }},
        {"no access code: Yes asks again, No gives up",
         [&] {
             p.txtNotesEntry->setPlainText("Patient's BP stable, 'no' complaints");
             p.dtpNotes[0]->setDate(QDate(2025, 3, 6));
             p.dtpNotes[1]->setTime(QTime(20, 45, 10));
             p.cboShift[0]->setCurrentText("2PM-10PM");
             accessCode("", "");
             msgbox.answer(vbYes);
             accessCode("", "");
             msgbox.answer(vbNo);
             p.cmdSaveNotes[0]->click();
             ASSERT_EQ(msgbox.shown().size(), 2u);
             EXPECT_EQ(msgbox.last().text,
                       "Unable to continue this transaction! \r\nAre you sure you want to save Nurses Notes?");
             EXPECT_EQ(msgbox.last().buttons, vbYesNo + vbInformation);
             EXPECT_EQ(msgbox.last().title, "Notification");
         },
         true, false, false, false, [&] { EXPECT_EQ(count("station.tbNurseNotes"), 2); }},
        {"the note is saved with the picked date and time, apostrophes as back-quotes",
         [&] {
             accessCode("NURSE1", "n1");
             p.cmdSaveNotes[0]->click();
         },
         true, false, false, false,
         [&] {
             const auto rows = noteRow(13);
             ASSERT_EQ(rows.size(), 1u);
             EXPECT_EQ(rows[0][0].toDateTime(), QDateTime(QDate(2025, 3, 6), QTime(20, 45, 10)));
             EXPECT_EQ(rows[0][1].toString(), "2PM-10PM");
             EXPECT_EQ(rows[0][2].toString(), "Patient`s BP stable, `no` complaints");
             EXPECT_EQ(rows[0][3].toString(), "NURSE1");
             EXPECT_EQ(rows[0][4].toString(), "CCU");
             EXPECT_TRUE(p.txtNotesEntry->toPlainText().isEmpty());
             EXPECT_EQ(p.dtpNotes[0]->date(), QDate(2025, 3, 8));
             EXPECT_EQ(list().Rows(), 4);
             EXPECT_EQ(rowOf(noteNumber13), 2); // listed by its date
         }},
        {"another nurse's note is refused at Edit, naming its author",
         [&] {
             click(rowOf("12"));
             accessCode("NURSE1", "n1");
             msgbox.answer(vbOK);
             p.cmdSaveNotes[1]->click();
             EXPECT_EQ(msgbox.last().text, "You are not allowed to edit these notes entered by: ESPIRITU, KEVIN");
             EXPECT_EQ(msgbox.last().icon(), vbCritical);
             EXPECT_EQ(msgbox.last().title, "Notification");
         },
         true, false, false, false, [&] { EXPECT_TRUE(p.txtPrevNotes->isReadOnly()); }},
        {"her own note opens for correction",
         [&] {
             click(rowOf(noteNumber13));
             accessCode("NURSE1", "n1");
             p.cmdSaveNotes[1]->click();
         },
         true, true, true, true, [&] { EXPECT_FALSE(p.txtPrevNotes->isReadOnly()); }},
        {"a reload of the list leaves the correction open on the same note",
         [&] {
             chooseTab(0);
             chooseTab(4);
             EXPECT_EQ(list().Row(), 1); // note 11, also hers
         },
         true, false, true, true, nullptr},
        {"Update stores the correction into the note Edit opened, without the dialog",
         [&] {
             p.dtpNotes[2]->setDate(QDate(2025, 3, 7));
             p.dtpNotes[3]->setTime(QTime(6, 5));
             p.cboShift[1]->setCurrentText("10PM-6AM");
             p.txtPrevNotes->setPlainText("Corrected: it's fine");
             msgbox.answer(vbOK);
             p.cmdSaveNotes[2]->click();
             EXPECT_EQ(msgbox.last().text, "Nurses notes successfully updated.");
             EXPECT_EQ(msgbox.last().icon(), vbInformation);
             EXPECT_TRUE(modal.shown().isEmpty());
         },
         true, false, false, false,
         [&] {
             const auto rows = noteRow(13);
             ASSERT_EQ(rows.size(), 1u);
             EXPECT_EQ(rows[0][0].toDateTime(), QDateTime(QDate(2025, 3, 7), QTime(6, 5)));
             EXPECT_EQ(rows[0][1].toString(), "10PM-6AM");
             EXPECT_EQ(rows[0][2].toString(), "Corrected: it`s fine");
             EXPECT_EQ(rows[0][3].toString(), "NURSE1"); // the author stays
             EXPECT_EQ(noteRow(11)[0][2].toString(), "Admitted."); // the note listed first is untouched
             EXPECT_TRUE(p.txtPrevNotes->isReadOnly());
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        msgbox.clear();
        modal.clear();
        step.act();
        msgbox.expectAllUsed();
        modal.expectAllUsed();
        EXPECT_EQ(p.cmdSaveNotes[0]->isEnabled(), step.save);
        EXPECT_EQ(p.cmdSaveNotes[1]->isEnabled(), step.edit);
        EXPECT_EQ(p.cmdSaveNotes[2]->isEnabled(), step.update);
        for (QWidget* w : std::initializer_list<QWidget*>{p.dtpNotes[2], p.dtpNotes[3], p.cboShift[1], p.txtPrevNotes})
            EXPECT_EQ(w->isEnabled(), step.panel) << w->objectName().toStdString();
        if (step.check)
            step.check();
    }
}

// Update repeats the author test with whoever the access-code dialog accepted last.
TEST_F(NurseNotesTest, UpdateIsRefusedWhenAnotherUserWasAcceptedMeanwhile)
{
    note(11, "A1", QDateTime(QDate(2025, 3, 6), QTime(7, 30)), "6AM-2PM", "Received from ER.", "NURSE1");
    open();
    chooseTab(4);
    NurseNotesPage& p = notes();
    click(1);
    accessCode("NURSE1", "n1");
    p.cmdSaveNotes[1]->click();
    Shell.ValidatedUserID = "NURSE2";
    p.txtPrevNotes->setPlainText("Changed");
    msgbox.answer(vbOK);
    p.cmdSaveNotes[2]->click();
    EXPECT_EQ(msgbox.last().text, "You are not allowed to edit these notes entered by: DE GUZMAN, ANNA MARIE");
    EXPECT_FALSE(p.cmdSaveNotes[1]->isEnabled());
    EXPECT_TRUE(p.txtPrevNotes->isEnabled()); // the panel stays as it was
    EXPECT_EQ(select("SELECT Notes FROM station.tbNurseNotes").rows[0][0].toString(), "Received from ER.");
}

TEST_F(NurseNotesTest, PrintShowsTheNoteOfTheCurrentRow)
{
    HospitalSettings.HospitalAddress = "1250 Rizal Avenue, Caloocan City";
    note(11, "A1", QDateTime(QDate(2025, 3, 6), QTime(7, 30)), "6AM-2PM", "Received from ER.", "NURSE1");
    note(12, "A1", QDateTime(QDate(2025, 3, 7), QTime(23, 5)), "10PM-6AM", "Slept well.", "NURSE2");
    open();
    chooseTab(4);
    EXPECT_FALSE(notes().cmdNotesPrint->isEnabled());
    click(2);
    notes().cmdNotesPrint->click();
    const ShownReport s = shown();
    EXPECT_EQ(s.file, "NursesNotes.rpt");
    EXPECT_EQ(s.params, QStringList({"A1", "12", "1250 Rizal Avenue, Caloocan City"}));
    EXPECT_EQ(s.caption, "Nurses Notes");
    for (const char* text : {"Slept well.", "10PM-6AM", "03/07/2025 11:05 PM", "ESPIRITU, KEVIN",
                             "1250 Rizal Avenue, Caloocan City", "DELA CRUZ, ROBERTO MANALO"})
        EXPECT_TRUE(s.html.contains(text)) << text;
    EXPECT_FALSE(s.html.contains("Received from ER."));
}

} // namespace
