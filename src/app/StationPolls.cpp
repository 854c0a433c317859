#include "app/StationPolls.h"

#include "components/clsPatientSearch.h"
#include "controls/Announcer.h"
#include "controls/MsgBox.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/globals.h"
#include "app/mdiOrMenu.h"
#include "shell/modGlobals.h"
#include "shell/rights.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/WorkspaceState.h"
#include "workspace/SubsystemWindows.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <array>

namespace {

// One full cycle runs through six colours and back: steps n and 11 - n match.
constexpr std::array<quint32, 12> Yellow = {0xC0FFFF, 0x80FFFF, 0xFFFF, 0xC0C0, 0x8080,   0x4040,
                                            0x4040,   0x8080,   0xC0C0, 0xFFFF, 0x80FFFF, 0xC0FFFF};
constexpr std::array<quint32, 12> Red = {0xC0C0FF, 0x8080FF, 0xFF, 0xC0, 0x80,     0x40,
                                         0x40,     0x80,     0xC0, 0xFF, 0x8080FF, 0xC0C0FF};
constexpr std::array<quint32, 12> Green = {0x4000,   0x8000,   0xC000, 0xFF00, 0x80FF80, 0xC0FFC0,
                                           0xC0FFC0, 0x80FF80, 0xFF00, 0xC000, 0x8000,   0x4000};

const char* const BackColorProperty = "BackColor";

StationPolls::WindowHook& windowHook()
{
    static StationPolls::WindowHook hook;
    return hook;
}

void paint(QWidget& button, quint32 colour)
{
    setBackColor(button, colour);
    button.setProperty(BackColorProperty, QVariant::fromValue(colour));
}

void startIfStopped(QTimer* timer)
{
    if (!timer->isActive())
        timer->start();
}

// An alert button shows while its queue holds rows, its colour cycle running.
void showAlert(QWidget* button, QTimer* cycle, bool shown)
{
    button->setVisible(shown);
    if (shown)
        startIfStopped(cycle);
    else
        cycle->stop();
}

quint16 nextStep(quint16 step)
{
    return step >= 11 ? 0 : quint16(step + 1);
}

// Before sign-on and during shut-down there is no connection to watch with.
bool connected()
{
    return Components.CurrentUser != nullptr;
}

QString queueCall(const char* procedure)
{
    return QString::fromLatin1(procedure) + QLatin1Char(' ') + sql::quote(Shell.StationCode);
}

} // namespace

StationPolls::StationPolls(mdiOrMenu& window) : QObject(&window), w_(window)
{
    setObjectName(QStringLiteral("StationPolls"));

    // The colours the buttons were given at design, so that the toggle knows
    // where it starts.
    w_.cmdCommunication->setProperty(BackColorProperty, QVariant::fromValue<quint32>(0x00004040));
    w_.cmdRoomTransferNotification->setProperty(BackColorProperty, QVariant::fromValue<quint32>(0x00004040));
    w_.cmdDischarge->setProperty(BackColorProperty, QVariant::fromValue<quint32>(0x00000040));
    w_.cmdClaimSlip->setProperty(BackColorProperty, QVariant::fromValue<quint32>(0x00000040));
    w_.cmdDCRInstructionsMedicationSheet->setProperty(BackColorProperty, QVariant::fromValue(ButtonFace));

    connect(w_.tmrComm, &QTimer::timeout, this, &StationPolls::tmrComm_Timer);
    connect(w_.tmrChkDischarge, &QTimer::timeout, this, &StationPolls::tmrChkDischarge_Timer);
    connect(w_.tmrChkClaimSlip, &QTimer::timeout, this, &StationPolls::tmrChkClaimSlip_Timer);
    connect(w_.tmrDCRInstructions, &QTimer::timeout, this, &StationPolls::tmrDCRInstructions_Timer);
    connect(w_.tmrButton, &QTimer::timeout, this, &StationPolls::tmrButton_Timer);
    connect(w_.tmrDischarge, &QTimer::timeout, this, &StationPolls::tmrDischarge_Timer);
    connect(w_.tmrClaimSlip, &QTimer::timeout, this, &StationPolls::tmrClaimSlip_Timer);
    connect(w_.tmrDCRInsMeds, &QTimer::timeout, this, &StationPolls::tmrDCRInsMeds_Timer);
    // tmrRoomTransfer has no tick of its own.

    connect(w_.cmdCommunication, &QToolButton::clicked, this, &StationPolls::cmdCommunication_Click);
    connect(w_.cmdDischarge, &QToolButton::clicked, this, &StationPolls::cmdDischarge_Click);
    connect(w_.cmdClaimSlip, &QToolButton::clicked, this, &StationPolls::cmdClaimSlip_Click);
    connect(w_.cmdDCRInstructionsMedicationSheet, &QToolButton::clicked, this,
            &StationPolls::cmdDCRInstructionsMedicationSheet_Click);
    connect(w_.cmdRoomTransferNotification, &QToolButton::clicked, this,
            &StationPolls::cmdRoomTransferNotification_Click);
    connect(w_.Agent1, &Announcer::DblClick, this, &StationPolls::Agent1_DblClick);

    lblPollNotice = new QLabel(w_.StbEr);
    lblPollNotice->setObjectName(QStringLiteral("lblPollNotice"));
    lblPollNotice->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setForeColor(*lblPollNotice, 0x000000C0);
    w_.StbEr->addPermanentWidget(lblPollNotice);
    lblPollNotice->hide();
}

StationPolls::~StationPolls() = default;

StationPolls::WindowHook StationPolls::setWindowHook(WindowHook hook)
{
    std::swap(windowHook(), hook);
    return hook;
}

quint32 StationPolls::yellowAt(int step)
{
    return Yellow.at(size_t(step));
}

quint32 StationPolls::redAt(int step)
{
    return Red.at(size_t(step));
}

quint32 StationPolls::greenAt(int step)
{
    return Green.at(size_t(step));
}

quint32 StationPolls::backColor(const QWidget& button)
{
    return button.property(BackColorProperty).value<quint32>();
}

qint64 StationPolls::minutesCrossed(const QDateTime& from, const QDateTime& to)
{
    // Both sides count to the whole minute, as the clock on the wall shows them.
    const auto minuteOf = [](const QDateTime& t) {
        const QDateTime m(t.date(), QTime(t.time().hour(), t.time().minute()));
        return QDateTime(QDate(1900, 1, 1), QTime(0, 0)).secsTo(m) / 60;
    };
    return minuteOf(to) - minuteOf(from);
}

// ---- errors ---------------------------------------------------------------------

void StationPolls::failed(Queue queue, const QString& message)
{
    failures_[queue] = message;
    refreshNotice();
}

void StationPolls::answered(Queue queue)
{
    if (failures_.erase(queue))
        refreshNotice();
}

void StationPolls::refreshNotice()
{
    if (failures_.empty()) {
        lblPollNotice->clear();
        lblPollNotice->hide();
        return;
    }
    // The latest failure stands for all: they share one cause nearly always.
    lblPollNotice->setText(QStringLiteral("Station alerts are not up to date: ") +
                           failures_.rbegin()->second);
    lblPollNotice->setToolTip(lblPollNotice->text());
    lblPollNotice->show();
}

// ---- the polls -------------------------------------------------------------------

void StationPolls::tmrComm_Timer()
{
    if (resultsBoxOpen_ || !connected())
        return; // an error box still on the screen: the next tick tries again
    bool notEmpty = false;
    try {
        notEmpty = HasRows(queueCall("Station..sp_Nurse_Get_ResultsAutoPrint"));
    } catch (const std::exception& e) {
        const QString message = errorText(e);
        // One box per outage: the timer fires on while the box is open, and a
        // box every five seconds would bury the station.
        const bool firstFailure = failures_.count(Queue::Results) == 0;
        failed(Queue::Results, message);
        if (firstFailure) {
            resultsBoxOpen_ = true;
            MsgBox(message);
            resultsBoxOpen_ = false;
        }
        return;
    }
    answered(Queue::Results);
    showAlert(w_.cmdCommunication, w_.tmrButton, notEmpty);
}

void StationPolls::tmrChkDischarge_Timer()
{
    if (!connected())
        return;
    bool notEmpty = false;
    QDateTime goodUpTo;
    try {
        db::Recordset rs = sharedConnection().open(queueCall("Station..sp_Nurse_Get_Patient_ForDischarge"));
        notEmpty = !rs.eof();
        if (notEmpty) {
            GetServerDate();
            goodUpTo = rs[QStringLiteral("Good Up To")].toDateTime();
        }
        rs.close();
    } catch (const std::exception& e) {
        failed(Queue::Discharge, errorText(e));
        return;
    }
    answered(Queue::Discharge);

    if (!notEmpty) {
        w_.cmdDischarge->hide();
        w_.tmrDischarge->stop();
        w_.Agent1->Stop();
        w_.Agent1->Hide();
        return;
    }
    w_.cmdDischarge->show();
    startIfStopped(w_.tmrDischarge);
    // A patient cleared without a time to go gives no reason to call the nurse.
    if (!goodUpTo.isValid() || minutesCrossed(goodUpTo, Shell.ServerDateTime) < 20)
        return;
    w_.Agent1->Show();
    w_.Agent1->setLanguageID(1033);
    w_.Agent1->Play(QStringLiteral("announce"));
    w_.Agent1->Speak(QStringLiteral("There are available patients ready to be discharge!"));
    w_.Agent1->Speak(QStringLiteral(" Double click me to view the list!"));
}

void StationPolls::tmrChkClaimSlip_Timer()
{
    if (!connected())
        return;
    bool notEmpty = false;
    try {
        notEmpty = HasRows(queueCall("Station..sp_Nurse_Get_Patient_ClaimSlip"));
    } catch (const std::exception& e) {
        failed(Queue::ClaimSlip, errorText(e));
        return;
    }
    answered(Queue::ClaimSlip);
    showAlert(w_.cmdClaimSlip, w_.tmrClaimSlip, notEmpty);
}

void StationPolls::tmrDCRInstructions_Timer()
{
    if (!connected())
        return;
    bool notEmpty = false;
    try {
        notEmpty = HasRows(queueCall("Station..sp_Nurse_Get_Patient_ForDischargeInstructions_MedicationSheet"));
    } catch (const std::exception& e) {
        failed(Queue::Instructions, errorText(e));
        return;
    }
    answered(Queue::Instructions);
    w_.cmdDCRInstructionsMedicationSheet->setEnabled(notEmpty);
    showAlert(w_.cmdDCRInstructionsMedicationSheet, w_.tmrDCRInsMeds, notEmpty);
}

// ---- the colour cycles ----------------------------------------------------------

void StationPolls::tmrButton_Timer()
{
    if (!w_.cmdCommunication->isHidden())
        paint(*w_.cmdCommunication, Yellow[CommunicationStep]);
    if (!w_.cmdRoomTransferNotification->isHidden())
        paint(*w_.cmdRoomTransferNotification, Yellow[RoomTransferStep]);
    CommunicationStep = nextStep(CommunicationStep);
    RoomTransferStep = nextStep(RoomTransferStep);
}

void StationPolls::tmrDischarge_Timer()
{
    paint(*w_.cmdDischarge, Red[DischargeStep]);
    DischargeStep = nextStep(DischargeStep);
}

void StationPolls::tmrClaimSlip_Timer()
{
    paint(*w_.cmdClaimSlip, Green[ClaimSlipStep]);
    ClaimSlipStep = nextStep(ClaimSlipStep);
}

void StationPolls::tmrDCRInsMeds_Timer()
{
    QToolButton& button = *w_.cmdDCRInstructionsMedicationSheet;
    const quint32 now = backColor(button);
    if (now == ButtonFace)
        paint(button, ToggleColour);
    else if (now == ToggleColour)
        paint(button, ButtonFace);
}

// ---- the buttons and the character ---------------------------------------------

bool StationPolls::pointBack()
{
    // The dialogs work on other admissions; the rest of the program expects
    // the patient list's admission back in the component.
    const QString idNum = Workspace.SelectedIDNum.trimmed();
    if (idNum.isEmpty() || !Components.PatientSearch)
        return false;
    if (!Components.PatientSearch->ValidateAdmission(idNum))
        return false;
    Components.PatientSearch->Admission.Refresh();
    return true;
}

bool StationPolls::windowOpens(const QString& name)
{
    if (!windowHook())
        return false;
    windowHook()(name);
    return true;
}

void StationPolls::cmdCommunication_Click()
{
    w_.tmrButton->stop();
    w_.tmrComm->stop();
    reportErrors([&] { showAutoPrint(); });
    w_.tmrComm->start();
    tmrComm_Timer();
}

void StationPolls::cmdDischarge_Click()
{
    try {
        if (!HasUserRight(QStringLiteral("4"))) {
            MsgBox(QStringLiteral("Sorry, you have no user rights to discharge patients."), vbInformation,
                   QStringLiteral("Message"));
            return;
        }
        showDischargeComm();
        pointBack();
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}

void StationPolls::Agent1_DblClick(const QString& characterId)
{
    if (characterId != QLatin1String("genie"))
        return;
    try {
        if (!HasUserRight(QStringLiteral("4"))) {
            MsgBox(QStringLiteral("Sorry, you have no user rights to discharge patients."), vbInformation,
                   QStringLiteral("Message"));
            return;
        }
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
        return;
    }
    w_.Agent1->Stop();
    w_.Agent1->Hide();
    w_.tmrChkDischarge->stop();
    try {
        showDischargeComm();
        if (pointBack())
            tmrChkDischarge_Timer();
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
    // Whatever happened in the list, the queue must be watched again.
    w_.tmrChkDischarge->start();
    tmrChkDischarge_Timer();
}

void StationPolls::cmdClaimSlip_Click()
{
    try {
        showClaimBillSlip();
        pointBack();
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}

void StationPolls::cmdDCRInstructionsMedicationSheet_Click()
{
    w_.tmrDCRInsMeds->stop();
    reportErrors([&] { showDCRInstructionMedicationSheet(); });
    tmrDCRInstructions_Timer();
}

void StationPolls::cmdRoomTransferNotification_Click()
{
    w_.tmrRoomTransfer->stop();
    reportErrors([&] { showProcessNotification(1); });
    w_.tmrRoomTransfer->start();
}

// ---- the windows of other subsystems ------------------------------------------

void StationPolls::showAutoPrint()
{
    windowOpens(QStringLiteral("frmAutoPrint"));
    ShowAutoPrintWindow();
}

void StationPolls::showDischargeComm()
{
    if (!windowOpens(QStringLiteral("frmDischargeComm")))
        ShowDischargeCommWindow();
}

void StationPolls::showClaimBillSlip()
{
    if (!windowOpens(QStringLiteral("frmClaimBillSLip")))
        ShowClaimBillSlipWindow();
}

void StationPolls::showDCRInstructionMedicationSheet()
{
    if (!windowOpens(QStringLiteral("frmDCRInstructionMedicationSheet")))
        ShowDCRInstructionSheetWindow();
}

void StationPolls::showProcessNotification(int showType)
{
    if (!windowOpens(QStringLiteral("frmProcessNotification:%1").arg(showType)))
        ShowProcessNotificationWindow(showType);
}
