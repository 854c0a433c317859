#pragma once
// "Discharge Instructions & Medications Sheet": for each patient to be
// discharged or discharged today, the discharge instructions, the home
// medications and the follow-up check-up, saved and printed for the patient.
#include "discharge/QueueWindow.h"

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class frmDCRInstructionMedicationSheet : public QueueWindow {
    Q_OBJECT
public:
    explicit frmDCRInstructionMedicationSheet(QWidget* parent = nullptr);

    bool Form_Load();
    void LoadInstructionSheetList();
    void mshFlexDcrList_DblClick();
    void mshFlexDcrList_EnterCell();
    void cmdRefreshList_Click();
    void lblExit_Click(int index) override;
    // Whether any of the four sheet texts, trimmed, differs from its loaded value.
    bool isChanged() const;

    static constexpr quint32 ForDischargeColour = 0x008000;
    static constexpr quint32 DischargedColour = 0x0040C0;
    static constexpr quint32 EvenRowColour = 0xFEE2C5;
    static constexpr quint32 OddRowColour = 0xFFFFFF;

    FlexGrid* mshFlexDcrList = nullptr;
    QToolButton* cmdRefreshList = nullptr;
    QLineEdit* txtIDnum = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtCS = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtADMDate = nullptr;
    QLineEdit* txtADMTime = nullptr;
    QLineEdit* txtDcrDate = nullptr;
    QLineEdit* txtDcrTime = nullptr;
    QLineEdit* txtDoctors = nullptr;
    QPlainTextEdit* txtFinalDiagnosis = nullptr;
    QPlainTextEdit* txtDCRInstructions = nullptr;
    QPlainTextEdit* txtDCRMedications = nullptr;
    QLineEdit* txtCheckUp = nullptr;
    QLineEdit* txtCheckInOn = nullptr;

    long long TransNum() const { return transNum_; }

protected:
    void backToList() override { reset(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reset();
    void saveAndPrint();

    QString loadedInstructions_, loadedMedications_, loadedCheckUp_, loadedCheckInOn_;
    QString patientName_;
    long long transNum_ = 0;
};
