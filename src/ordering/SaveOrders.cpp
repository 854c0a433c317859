#include "ordering/SaveOrders.h"

#include "components/Components.h"
#include "components/ReportEngine.h"
#include "components/clsPatientSearch.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Transaction.h"
#include "ordering/OrderingStatements.h"
#include "ordering/SendRequestsPage.h"
#include "shell/accountchecks.h"
#include "shell/actinguser.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/otherinfo.h"
#include "shell/settings.h"
#include "shell/sitecode.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSet>

QString LabRequestNum;
QString LabReferenceNum;

namespace {

// Orders grid columns sent.
enum Col {
    Dept = 1,
    Code,
    Description,
    Qty,
    Amount,
    Section,
    Stat,
    Remarks,
    Specimen = 12,
    AMPickUp = 15,
    Portable,
    Reason
};

// The pick lists whose ticks a save or a move discards; the heart station
// and neurology windows keep theirs.
const char* const kDiscardedPickLists[] = {"frmPTFile", "frmCTfile", "frmRTfile", "frmAudio", "frmNuclear"};

// Every emptying of the grid ends with this: an approval counts only for the
// orders that stood in the grid when it was given (the grid's reset lets go
// of the page's approvals).
void resetAfterSave(SendRequestsPage& page)
{
    for (const char* window : kDiscardedPickLists)
        page.unloadPickList(QString::fromLatin1(window));
    Shell.SupervisorID.clear();
    page.workspace().Form_Initialize();
}

void directCharging(db::Connection& conn, const QString& idNum, const QString& requestDate,
                    const QSet<QString>& present)
{
    const QString user = Shell.ValidatedUserID;
    if (HospitalSettings.IsLBDirectCharging && present.contains(QStringLiteral("LB"))) {
        // A look-up without a row leaves no number: another batch's would go
        // to the laboratory and onto this patient's form.
        const std::optional<QString> requestNum = readLabBatchRequestNum(conn, idNum, user);
        LabRequestNum = requestNum.value_or(QString());
        readPrintToWard(conn, requestDate, Shell.StationCode);
        chargeLaboratory(conn, idNum.trimmed());
        LabReferenceNum = requestNum
                              ? readLabBatchReferenceNum(conn, idNum, user, LabRequestNum).value_or(QString())
                              : QString();
    }
    const struct {
        const char* department;
        bool on;
    } departments[] = {{"XR", HospitalSettings.IsXRDirectCharging},
                       {"US", HospitalSettings.IsUSDirectCharging},
                       {"CT", HospitalSettings.IsCTDirectCharging},
                       {"HS", HospitalSettings.IsHSDirectCharging}};
    for (const auto& d : departments)
        if (d.on && present.contains(QString::fromLatin1(d.department)))
            chargeDepartment(conn, QString::fromLatin1(d.department), idNum.trimmed(), user.trimmed());
}

} // namespace

void CheckPatientRoom(SendRequestsPage& page)
{
    page.PatientMoved = false;
    const PatientStay& stay = page.stay();
    try {
        const std::optional<RoomMove> move =
            readPatientRoomMove(sharedConnection(), stay.idNum, stay.hospNum, stay.room);
        if (!move)
            return;
        MsgBox(QStringLiteral("Patient is transfered to room ") + move->roomId + QStringLiteral("  -") +
                   move->stationId,
               vbOKOnly);
        page.PatientMoved = true;
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}

void cmdSave_Click(SendRequestsPage& page)
{
    frmFinal& w = page.workspace();
    const PatientStay& stay = page.stay();
    // A gate that cannot be answered stops the save with the orders kept.
    try {
        if (IsAccountClosed(stay))
            return;
        if (HospitalSettings.NoRequestingAfterFinalNotice && HasDischargeNotice(stay.idNum)) {
            MsgBox(QStringLiteral("Final discharge order was already sent for ") + stay.patientName +
                       QStringLiteral("."),
                   vbOKOnly + vbCritical, QStringLiteral("Notification"));
            return;
        }
        if (page.ordersEmpty()) {
            MsgBox(QStringLiteral("No data to save."), vbOKOnly + vbInformation,
                   QStringLiteral("Notification"));
            return;
        }
        CheckPatientRoom(page);
        if (SiteIs(QLatin1String("KWDT")) &&
            readAdmittingDiagnosis(sharedConnection(), stay.idNum).isEmpty()) {
            MsgBox(QStringLiteral("Can't save a blank admitting diagnosis."), vbOKOnly + vbCritical,
                   QStringLiteral("Information"));
            return;
        }
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
        return;
    }
    if (page.PatientMoved) {
        resetAfterSave(page);
        return;
    }

    if (ValidateActingUser(0,
                           QStringLiteral("Entered request(s) will not be save! ") + QStringLiteral("\r\n") +
                               QStringLiteral("Do you want to save and send the request(s)?"),
                           vbYesNo + vbInformation)) {
        page.cmdSave->setEnabled(false);
        AskRequestingDoctor(stay.attendingDoctorCode, &w);
        SaveOrders(page);
    }

    w.Get_CanPenProc();
    resetAfterSave(page);
    page.cmdSave->setEnabled(true);
}

void SaveOrders(SendRequestsPage& page)
{
    const PatientStay& stay = page.stay();
    const FlexGrid& g = *page.mshflexOrders;
    db::Connection* conn = nullptr;
    bool laboratory = false;
    try {
        conn = &sharedConnection();
        conn->beginTrans();
        GetServerDate();
        const QString requestDate = formatDateTimeAmPm(Shell.ServerDateTime);
        const QString user = Shell.ValidatedUserID;
        clearSaveStaging(*conn, user);

        const QString idNum = stay.idNum;
        QSet<QString> present;
        for (int r = 1; r < g.Rows(); ++r) {
            const auto cell = [&g, r](int c) { return g.TextMatrix(r, c).trimmed(); };
            const QString dept = cell(Dept);
            LogBookLine line;
            line.hospNum = stay.hospNum;
            line.idNum = idNum;
            line.code = cell(Code);
            line.amount = cell(Amount);
            line.quantity = cell(Qty);
            line.section = cell(Section);
            line.requestDate = requestDate;
            line.department = dept;
            line.doctorCode = RequestingDoctor.RequestingDoctorCode;
            line.userId = user;
            line.remarks = cell(Remarks);
            line.description = cell(Description);
            line.station = Shell.StationCode;
            line.stat = cell(Stat);
            line.specimen = cell(Specimen);
            line.transplant = Shell.TransplantCode.trimmed();
            line.dialysis = Shell.DialysisCode.trimmed();
            line.amPickUp = cell(AMPickUp);
            line.doctorName = RequestingDoctor.RequestingDoctorName;
            line.portable = cell(Portable);
            line.procedureReason = cell(Reason);
            appendNurseLogBook(*conn, line);
            if (dept == QLatin1String("LB")) {
                saveLabStaging(*conn, line.code, line.specimen, line.section, user, line.stat,
                               Shell.StationCode, requestDate);
                laboratory = true;
            }
            present.insert(dept);
            // While an approval is held every row of the save carries a
            // by-pass record, whatever its department: under its own
            // department's approval where there is one, else the latest.
            const StatBypassApproval* bypass = page.bypassApprovalFor(dept);
            if (!bypass && !page.bypassApprovals().isEmpty())
                bypass = &page.bypassApprovals().last();
            if (bypass && !bypass->supervisorId.trimmed().isEmpty()) {
                const QString requestNum = readOpenRequestNum(*conn, idNum.trimmed(), dept, line.code);
                appendStatBypassRecord(*conn, idNum.trimmed(), dept, line.code, line.amount,
                                       bypass->supervisorId.trimmed(), requestNum.trimmed(),
                                       bypass->reason.trimmed());
            }
        }
        directCharging(*conn, idNum, requestDate, present);
        conn->commitTrans();
    } catch (const std::exception& e) {
        const QString description = dynamic_cast<const db::Error*>(&e)
                                        ? static_cast<const db::Error&>(e).message()
                                        : QString::fromStdString(e.what());
        // Rolled back before the box: an open transaction would hold its locks
        // while the nurse reads it.
        if (conn)
            db::rollBackQuietly(*conn);
        MsgBox(QStringLiteral("Error While Saving Request  ") + description, vbOKOnly);
        return;
    }
    if (laboratory)
        ForwardLabRequests(page);
}

void ForwardLabRequests(SendRequestsPage& page)
{
    const PatientStay& stay = page.stay();
    SetTransplantDialysisTexts();
    QList<LabStatLine> lines;
    db::Connection* conn = nullptr;
    try {
        conn = &sharedConnection();
        const QString user = Shell.ValidatedUserID;
        lines = readLabStatRequests(*conn, stay.idNum.trimmed(), user.trimmed(), LabReferenceNum.trimmed());
        if (lines.isEmpty())
            return;
        const QString account = page.admission().Account.AccountNumber.trimmed();
        const QString requestDate = formatDateTimeAmPm(Shell.ServerDateTime);
        // The form's lines replace the user's earlier ones as a whole: one
        // write to the disk instead of one per line, and never half a form.
        conn->beginTrans();
        cleanUpLabRequestForm(*conn, user);
        for (const LabStatLine& line : lines)
            saveLabRequestForm(*conn,
                               {line.exam, line.specimen, user, line.section, user, line.stat, account,
                                line.requestNum, RequestingDoctor.RequestingDoctorCode, requestDate, user});
        conn->commitTrans();
    } catch (const std::exception& e) {
        if (conn)
            db::rollBackQuietly(*conn);
        ShowErrorMessage(e);
        return;
    }
    // One STAT line makes the whole form STAT.
    bool anyStat = false;
    for (const LabStatLine& line : lines)
        anyStat = anyStat || line.stat.trimmed() == QLatin1String("Y");
    ShowLabRequestForm(page, anyStat ? QStringLiteral("Y") : lines.last().stat, lines.last().section);
}

void ShowLabRequestForm(SendRequestsPage& page, const QString& stat, const QString& section)
{
    OpenLabRequestForm(page.workspace(), page.stay(), stat, section, LabReferenceNum,
                       RequestingDoctor.RequestingDoctorName, Shell.ValidatedUserID,
                       QStringLiteral("LABORATORY REQUEST FORM"), false);
}

void OpenLabRequestForm(const frmFinal& w, const PatientStay& stay, const QString& stat,
                        const QString& section, const QString& referenceNum, const QString& doctorName,
                        const QString& user, const QString& caption, bool directPrint)
{
    try {
        // Age and sex are the header's: the form is made while it shows this stay.
        const ReportParams values{HospitalSettings.HospitalAddress,
                                  HospitalSettings.HospitalPhone,
                                  stay.hospNum,
                                  stay.idNum,
                                  stay.patientName,
                                  w.txtAge->text(),
                                  w.txtSex->text(),
                                  stay.room,
                                  pointPatientSearchAt(stay).Admission.Room.Accomodation.Description,
                                  referenceNum,
                                  QString(),
                                  stat.trimmed() == QLatin1String("Y") ? QStringLiteral("STAT")
                                                                       : QStringLiteral("ROUTINE"),
                                  Shell.TransplantText,
                                  Shell.DialysisText,
                                  doctorName,
                                  QStringLiteral("In-Patient"),
                                  user,
                                  section};
        OpenReport(reportPath(QStringLiteral("LabRequestForm.RPT")), values);
        ShowReport(false, caption, directPrint, false);
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}

void registerSendRequestsSave()
{
    registerSubsystemWindow(QStringLiteral("cmdSave"), [](const SubsystemWindowInputs&) -> QWidget* {
        frmFinal* w = frmFinal::Loaded();
        if (auto* page = w ? qobject_cast<SendRequestsPage*>(w->pages[0]) : nullptr)
            cmdSave_Click(*page);
        return nullptr;
    });
}
