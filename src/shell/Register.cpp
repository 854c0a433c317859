#include "shell/Register.h"

#include "controls/WindowCatalog.h"
#include "shell/frmAccessCode.h"
#include "shell/frmCMRemarks.h"
#include "shell/frmCustomMessage.h"
#include "shell/frmMessage.h"
#include "shell/frmReport.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/frmSplash.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/frmUser.h"
#include "shell/frmUserRights.h"

namespace {
template <class Window> void catalogue(const char* name)
{
    catalogueWindow(QString::fromLatin1(name), [] { return new Window; });
}
} // namespace

void registerShell()
{
    catalogue<frmAccessCode>("frmAccessCode");
    catalogue<frmCMRemarks>("frmCMRemarks");
    catalogue<frmCustomMessage>("frmCustomMessage");
    catalogue<frmMessage>("frmMessage");
    catalogue<frmReport>("frmReport");
    catalogue<frmRequestingDoctor>("frmRequestingDoctor");
    catalogue<frmSplash>("frmSplash");
    catalogue<frmSupervisorAccessCode>("frmSupervisorAccessCode");
    catalogue<frmTransaction_UserValidation>("frmTransaction_UserValidation");
    catalogue<frmUser>("frmUser");
    catalogue<frmUserRights>("frmUserRights");
}
