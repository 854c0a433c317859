#pragma once
// The station reports, printed from two places: the main window's Reports
// menu and toolbar drop-down, and the report list of the workspace's activity
// tab. Each command tests its right, asks for its date range, runs the
// procedure that prepares its rows, and shows the report in a new viewer
// window. A failure anywhere ends the command with the standard error box; a
// failed preparation opens no report.
#include <QString>
#include <QVariant>
#include <vector>

// The main window's commands.
void PrintDetailedIncomeReport(); // "Income Report (Detailed)", right "18"
void PrintSummaryIncomeReport();  // "Income Report (Summary)", right "21"
void PrintPatientLedger();        // "Patient's Ledger" of the selected patient
void PrintAuditReport();          // "Audit Report"
void PrintMonthlyReport();        // "Monthly Report"
void PrintDietList();             // "Diet List"
void PrintCensusReport();         // "Census Report"
void PrintDischargesForTheDay();  // "Discharges for the Day"

// The sixteen values of the patient's ledger. They all describe one patient:
// the one the patient list selected last, or the one another patient search
// picked after it (PickOtherSearchStay). Where the workspace points the
// patient search component meanwhile does not matter.
std::vector<QVariant> PatientLedgerValues();

// A patient search other than the list (the receivable update's) picked
// `stay`: the ledger prints every value from it until the list picks again.
struct clsStay;
void PickOtherSearchStay(const clsStay& stay, const QString& room);

// The workspace's report list: prints the report of `reportType` ("0" to
// "9"); `idNum` is the workspace's admission (for the reports of one stay).
// Any other type does nothing.
void PrintStationReport(const QString& reportType, const QString& idNum);
