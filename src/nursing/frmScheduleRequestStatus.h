#pragma once
// "List of Request Entered": the station's operating-room requests with their
// status, revoked ones in red and confirmed ones in dark blue; an open one
// can be revoked by the signed-on user.
#include <QDialog>

class FlexGrid;
class QGroupBox;
class QLabel;
class QPushButton;

class frmScheduleRequestStatus : public QDialog {
    Q_OBJECT
public:
    explicit frmScheduleRequestStatus(QWidget* parent = nullptr);

    QGroupBox* fraPendingRequest = nullptr;
    FlexGrid* mshflexPending = nullptr;
    QPushButton* cmdPending[3] = {}; // 1 "Revoke", 2 "Exit"
    QLabel* lblRecNum = nullptr;

    // Reads the list afresh; a failure shows the error box.
    void Form_Load();
    void PaintRequestStatus();

    void cmdPending_Click(int index);
    void mshflexPending_Click();
    void mshflexPending_EnterCell();

private:
    void revoke();
};
