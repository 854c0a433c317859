#include "components/Labresultviewer.h"

#include "components/ReportEngine.h"
#include "controls/MsgBox.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"

namespace {
const QString kNotification = QStringLiteral("Notification");
}

void Labresultviewer::Show_Results()
{
    const QString request = RequestNum.trimmed();
    const QString slip = CSNumber.trimmed();
    if (request.isEmpty() && slip.isEmpty()) {
        MsgBox(QStringLiteral("Click a laboratory result in the list first."), vbInformation, kNotification);
        return;
    }
    if (!sqlconnection.isOpen())
        throw db::Error(QStringLiteral("The laboratory result viewer has no connection to the server."));

    // What the report would list: without a row there is nothing to show or print.
    db::Recordset rs = sqlconnection.open(
        sql::call(QStringLiteral("LABORATORY..Lab_ViewResults"), {IDNumber.trimmed(), request, slip}));
    const bool found = !rs.eof();
    rs.close();
    if (!found) {
        MsgBox(request.isEmpty()
                   ? QStringLiteral("No released laboratory result is on charge slip %1.").arg(slip)
                   : QStringLiteral("No released laboratory result has the request number %1.").arg(request),
               vbInformation, kNotification);
        return;
    }

    OpenReport(reportPath(QStringLiteral("LaboratoryResult.rpt")),
               {IDNumber.trimmed(), request, slip, HospitalNumber, PatientName, Age, Sex, RoomNumber, Status, UserID,
                StationID});
    ShowReport(false, QStringLiteral("Laboratory Result"), AutoPrint, false);
}
