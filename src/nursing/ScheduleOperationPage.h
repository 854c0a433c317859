#pragma once
// The workspace's "Schedule Operation" tab: the operating rooms' day on the
// right, the month calendar that picks the day, and the request for an
// operation on the header's admission with its procedure, surgeon and
// anesthesiologist look-ups. A picked operation shows in a details panel.
#include "workspace/WorkspacePage.h"

class DaySchedule;
class QDateTime;
class QCalendarWidget;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class ScheduleOperationPage : public WorkspacePage {
    Q_OBJECT
public:
    explicit ScheduleOperationPage(frmFinal& workspace);

    // 0 "Save", 1 "Exit", 2 the details panel's "Exit", 3 "List of Requests Entered".
    QPushButton* cmdSaveSchedule[4] = {};
    QCalendarWidget* MonthView1 = nullptr;
    QGroupBox* fraSchedule = nullptr;
    QDateEdit* dtpSchedule[1] = {};
    QComboBox* cboStartTime = nullptr;
    // Index 0 the code (filled by the search only), 1 the name typed.
    QLineEdit* txtOperation[2] = {};
    QToolButton* cmdProcedure = nullptr;
    QLineEdit* txtSurgeon[2] = {};
    QToolButton* Command1 = nullptr;
    QLineEdit* txtAnesthesiologist[2] = {};
    QToolButton* Command2 = nullptr;
    QPlainTextEdit* txtScheduleRemarks = nullptr;
    DaySchedule* Schedule1 = nullptr;
    QGroupBox* pictSchedule = nullptr; // "Scheduled Details"
    QLineEdit* txtScheduleRoom[3] = {};  // member 2: the room
    QLineEdit* txtDuration[6] = {};      // 2 start, 3 length, 4 details (multi-line in look), 5 date
    QPlainTextEdit* txtDetails = nullptr; // what member 4 holds, shown in full

    // The rooms and the day's settings; a failure shows the error box.
    void InitORScheduler();
    // The operations of the calendar's day; a failure shows the error box.
    void LoadDaySchedule();
    // The request back to its defaults from the server's clock, read afresh,
    // and the calendar's day reloaded.
    void ResetScheduleRequest();

    // Handlers.
    void MonthView1_DateClick(const QDate& date);
    void txtOperation_KeyPress(int index, int& keyAscii);
    void txtSurgeon_KeyPress(int index, int& keyAscii);
    void txtAnesthesiologist_KeyPress(int index, int& keyAscii);
    void Command1_Click();
    void Command2_Click();
    void Schedule1_EntryPicked(int index);
    void cmdSaveSchedule_Click(int index);
    void cmdProcedure_Click();

    // The first visit: the calendar on the server's day, the rooms and the request's defaults.
    void loadPage() override;
    void clearPage() override;

private:
    // The doctor search of a name and code pair; true when a doctor was found.
    bool searchDoctor(QLineEdit* (&pair)[2]);
    void doctorKey(QLineEdit* (&pair)[2], int index, int& keyAscii);
    void clearRequestFields();
    // The checks and the one statement of a request; raises db::Error.
    void saveScheduleRequest();
    // The picked date at the starting hour typed or chosen; db::Error when the hour is no time.
    QDateTime requestedMoment() const;
};
