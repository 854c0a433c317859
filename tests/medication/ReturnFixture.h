#pragma once
// The return window on admission A1 (patient H1, room CCU-01, Dr. CRUZ) with
// the drug, issued-items, patient-header and patient-search components on the
// test server, and helpers that issue items to the stay and drive the window
// as the nurse does.
#include "support/StationTest.h"

#include <QString>
#include <QStringList>
#include <memory>

class clsDrug;
class clsIssuedMedicines;
class clsPatientSearch;
class Patient;
class frmReturn;

class ReturnFixture : public StationTest {
protected:
    ReturnFixture();
    ~ReturnFixture() override;
    void SetUp() override;
    void TearDown() override;

    // An issue of `quantity` of `item` to A1 on `slip` at `unitPrice` each
    // ("20" medicines, "21" supplies).
    void issue(const QString& slip, const QString& item, double quantity, double unitPrice,
               const QString& location = QStringLiteral("20"));
    // The window as the request menu opens it (its load has run).
    frmReturn& open(bool supplies = false, const QString& patientId = QStringLiteral("A1"));
    frmReturn& window() const { return *window_; }

    // Enter on the current Code cell with the issued list answering the
    // entry of `slip` and `item` (an empty slip: the nurse gives up).
    void pick(const QString& slip, const QString& item);
    // Types a quantity in the editor and presses Enter.
    void quantity(const QString& typed);
    // A line picked and its quantity accepted, on the current line.
    void line(const QString& slip, const QString& item, const QString& returned);
    QString cell(int row, int col) const;
    QStringList lineCells(int row, int from = 0, int to = 6) const;

    // The next access-code dialog confirms NURSE1 with `reason` typed.
    void validate(const QString& reason = QString());

    // The components on the signed-on user's connection again (after a test
    // signs on through a connection of its own).
    void reconnectComponents();

    static QString errorBox(const QString& text) { return text + QStringLiteral("\n\nPlease notify your IT department."); }

private:
    std::unique_ptr<clsDrug> drug_;
    std::unique_ptr<clsIssuedMedicines> issued_;
    std::unique_ptr<Patient> patient_;
    std::unique_ptr<clsPatientSearch> search_;
    std::unique_ptr<frmReturn> window_;
};
