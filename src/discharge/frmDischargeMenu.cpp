#include "discharge/frmDischargeMenu.h"

#include "components/Components.h"
#include "components/clsPatientSearch.h"
#include "controls/ErrorBox.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "discharge/DischargeOptions.h"
#include "discharge/DischargeStatements.h"
#include "discharge/FocusValidation.h"
#include "shell/accountchecks.h"
#include "shell/actinguser.h"
#include "shell/clsParameters.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/rights.h"
#include "shell/settings.h"
#include "workspace/ActivityPage.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>

namespace {

const QString kNotification = QStringLiteral("Notification");

QLabel* caption(QWidget* parent, const char* text, int left, int top, int width)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    setTwipsGeometry(*l, left, top, width, 285);
    return l;
}

QLineEdit* field(QWidget* parent, const char* name, int left, int top, bool locked)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setReadOnly(locked);
    setTwipsGeometry(*t, left, top, 2880, 315);
    return t;
}

QPushButton* button(QWidget* parent, const QString& name, const char* text, int left, int top, int width)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    setTwipsGeometry(*b, left, top, width, 435);
    return b;
}

} // namespace

frmDischargeMenu::frmDischargeMenu(const PatientStay& stay, QWidget* parent) : QDialog(parent), stay_(stay)
{
    setObjectName(QStringLiteral("frmDischargeMenu"));
    setWindowTitle(QStringLiteral("Discharges /Room Transfer"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(7200), twips(5160));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    setTwipsGeometry(*SSTab1, 120, 120, 6960, 4920);
    auto* discharge = new QWidget;
    discharge->setObjectName(QStringLiteral("SSTab1_0"));
    auto* transfer = new QWidget;
    transfer->setObjectName(QStringLiteral("SSTab1_1"));
    SSTab1->addTab(discharge, QStringLiteral("Discharge Patient"));
    SSTab1->addTab(transfer, QStringLiteral("Room Transfer"));

    // ---- Room Transfer
    caption(transfer, "Old Room Number  ", 480, 420, 1800);
    txtOldRoom = field(transfer, "txtOldRoom", 2400, 390, true);
    caption(transfer, "Old Station            ", 480, 840, 1800);
    txtOldStation = field(transfer, "txtOldStation", 2400, 810, true);
    caption(transfer, "New Room Number ", 480, 1380, 1800);
    txtNewRoom = field(transfer, "txtNewRoom", 2400, 1350, false);
    caption(transfer, "New Station           ", 480, 1800, 1800);
    txtNewStation = field(transfer, "txtNewStation", 2400, 1770, true);
    lblTimetransfer = caption(transfer, "Time Transferrred  ", 480, 2340, 1800);
    lblTimetransfer->setObjectName(QStringLiteral("lblTimetransfer"));
    dtpTimeTransfer = new QTimeEdit(transfer);
    dtpTimeTransfer->setObjectName(QStringLiteral("dtpTimeTransfer"));
    dtpTimeTransfer->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    setTwipsGeometry(*dtpTimeTransfer, 2400, 2310, 1800, 315);
    chkAdditionBeds = new QCheckBox(QStringLiteral("Addition Beds"), transfer);
    chkAdditionBeds->setObjectName(QStringLiteral("chkAdditionBeds"));
    setTwipsGeometry(*chkAdditionBeds, 2400, 2790, 2400, 315);
    cmdTransfer[0] = button(transfer, QStringLiteral("cmdTransfer_0"), "Save New Room", 2400, 3690, 2040);
    cmdTransfer[1] = button(transfer, QStringLiteral("cmdTransfer_1"), "Close", 4560, 3690, 1800);
    for (int i = 0; i < 2; ++i)
        connect(cmdTransfer[i], &QPushButton::clicked, this, [this, i] { cmdTransfer_Click(i); });

    // ---- Discharge Patient
    DischargeInfoControls info = buildDischargeInfo(*discharge, 120, 120);
    txtADMDate = info.txtADMDate;
    txtADMTime = info.txtADMTime;
    dtpDCR[0] = info.dtpDCR[0];
    dtpDCR[1] = info.dtpDCR[1];
    DischargeOptionControls options = buildDischargeOptions(*discharge, 120, 1620);
    for (int i = 0; i < 6; ++i) {
        optDisposition[i] = options.optDisposition[i];
        connect(optDisposition[i], &QRadioButton::clicked, this, [this, i] { optDisposition_Click(i); });
    }
    for (int i = 0; i < 5; ++i) {
        optResults[i] = options.optResults[i];
        connect(optResults[i], &QRadioButton::clicked, this, [this, i] { optResults_Click(i); });
    }
    cmdOptions[0] = button(discharge, QStringLiteral("cmdOptions_0"), "Save Discharge", 5040, 2880, 1680);
    cmdOptions[1] = button(discharge, QStringLiteral("cmdOptions_1"), "Cancel", 5040, 3420, 1680);
    for (int i = 0; i < 2; ++i)
        connect(cmdOptions[i], &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });

    // The checks of a field run when the focus moves on within the tab, not
    // towards the tab strip or "Close".
    const QList<QWidget*> exempt{SSTab1->tabBar(), cmdTransfer[1]};
    validateOnLeave(*txtNewRoom, [this] { return txtNewRoom_Validate(); }, exempt);
    validateOnLeave(*dtpTimeTransfer, [this] { return dtpTimeTransfer_Validate(); }, exempt);

    swallowApostrophe(*this);
    onKeyPress(*txtNewRoom, [this](int& key) {
        if (key == 13) {
            key = 0;
            reportErrors([this] { txtNewRoom_Validate(); });
            return;
        }
        key = KeyPressHelper2.AllUppers(key);
    });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            txtNewRoom->setFocus();
    });
}

bool frmDischargeMenu::Form_Load()
{
    return reportErrors([this] {
        GetServerDate();
        const QTime now = toTheSecond(Shell.ServerDateTime).time();
        dtpTimeTransfer->setTime(now);
        SSTab1->setCurrentIndex(0);
        const clsAdmission& admission = pointPatientSearchAt(stay_).Admission;
        admitted_ = admission.AdmissionDate;
        admissionRate_ = admission.RoomRate;
        txtADMDate->setText(QLocale::c().toString(admission.AdmissionDate, QStringLiteral("MM/dd/yyyy")));
        txtADMTime->setText(QLocale::c().toString(admission.AdmissionDate, QStringLiteral("hh:mm:ss AP")));
        const QDateTime server = toTheSecond(Shell.ServerDateTime);
        const QDateTime admitted = toTheSecond(admission.AdmissionDate);
        dtpDCR[0]->setDateTimeRange(admitted.isValid() && admitted <= server ? admitted : server, server);
        dtpDCR[0]->setDateTime(server);
        txtOldRoom->setText(stay_.room);
        txtOldStation->setText(admission.Room.Station.Description);
        CurrentStationCode = admission.Room.Station.Code;

        const bool discharge = HasUserRight(QStringLiteral("4"));
        const bool transfer = HasUserRight(QStringLiteral("5"));
        if (discharge && transfer) {
            SSTab1->setCurrentIndex(0);
        } else if (discharge) {
            SSTab1->setTabEnabled(1, false);
            SSTab1->setCurrentIndex(0);
        } else if (transfer) {
            SSTab1->setTabEnabled(0, false);
            SSTab1->setCurrentIndex(1);
        }
        SSTab1->setTabVisible(0, false);
        if (Parameters.DisableRoomTransferNotice()) {
            dtpTimeTransfer->hide();
            lblTimetransfer->hide();
        }
    });
}

void frmDischargeMenu::refuseNewRoom(const QString& first, const QString& second)
{
    MsgBox(first + QStringLiteral("\n\r \n\r") + second, vbCritical, kNotification);
    txtNewRoom->clear();
    txtNewStation->clear();
}

bool frmDischargeMenu::txtNewRoom_Validate()
{
    return checkNewRoom() != NewRoomCheck::NotFound;
}

frmDischargeMenu::NewRoomCheck frmDischargeMenu::checkNewRoom()
{
    clsPatientSearch& search = patientSearch();
    if (!search.ValidateRoom(txtNewRoom->text()))
        return NewRoomCheck::NotFound;
    txtNewRoom->setText(search.Room.RoomID);
    txtNewStation->setText(search.Room.Station.Description);
    NewRoomRate = search.Room.RoomRate;
    if (HospitalSettings.IsValidateRoomTransfer && NewRoomRate > admissionRate_) {
        refuseNewRoom(QStringLiteral("You can't transfer this Patient to other room at this time."),
                      QStringLiteral("Call BILLING Department for approval of Room Transfer."));
        return NewRoomCheck::Refused;
    }
    if (!HospitalSettings.IsAllowRoomTransferWithPendingRequest
        && QString(search.Room.Station).trimmed() != CurrentStationCode.trimmed()) {
        if (hasPendingRequestsNow()) {
            refuseNewRoom(QStringLiteral("You can`t transfer this Patient to other stations at this time! There are "
                                         "still pending requests."),
                          QStringLiteral("Please verify to the department(s) concerned to process your pending "
                                         "request(s)."));
            return NewRoomCheck::Refused;
        }
    }
    return NewRoomCheck::Accepted;
}

bool frmDischargeMenu::dtpTimeTransfer_Validate()
{
    // A time that cannot be checked against the server's clock is not
    // accepted: the field keeps the focus and what was typed.
    try {
        GetServerDate();
        const QTime t = dtpTimeTransfer->time();
        const QDateTime moment(Shell.ServerDateTime.date(), QTime(t.hour(), t.minute(), t.second()));
        if (withinAdmission(admitted_, moment, Shell.ServerDateTime))
            return true;
        MsgBox(QStringLiteral("Invalid Transfer Time."), vbCritical, kNotification);
        GetServerDate();
        dtpTimeTransfer->setTime(toTheSecond(Shell.ServerDateTime).time());
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
    dtpTimeTransfer->setFocus();
    return false;
}

void frmDischargeMenu::cmdTransfer_Click(int index)
{
    if (index == 1)
        reject();
    else
        saveNewRoom();
}

bool frmDischargeMenu::hasPendingRequestsNow()
{
    // The workspace's own list while its header still shows this stay.
    if (frmFinal* ws = frmFinal::Loaded();
        ws && ws->txtId->text().trimmed().compare(stay_.idNum.trimmed(), Qt::CaseInsensitive) == 0) {
        ws->Reload_PendingRequests();
        return ws->activity->HasPendingRequests();
    }
    return hasPendingRequests(sharedConnection(), stay_.idNum);
}

void frmDischargeMenu::saveNewRoom()
{
    const QString idNum = stay_.idNum;
    QString room = txtNewRoom->text();
    try {
        if (IsAccountClosed(stay_))
            return;
        if (room.isEmpty()) {
            MsgBox(QStringLiteral("Please provide a new room."), vbInformation, kNotification);
            return;
        }
        // The room is looked up again as it stands now: a typed room the
        // look-up never accepted is not sent, and the rate is the one of this
        // room, not of an earlier look-up.
        switch (checkNewRoom()) {
        case NewRoomCheck::NotFound:
            MsgBox(QStringLiteral("Room ") + quotedInMessage(room) +
                       QStringLiteral(" was not found. Please provide a new room."),
                   vbInformation, kNotification);
            txtNewRoom->setFocus();
            return;
        case NewRoomCheck::Refused:
            return;
        case NewRoomCheck::Accepted:
            room = txtNewRoom->text();
            break;
        }
        // A move into the room the patient is in is no transfer: told at
        // once, before any question, on either road (the transfer procedure
        // would refuse it only after the access code, the request procedure
        // would store it).
        clsAdmission& admission = pointPatientSearchAt(stay_).Admission;
        admission.Refresh();
        if (room.trimmed().compare(admission.Room.RoomID.trimmed(), Qt::CaseInsensitive) == 0) {
            MsgBox(QStringLiteral("The patient is already in room ") + room.trimmed() + QStringLiteral("."),
                   vbInformation, kNotification);
            return;
        }
        if (!HospitalSettings.IsAllowRoomTransferWithPendingRequest) {
            if (hasPendingRequestsNow()) {
                MsgBox(QStringLiteral("Patient can't be transferred at this time. There are still pending requests."),
                       vbInformation, kNotification);
                return;
            }
        }
        if (MsgBox(QStringLiteral("Are you sure you want to transfer this patient ") + QStringLiteral(" to Room ")
                       + room + QStringLiteral("?"),
                   vbQuestion + vbYesNo, QStringLiteral("Confirmation"))
            != vbYes)
            return;
        if (!ValidateActingUser(0, QStringLiteral("Selected patient will not be transfered to room ") + room
                                       + QStringLiteral(" \r\nAre you sure you want to transfer this patient?")))
            return;
        RoomTransferValues v;
        v.idNum = idNum;
        v.newRoom = room;
        v.rate = chkAdditionBeds->isChecked() ? NewRoomRate / 2 : NewRoomRate;
        v.station = Shell.StationCode;
        db::Connection& conn = sharedConnection();
        if (HospitalSettings.IsAllowOpenCloseTank && hasOpenOxygenTank(conn, idNum)) {
            MsgBox(QStringLiteral("You Can't Transfer Patient right now, please turn- off the tank first."), vbCritical,
                   kNotification);
            return;
        }
        GetServerDate();
        v.when = QDateTime(Shell.ServerDateTime.date(), dtpTimeTransfer->time());
        v.userId = Shell.ValidatedUserID;
        if (!Parameters.DisableRoomTransferNotice()) {
            transferRoom(conn, v);
            MsgBox(QStringLiteral("Patient successfully transfered to ") + room + QStringLiteral("."), vbInformation,
                   kNotification);
        } else {
            sendRoomTransferRequest(conn, v);
            MsgBox(QStringLiteral("Request for room transfer to ") + room + QStringLiteral(" sent."), vbInformation,
                   kNotification);
        }
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
        return;
    }
    closeWorkspace_ = true;
    accept();
}

// ---- Discharge Patient -----------------------------------------------------------

void frmDischargeMenu::optDisposition_Click(int index)
{
    coupleDisposition(optDisposition, optResults, index);
}

void frmDischargeMenu::optResults_Click(int index)
{
    coupleResultClearsAutopsy(optDisposition, optResults, index);
}

bool frmDischargeMenu::IsDischargeDateValid(const QDateTime& value) const
{
    return withinAdmission(admitted_, value, Shell.ServerDateTime);
}

void frmDischargeMenu::cmdOptions_Click(int index)
{
    if (index == 1)
        reject();
    else
        saveDischarge();
}

void frmDischargeMenu::saveDischarge()
{
    const QString idNum = stay_.idNum;
    bool discharged = false;
    try {
        db::Connection& conn = sharedConnection();
        bool hasNotice = false;
        const QString status = dischargeNoticeStatus(conn, idNum, &hasNotice);
        if (!hasNotice) {
            MsgBox(QStringLiteral("You are not allowed to discharge this patient. Please process/send first the "
                                  "Discharge Order to Billing Dept."),
                   vbExclamation, kNotification);
            return;
        }
        if (status.trimmed() != QLatin1String("P")) {
            MsgBox(QStringLiteral("You are not allowed to discharge this patient. Wait for the Billing to print the "
                                  "Processing Sheet."),
                   vbExclamation, kNotification);
            return;
        }
        if (!IsDischargeDateValid(dtpDCR[0]->dateTime())) {
            MsgBox(QStringLiteral("Please provide a valid discharge date."), vbExclamation, kNotification);
            return;
        }
        if (hasPendingRequests(conn, idNum)) {
            MsgBox(QStringLiteral("Patient has pending request(s)! Can't discharge this patient."), vbExclamation,
                   kNotification);
            return;
        }
        // Only the options chosen now count: no code of an earlier choice.
        DischargeResultCode = checkedCode(optResults, 5, dischargeResultCode);
        DischargeDispositionCode = checkedCode(optDisposition, 6, dischargeDispositionCode);
        if (!requireDischargeCodes(DischargeResultCode, DischargeDispositionCode))
            return;
        if (!ValidateActingUser(0,
                                QStringLiteral("Selected charge(s) will not be saved. \r\n"
                                               "Do you really want to discharge the patient?"),
                                vbInformation + vbYesNo))
            return;
        if (MsgBox(QStringLiteral("The Patient is about to be discharged. Do you want to proceed?"),
                   vbCritical + vbYesNo, QStringLiteral("WARNING"))
            != vbYes)
            return;
        discharged = pointPatientSearchAt(stay_).Admission.DischargePatient(
            idNum, formatDateTimeAmPm(toTheSecond(dtpDCR[0]->dateTime())), DischargeResultCode,
            DischargeDispositionCode, Shell.ValidatedUserID, stay_.room, stay_.attendingDoctorCode);
        if (!discharged) {
            reportNotDischarged();
        } else {
            MsgBox(QStringLiteral("Patient Successfully Discharged ."));
            if (readMaintainedRoom(conn, idNum).exists)
                conn.execute(closeMaintainedRoomStatement(idNum, Shell.ValidatedUserID, QStringLiteral("D")));
        }
    } catch (const std::exception& e) {
        if (!discharged) {
            MsgBox(QStringLiteral("Error While Discharging Patient  ") + errorText(e), vbOKOnly,
                   QStringLiteral("Warning"));
            return;
        }
        MsgBox(QStringLiteral("The patient has been discharged, but the maintained room could not be closed: ")
                   + errorText(e),
               vbExclamation, kNotification);
    }
    accept();
}
