#pragma once
// The workspace on in-patient admission A1 of patient H1 (admitted 03/05/2025
// 10:15 AM, room CCU-01), its header loaded, with the request, confinement,
// patient and code search components on the test's hospital and the nursing tabs in it.
#include "support/StationTest.h"

#include <QString>
#include <QStringList>
#include <memory>

class ClinicalSummaryPage;
class RecordingDriver;
class NurseNotesPage;
class PatientProfilePage;
class VitalSignsPage;
class clsCodeSearch;
class clsConfinement;
class clsConfinementResults;
class clsPatientSearch;
class clsRequest;
class frmFinal;

// A report shown in a viewer window: its file, its parameter values as text,
// the viewer's caption and the rendered HTML.
struct ShownReport {
    QString file;
    QStringList params;
    QString caption;
    QString html;
};

class NursingFixture : public StationTest {
protected:
    NursingFixture();
    ~NursingFixture() override;
    void SetUp() override;
    void TearDown() override;

    // A patient master row; `more` adds or replaces columns.
    void patient(const QString& hospNum, const QString& lastName, const Values& more = {});
    // An in-patient admission of `hospNum` at CCU-01.
    void admit(const QString& idNum, const QString& hospNum, const QDateTime& admitted,
               const QVariant& discharged = QVariant());
    // An out-patient visit ("...B") of `hospNum`.
    void visit(const QString& idNum, const QString& hospNum, const QDateTime& seen);

    // The workspace opened on a stay from the patient list, as a double-click
    // does (every first-visit flag raised), its header loaded.
    frmFinal& open(const QString& hospNum = QStringLiteral("H1"), const QString& idNum = QStringLiteral("A1"));
    frmFinal& ws() const { return *ws_; }
    // Chooses a tab as the nurse does.
    void chooseTab(int tab);

    VitalSignsPage& vitals() const;
    NurseNotesPage& notes() const;
    PatientProfilePage& profile() const;
    ClinicalSummaryPage& summary() const;

    // The report the last action showed (empty when none), its viewer closed.
    ShownReport shown();
    // From here on the shared connection's texts are kept: the statements
    // sent that contain `fragment`, in order.
    void recordStatements();
    QStringList sent(const QString& fragment) const;

    static QDateTime admitted() { return QDateTime(QDate(2025, 3, 5), QTime(10, 15)); }
    // The text of the standard error box for an error text.
    static QString errorBox(const QString& text) { return text + QStringLiteral("\n\nPlease notify your IT department."); }

private:
    std::shared_ptr<RecordingDriver> recorder_;
    std::unique_ptr<clsRequest> requests_;
    std::unique_ptr<clsCodeSearch> codeSearch_;
    std::unique_ptr<clsConfinement> confinements_;
    std::unique_ptr<clsConfinementResults> confinementResults_;
    std::unique_ptr<clsPatientSearch> search_;
    frmFinal* ws_ = nullptr;
};
