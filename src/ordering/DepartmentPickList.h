#pragma once
// What the seven department pick lists share: a window holding its
// department's catalogue as a check-box list, a hidden box with the "Other
// Departments" entry that opened it, and a Close button. The windows live
// hidden while the workspace is open, so their ticks last from one opening to
// the next; the workspace refills their lists when it starts its request tab
// afresh.
#include <QDialog>

class CheckList;
class QLineEdit;
class QPushButton;

class DepartmentPickList : public QDialog {
    Q_OBJECT
public:
    struct Names {
        const char* window;     // "frmCTfile"
        const char* caption;    // "CT Scan Examinations"
        const char* department; // "CT"
        const char* catalogue;  // "STATION..CTExams"
        const char* list;       // "lstListCT"
        const char* departmentBox;
        const char* closeButton;
        bool closeBox = false; // a close box in the title bar
    };

    const QString& department() const { return department_; }
    const QString& catalogue() const { return catalogue_; }
    CheckList* list() const { return list_; }

protected:
    DepartmentPickList(const Names& names, QWidget* parent);

    QLineEdit* departmentBox() const { return departmentBox_; }
    QPushButton* closeButton() const { return closeButton_; }

private:
    QString department_;
    QString catalogue_;
    CheckList* list_ = nullptr;
    QLineEdit* departmentBox_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};
