#pragma once
// The in-house components of the program: created by start-up in this order,
// released at shut-down, and read by every window through these references.
// Owned by start-up; tests may point them at their own objects.
namespace db { class Connection; }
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

struct ComponentReferences {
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

extern ComponentReferences Components;

// Forgets every reference (whoever set them owns them) and the report
// engine's per-viewer switches.
void resetComponents();

// The one connection of the program, opened by the user component's sign-on.
// Raises db::Error when nobody has signed on.
db::Connection& sharedConnection();
