#pragma once
// The workspace's "Vita&L Signs" tab: the readings of the admission in the
// header and the entry of a new one, whose values are checked as the nurse
// types them and again when the reading is saved.
#include "workspace/WorkspacePage.h"

class FlexGrid;
class QGroupBox;
class QLineEdit;
class QPushButton;

class VitalSignsPage : public WorkspacePage {
    Q_OBJECT
public:
    explicit VitalSignsPage(frmFinal& workspace);

    QGroupBox* fraVitalSigns = nullptr;
    QLineEdit* txtBloodPressure[2] = {}; // 0 systolic, 1 diastolic
    QLineEdit* txtTemperature = nullptr;
    QLineEdit* txtRespiratoryrate = nullptr;
    QLineEdit* txtPulserate = nullptr;
    // The readings list is member 3; members 0 to 2 are the activity tab's lists.
    FlexGrid* mshflexProcessed[4] = {};
    QPushButton* cmdPrintVitalSigns = nullptr;
    QPushButton* cmdSaveVitalSign = nullptr;
    QPushButton* cmdVitalExit[2] = {}; // 0 "&Exit", 1 "&Refresh"

    // Empties the entry boxes and reloads the readings of the header's
    // admission; "Print &Vital Signs" is enabled when there is one. Raises
    // db::Error (the list then stays as far as it got).
    void Get_VitalSigns();

    // Key handlers of the entry boxes: a key set to 0 is swallowed. Enter runs
    // the box's check and, when it passes, moves on as Tab does.
    void txtBloodPressure_KeyPress(int index, int& keyAscii);
    void txtTemperature_KeyPress(int& keyAscii);
    void txtRespiratoryrate_KeyPress(int& keyAscii);
    void txtPulserate_KeyPress(int& keyAscii);

    // The blood pressure as it may be kept: each pressure within 0 to 300
    // mmHg, the diastolic not above the systolic. `box` is the box whose
    // Enter asks (0 systolic, 1 diastolic) or -1 for the whole reading; a
    // refusal shows its message and puts the focus back in the systolic box.
    bool checkBloodPressure(int box);

    // Buttons.
    void cmdVitalExit_Click(int index);
    void cmdSaveVitalSign_Click();
    void cmdPrintVitalSigns_Click();

    void loadPage() override { Get_VitalSigns(); }
    void clearPage() override;

private:
    // A key in a box that asks about an unusual value on Enter: "Yes" (or
    // a usual value) moves on, "No" keeps the focus in the box.
    void askOnEnter(QLineEdit& box, int& keyAscii, bool unusual);
    void layoutReadings();
};
