#include "workspace/StationReports.h"

#include "components/ReportEngine.h"
#include "components/PersonName.h"
#include "components/clsPatientSearch.h"
#include "controls/ChildWindows.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/frmReport.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/rights.h"
#include "shell/settings.h"
#include "workspace/WorkspaceState.h"

#include <QLocale>

namespace {

// When the date dialog counts as cancelled: the main menu goes on with one
// date given, the workspace's list needs both.
enum class DatesNeeded { Either, Both };

bool askDates(const QString& caption, DatesNeeded needed)
{
    frmReport dialog(hostWindow());
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    showModal(dialog);
    const bool from = !Shell.ReportDateFrom.isEmpty();
    const bool to = !Shell.ReportDateTo.isEmpty();
    return needed == DatesNeeded::Both ? from && to : from || to;
}

void show(const QString& file, const ReportParams& values, const QString& caption, bool groupTree = false)
{
    OpenReport(reportPath(file), values);
    ShowReport(groupTree, caption, false, false);
}

QString serverDate(const char* format)
{
    return QLocale::c().toString(Shell.ServerDateTime, QString::fromLatin1(format));
}

// A refusal for a missing right: its text and title differ between the callers.
struct Refusal {
    QString text;
    QString title;
};

bool refused(const QString& right, const Refusal& refusal)
{
    if (HasUserRight(right))
        return false;
    MsgBox(refusal.text, vbInformation, refusal.title);
    return true;
}

void incomeReport(bool detailed, const Refusal& refusal, DatesNeeded needed)
{
    if (refused(detailed ? QStringLiteral("18") : QStringLiteral("21"), refusal))
        return;
    if (!askDates(QStringLiteral("Enter Report Date for Income Report"), needed))
        return;
    show(detailed ? QStringLiteral("Nurse_Station_Income_Detailed.RPT")
                  : QStringLiteral("Nurse_Station_Income_Summary.RPT"),
         {Shell.ReportDateFrom, Shell.ReportDateTo, Shell.StationCode, HospitalSettings.IsShowAmount},
         detailed ? QStringLiteral("Income Report (Detailed)") : QStringLiteral("Income Report (Summary)"));
}

void dietList()
{
    show(QStringLiteral("Diet_List.Rpt"),
         {Shell.StationCode, HospitalSettings.HospitalName.trimmed(), HospitalSettings.HospitalAddress.trimmed(),
          Shell.StationName.trimmed() + QStringLiteral(" - Diet List")},
         QStringLiteral("Diet List"));
}

void censusReport()
{
    // The census is of today: a clock read at start-up would give the day
    // the program was started.
    GetServerDate();
    sharedConnection().execute(sql::call(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                                         {serverDate("yyyy/MM/dd"), Shell.StationCode.trimmed()}));
    show(QStringLiteral("CensusByStation_DWN.rpt"), {serverDate("MM/dd/yyyy")},
         QStringLiteral("Census Report by Station"));
}

void dischargesOfTheDay()
{
    GetServerDate();
    sharedConnection().execute(sql::call(QStringLiteral("STATION..Nurse_dischargeList"),
                                         {Shell.StationCode.trimmed(), serverDate("MM/dd/yyyy")}));
    show(QStringLiteral("NurseDischargeReport.rpt"),
         {Shell.StationName.trimmed(), HospitalSettings.HospitalName.trimmed(),
          HospitalSettings.HospitalAddress.trimmed()},
         QStringLiteral("Discharged List"));
}

using LedgerPatient = WorkspaceState::PickedStay;

// The patient whose ledger prints: the last pick of a patient search.
LedgerPatient ledgerPatient()
{
    if (Workspace.OtherSearchPick)
        return *Workspace.OtherSearchPick;
    LedgerPatient p;
    p.name = Workspace.SelectedPatientName;
    p.address = Workspace.SelectedPatientAddress;
    p.account = Workspace.SelectedAccountNum;
    p.guarantor = Workspace.SelectedGuarantor;
    p.idNum = Workspace.SelectedIDNum.trimmed();
    p.hospNum = Workspace.SelectedHospNum.trimmed();
    p.admitted = Workspace.SelectedAdmissionDate;
    p.discharged = Workspace.SelectedDischargeDate;
    p.room = Workspace.SelectedRoomID;
    return p;
}

const Refusal menuDetailedRefusal{QStringLiteral("Sorry, you don't have access right to view Detailed Income Report!"),
                                  QStringLiteral("Message")};
const Refusal menuSummaryRefusal{QStringLiteral("Sorry,you don't have access right to view Summary Income Report!"),
                                 QStringLiteral("Message")};

} // namespace

void PickOtherSearchStay(const clsStay& stay, const QString& room)
{
    LedgerPatient p;
    const clsPatientInfo& patient = stay.Patient;
    p.name = personName(patient.Lastname, patient.FirstName, patient.MiddleName);
    p.address = patient.Address.CompleteAddress;
    p.idNum = stay.IDNumber.trimmed();
    p.hospNum = stay.HospitalNumber.trimmed();
    p.account = billedAccount(stay.Account, p.hospNum);
    p.guarantor = guarantorOf(stay.Account, p.hospNum);
    p.admitted = dateText(stay.AdmissionDate);
    p.discharged = stay.DischargeDate.isNull() ? QString() : dateText(stay.DischargeDate);
    p.room = room;
    Workspace.OtherSearchPick = p;
}

std::vector<QVariant> PatientLedgerValues()
{
    const LedgerPatient p = ledgerPatient();
    return {HospitalSettings.HospitalName,
            HospitalSettings.HospitalAddress,
            QString(),
            QStringLiteral("PATIENT'S ICU LEDGER"),
            p.name,
            p.address,
            p.account,
            p.guarantor,
            p.idNum,
            p.hospNum,
            p.admitted,
            p.discharged,
            p.room,
            p.hospNum,
            p.idNum,
            QStringLiteral("IC")};
}

void PrintDetailedIncomeReport()
{
    reportErrors([] { incomeReport(true, menuDetailedRefusal, DatesNeeded::Either); });
}

void PrintSummaryIncomeReport()
{
    reportErrors([] { incomeReport(false, menuSummaryRefusal, DatesNeeded::Either); });
}

void PrintPatientLedger()
{
    reportErrors([] { show(QStringLiteral("Patient_Ledger.RPT"), PatientLedgerValues(), QString()); });
}

void PrintAuditReport()
{
    reportErrors([] {
        if (!askDates(QStringLiteral("Enter Report Date for Audit Report"), DatesNeeded::Either))
            return;
        show(QStringLiteral("Audit_report.RPT"),
             {Shell.ReportDateFrom, Shell.ReportDateTo, HospitalSettings.HospitalName,
              HospitalSettings.HospitalAddress, QStringLiteral("ICU AUDIT REPORT")},
             QString());
    });
}

void PrintMonthlyReport()
{
    reportErrors([] {
        if (!askDates(QStringLiteral("Enter Report Date for Monthly Report"), DatesNeeded::Either))
            return;
        show(QStringLiteral("Monthly_Report.RPT"),
             {HospitalSettings.HospitalName, HospitalSettings.HospitalAddress,
              QStringLiteral("MONTHLY ICU REPORT"), Shell.ReportDateFrom, Shell.ReportDateTo},
             QString());
    });
}

void PrintDietList()
{
    reportErrors(dietList);
}

void PrintCensusReport()
{
    reportErrors(censusReport);
}

void PrintDischargesForTheDay()
{
    reportErrors(dischargesOfTheDay);
}

void PrintStationReport(const QString& reportType, const QString& idNum)
{
    const QString type = reportType.trimmed();
    if (type.size() != 1 || type[0] < u'0' || type[0] > u'9')
        return;
    const int kind = type[0].digitValue();
    reportErrors([&] {
        switch (kind) {
        case 0:
            dietList();
            break;
        case 1:
            censusReport();
            break;
        case 2:
            dischargesOfTheDay();
            break;
        case 3:
            if (!askDates(QString(), DatesNeeded::Both))
                return;
            show(QStringLiteral("List_Of_Proccess_Request_AllPatient.rpt"),
                 {Shell.ReportDateFrom, Shell.ReportDateTo, Shell.StationCode, Shell.StationName},
                 QStringLiteral("List of Request and Orders"), true);
            break;
        case 4:
            show(QStringLiteral("Posted Medicines.RPT"), {idNum, HospitalSettings.IsShowAmount}, QString());
            break;
        case 5:
            show(QStringLiteral("Posted Supplies.RPT"), {idNum, HospitalSettings.IsShowAmount}, QString());
            break;
        case 6:
            show(QStringLiteral("List_Of_Proccess_Request_New.rpt"), {idNum, Shell.StationCode},
                 QStringLiteral("List of Processed Request"));
            break;
        case 7:
            show(QStringLiteral("PatientDischargeNoticeStatus.RPT"), {Shell.StationCode},
                 QStringLiteral("Patient Discharge Notice Status"));
            break;
        case 8:
        case 9: {
            const bool detailed = kind == 8;
            incomeReport(detailed,
                         {detailed ? QStringLiteral("Sorry, you don't have access right to view Detailed Income Report.")
                                   : QStringLiteral("Sorry, you don't have access right to view Summary Income Report."),
                          QStringLiteral("Notification")},
                         DatesNeeded::Both);
            break;
        }
        }
    });
}
