#pragma once
// The report date dialog: a From and a To date, neither after the server's
// today. OK hands back the dates the boxes show in Shell.ReportDateFrom and
// Shell.ReportDateTo, and refuses a box that shows no date; Cancel or closing
// leaves both empty. The caller may set another caption.
#include <QDialog>

class DateBox;
class QFrame;
class QLabel;
class QPushButton;

class frmReport : public QDialog {
    Q_OBJECT
public:
    // Reads the server clock (raises db::Error when it cannot) and empties both dates.
    explicit frmReport(QWidget* parent = nullptr);

    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QLabel* Label1 = nullptr; // "FROM"
    QLabel* Label2 = nullptr; // "TO"
    DateBox* dtpFrom = nullptr;
    DateBox* dtpTo = nullptr;
    QPushButton* cmdOption[2] = {}; // &OK, &CANCEL

    void cmdOption_Click(int index);
};
