#pragma once
// What the patient list asks of the window that holds it: the main window's
// menus that follow the selection, its inquiry menu as the list's context
// menu, and its progress bar. The main window installs itself at start-up;
// without a host the list asks nothing.
#include <optional>

class QPoint;

class PatientListHost {
public:
    virtual ~PatientListHost() = default;
    // Enables or disables each selection menu; nullopt leaves one as it is.
    virtual void setSelectionMenus(std::optional<bool> inquiry, std::optional<bool> requests,
                                   std::optional<bool> info, std::optional<bool> ledger) = 0;
    virtual void setMaintainedRoomsMenu(bool enabled) = 0;
    virtual void popUpInquiryMenu(const QPoint& globalPosition) = 0;
    virtual void hideProgress() = 0;
};

PatientListHost* patientListHost();
// Installs `host` (null removes it); returns the one it replaces.
PatientListHost* setPatientListHost(PatientListHost* host);
