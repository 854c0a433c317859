#pragma once
// The wording of a diagnosis of the case-rate order: a list of the insurer's
// possible descriptions of the ICD code to pick from, and the final text,
// written into the current row of the order's diagnosis grid on OK.
#include <QDialog>

class FlexGrid;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class frmHBPSCaseRate;

class frmSpecificDiagnosis : public QDialog {
    Q_OBJECT
public:
    explicit frmSpecificDiagnosis(frmHBPSCaseRate& order, QWidget* parent = nullptr);

    // The list: the code's sub-descriptions, else the ";"-parts of the text.
    void SplitDiagnosis(const QString& description, const QString& icdCode);
    // The list: the one description given.
    void SetDiagnosis(const QString& description);

    QLineEdit* txtICD = nullptr;
    FlexGrid* flxDiagnoses = nullptr;
    QPlainTextEdit* txtFinal = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setFinalEnabled(bool enabled);
    void ok();
    frmHBPSCaseRate& order_;
};
