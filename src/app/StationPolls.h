#pragma once
// The station queue polls of the main window: four timers read the station's
// queues (verified results to print, patients cleared for discharge, bill
// claim slips, discharge-instruction sheets) and show a flashing alert button
// in the toolbar while a queue holds work. The discharge queue also has the
// announcement character speak once its oldest entry has waited 20 minutes.
//
// The object lives as a child of mdiOrMenu and works on the timers, buttons
// and character that the main window holds.
#include <QObject>
#include <QString>
#include <functional>
#include <map>

class mdiOrMenu;
class QDateTime;
class QLabel;
class QWidget;

class StationPolls : public QObject {
    Q_OBJECT
public:
    explicit StationPolls(mdiOrMenu& window);
    ~StationPolls() override;

    // ---- the polls, one tick each
    void tmrComm_Timer();            // verified results (5 s)
    void tmrChkDischarge_Timer();    // patients cleared for discharge (10 s)
    void tmrChkClaimSlip_Timer();    // bill claim slips (10 s)
    void tmrDCRInstructions_Timer(); // discharge-instruction sheets (10 s)

    // ---- the colour cycles
    void tmrButton_Timer();     // yellow: cmdCommunication, cmdRoomTransferNotification
    void tmrDischarge_Timer();  // red: cmdDischarge
    void tmrClaimSlip_Timer();  // green: cmdClaimSlip
    void tmrDCRInsMeds_Timer(); // two-colour toggle of cmdDCRInstructionsMedicationSheet

    // ---- the alert buttons and the character
    void cmdCommunication_Click();
    void cmdDischarge_Click();
    void cmdClaimSlip_Click();
    void cmdDCRInstructionsMedicationSheet_Click();
    void cmdRoomTransferNotification_Click();
    void Agent1_DblClick(const QString& characterId);

    // ---- the windows of the results and discharge subsystems that the
    // buttons open, each modal and opened without inputs.
    void showAutoPrint();                       // frmAutoPrint: verified results printing
    void showDischargeComm();                   // frmDischargeComm: patients ready for discharge
    void showClaimBillSlip();                   // frmClaimBillSLip: bill claim slips
    void showDCRInstructionMedicationSheet();   // frmDCRInstructionMedicationSheet
    void showProcessNotification(int showType); // frmProcessNotification (ShowType)

    // Step counters of the colour cycles, 0 to 11; each starts at 0.
    quint16 CommunicationStep = 0;
    quint16 RoomTransferStep = 0;
    quint16 DischargeStep = 0;
    quint16 ClaimSlipStep = 0;

    // The colour of each cycle at a step (0 to 11), 0x00BBGGRR.
    static quint32 yellowAt(int step);
    static quint32 redAt(int step);
    static quint32 greenAt(int step);
    static constexpr quint32 ButtonFace = 0x8000000F;
    static constexpr quint32 ToggleColour = 0x00FFFFC0;

    // The back colour last given to an alert button.
    static quint32 backColor(const QWidget& button);

    // Minute boundaries crossed from `from` to `to` (negative when `to` is earlier).
    static qint64 minutesCrossed(const QDateTime& from, const QDateTime& to);

    // The status-bar notice shown while a poll cannot read its queue.
    QLabel* lblPollNotice = nullptr;
    bool isFailing() const { return !failures_.empty(); }

    // For tests: runs, with the window's name, in place of opening one of
    // the show* windows.
    using WindowHook = std::function<void(const QString& window)>;
    static WindowHook setWindowHook(WindowHook hook);

private:
    enum class Queue { Results, Discharge, ClaimSlip, Instructions };

    void failed(Queue queue, const QString& message);
    void answered(Queue queue);
    void refreshNotice();
    bool pointBack();
    bool windowOpens(const QString& name); // true: a test hook took the opening

    mdiOrMenu& w_;
    std::map<Queue, QString> failures_;
    bool resultsBoxOpen_ = false;
};
