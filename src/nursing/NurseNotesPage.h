#pragma once
// The workspace's "&Nurses Notes" tab: a notebook with the entry of a new note
// (its date, time and shift preset from the server's clock at every visit,
// its text kept until it is saved) and the admission's past notes, one of
// which is shown with its author when it is clicked.
#include "workspace/WorkspacePage.h"

class FlexGrid;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTime;

class NurseNotesPage : public WorkspacePage {
    Q_OBJECT
public:
    explicit NurseNotesPage(frmFinal& workspace);

    QTabWidget* SSNotebookNotes = nullptr; // "Notes Entry", "Past Notes"
    // 0 date and 1 time of the new note; 2 date and 3 time of the note shown.
    QDateTimeEdit* dtpNotes[4] = {};
    QComboBox* cboShift[2] = {}; // 0 the new note's shift, 1 the shown note's
    QPlainTextEdit* txtNotesEntry = nullptr;
    QPushButton* cmdSaveNotes[3] = {}; // "Save", "Edit", "Update"
    FlexGrid* mshflexPrevNotes = nullptr;
    QLabel* lblInfo[14] = {}; // member 13: the author of the note shown
    QPlainTextEdit* txtPrevNotes = nullptr;
    QPushButton* cmdNotesPrint = nullptr;
    QPushButton* cmdNotesExit = nullptr;

    // Presets the new note from the server's clock, within the stay's dates,
    // and lists the admission's notes. A failure shows the error box; what
    // was set before it stays.
    void LoadNursesNotes();

    // The shift a note written at `time` belongs to: "6AM-2PM" from 06:00,
    // "2PM-10PM" from 14:00, "10PM-6AM" from 22:00.
    static QString shiftAt(const QTime& time);

    // Handlers.
    void mshflexPrevNotes_Click();
    void txtNotesEntry_Change();
    void cmdSaveNotes_Click(int index);
    void cmdNotesPrint_Click();
    void cmdNotesExit_Click();

    void loadPage() override { LoadNursesNotes(); }
    // Another patient: the list, the note shown and the draft go.
    void clearPage() override;

private:
    void layoutNotes();
    void showPastNote();
    void saveNote();
    void openCorrection();
    void storeCorrection();
    // The author test of a correction: a refusal names the author and
    // disables "Edit".
    bool authorOf(const QString& transNum, const QString& author);
    void setCorrectionOpen(bool open);
    static QString pickedMoment(const QDateTimeEdit& date, const QDateTimeEdit& time);

    // The note Edit opened: Update stores into it alone.
    QString correctedNote_;
    QString correctedAuthor_;
};
