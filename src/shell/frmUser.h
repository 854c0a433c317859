#pragma once
// The employee picker: the employee chosen is in Shell.PickedEmployeeCode and
// Shell.PickedEmployeeName, both empty when the picker was closed without a choice.
#include <QDialog>

class FlexGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmUser : public QDialog {
    Q_OBJECT
public:
    explicit frmUser(QWidget* parent = nullptr);
    ~frmUser() override;

    QLabel* lblHeading = nullptr;
    QLineEdit* txtEmployeeID = nullptr;
    QToolButton* cmdSearch = nullptr;
    QLineEdit* txtEmployee = nullptr;
    QGroupBox* fmeUsers = nullptr;
    FlexGrid* grdUsers = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void search();
    void pickUser();
};
