#pragma once
// Program-wide state of the shell: the station this installation serves, the
// server clock, the acting user, the start-up flags and the in-house
// components created at start-up. One instance, `Shell`; every window reads
// and writes it directly. Tests call resetProgramState() between cases.
#include <QDateTime>
#include <QString>

namespace db { class Connection; }
class mdiOrMenu;
class KeyFilter;
class clsCurrentuser;
class clsPatientSearch;
class clsCodeSearch;
class clsDrug;
class clsListDrugs;
class ICDCodeSearch;
class Labresultviewer;
class clsRequest;
class clsResults;
class clsConfinementResults;
class clsConfinement;
class clsChargeSlip;
class clsIssuedMedicines;
class Patient;

struct ShellGlobals {
    // Station identity: set once by start-up. SiteCode comes from the
    // hospital settings (LoadSettings); compare it trimmed and case-blind.
    QString StationCode;
    QString StationName;
    QString SiteCode;

    // The database server's clock as last read by GetServerDate (null until then).
    QDateTime ServerDateTime;

    // The acting user confirmed by the access-code dialog; CancelReason is the
    // reason typed there, or "Allowed " after a supervisor's approval.
    QString ValidatedUserID;
    QString ValidatedUserName;
    QString CancelReason;
    QString SupervisorID; // empty when refused or abandoned

    // The employee chosen in the employee picker frmUser (both empty when it
    // was closed without a choice).
    QString PickedEmployeeCode;
    QString PickedEmployeeName;

    // "I" while an in-patient stay is selected; any other value means an
    // out-patient visit. Set by the patient list and the charge windows.
    QString PatientType;
    // Inventory location of the last revenue code found by GetRevenueLocation.
    QString RevenueLocationID;

    // The date range picked in the report date dialog frmReport ("MM/dd/yyyy");
    // both empty when it was cancelled or closed.
    QString ReportDateFrom;
    QString ReportDateTo;

    bool SignedOn = false;           // the sign-on succeeded
    bool CharacterLoaded = false;    // the announcement character is loaded
    bool ReportPrintAllowed = false; // print button of the next report viewer window
    bool AllowPriceEdit = false;     // price editing in the charge-line grids
    bool MessageYes = false;         // the last answer of frmMessage

    // The workspace admission's transplant ("0"/"1") and dialysis ("0"/"1"/"2")
    // codes and their printed forms; the specimen of the exam being picked
    // ("0" none, "" when the nurse must choose among several).
    QString TransplantCode = QStringLiteral("0");
    QString DialysisCode = QStringLiteral("0");
    QString TransplantText = QStringLiteral("Non_Transplant");
    QString DialysisText = QStringLiteral("None");
    QString SpecimenCode = QStringLiteral("0");
    bool SeveralSpecimens = false;
    // The pending-request message of IsExamPending, set by the workspace.
    QString PendingExamPrefix;
    QString PendingExamSuffix;

    // The main window, parent of every child window (null in most tests).
    mdiOrMenu* MainWindow = nullptr;

    // In-house components: created by start-up in this order, released at
    // shut-down. Owned by start-up; tests may point them at their own objects.
    clsCurrentuser* CurrentUser = nullptr;
    clsListDrugs* DrugList = nullptr;   // a clsListGeneric when ByGeneric is on
    clsPatientSearch* PatientSearch = nullptr;
    clsDrug* DrugLookup = nullptr;
    clsListDrugs* SupplyList = nullptr;
    Labresultviewer* LabResultViewer = nullptr;
    const KeyFilter* KeyPressHelper2 = nullptr;
    clsCodeSearch* CodeSearch = nullptr;
    const KeyFilter* KeyPressHelper = nullptr;
    ICDCodeSearch* ICDSearch = nullptr;
    clsRequest* NurseRequests = nullptr;
    clsResults* NurseResults = nullptr;
    clsConfinementResults* NurseConfinementResults = nullptr;
    clsConfinement* NurseConfinement = nullptr;
    clsChargeSlip* ChargeSlipList = nullptr;
    clsIssuedMedicines* IssuedMedicines = nullptr;
    Patient* PatientRecord = nullptr;
};

extern ShellGlobals Shell;

// Back to the state of a program that has just started: the shell's values,
// the hospital settings and the parameters. Component pointers are forgotten,
// not deleted (whoever set them owns them).
void resetProgramState();
