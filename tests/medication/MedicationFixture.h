#pragma once
// The workspace on admission A1 (patient H1, admitted 03/05/2025 08:00 AM)
// with NURSE1 validated, as the side button leaves it, and helpers that issue
// medicines to the stay the way the pharmacy and the medicine list hold them.
#include "support/StationTest.h"

#include <QString>
#include <memory>

class frmAdministeredMeds;
class frmFinal;

class MedicationFixture : public StationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    frmFinal& ws() const { return *ws_; }
    // The window as the side button opens it (its load has run).
    frmAdministeredMeds& open();
    frmAdministeredMeds& window() const { return *window_; }
    // Clicks the medicine list's row as the nurse does.
    void pick(int row);

    // One issue of `drug` to A1 on stock-card line `seq` (request number
    // "<seq>"), already on the station's medicine list with what was given.
    void issue(int seq, const QString& drug, double issued, double administered = 0, double fromPatient = 0,
               const QVariant& orderDate = QVariant());
    // An administration recorded against the issue on line `seq`.
    void given(int seq, const QString& drug, double quantity, const QDateTime& when, const QString& user);

    static QString errorBox(const QString& text) { return text + QStringLiteral("\n\nPlease notify your IT department."); }

private:
    frmFinal* ws_ = nullptr;
    std::unique_ptr<frmAdministeredMeds> window_;
};
