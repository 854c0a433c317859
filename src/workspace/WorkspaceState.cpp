#include "workspace/WorkspaceState.h"

#include "db/Error.h"
#include "shell/globals.h"

#include <QDateTime>
#include <QLocale>

WorkspaceState Workspace;

void WorkspaceState::setAllReloadFlags(bool value)
{
    for (bool* flag : {&ReloadVitalSigns, &ReloadXrayResults, &ReloadUltrasoundResults, &ReloadCTResults,
                       &ReloadClinicalSummary, &ReloadLabResults, &ReloadHeartResults, &ReloadPTResults,
                       &ReloadNuclearResults, &ReloadPulmonaryResults, &ReloadORSchedule,
                       &ReloadNeurologyResults})
        *flag = value;
}

void resetWorkspaceState()
{
    Workspace = WorkspaceState();
}

QString formatDateTimeAmPm(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    return QLocale::c().toString(value, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

QString dateText(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    if (value.time() == QTime(0, 0))
        return QLocale::c().toString(value.date(), QStringLiteral("M/d/yyyy"));
    return QLocale::c().toString(value, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

clsPatientSearch& patientSearch()
{
    if (!Components.PatientSearch)
        throw db::Error(QStringLiteral("The patient search component is not available."));
    return *Components.PatientSearch;
}
