#include "workspace/StationReports.h"

#include "components/ReportEngine.h"
#include "components/frmReport.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/rights.h"
#include "shell/settings.h"

#include <QLocale>

namespace {

struct Printout {
    QString file;
    ReportParams params;
    QString caption;
};

// The date dialog; false when it came back without dates.
bool askReportDates(const QString& caption)
{
    frmReport dialog;
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    showModal(dialog);
    return !Shell.ReportDateFrom.isEmpty() && !Shell.ReportDateTo.isEmpty();
}

QString serverDate(const char* format)
{
    return QLocale::c().toString(Shell.ServerDateTime, QString::fromLatin1(format));
}

} // namespace

void PrintStationReport(const QString& reportType, const QString& idNum)
{
    const QString type = reportType.trimmed();
    if (type.size() != 1 || type[0] < u'0' || type[0] > u'9')
        return;
    const int kind = type[0].digitValue();
    const HospitalSettingsValues& hs = HospitalSettings;
    const QString incomeCaption = QStringLiteral("Enter Report Date for Income Report");
    try {
        Printout p;
        switch (kind) {
        case 0:
            p = {QStringLiteral("Diet_List.Rpt"),
                 {Shell.StationCode, hs.HospitalName.trimmed(), hs.HospitalAddress.trimmed(),
                  Shell.StationName.trimmed() + QStringLiteral(" - Diet List")},
                 QStringLiteral("Diet List")};
            break;
        case 1:
            GetServerDate(); // a day's list must be today's, even after midnight
            sharedConnection().execute(sql::call(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                                                 {serverDate("yyyy/MM/dd"), Shell.StationCode.trimmed()}));
            p = {QStringLiteral("CensusByStation_DWN.rpt"), {serverDate("MM/dd/yyyy")},
                 QStringLiteral("Census Report by Station")};
            break;
        case 2:
            GetServerDate();
            sharedConnection().execute(sql::call(QStringLiteral("STATION..Nurse_dischargeList"),
                                                 {Shell.StationCode.trimmed(), serverDate("MM/dd/yyyy")}));
            p = {QStringLiteral("NurseDischargeReport.rpt"),
                 {Shell.StationName.trimmed(), hs.HospitalName.trimmed(), hs.HospitalAddress.trimmed()},
                 QStringLiteral("Discharged List")};
            break;
        case 3:
            if (!askReportDates(QString()))
                return;
            p = {QStringLiteral("List_Of_Proccess_Request_AllPatient.rpt"),
                 {Shell.ReportDateFrom, Shell.ReportDateTo, Shell.StationCode, Shell.StationName},
                 QStringLiteral("List of Request and Orders")};
            break;
        case 4:
            p = {QStringLiteral("Posted Medicines.RPT"), {idNum, hs.IsShowAmount}, QString()};
            break;
        case 5:
            p = {QStringLiteral("Posted Supplies.RPT"), {idNum, hs.IsShowAmount}, QString()};
            break;
        case 6:
            p = {QStringLiteral("List_Of_Proccess_Request_New.rpt"), {idNum, Shell.StationCode},
                 QStringLiteral("List of Processed Request")};
            break;
        case 7:
            p = {QStringLiteral("PatientDischargeNoticeStatus.RPT"), {Shell.StationCode},
                 QStringLiteral("Patient Discharge Notice Status")};
            break;
        case 8:
        case 9: {
            const bool detailed = kind == 8;
            if (!HasUserRight(detailed ? QStringLiteral("18") : QStringLiteral("21"))) {
                MsgBox(detailed ? QStringLiteral("Sorry, you don't have access right to view Detailed Income Report.")
                                : QStringLiteral("Sorry, you don't have access right to view Summary Income Report."),
                       vbInformation, QStringLiteral("Notification"));
                return;
            }
            if (!askReportDates(incomeCaption))
                return;
            p = {detailed ? QStringLiteral("Nurse_Station_Income_Detailed.RPT")
                          : QStringLiteral("Nurse_Station_Income_Summary.RPT"),
                 {Shell.ReportDateFrom, Shell.ReportDateTo, Shell.StationCode, hs.IsShowAmount},
                 detailed ? QStringLiteral("Income Report (Detailed)") : QStringLiteral("Income Report (Summary)")};
            break;
        }
        }
        OpenReport(reportPath(p.file), p.params);
        ShowReport(kind == 3, p.caption, false, false);
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}
