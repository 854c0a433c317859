#include "pharmacy/Register.h"

#include "controls/Modal.h"
#include "controls/WindowCatalog.h"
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
    catalogueWindow(QStringLiteral("frmPharmacyRequest"), [] { return new frmPharmacyRequest(QStringLiteral("PH")); });
    catalogueWindow(QStringLiteral("frmRequestReprint"), [] { return new frmRequestReprint(QStringLiteral("PH")); });
    catalogueWindow(QStringLiteral("frmTranscription"), [] { return new frmTranscription(frmFinal::Get()); });
    catalogueWindow(QStringLiteral("frmTranscriptionStatus"),
                    [] { return new frmTranscriptionStatus(frmFinal::Get()); });
}
