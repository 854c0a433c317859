#pragma once
// The receivable update's patient search: finds the discharged or billed
// stays that Accounts Receivable has not invoiced and hands the chosen one
// back through the receivable state, overwriting the patient list's shared
// selection as it goes. Loaded once per receivable window and only hidden
// between uses, so its fields and results stay.
#include <QDialog>

class FlexGrid;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class frmSearchRecievable : public QDialog {
    Q_OBJECT
public:
    explicit frmSearchRecievable(QWidget* parent = nullptr);
    ~frmSearchRecievable() override;

    QRadioButton* optPatientType[2] = {}; // In Patient, Out Patient (hidden)
    QLineEdit* txtSearch[3] = {};         // last name, hospital number, admission number
    QPushButton* Command1 = nullptr;      // &Search
    QPushButton* Command2 = nullptr;      // &Close
    FlexGrid* MSHFlexList = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblMessage = nullptr;

    void SearchReceivablePatients();
    void ColourResultRows();
    void ResetResultGrid();
    // Chooses the result grid's current line (double-click or Enter).
    void MSHFlexList_DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void shapeGrid();
    bool outPatientMode() const;
};
