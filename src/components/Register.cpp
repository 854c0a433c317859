#include "components/Register.h"

#include "components/CodeSearchDialog.h"
#include "components/Components.h"
#include "components/SignOnDialog.h"
#include "components/frmReportMedicationsheet.h"
#include "components/frmReportViewer.h"
#include "controls/WindowCatalog.h"

void registerComponents()
{
    catalogueWindow(QStringLiteral("SignOnDialog"), []() -> QWidget* {
        return Components.CurrentUser ? new SignOnDialog(*Components.CurrentUser) : nullptr;
    });
    catalogueWindow(QStringLiteral("UserSettingsGateDialog"),
                    [] { return new UserSettingsGateDialog([](const QString&) { return false; }); });
    catalogueWindow(QStringLiteral("CodeSearchDialog"), [] {
        return new CodeSearchDialog(QStringLiteral("ICD-10 Codes"), {QStringLiteral("Code"), QStringLiteral("Description")},
                                    {}, QString());
    });
    catalogueWindow(QStringLiteral("frmReportViewer"), [] { return new frmReportViewer; });
    catalogueWindow(QStringLiteral("frmReportMedicationsheet"), [] { return new frmReportMedicationsheet; });
}
