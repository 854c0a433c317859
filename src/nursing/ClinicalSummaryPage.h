#pragma once
// The workspace's "&Clinical Summary" tab: the patient's personal data and
// the list of the patient's confinements up to the admission in the header,
// one of which the nurse picks for its clinical summary.
#include "db/Recordset.h"
#include "workspace/WorkspacePage.h"

#include <array>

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

    // The blanks that centre a text of `length` on column `centre` (never below 0).
    static int centredIndent(int centre, int length);
    // The script font of the document's title: the machine's own when it
    // lacks the one the document names.
    static QString scriptFontFamily();

private:
    void layoutConfinements();

    // The document of the confinement on the grid's current row, run by run.
    struct Identity {
        QString lastName, firstName, middleName, age, sex, civilStatus, birthDate, idNum, hospNum, room;
    };
    void writeSummary();
    void writeIdentity(const Identity& values);
    // Attending physician, admitting doctor, admitting diagnosis, chief complaints, final diagnosis.
    void writeConfinement(const QString& admitted, const QString& discharged, const std::array<QString, 5>& values);
    void writeMedicines(const QString& idNum);
    void writeExaminations(const QString& idNum, const QString& kind, const QString& heading);
    db::Recordset confinementResults(const QString& idNum, const QString& kind);
    void run(const QString& text, int size, const QString& font, int colour, bool italic);
    void separator();
};
