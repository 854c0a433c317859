#include "pharmacy/Register.h"

#include "controls/Modal.h"
#include "controls/WindowCatalog.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "pharmacy/frmRequestReprint.h"
#include "pharmacy/frmTranscription.h"
#include "pharmacy/frmTranscriptionStatus.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/frmFinal.h"

void registerPharmacy()
{
    registerSubsystemWindow(QStringLiteral("frmPharmacyRequest"), [](const SubsystemWindowInputs& in) -> QWidget* {
        frmPharmacyRequest menu(in.revenue, &frmFinal::Get());
        showModal(menu);
        return nullptr;
    });
    registerSubsystemWindow(QStringLiteral("frmPHEntry"), [](const SubsystemWindowInputs&) -> QWidget* {
        frmPHEntry window(&frmFinal::Get());
        showModal(window);
        return nullptr;
    });
    registerSubsystemWindow(QStringLiteral("frmCSREntry"), [](const SubsystemWindowInputs&) -> QWidget* {
        frmCSREntry window(&frmFinal::Get());
        showModal(window);
        return nullptr;
    });
    catalogueWindow(QStringLiteral("frmPHEntry"), [] { return new frmPHEntry; });
    catalogueWindow(QStringLiteral("frmCSREntry"), [] { return new frmCSREntry; });
    catalogueWindow(QStringLiteral("frmPharmacyRequest"), [] { return new frmPharmacyRequest(QStringLiteral("PH")); });
    catalogueWindow(QStringLiteral("frmRequestReprint"), [] { return new frmRequestReprint(QStringLiteral("PH")); });
    catalogueWindow(QStringLiteral("frmTranscription"), [] { return new frmTranscription(frmFinal::Get()); });
    catalogueWindow(QStringLiteral("frmTranscriptionStatus"),
                    [] { return new frmTranscriptionStatus(frmFinal::Get()); });
}
