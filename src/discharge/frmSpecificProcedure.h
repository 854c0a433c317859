#pragma once
// The final wording of a procedure of the case-rate order, beside the
// catalogue's description of its RVS code; written into the current row of
// the order's diagnosis grid on OK.
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class frmHBPSCaseRate;

class frmSpecificProcedure : public QDialog {
    Q_OBJECT
public:
    explicit frmSpecificProcedure(frmHBPSCaseRate& order, QWidget* parent = nullptr);

    QLineEdit* txtRVS = nullptr;
    QPlainTextEdit* txtOriginalProcedure = nullptr;
    QPlainTextEdit* txtProcedure = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void ok();
    frmHBPSCaseRate& order_;
};
