#pragma once
// The workspace admission of DischargeFixture on a station that bills by case
// rates: the insurer's packages and codes, the doctors of the stay and the
// code search component. Packages:
//   PK1 amount 15,000, fee 5,000 (hospital 10,000), second case rate allowed;
//   PK2 amount  9,000, fee 3,000 (hospital  6,000), second case rate allowed;
//   PK3 amount  8,000, fee 2,000, no second case rate ("HYPERTENSION").
// ICD codes A00.1 (PK1), B00.2 (PK2), C00.3 (PK3), D00.4 (no case rate).
#include "DischargeFixture.h"

#include <memory>

class clsCodeSearch;
class frmHBPSCaseRate;

class CaseRateFixture : public DischargeFixture {
protected:
    CaseRateFixture();
    ~CaseRateFixture() override;
    void SetUp() override;

    // The window, loaded; null when its load failed.
    std::unique_ptr<frmHBPSCaseRate> open();
    // Saved final diagnoses of A1, in order.
    void diagnoses(std::initializer_list<const char*> codes);
    // A saved case-rate row of a diagnosis.
    void savedTag(const char* icd, const char* caseType, const char* rvs = "");
    void doctor(const QString& id, const QString& last, const QString& first, const QString& middle = "M");

private:
    std::unique_ptr<clsCodeSearch> codes_;
};
