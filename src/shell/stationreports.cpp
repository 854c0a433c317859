/*
 * Runs the nurse station's printed reports. Each public Print function runs inside command, which
 * turns a std::exception into the standard error box. The audit, monthly and income reports first
 * ask for a date range, read back from Shell.ReportDateFrom and Shell.ReportDateTo; the income
 * reports check a user right before that. The census and discharge reports refresh the server date
 * and run a stored procedure on the shared connection before the report opens. The patient ledger
 * takes its patient from ledgerPatient.
 */
#include "shell/stationreports.h"

#include "components/ReportEngine.h"
#include "components/clsPatientSearch.h"
#include "components/frmReport.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/globals.h"
#include "shell/mdiOrMenu.h"
#include "shell/modGlobals.h"
#include "shell/rights.h"
#include "shell/settings.h"
#include "workspace/WorkspaceState.h"

#include <QLocale>

namespace {

// Asks for the report's date range; false when the nurse cancelled.
bool askDates(const QString& caption)
{
    frmReport dialog(Shell.MainWindow);
    dialog.setWindowTitle(caption);
    showModal(dialog);
    // Only both ends empty counts as a cancel, so a range with just one end filled still goes on
    // to print.
    return !(Shell.ReportDateFrom.isEmpty() && Shell.ReportDateTo.isEmpty());
}

// Shows the refusal and returns true when the user lacks the right, so the caller stops before
// asking for dates.
bool refused(const QString& right, const QString& message)
{
    if (HasUserRight(right))
        return false;
    MsgBox(message, vbInformation, QStringLiteral("Message"));
    return true;
}

// Opens the file found through reportPath with its positional values, then shows it under the
// caption, with all three ShowReport flags false.
void show(const char* file, const ReportParams& values, const QString& caption)
{
    OpenReport(reportPath(QString::fromLatin1(file)), values);
    ShowReport(false, caption, false, false);
}

// Every command: one trap, one standard error box.
template <class F> void command(F&& f)
{
    // Only std::exception is caught; anything else leaves the command.
    try {
        f();
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}

QString serverDate(const char* format)
{
    // The C locale keeps digits and separators to the format alone. The date is
    // Shell.ServerDateTime as last fetched, which is why the census and discharge commands call
    // GetServerDate first.
    return QLocale::c().toString(Shell.ServerDateTime.date(), QString::fromLatin1(format));
}

void incomeReport(const char* file, const QString& right, const QString& refusal, const QString& caption)
{
    command([&] {
        if (refused(right, refusal))
            return;
        if (!askDates(QStringLiteral("Enter Report Date for Income Report")))
            return;
        // Order: range start, range end, station code, then whether amounts are shown.
        show(file,
             {Shell.ReportDateFrom, Shell.ReportDateTo, Shell.StationCode, HospitalSettings.IsShowAmount},
             caption);
    });
}

// The selection values as the patient list derives them from an admission
// (or an out-patient visit) of the patient search component.
struct LedgerPatient {
    QString name, address, account, guarantor, idNum, hospNum, admitted, discharged, room;
};

template <class Stay>
LedgerPatient fromStay(const Stay& stay, const clsPatientInfo& patient, const QString& room)
{
    LedgerPatient p;
    // Built as "Last, First Middle" from trimmed parts; with no middle name it ends in a blank.
    p.name = patient.Lastname.trimmed() + QStringLiteral(", ") + patient.FirstName.trimmed() +
             QLatin1Char(' ') + patient.MiddleName.trimmed();
    p.address = patient.Address.CompleteAddress;
    p.idNum = stay.IDNumber.trimmed();
    p.hospNum = stay.HospitalNumber.trimmed();
    p.account = stay.Account.AccountNumber.trimmed();
    // With no account number the hospital number stands in. The guarantor then reads PERSONAL, as
    // it does for any account equal to the hospital number.
    if (p.account.isEmpty())
        p.account = p.hospNum;
    p.guarantor = p.account == p.hospNum ? QStringLiteral("PERSONAL") : stay.Account.Company;
    p.admitted = dateText(stay.AdmissionDate);
    // A stay without a discharge date gives an empty text rather than a formatted null date.
    p.discharged = stay.DischargeDate.isNull() ? QString() : dateText(stay.DischargeDate);
    p.room = room;
    return p;
}

// The patient whose ledger prints. The receivable search overwrites the
// selection's name, address, account, dates and room with its own patient's
// but leaves the numbers and the guarantor of the patient list's patient, and
// makes its own stay current in the patient search component: a ledger built
// from the selection then would mix two patients. When the component holds
// another stay than the selection's, every value comes from that stay.
LedgerPatient ledgerPatient()
{
    const QString selected = Workspace.SelectedIDNum.trimmed();
    if (clsPatientSearch* search = Shell.PatientSearch) {
        // Out-patient means a PatientType of O, ignoring case and blanks; any other type, empty
        // included, uses the admission.
        const bool outPatient =
            Shell.PatientType.trimmed().compare(QLatin1String("O"), Qt::CaseInsensitive) == 0;
        const clsOutPatient& visit = search->PatientClass.clsOutPatient;
        const clsAdmission& admission = search->Admission;
        // The component's stay wins only when it is loaded and its trimmed ID differs from the
        // selection's. A visit carries no room, so the room stays empty.
        if (outPatient && visit.isLoaded() && visit.IDNumber.trimmed() != selected)
            return fromStay(visit, visit.Patient, QString());
        if (!outPatient && admission.isLoaded() && admission.IDNumber.trimmed() != selected)
            return fromStay(admission, admission.Patient, admission.Room.RoomID);
    }
    // Otherwise the selection is used as stored; only the ID and hospital numbers are trimmed.
    LedgerPatient p;
    p.name = Workspace.SelectedPatientName;
    p.address = Workspace.SelectedPatientAddress;
    p.account = Workspace.SelectedAccountNum;
    p.guarantor = Workspace.SelectedGuarantor;
    p.idNum = selected;
    p.hospNum = Workspace.SelectedHospNum.trimmed();
    p.admitted = Workspace.SelectedAdmissionDate;
    p.discharged = Workspace.SelectedDischargeDate;
    p.room = Workspace.SelectedRoomID;
    return p;
}

} // namespace

std::vector<QVariant> PatientLedgerValues()
{
    const LedgerPatient p = ledgerPatient();
    // Sixteen positional values: hospital name and address, an empty third value, the title, then
    // the patient fields. The hospital number and ID number come again near the end in reverse
    // order, before IC.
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
    incomeReport("Nurse_Station_Income_Detailed.RPT", QStringLiteral("18"),
                 QStringLiteral("Sorry, you don't have access right to view Detailed Income Report!"),
                 QStringLiteral("Income Report (Detailed)"));
}

void PrintSummaryIncomeReport()
{
    incomeReport("Nurse_Station_Income_Summary.RPT", QStringLiteral("21"),
                 QStringLiteral("Sorry,you don't have access right to view Summary Income Report!"),
                 QStringLiteral("Income Report (Summary)"));
}

void PrintPatientLedger()
{
    // Prints with no right check, no date prompt and an empty caption.
    command([] { show("Patient_Ledger.RPT", PatientLedgerValues(), QString()); });
}

void PrintAuditReport()
{
    command([] {
        if (!askDates(QStringLiteral("Enter Report Date for Audit Report")))
            return;
        // The audit report takes the date range first; the monthly report below takes it last.
        show("Audit_report.RPT",
             {Shell.ReportDateFrom, Shell.ReportDateTo, HospitalSettings.HospitalName,
              HospitalSettings.HospitalAddress, QStringLiteral("ICU AUDIT REPORT")},
             QString());
    });
}

void PrintMonthlyReport()
{
    command([] {
        if (!askDates(QStringLiteral("Enter Report Date for Monthly Report")))
            return;
        show("Monthly_Report.RPT",
             {HospitalSettings.HospitalName, HospitalSettings.HospitalAddress,
              QStringLiteral("MONTHLY ICU REPORT"), Shell.ReportDateFrom, Shell.ReportDateTo},
             QString());
    });
}

void PrintDietList()
{
    command([] {
        show("Diet_List.Rpt",
             {Shell.StationCode, HospitalSettings.HospitalName.trimmed(),
              HospitalSettings.HospitalAddress.trimmed(),
              Shell.StationName.trimmed() + QStringLiteral(" - Diet List")},
             QStringLiteral("Diet List"));
    });
}

void PrintCensusReport()
{
    command([] {
        // The census is of today: a clock read at start-up would give the
        // day the program was started.
        GetServerDate();
        // The procedure gets today as yyyy/MM/dd and runs before the report opens; the report gets
        // the same date as MM/dd/yyyy.
        sharedConnection().execute(sql::call(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                                             {serverDate("yyyy/MM/dd"), Shell.StationCode.trimmed()}));
        show("CensusByStation_DWN.rpt", {serverDate("MM/dd/yyyy")},
             QStringLiteral("Census Report by Station"));
    });
}

void PrintDischargesForTheDay()
{
    command([] {
        GetServerDate();
        // Unlike the census, this procedure takes the station code first and the date, as
        // MM/dd/yyyy, second.
        sharedConnection().execute(sql::call(QStringLiteral("STATION..Nurse_dischargeList"),
                                             {Shell.StationCode.trimmed(), serverDate("MM/dd/yyyy")}));
        show("NurseDischargeReport.rpt",
             {Shell.StationName.trimmed(), HospitalSettings.HospitalName.trimmed(),
              HospitalSettings.HospitalAddress.trimmed()},
             QStringLiteral("Discharged List"));
    });
}
