#pragma once
// The doctor's fee picker: lists one doctor's active fees and hands back the
// amount picked. The caller sets DoctorCode and DoctorName, asks SearchRecord
// whether there is anything to pick, shows the dialog and reads
// SelectedDoctorFee. The three values outlive the window, as the callers
// read them after it closed.
#include <QDialog>

class FlexGrid;
class QGroupBox;
class QLabel;

class frmDoctorsFee : public QDialog {
    Q_OBJECT
public:
    explicit frmDoctorsFee(QWidget* parent = nullptr);
    ~frmDoctorsFee() override;

    static inline QString DoctorCode;
    static inline QString DoctorName;
    static inline double SelectedDoctorFee = 0;

    // True when the doctor has an active fee above 0; neither loads nor shows.
    static bool SearchRecord();
    // Shows the picker modally; True when a fee was picked. Only a list
    // found empty at loading may be left (with Esc) without a pick.
    static bool ShowPicker(QWidget* parent = nullptr);

    QLabel* lblDoctor = nullptr;
    FlexGrid* mshFlexDoctorsFee = nullptr;
    QGroupBox* fraMessage = nullptr;
    QLabel* lblMsg = nullptr;

    void LoadDoctorFees();
    void pick(); // double-click or Enter on the grid

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
