#pragma once
// The workspace's "&Clinical Summary" tab: the patient's personal data and
// the list of the patient's confinements up to the admission in the header,
// one of which the nurse picks for its clinical summary.
#include "workspace/WorkspacePage.h"

class FlexGrid;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;

class ClinicalSummaryPage : public WorkspacePage {
    Q_OBJECT
public:
    explicit ClinicalSummaryPage(frmFinal& workspace);

    QGroupBox* fraPersonalInformation = nullptr;
    // Value labels of the personal data: 9 address, 12 birth place,
    // 13 nationality, 14 religion, 15 civil status, 16 spouse, 17 father,
    // 18 mother.
    QLabel* lblClinHEad[19] = {};
    QGroupBox* fraConfinements = nullptr;
    FlexGrid* mshflexClin = nullptr;
    QTextEdit* rtbClinical = nullptr;
    QPushButton* cmdClinicalOption[2] = {}; // 0 "Refresh", 1 "Print"
    QPushButton* cmdClinical[2] = {};       // 0 "&View", 1 "Exit"

    // The admission number of the confinement last clicked (empty before).
    QString SelectedConfinementAdmission;

    // Empties the summary text and loads the personal data and confinements
    // of the header's patient. Raises db::Error.
    void LoadClinicalSummary();

    // The clinical summary report of an admission in a new viewer window.
    // Raises the report engine's errors.
    static void ShowClinicalSummary(const QString& idNum);

    // Handlers.
    void mshflexClin_Click();
    void cmdClinical_Click(int index);
    void cmdClinicalOption_Click(int index);

    void loadPage() override { LoadClinicalSummary(); }
    void clearPage() override;

private:
    void layoutConfinements();
};
