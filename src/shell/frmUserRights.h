#pragma once
// The user-rights window: choose an employee of the station, tick the rights
// the employee holds and save the list.
#include <QDialog>

class FlexGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class frmUserRights : public QDialog {
    Q_OBJECT
public:
    explicit frmUserRights(QWidget* parent = nullptr);
    ~frmUserRights() override;

    // The right number of a line of lstRights: its last two characters, trimmed.
    static QString RightOfLine(const QString& line);

    QLabel* lblHeading = nullptr;
    QGroupBox* fraSearchUser = nullptr; // "1. Search User"
    QLineEdit* txtEmployeeID = nullptr;
    QToolButton* cmdSearch = nullptr;
    QLineEdit* txtEmployee = nullptr;
    QGroupBox* fraUserRights = nullptr; // "2. Select User Rights"
    QCheckBox* chkSelectAll = nullptr;
    QListWidget* lstRights = nullptr;
    QGroupBox* fmeUsers = nullptr;
    FlexGrid* grdUsers = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void LoadRightsList();
    void LoadUserRights();
    void search();
    void pickUser();
    void cmdSave_Click();
};
