#pragma once
// "Patient Information": the numbers, name, admission date and room of the
// patient selected in the patient list.
#include <QDialog>

class FlexGrid;
class QLabel;

class frmInfo : public QDialog {
    Q_OBJECT
public:
    // Shows the patient of row `row` of the patient list `list`.
    frmInfo(const FlexGrid& list, int row, QWidget* parent = nullptr);

    QLabel* lblPatient = nullptr;
    QLabel* lblInfo[4] = {}; // hospital number, admission number, admission date, room
};

// Inquiry, "Personal Info": the window for the list row InfoListRow, modal.
// Does nothing while the patient list is not loaded.
void ShowPatientInfo();
