#pragma once
// "Precautions Entry": reads the precautions of the workspace's stay and,
// after the acting user confirms with his access code, saves a change.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class frmFinal;

class frmPrecautions : public QDialog {
    Q_OBJECT
public:
    explicit frmPrecautions(frmFinal& workspace, QWidget* parent = nullptr);

    QLabel* lblHeading = nullptr;
    QLabel* lblDetails = nullptr;
    QPlainTextEdit* txtPrecautions = nullptr;
    QPushButton* cmdBtn[2] = {}; // 0 "Close", 1 "Edit" / "Save"

    void cmdBtn_Click(int index);

private:
    void save();
    frmFinal& workspace_;
};
