#pragma once
// The insurer's case rates as the case-rate discharge order reads them: the
// package of a diagnosis or procedure, its name and descriptions, how its
// amount splits between hospital and doctors, and the small helpers the
// order's grids share. Each look-up reads one row on the shared connection;
// nothing is kept. Database errors are raised to the caller.
#include <QString>

class FlexGrid;

QString GetPackageByICD(const QString& icdCode);
QString GetPackageByRVS(const QString& rvsCode);
bool AllowsSecondCaseRate(const QString& packageId);
QString GetRVSPackageName(const QString& rvsCode);
QString GetPatientRVSDescription(const QString& rvsCode, const QString& idNum);
QString GetRVSDescription(const QString& rvsCode);
QString GetRVSUnit(const QString& rvsCode);
bool HasMedicareActual(const QString& idNum);
bool IsValidICDCode(const QString& icdCode);
QString GetPackageName(const QString& packageId);
QString GetPatientICDDescription(const QString& icdCode, const QString& idNum);
QString GetCaseRateDescription(const QString& icdCode);
QString GetICDDescription(const QString& icdCode);

// The hospital's and the doctors' share of a package at case rate 1 or 2, as
// plain decimal text; "" when the package has no row.
QString GetHospitalShare(const QString& packageId, int caseRate);
QString GetProfessionalFee(const QString& packageId, int caseRate);

// Fills `grid` (one column "Description") with the insurer's sub-descriptions
// of the code, else with the ";"-separated parts of `text`. True when there is
// a choice to offer; with mode 34 and no choice the grid keeps one empty row.
bool LoadSubDescriptions(FlexGrid& grid, const QString& text, const QString& icdCode, int mode);

// The message in the read-only message window, shown modally.
void ShowCustomMessage(const QString& message);

// Keeps Backspace, the null key and the digits; every other key becomes 0.
void DigitKeyFilter(int& keyAscii);

// Amounts as the order shows them: "#,###" (whole units, thousands separated,
// nothing for 0), and back: the leading number of a text, commas dropped.
QString formatAmount(double value);
double amountOf(const QString& text);
