#include "components/Components.h"

#include "components/ReportEngine.h"
#include "components/clsCurrentuser.h"
#include "db/Error.h"

ComponentReferences Components;

void resetComponents()
{
    Components = ComponentReferences{};
    ReportPrintAllowed = false;
    setReportHospitalName(QString());
}

db::Connection& sharedConnection()
{
    if (!Components.CurrentUser)
        throw db::Error(QStringLiteral("There is no connection to the server: nobody has signed on."));
    return Components.CurrentUser->sqlconnection();
}
