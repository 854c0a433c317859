#include "discharge/frmHBPS.h"

#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "components/clsPatientSearch.h"
#include "controls/ErrorBox.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "discharge/DischargeControls.h"
#include "discharge/DischargeStatements.h"
#include "shell/accountchecks.h"
#include "shell/actinguser.h"
#include "shell/clsParameters.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/settings.h"
#include "workspace/WorkspaceState.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimeEdit>
#include <QTimer>

using namespace dischargeui;

namespace {

QString textOf(const QPlainTextEdit* box) { return box->toPlainText(); }

} // namespace

frmHBPS::frmHBPS(const PatientStay& stay, QWidget* parent) : QDialog(parent), stay_(stay)
{
    setObjectName(QStringLiteral("frmHBPS"));
    setWindowTitle(QStringLiteral("Discharge Order"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(9000), twips(7020));

    QGroupBox* info = frame(this, "Frame1", "Discharge Information", 120, 60, 8760, 780);
    label(info, "Ordered Date", 180, 360, 1080);
    dtpOrder = picker<QDateEdit>(info, "dtpOrder", "MM/dd/yyyy", 1260, 300);
    label(info, "Ordered Time ", 2940, 360, 1140);
    dtpOrderTime = picker<QTimeEdit>(info, "dtpOrderTime", "hh:mm:ss AP", 4080, 300);
    label(info, "Bill Up To", 5820, 360, 1020);
    dtpBill = picker<QDateEdit>(info, "dtpBill", "MM/dd/yyyy", 6900, 300);
    for (QDateEdit* d : {dtpOrder, dtpBill})
        d->setCalendarPopup(true);

    label(this, "With Operation ?", 240, 990, 1500);
    const char* options[] = {"Yes", "No"};
    for (int i = 0; i < 2; ++i) {
        optWithOperation[i] = new QRadioButton(QString::fromLatin1(options[i]), this);
        optWithOperation[i]->setObjectName(QStringLiteral("optWithOperation_%1").arg(i));
        setTwipsGeometry(*optWithOperation[i], 1800 + i * 900, 960, 840, 315);
        connect(optWithOperation[i], &QRadioButton::clicked, this, [this, i] {
            resetRange(*dtpOperation, true);
            setOperationControls(i == 0);
        });
    }
    optWithOperation[1]->setChecked(true);

    QGroupBox* operation = frame(this, "Frame2", "Operation Information", 120, 1320, 8760, 1800);
    label(operation, "Operation Date", 180, 360, 1200);
    dtpOperation = picker<QDateEdit>(operation, "dtpOperation", "MM/dd/yyyy", 1440, 300);
    dtpOperation->setCalendarPopup(true);
    label(operation, "Operation Time", 3300, 360, 1200);
    dtpOperTime = picker<QTimeEdit>(operation, "dtpOperTime", "hh:mm:ss AP", 4560, 300);
    label(operation, "Operation Procedure ", 180, 720, 2000);
    txtOperation = textBox(operation, "txtOperation", 180, 990, 8400, 690);

    QGroupBox* diagnosis = frame(this, "Frame3", "Medical Diagnosis", 120, 3180, 4320, 1560);
    txtMedDiagnosis = textBox(diagnosis, "txtMedDiagnosis", 120, 270, 4080, 1170);
    QGroupBox* fees = frame(this, "Frame4", "Medical Fees", 4560, 3180, 4320, 1560);
    label(fees, "Doctor Name                                   Amount", 120, 270, 4080);
    txtMedicalFees = textBox(fees, "txtMedicalFees", 120, 540, 4080, 900);
    QGroupBox* remarks = frame(this, "Frame5", "Remarks", 120, 4800, 8760, 1020);
    txtRemarks = textBox(remarks, "txtRemarks", 120, 270, 8520, 630);

    cmdRevoke = new QPushButton(QStringLiteral("Revoke Discharge Order"), this);
    cmdRevoke->setObjectName(QStringLiteral("cmdRevoke"));
    setTwipsGeometry(*cmdRevoke, 120, 5940, 2400, 495);
    cmdRevoke->setEnabled(false);
    Command1[1] = new QPushButton(QStringLiteral("Save && Send Final Discharge Notice to Billing"), this);
    setTwipsGeometry(*Command1[1], 2640, 5940, 4200, 495);
    Command1[2] = new QPushButton(QStringLiteral("Cancel"), this);
    setTwipsGeometry(*Command1[2], 6960, 5940, 1920, 495);
    for (int i : {1, 2}) {
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
    }
    cmdRevoke->setAutoDefault(false);
    connect(Command1[1], &QPushButton::clicked, this, [this] { send(); });
    connect(Command1[2], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdRevoke, &QPushButton::clicked, this, [this] { revoke(); });

    StatusBar1 = buildNoticeStatusBar(*this, Panels);
    setTwipsGeometry(*StatusBar1, 0, 6600, 9000, 420);
    Timer1 = buildForwardedWatch(*this, &status_);

    // A changed or left order or operation date goes back to admission..today;
    // the bill-up-to date keeps only its lower bound.
    for (QDateEdit* d : {dtpOrder, dtpOperation, dtpBill}) {
        const bool upToToday = d != dtpBill;
        connect(d, &QDateEdit::dateChanged, this, [this, d, upToToday] {
            if (!loading_)
                resetRange(*d, upToToday);
        });
        connect(d, &QDateEdit::editingFinished, this, [this, d, upToToday] {
            if (!loading_)
                resetRange(*d, upToToday);
        });
    }

    swallowApostrophe(*this);
    for (QPlainTextEdit* box : {txtMedDiagnosis, txtMedicalFees, txtOperation, txtRemarks})
        onKeyPress(*box, [](int& key) {
            if (!Parameters.DisableAutoUCaseHBPS())
                key = KeyPressHelper2.AllUppers(key);
        });
}

frmHBPS::~frmHBPS()
{
    // A date box that loses the focus while the dialog is destroyed reports
    // its editing finished; this part of the dialog is gone by then.
    for (QDateEdit* d : {dtpOrder, dtpOperation, dtpBill})
        d->disconnect(this);
}

QDate frmHBPS::today() const
{
    return Shell.ServerDateTime.date();
}

void frmHBPS::resetRange(QDateEdit& picker, bool upToToday)
{
    const QSignalBlocker quiet(picker);
    if (admissionDate().isValid())
        picker.setMinimumDate(admissionDate());
    picker.setMaximumDate(upToToday && today().isValid() ? today() : QDate(9999, 12, 31));
}

void frmHBPS::setOperationControls(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{dtpOperation, dtpOperTime, txtOperation})
        w->setEnabled(enabled);
}

bool frmHBPS::Form_Load()
{
    loading_ = true;
    const bool loaded = reportErrors([this] {
        Panels[3]->clear();
        Panels[5]->clear();
        setOperationControls(false);
        clsAdmission& admission = pointPatientSearchAt(stay_).Admission;
        admitted_ = admission.AdmissionDate.date();
        if (Check_Notice()) {
            admission.Refresh();
            if (!admission.BillingDate.isNull())
                Panels[3]->setText(formatDateTimeAmPm(admission.BillingDate));
        } else {
            optWithOperation[1]->setChecked(true);
            setOperationControls(false);
            GetServerDate();
            const QDate now = today();
            for (QDateEdit* d : {dtpOrder, dtpBill, dtpOperation}) {
                d->setMaximumDate(QDate(9999, 12, 31));
                d->setMinimumDate(now);
                d->setDate(now);
            }
            dtpOperation->setMaximumDate(now);
            const QTime time = Shell.ServerDateTime.time();
            const QTime toTheSecond(time.hour(), time.minute(), time.second());
            dtpOrderTime->setTime(toTheSecond);
            dtpOperTime->setTime(toTheSecond);
            txtMedDiagnosis->setPlainText(admission.History.FinalDiagnosis);
            txtOperation->setPlainText(admission.History.procedures);
        }
        if (Components.CurrentUser)
            Panels[1]->setText(Components.CurrentUser->EmployeeCode());
    });
    loading_ = false;
    if (loaded)
        Timer1->start();
    return loaded;
}

bool frmHBPS::Check_Notice()
{
    const DischargeNotice notice = readDischargeNotice(sharedConnection(), stay_.idNum);
    if (!notice.exists)
        return false;
    if (Shell.ServerDateTime.isNull())
        GetServerDate();
    const QString status = notice.status();
    const bool closed = status == QLatin1String("P") || status == QLatin1String("R");
    Command1[1]->setEnabled(!closed);
    cmdRevoke->setEnabled(!closed);

    resetRange(*dtpOrder, true);
    resetRange(*dtpBill, false);
    resetRange(*dtpOperation, true);
    dtpBill->setDate(notice.BillUpTo.date());
    if (notice.OperationDate.isNull()) {
        optWithOperation[1]->setChecked(true);
        setOperationControls(false);
    } else {
        setOperationControls(true);
        optWithOperation[0]->setChecked(true);
        dtpOperation->setDate(notice.OperationDate.date());
        dtpOperTime->setTime(notice.OperationDate.time());
        txtOperation->setPlainText(notice.procedures);
    }
    dtpOrder->setDate(notice.OrderedDate.date());
    dtpOrderTime->setTime(notice.OrderedDate.time());
    showNoticeTexts(notice, *txtMedicalFees, *txtRemarks, *txtMedDiagnosis, *Panels[5]);
    status_ = notice.RecordStatus;
    hasNotice_ = true;
    return true;
}

void frmHBPS::Timer1_Timer()
{
    forwardedWatchTick(*this, *Timer1, status_);
}

void frmHBPS::send()
{
    const QString idNum = stay_.idNum;
    db::Connection* conn = nullptr;
    bool begun = false;
    try {
        if (Parameters.ChkUnpaidAssessDOrder() && HasUnpaidAssessments(idNum, QStringLiteral("IC"))) {
            MsgBox(QStringLiteral("You can't send discharge order at this time. There are still unpaid assessments."),
                   vbInformation, QStringLiteral("Notification"));
            return;
        }
        GetServerDate();
        if (HospitalSettings.IsClearFinalDiag && textOf(txtMedDiagnosis).trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Please enter Final Diagnosis."), vbCritical, QStringLiteral("Notification"));
            txtMedDiagnosis->setFocus();
            return;
        }
        if (!ValidateActingUser(0,
                                QStringLiteral("You have entered invalid user information.\r\n"
                                               "Are you sure you want to send Discharge Order?"),
                                vbInformation + vbYesNo))
            return;
        conn = &sharedConnection();
        if (HospitalSettings.IsAllowOpenCloseTank && hasOpenOxygenTank(*conn, idNum)) {
            MsgBox(QStringLiteral("You can't send Notice right now, please turn- off the tank first."), vbCritical,
                   QStringLiteral("Notification"));
            return;
        }
        DischargeNoticeValues v;
        v.idNum = idNum;
        v.userId = Shell.ValidatedUserID;
        v.sentAt = Shell.ServerDateTime;
        v.ordered = QDateTime(dtpOrder->date(), dtpOrderTime->time());
        v.billUpTo = QDateTime(dtpBill->date(), QTime(0, 0));
        v.operation = QDateTime(dtpOperation->date(), dtpOperTime->time());
        v.diagnosis = textOf(txtMedDiagnosis);
        v.operationText = optWithOperation[0]->isChecked() ? textOf(txtOperation) : QString();
        v.medicalFees = textOf(txtMedicalFees);
        v.remarks = textOf(txtRemarks);
        v.status = QStringLiteral("F");
        v.patientName = stay_.patientName;
        v.patientType = stay_.patientType;
        v.autoOrderTime = HospitalSettings.IsAutoSavingOfDischargeOrderDateTime;
        conn->beginTrans();
        begun = true;
        sendDischargeNotice(*conn, v);
        conn->commitTrans();
    } catch (const std::exception& e) {
        if (begun) // before the box, which would otherwise hold the transaction's locks
            db::rollBackQuietly(*conn);
        MsgBox(QStringLiteral("Error While Saving Discharged Notice  ") + errorText(e), vbOKOnly,
               QStringLiteral("Warning"));
        return;
    }
    accept();
}

void frmHBPS::revoke()
{
    if (MsgBox(QStringLiteral("Are you sure you want to Revoke the Discharge Order?"), vbQuestion + vbYesNo,
               QStringLiteral("Confirmation")) != vbYes)
        return;
    if (!ValidateActingUser(1,
                            QStringLiteral("You have entered invalid user information! \r\n"
                                           "Are you sure you want to revoke  Discharge Order?"),
                            vbInformation + vbYesNo))
        return;
    if (!reportErrors([this] {
            revokeDischargeNotice(sharedConnection(), stay_.idNum, Shell.ValidatedUserID,
                                  Shell.CancelReason);
        }))
        return;
    MsgBox(QStringLiteral("Discharge Order Successfully Revoked."), vbExclamation);
    accept();
}
