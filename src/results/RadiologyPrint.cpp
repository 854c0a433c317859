#include "results/RadiologyPrint.h"

#include "components/Components.h"
#include "components/ReportEngine.h"
#include "components/clsCurrentuser.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "shell/settings.h"

bool PrintRadiologyResult(const RadiologyPrintJob& job)
{
    if (!Components.CurrentUser)
        throw db::Error(QStringLiteral("Nobody is signed on."));
    db::Connection& connection = sharedConnection();
    const QString user = Components.CurrentUser->EmployeeCode();

    db::Recordset row = openRadiologyResultRow(connection, job.kind, job.requestNum);
    if (row.eof()) {
        row.close();
        return false;
    }
    auto field = [&](const char* name, bool trim) {
        const QString text = row[QString::fromLatin1(name)].text();
        return trim ? text.trimmed() : text;
    };
    const bool t = job.trimResultRow;
    const RadiologyPrintValues& v = job.values;
    const QStringList values = {v.patientName,
                                v.hospitalNumber,
                                v.attendingDoctor,
                                v.examName,
                                v.civilStatus,
                                v.age,
                                v.sex,
                                v.admissionNumber,
                                field("XrayNum", t),
                                v.room,
                                v.transactionDate,
                                field("Interpretation", false),
                                v.radiologist,
                                v.address,
                                field("TelNum", t),
                                field("XrayNum", false),
                                field("ControlNum", false),
                                user,
                                field("Radiologist2", t),
                                field("Remarks", t),
                                QString(),
                                field("RadCode", true),
                                field("Radiologist3", t),
                                field("Radiologist4", t)};

    deleteRadiologyPrintRows(connection, user, job.admissionNumber);
    stageRadiologyPrintRow(connection, values);
    OpenReport(reportPath(QStringLiteral("RadioResult.Rpt")),
               {job.sectionTitle, HospitalSettings.HospitalName.trimmed(), HospitalSettings.HospitalAddress.trimmed(),
                user.trimmed(), job.admissionNumber});
    ShowReport(false, job.caption, job.printAtOnce, false);
    row.close();
    return true;
}
