#include "workspace/frmFinal.h"

#include "components/PersonName.h"
#include "components/clsPatientSearch.h"
#include "controls/AccessKeys.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "shell/accountchecks.h"
#include "shell/clsParameters.h"
#include "shell/frmMessage.h"
#include "shell/globals.h"
#include "controls/ChildWindows.h"
#include "shell/modGlobals.h"
#include "shell/otherinfo.h"
#include "shell/pricing.h"
#include "shell/rights.h"
#include "shell/settings.h"
#include "workspace/ActivityPage.h"
#include "workspace/Precautions.h"
#include "workspace/WorkspaceState.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/frmSearch.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace {

QPointer<frmFinal> theWorkspace;

const QString kBlank = QStringLiteral(" ");

QString rightTrimmed(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

QString numberText(double value)
{
    return QString::number(value, 'g', 15);
}

// A header box is narrower than many names: whoever fills it, it shows the
// text from its first character, and the whole text as its tip.
QString wholeTextTip(const QString& text)
{
    return text.trimmed().isEmpty() ? QString() : text;
}

QLineEdit* headerBox(QWidget* parent, const char* name, int left, int top, int width, int height,
                     const QString& designText = kBlank)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
        box->setCursorPosition(0);
        box->setToolTip(wholeTextTip(text));
    });
    box->setText(designText);
    setTwipsGeometry(*box, left, top, width, height);
    return box;
}

QPlainTextEdit* headerMemo(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    QObject::connect(box, &QPlainTextEdit::textChanged, box,
                     [box] { box->setToolTip(wholeTextTip(box->toPlainText())); });
    box->setPlainText(kBlank);
    setTwipsGeometry(*box, left, top, width, height);
    return box;
}

QLabel* headerLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    QFont plain = label->font(); // the frame's bold is for its boxes
    plain.setBold(false);
    label->setFont(plain);
    label->move(twips(left), twips(top));
    label->adjustSize();
    return label;
}

void setBoxText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        memo->setPlainText(text);
}

} // namespace

QString headerBoxText(const QWidget* box)
{
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(box))
        return memo->toPlainText();
    return QString();
}

// ---- creation -----------------------------------------------------------------

frmFinal& frmFinal::Get()
{
    if (!theWorkspace) {
        theWorkspace = new frmFinal();
        theWorkspace->Form_Initialize();
        theWorkspace->Form_Load();
    }
    return *theWorkspace;
}

frmFinal* frmFinal::Loaded()
{
    return theWorkspace.data();
}

frmFinal::frmFinal(QWidget* parent)
    : QWidget(parent), exitQuestion_(std::make_unique<ExitQuestion>([this] { return askExit(); }))
{
    setObjectName(QStringLiteral("frmFinal"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(WorkspaceBaseCaption);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    setFont(f);
    resize(twips(15240), twips(8070));

    buildHeader();
    buildTabs();
    buildSideButtons();
    // Alt+L: "Vita&L Signs" and the results strip's "&Laboratory"; Alt+C:
    // the "&Clinical Summary" tab and the "&Central Supply" button. Alt+S
    // saves on a page with a "&Save", as on the Send Requests page; a page's
    // other buttons leave the tabs their keys ("Print &Vital Signs" against
    // "&View  Results").
    shareTabAccessKeys(*this, {QKeySequence(Qt::ALT | Qt::Key_S)});
    precautions = new PrecautionsWatch(*this);
    enterPressesButtons(*this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (const char* panel : {"Shortcut Keys", "F6 - Pharmacy Request", "F7 - CSR Request", "F8 - Discharge/Transfer",
                              "F9 - Processing Sheet", "F10 - ICD 10", "F11 - Statement of Account"}) {
        auto* label = new QLabel(QString::fromLatin1(panel), StatusBar1);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(label, 1);
    }

    pctMeter = new QWidget(this);
    pctMeter->setObjectName(QStringLiteral("pctMeter"));
    pctMeter->setAutoFillBackground(true);
    setBackColor(*pctMeter, 0xFFFFFF);
    setTwipsGeometry(*pctMeter, 3240, 3840, 5355, 495);
    ProgressBarMeter = new QProgressBar(pctMeter);
    ProgressBarMeter->setObjectName(QStringLiteral("ProgressBarMeter"));
    setTwipsGeometry(*ProgressBarMeter, 2160, 60, 3075, 315);
    lblMeter = new QLabel(QStringLiteral("Loading Patient Records"), pctMeter);
    lblMeter->setObjectName(QStringLiteral("lblMeter"));
    lblMeter->move(twips(180), twips(120));
    lblMeter->adjustSize();
    pctMeter->hide();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &frmFinal::Timer1_Timer);

    // The window sees every key first: F5 to F11 are its commands and go no
    // further. Every other key reaches its control, so the boxes and grids of
    // the tabs keep their editing and navigation keys (Home, Delete, arrows).
    onKeyDown(*this, [this](int& keyCode, int) {
        if (keyCode < vbKeyF5 || keyCode > vbKeyF11)
            return;
        reportErrors([&] { functionKey(keyCode); });
        keyCode = 0;
    });
    swallowApostrophe(*this);
}

frmFinal::~frmFinal() = default;

void frmFinal::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = twips(315);
    StatusBar1->setGeometry(0, height() - h, width(), h); // along the bottom edge
}

void frmFinal::buildHeader()
{
    frame3 = new QFrame(this);
    frame3->setObjectName(QStringLiteral("frame3"));
    frame3->setFrameShape(QFrame::StyledPanel);
    // The frame's top lies above the window's edge; the third header row
    // ends at its lower edge, and the fields below it stay out of sight.
    setTwipsGeometry(*frame3, 60, -90, 15165, 1275);
    QFont bold = font();
    bold.setBold(true);
    frame3->setFont(bold);
    QWidget* f = frame3;

    headerLabel(f, QStringLiteral("Patient Name"), 60, 240);
    txtPatient = headerBox(f, "txtPatient", 1080, 180, 2655, 315);
    headerLabel(f, QStringLiteral("Admission#"), 3780, 240);
    txtId = headerBox(f, "txtId", 4620, 180, 1095, 315);
    headerLabel(f, QStringLiteral("Birthdate"), 5745, 240);
    txtDob = headerBox(f, "txtDob", 6405, 180, 975, 315, QString());
    headerLabel(f, QStringLiteral("Age"), 7425, 240);
    txtAge = headerBox(f, "txtAge", 7740, 180, 690, 315, QString());
    headerLabel(f, QStringLiteral("Sex"), 8985, 240);
    txtSex = headerBox(f, "txtSex", 9315, 180, 435, 315);
    headerLabel(f, QStringLiteral("Account:"), 10470, 180);
    txtPxAccount = headerMemo(f, "txtPxAccount", 11250, 180, 3855, 315);
    setForeColor(*txtPxAccount, 0x0000EE);
    QFont small = bold;
    small.setPointSizeF(6.75);
    txtPxAccount->setFont(small);

    headerLabel(f, QStringLiteral("Attending Dr.:"), 60, 600);
    txtDoctor2 = headerBox(f, "txtDoctor2", 1080, 540, 2655, 315);
    headerLabel(f, QStringLiteral("Hospital#"), 3960, 600);
    txtPno = headerBox(f, "txtPno", 4620, 540, 1095, 315);
    headerLabel(f, QStringLiteral("Status"), 5745, 600);
    txtStatus = headerBox(f, "txtStatus", 6405, 540, 975, 315);
    headerLabel(f, QStringLiteral("Ht.                 cm."), 7500, 600);
    txtHt = headerBox(f, "txtHt", 7740, 540, 690, 315, QString());
    headerLabel(f, QStringLiteral("B.T."), 8985, 600);
    txtBloodType = headerBox(f, "txtBloodType", 9315, 540, 435, 315, QString());
    headerLabel(f, QStringLiteral("Diagnosis:"), 10470, 450);
    txtDiagnosis = headerMemo(f, "txtDiagnosis", 11250, 510, 3840, 390);
    QFont smallPlain = font();
    smallPlain.setPointSizeF(6.75);
    txtDiagnosis->setFont(smallPlain);
    txtDiagnosis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    headerLabel(f, QStringLiteral("ADM. Date"), 180, 960);
    txtDateAdmitted = headerBox(f, "txtDateAdmitted", 1080, 900, 2655, 315);
    headerLabel(f, QStringLiteral("Room #"), 4020, 960);
    txtRoom = headerBox(f, "txtRoom", 4620, 900, 1095, 315);
    headerLabel(f, QStringLiteral("Diet"), 5745, 960);
    txtAdiet = headerBox(f, "txtAdiet", 6405, 900, 975, 315, QString());
    headerLabel(f, QStringLiteral("Wt.                kg."), 7500, 960);
    txtWt = headerBox(f, "txtWt", 7740, 900, 690, 315);
    lblPhilhealth[0] = headerLabel(f, QStringLiteral("PHIC TYPE "), 11130, 960);
    lblPhilhealth[0]->setObjectName(QStringLiteral("lblPhilhealth_0"));
    setForeColor(*lblPhilhealth[0], 0xFF0000);
    lblPhilhealth[1] = headerLabel(f, QStringLiteral("PENSIONER/RETIREE-DEPENDENT"), 11970, 960);
    lblPhilhealth[1]->setObjectName(QStringLiteral("lblPhilhealth_1"));
    setForeColor(*lblPhilhealth[1], 0x0000C0);

    // Below the frame's lower edge: never seen, read by other windows.
    headerLabel(f, QStringLiteral("Admitting Dr.:"), 1980, 1680);
    txtDoctor1 = headerBox(f, "txtDoctor1", 3000, 1560, 2895, 315);
    headerLabel(f, QStringLiteral("DCR. Date"), 6060, 1740);
    txtDateDischarged = headerBox(f, "txtDateDischarged", 6825, 1680, 1095, 315);
    headerLabel(f, QStringLiteral("Attending Dr.:"), 1980, 2160);
    txtDoctor3 = headerBox(f, "txtDoctor3", 3000, 2100, 2895, 255);

    // The name box is locked; a key typed into it would come out in capitals.
    onKeyPress(*txtPatient, [](int& keyAscii) { keyAscii = KeyPressHelper.AllUppers(keyAscii); });
}

void frmFinal::buildTabs()
{
    tabSSTab1 = new QTabWidget(this);
    tabSSTab1->setObjectName(QStringLiteral("tabSSTab1"));
    setTwipsGeometry(*tabSSTab1, 60, 1200, 11835, 6495);
    const char* captions[] = {"&Send Requests",   "Nurses Activity Request", "&View  Results",      "Vita&L Signs",
                              "&Nurses Notes",    "Patient Pro&File",        "&Clinical Summary",   "Schedule Operation"};
    const char* names[] = {"pageRequests", "pageActivity", "pageResults", "pageVitalSigns",
                           "pageNurseNotes", "pageProfile", "pageClinicalSummary", "pageSchedule"};
    for (int i = 0; i < 8; ++i) {
        // The activity tab is the workspace's own; the others belong to the
        // subsystems that registered them.
        if (i == 1) {
            activity = new ActivityPage(*this);
            pages[i] = activity;
        } else if (const WorkspacePageFactory make = workspacePageFactory(i)) {
            pages[i] = make(*this);
        } else {
            pages[i] = new WorkspacePage(*this, QString::fromLatin1(names[i]));
        }
        tabSSTab1->addTab(pages[i], QString::fromLatin1(captions[i]));
    }

    // The four boxes of the Patient Profile tab that the header load fills.
    QWidget* profile = pages[5];
    headerLabel(profile, QStringLiteral("Admitting Diagnosis:"), 120, 180);
    txtADMDiagnosis = headerBox(profile, "txtADMDiagnosis", 2160, 120, 9000, 315, QString());
    headerLabel(profile, QStringLiteral("Chief Complaints:"), 120, 540);
    txtChiefComplaints = headerBox(profile, "txtChiefComplaints", 2160, 480, 9000, 315, QString());
    headerLabel(profile, QStringLiteral("Impression:"), 120, 900);
    txtImpression = headerBox(profile, "txtImpression", 2160, 840, 9000, 315, QString());
    headerLabel(profile, QStringLiteral("Manner of Admission:"), 120, 1260);
    txtMannerOfAdmission = headerBox(profile, "txtMannerOfAdmission", 2160, 1200, 4000, 315, QString());

    connect(tabSSTab1, &QTabWidget::currentChanged, this, [this](int) {
        reportErrors([&] { tabSSTab1_Click(); });
    });
}

void frmFinal::buildSideButtons()
{
    struct Button {
        int index;
        int top;
        const char* caption;
    };
    const Button buttons[] = {{1, 1530, "&Pharmacy"},
                              {2, 1890, "&Central Supply"},
                              {3, 2250, "Change &Diet"},
                              {0, 2610, "Height and Weight"},
                              {6, 2970, "Discharge Order"},
                              {5, 3330, "Post Charges"},
                              {7, 3690, "CASH Assessment"},
                              {11, 4050, "Clinical Assessment"},
                              {4, 4410, "Room Transfer"},
                              {9, 4770, "Medicines Administered"},
                              {10, 5130, "Add Additional Doctors"},
                              {12, 5490, "Adm. Diagnosis / Chief Complaints"},
                              {8, 5850, "Notification for Hemo"}};
    QFont bold = font();
    bold.setBold(true);
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QStringLiteral("cmdNextPatient_%1").arg(b.index));
        button->setFont(bold);
        setTwipsGeometry(*button, 11940, b.top, 3225, 315);
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] {
            reportErrors([&] { cmdNextPatient_Click(index); });
        });
        cmdNextPatient[b.index] = button;
    }
    setBackColor(*cmdNextPatient[12], 0xC0FFC0);
    cmdNextPatient[12]->setAutoFillBackground(true);
    cmdNextPatient[8]->hide(); // never offered

    // Shown by the header load's tick when the station shows precautions.
    cmdPrecautions = new QPushButton(QStringLiteral("Precautions"), this);
    cmdPrecautions->setObjectName(QStringLiteral("cmdPrecautions"));
    cmdPrecautions->setFont(bold);
    setTwipsGeometry(*cmdPrecautions, 11940, 1170, 3225, 315);
    cmdPrecautions->hide();

    cmdExit = new QPushButton(QStringLiteral("&Back to Patient List"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setFont(bold);
    setTwipsGeometry(*cmdExit, 11970, 7080, 3225, 315);
    connect(cmdExit, &QPushButton::clicked, this, [this] {
        reportErrors([&] { cmdExit_Click(); });
    });
}

// ---- loading ------------------------------------------------------------------

void frmFinal::Form_Initialize()
{
    // Every step stands alone: one that fails is passed over and the next
    // runs, without a message.
    activity->LoadReportList();
    Shell.SpecimenCode = QStringLiteral("0");
    Shell.TransplantCode = QStringLiteral("0");
    Shell.DialysisCode = QStringLiteral("0");
    LoadSettings(); // never raises; the pages size their columns by it
    for (WorkspacePage* page : pages) {
        try {
            page->initialize();
        } catch (const std::exception&) {
        }
    }
    Shell.PendingExamPrefix = QStringLiteral("The same exam had been requested at...");
    Shell.PendingExamSuffix = QStringLiteral("   and it is pending.");
}

void frmFinal::Form_Load()
{
    tabSSTab1->setEnabled(false);
    Form_Initialize();
    Timer1->start();
}

void frmFinal::OpenAdmission(const QString& hospNum, const QString& idNum, int tab)
{
    // Another patient: nothing of the previous one may stay on screen while
    // the new header loads, and every page forgets its rows.
    const bool another = idNum.trimmed() != txtId->text().trimmed()
                         || hospNum.trimmed() != txtPno->text().trimmed() || loadedIdNum_.isEmpty();
    const bool reused = another && isVisible();
    if (another) {
        // Orders entered for the stay on show are sent for it or dropped:
        // never saved under the next one.
        if (!loadedIdNum_.isEmpty())
            offerUnsentWork();
        clearHeader();
    }
    txtPno->setText(hospNum);
    txtId->setText(idNum);
    // The header follows the numbers whether or not the window was open.
    Timer1->start();
    if (tabSSTab1->currentIndex() == tab)
        tabSSTab1_Click(); // the visit runs its rule even when the tab stays
    else
        tabSSTab1->setCurrentIndex(tab);

    if (ChildWindowHost* host = childWindowHost()) {
        QMdiSubWindow* sub = nullptr;
        for (QMdiSubWindow* s : host->childArea()->subWindowList())
            if (s->widget() == this)
                sub = s;
        if (!sub) {
            sub = host->showChild(this);
            sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        }
        sub->showMaximized();
        host->childArea()->setActiveSubWindow(sub);
    } else {
        show();
        raise();
    }
    // The next patient starts where a new workspace does, not on the button
    // last used for the one before (Enter would press it).
    if (reused)
        focusFirstControl();
}

void frmFinal::focusFirstControl()
{
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void frmFinal::clearHeader()
{
    for (QWidget* box : std::initializer_list<QWidget*>{txtPatient, txtSex, txtStatus, txtRoom, txtWt,
                                                         txtDateAdmitted, txtDateDischarged, txtDoctor1, txtDoctor2,
                                                         txtDoctor3, txtDiagnosis, txtPxAccount})
        setBoxText(box, kBlank);
    for (QLineEdit* box : {txtDob, txtAge, txtHt, txtBloodType, txtAdiet, txtADMDiagnosis, txtChiefComplaints,
                           txtImpression, txtMannerOfAdmission})
        box->clear();
    lblPhilhealth[1]->setText(kBlank);
    Workspace.PHICMembership.clear();
    Workspace.AdmissionType.clear();
    loadedIdNum_.clear();
    stay_ = PatientStay();
    for (WorkspacePage* page : pages)
        page->clearPage();
}

bool frmFinal::isPatientLoaded() const
{
    const QString name = txtPatient->text();
    return !name.isEmpty() && !name.at(0).isSpace();
}

void frmFinal::Timer1_Timer()
{
    Timer1->stop();
    reportErrors([&] { LoadPatientHeader(); });
    for (WorkspacePage* page : pages)
        page->headerLoaded();
    if (HospitalSettings.ShowPrecautions)
        precautions->start();
}

void frmFinal::LoadPatientHeader()
{
    // Callers report a failure; the strip and the meter must not stay as the
    // load left them (the profile save and "Add Additional Doctors" call it too).
    try {
        loadHeader();
    } catch (...) {
        pctMeter->hide();
        tabSSTab1->setEnabled(true);
        throw;
    }
}

void frmFinal::loadHeader()
{
    Workspace.PHICMembership.clear();
    Workspace.AdmissionType.clear();
    lblPhilhealth[1]->setText(kBlank);
    tabSSTab1->setEnabled(false);

    clsPatientSearch& search = patientSearch();
    search.Admission.Refresh();
    if (!search.ValidateAdmission(txtId->text())) {
        // Never leave another patient's fields under these numbers.
        clearHeader();
        tabSSTab1->setEnabled(true);
        return;
    }
    // From here the header shows this admission's numbers: the commands act
    // on it even when a later step of the load fails.
    loadedIdNum_ = txtId->text();
    const clsAdmission& a = search.Admission;
    stay_ = PatientStay();
    stay_.idNum = txtId->text().trimmed();
    stay_.hospNum = txtPno->text().trimmed();
    stay_.patientType = patientTypeOf(stay_.idNum);
    // The name the stay's prints carry.
    stay_.patientName = personName(a.Patient.Lastname, a.Patient.FirstName, a.Patient.MiddleName);
    stay_.account = billedAccount(a.Account, stay_.hospNum);
    stay_.guarantor = guarantorOf(a.Account, stay_.hospNum);

    txtPatient->setText(rightTrimmed(a.Patient.Lastname) + QStringLiteral(", ") + rightTrimmed(a.Patient.FirstName)
                        + QLatin1Char(' ') + rightTrimmed(a.Patient.MiddleName));
    txtSex->setText(a.Patient.Sex);
    txtStatus->setText(a.Patient.CivilStatus.Description);
    txtDob->setText(dateText(a.Patient.BirthDate));

    txtDiagnosis->setPlainText(a.History.AdmittingDiagnosis);
    txtADMDiagnosis->setText(a.History.AdmittingDiagnosis);
    txtChiefComplaints->setText(a.History.ChiefComplaint);
    txtImpression->setText(a.History.AdmittingImpression);
    txtHt->setText(a.History.Height);
    txtWt->setText(a.History.Weight);

    Workspace.SelectedAdmissionDate = dateText(a.AdmissionDate);
    Workspace.SelectedDischargeDate = a.DischargeDate.isNull() ? QString() : dateText(a.DischargeDate);

    txtAge->setText(a.Age);
    txtRoom->setText(a.Room.RoomID);
    Workspace.PatientRateClass = a.Room.RoomClassID;
    if (Parameters.EnableHMORate() && IsHMOPatient(txtId->text()))
        Workspace.PatientRateClass = QStringLiteral("H");
    Workspace.SelectedRoomRate = numberText(a.Room.RoomRate);
    stay_.room = a.Room.RoomID;
    stay_.rateClass = Workspace.PatientRateClass;
    stay_.roomRate = Workspace.SelectedRoomRate;
    stay_.admitted = Workspace.SelectedAdmissionDate;
    stay_.discharged = Workspace.SelectedDischargeDate;
    txtDateAdmitted->setText(formatDateTimeAmPm(a.AdmissionDate));
    txtDateDischarged->setText(a.DischargeDate.isNull() ? QString() : formatDateTimeAmPm(a.DischargeDate));

    txtMannerOfAdmission->setText(a.HowAdmitted.Description);
    Workspace.AttendingDoctorCode = a.AttendingDoctor1.Code;
    stay_.attendingDoctorCode = a.AttendingDoctor1.Code;
    txtDoctor2->setText(a.AttendingDoctor1.CompleteName);
    txtDoctor3->setText(a.AttendingDoctor2.CompleteName);
    txtDoctor1->setText(a.AdmittingDoctor.CompleteName);

    if (search.PatientMaster.LoadPatient(txtPno->text())) {
        Workspace.WorkspacePatientAddress = search.PatientMaster.Address.CompleteAddress;
        stay_.address = search.PatientMaster.Address.CompleteAddress;
        txtBloodType->setText(search.PatientMaster.BloodType);
        txtPxAccount->setPlainText(GetGuarantor(txtId->text()));
    }

    readDiet();

    db::Connection& conn = sharedConnection();
    QString membership;
    {
        db::Recordset rs = conn.open(QStringLiteral("Station..sp_Get_Patient_ADMTypeMembership ")
                                     + sql::quote(txtId->text().trimmed()));
        if (!rs.eof()) {
            membership = rs[QStringLiteral("Membership")].text();
            Workspace.PHICMembership = membership;
            Workspace.AdmissionType = rs[QStringLiteral("ADMType")].text();
            stay_.phicMembership = membership;
            stay_.admissionType = Workspace.AdmissionType;
        }
        rs.close();
    }
    // A visit number typed with a small "b" is an out-patient visit too.
    if (!txtId->text().trimmed().toUpper().endsWith(QLatin1Char('B'))) {
        const QString t = membership.trimmed();
        lblPhilhealth[1]->setText(kBlank + (t.isEmpty() ? QStringLiteral("NON-PHIC") : t));
    } else {
        // An out-patient is a member only when the patient master says so:
        // without a master row the visit is not known to be covered.
        QString flag = QStringLiteral("0");
        db::Recordset rs = conn.open(
            QStringLiteral("Select Isnull(Philhealth,'0') As Philhealth From PATIENT_DATA..tbMaster2 Where Hospnum = ")
            + sql::quote(txtPno->text().trimmed()));
        if (!rs.eof())
            flag = rs[QStringLiteral("Philhealth")].text();
        rs.close();
        const QString t = flag.trimmed();
        lblPhilhealth[1]->setText(kBlank + ((t == QLatin1String("0") || t.isEmpty()) ? QStringLiteral("NON-PHIC")
                                                                                    : QStringLiteral("WITH-PHIC")));
    }
    lblPhilhealth[1]->adjustSize();

    pctMeter->show();
    lblMeter->setEnabled(true);
    lblMeter->show();
    Get_CanPenProc();
    pctMeter->hide();

    LoadOtherInfo(*this, txtId->text());
    ApplyChargePermissions();
    for (QLineEdit* box : frame3->findChildren<QLineEdit*>())
        box->setCursorPosition(0); // long names show from their start
    tabSSTab1->setEnabled(true);
}

void frmFinal::readDiet()
{
    db::Recordset rs = sharedConnection().open(
        QStringLiteral("SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 LEFT OUTER "
                       "JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID where "
                       "tbpatient2.Idnum = ")
        + sql::quote(txtId->text()));
    txtAdiet->setText(rs.eof() ? QString() : rs[QStringLiteral("Diet")].text());
    // Setting the text it already holds sends no textChanged, yet leaves the
    // cursor at the end: the header box's own rule would not run.
    txtAdiet->setCursorPosition(0);
    rs.close();
}

bool frmFinal::Get_CanPenProc()
{
    activity->Get_CanPenProc(); // reports its own failure
    return activity->PendingListLoaded();
}

void frmFinal::Get_VitalSigns()
{
    pages[3]->loadPage();
}

void frmFinal::Reload_PendingRequests()
{
    activity->Reload_PendingRequests();
}

void frmFinal::ApplyChargePermissions()
{
    if (HospitalSettings.IsAllowClinicalAssessmentWithoutValidation) {
        cmdNextPatient[11]->setEnabled(true);
        return;
    }
    cmdNextPatient[11]->setEnabled(false);
    clsAdmission& a = pointPatientSearchAt(stay_).Admission;
    a.Refresh();
    // The pages' lists follow the flags just read.
    for (WorkspacePage* page : pages)
        page->applyChargePermissions();
    // A department that has put the account on cash basis is assessed at the
    // cashier; a Null flag is no cash basis.
    for (const std::optional<bool>* flag : {&a.OkeyLab, &a.OkeyXray, &a.OkeyUltra, &a.OkeyPH, &a.OkeyCS, &a.OkeyCT,
                                            &a.OkeyPT, &a.OkeyHS, &a.OkeyRTS, &a.OkeyNU})
        if (flag->has_value() && !**flag)
            cmdNextPatient[11]->setEnabled(true);
    if (a.OkeyPH.value_or(true))
        cmdNextPatient[1]->setEnabled(true);
    if (a.OkeyCS.value_or(true))
        cmdNextPatient[2]->setEnabled(true);
}

void frmFinal::cmdSave_Click()
{
    // The save itself belongs to the Send Requests tab's subsystem.
    RunSendRequestsSave();
}
