// The Nurses Notes tab: the defaults of a new note and the past notes.
#include "NursingFixture.h"

#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "nursing/NurseNotesPage.h"
#include "workspace/frmFinal.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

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

} // namespace
