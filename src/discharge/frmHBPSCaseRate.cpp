#include "discharge/frmHBPSCaseRate.h"

#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsCurrentuser.h"
#include "components/clsPatientSearch.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/ImageList.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "discharge/CaseRateLookups.h"
#include "discharge/DischargeControls.h"
#include "discharge/DischargeStatements.h"
#include "discharge/frmSpecificDiagnosis.h"
#include "discharge/frmSpecificProcedure.h"
#include "components/ICDCodeSearch.h"
#include "controls/Modal.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/settings.h"
#include "shell/sitecode.h"
#include "workspace/SubsystemWindows.h"
#include "workspace/WorkspaceState.h"

#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>
#include <QStatusBar>
#include <QTimeEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

using dischargeui::label;
using dischargeui::picker;
using dischargeui::textBox;

namespace {

constexpr quint32 TagFirst = 0xC0FFC0;
constexpr quint32 TagSecond = 0xFFFFC0;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Blue = 0xFF0000;
constexpr quint32 Red = 0xFF;
constexpr quint32 FrameBlue = 0xC00000;

// Frame captions are blue unless a setting turns them red.
QGroupBox* frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height)
{
    QGroupBox* f = dischargeui::frame(parent, name, caption, left, top, width, height);
    setForeColor(*f, FrameBlue);
    return f;
}

FlexGrid* grid(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* g = new FlexGrid(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setFixedCols(0);
    setTwipsGeometry(*g, left, top, width, height);
    return g;
}

// A borderless cell editor floating over a grid.
QLineEdit* cellEditor(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFrame(false);
    setBackColor(*e, 0xC0C0FF);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    e->setFont(f);
    e->hide();
    return e;
}

// "#,###" of a text that is a number; any other text as it stands.
QString formatIfNumber(const QString& text)
{
    bool ok = false;
    const double value = QString(text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    return ok ? formatAmount(value) : text;
}

// The checklist's pictures, 20 by 18: an empty box, the box ticked green,
// the box crossed red.
QPixmap checkMark(int kind)
{
    QPixmap pm(20, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(3, 2, 13, 13);
    if (kind == 1) {
        p.setPen(QPen(QColor(0, 150, 0), 2.2));
        p.drawPolyline(QPolygonF({QPointF(5.5, 8.5), QPointF(8.5, 12), QPointF(14.5, 4.5)}));
    } else if (kind == 2) {
        p.setPen(QPen(QColor(210, 0, 0), 2.2));
        p.drawLine(QPointF(6, 5), QPointF(13, 12));
        p.drawLine(QPointF(13, 5), QPointF(6, 12));
    }
    return pm;
}

// A whole number, halves to the even neighbour.
long long roundHalfEven(double value)
{
    return static_cast<long long>(std::nearbyint(value)); // the default rounding mode is to nearest-even
}

} // namespace

frmHBPSCaseRate::frmHBPSCaseRate(const PatientStay& stay, QWidget* parent) : QDialog(parent), stay_(stay)
{
    setObjectName(QStringLiteral("frmHBPSCaseRate"));
    setWindowTitle(QStringLiteral("Discharge Order"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(15120), twips(11040));
    buildLayout();

    showPopupMenu = [](QMenu& menu, const QPoint& at) { menu.exec(at); };
    swallowApostrophe(*this);
    // Capitals always here, whatever the station's upper-casing switch says.
    for (QPlainTextEdit* box : {txtMedDiagnosis, txtMedicalFees, txtOperation, txtRemarks})
        onKeyPress(*box, [](int& key) { key = KeyPressHelper2.AllUppers(key); });
}

frmHBPSCaseRate::~frmHBPSCaseRate()
{
    // A date box that loses the focus while the dialog is destroyed reports
    // its editing finished; this part of the dialog is gone by then.
    for (QDateEdit* d : {dtpOrder, dtpOperation, dtpBill})
        d->disconnect(this);
}

void frmHBPSCaseRate::buildLayout()
{
    Frame1 = frame(this, "Frame1", "Discharge Information", 120, 60, 7440, 780);
    label(Frame1, nullptr, QStringLiteral("Date Ordered"), 120, 360, 1000);
    dtpOrder = picker<QDateEdit>(Frame1, "dtpOrder", "MM/dd/yyyy", 1140, 300, 1500);
    label(Frame1, nullptr, QStringLiteral("Time Ordered"), 2760, 360, 1000);
    dtpOrderTime = picker<QTimeEdit>(Frame1, "dtpOrderTime", "hh:mm:ss AP", 3780, 300, 1500);
    lblAuto = label(Frame1, "lblAuto", QStringLiteral(" Auto (Server Time)"), 3780, 300, 1560, 315);
    lblAuto->setAutoFillBackground(true);
    setBackColor(*lblAuto, White);
    setForeColor(*lblAuto, Blue);
    QFont bold = lblAuto->font();
    bold.setBold(true);
    lblAuto->setFont(bold);
    lblAuto->hide();
    label(Frame1, nullptr, QStringLiteral("Bill Up To"), 5370, 360, 760);
    // Wide enough for a whole date beside its calendar button.
    dtpBill = picker<QDateEdit>(Frame1, "dtpBill", "MM/dd/yyyy", 6135, 300, 1275);
    for (QDateEdit* d : {dtpOrder, dtpBill})
        d->setCalendarPopup(true);

    lblServerDateTime = label(this, "lblServerDateTime", QString(), 7680, 300, 7320, 420);
    QFont clock(QStringLiteral("Arial"), 12);
    clock.setBold(true);
    lblServerDateTime->setFont(clock);

    Label4 = label(this, "Label4", QStringLiteral("With Operation?"), 240, 930, 1500);
    const char* options[] = {"Yes", "No"};
    for (int i = 0; i < 2; ++i) {
        optWithOperation[i] = new QRadioButton(QString::fromLatin1(options[i]), this);
        optWithOperation[i]->setObjectName(QStringLiteral("optWithOperation_%1").arg(i));
        setTwipsGeometry(*optWithOperation[i], 1800 + i * 900, 900, 840, 315);
        setForeColor(*optWithOperation[i], Blue);
        connect(optWithOperation[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            resetRange(*dtpOperation, true);
            setOperationControls(i == 0);
        });
    }
    setForeColor(*Label4, Blue);
    {
        const QSignalBlocker quiet(optWithOperation[1]); // the operation pickers come later
        optWithOperation[1]->setChecked(true);
    }

    buildDiagnosisFrame();

    Frame2 = frame(this, "Frame2", "Operation Information", 120, 5220, 7440, 1380);
    label(Frame2, nullptr, QStringLiteral("Operation Date"), 120, 330, 1200);
    dtpOperation = picker<QDateEdit>(Frame2, "dtpOperation", "MM/dd/yyyy", 1320, 270, 1500);
    dtpOperation->setCalendarPopup(true);
    label(Frame2, nullptr, QStringLiteral("Operation Time"), 3000, 330, 1200);
    dtpOperTime = picker<QTimeEdit>(Frame2, "dtpOperTime", "hh:mm:ss AP", 4200, 270, 1500);
    label(Frame2, nullptr, QStringLiteral("Operation Procedure "), 120, 660, 1800);
    txtOperation = textBox(Frame2, "txtOperation", 1920, 630, 5400, 660);
    setBackColor(*txtOperation, 0xE0E0E0);

    frmNewOR = frame(this, "frmNewOR", "Operation Information", 7680, 5220, 7320, 1380);
    flxRVS = grid(frmNewOR, "flxRVS", 120, 270, 6000, 1020);
    txtOREntry = cellEditor(frmNewOR, "txtOREntry");
    setBackColor(*txtOREntry, 0xFFFFC0);
    onKeyDown(*txtOREntry, [this](int& keyCode, int) { reportErrors([&] { txtOREntry_KeyDown(keyCode); }); });
    const char* edits[] = {"Save", "Edit"};
    for (int i = 0; i < 2; ++i) {
        cmdEdit[i] = new QPushButton(QString::fromLatin1(edits[i]), frmNewOR);
        cmdEdit[i]->setObjectName(QStringLiteral("cmdEdit_%1").arg(i));
        setTwipsGeometry(*cmdEdit[i], 6240, 270 + i * 480, 960, 420);
    }
    cmdEdit[0]->setEnabled(false);
    frmNewOR->hide();

    buildFeeFrame();

    Frame5 = frame(this, "Frame5", "Remarks", 7680, 6660, 7320, 1140);
    txtRemarks = textBox(Frame5, "txtRemarks", 120, 270, 7080, 780);
    fraCheckList = frame(this, "fraCheckList", "Billing Checklist", 7680, 7860, 7320, 2100);
    setForeColor(*fraCheckList, 0xC0);
    mshFlexCheckList = grid(fraCheckList, "mshFlexCheckList", 120, 270, 4200, 1740);
    mshFlexCheckList->setFixedCols(1);
    ImageList1 = new ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    const char* marks[] = {"Unchecked", "Checked", "Crossed"};
    for (int i = 0; i < 3; ++i)
        ImageList1->add(checkMark(i), QString::fromLatin1(marks[i]));
    lblMessage[0] = label(fraCheckList, "lblMessage_0", QStringLiteral("Guideline: Click on the item to Select/Unselect"),
                          4440, 270, 2760, 480);
    lblMessage[0]->setWordWrap(true);
    lblMessage[3] = label(fraCheckList, "lblMessage_3", QStringLiteral("LEGEND:"), 4440, 840, 1200);
    setForeColor(*lblMessage[3], Red);
    const char* legend[] = {"Checked/Done", "Pending"};
    for (int i = 0; i < 2; ++i) {
        imgLegend[i] = label(fraCheckList, i ? "imgLegend_1" : "imgLegend_0", QString(), 4440, 1140 + i * 330, 300, 270);
        imgLegend[i]->setPixmap(ImageList1->picture(i + 2));
        lblMessage[i + 1] = label(fraCheckList, i ? "lblMessage_2" : "lblMessage_1", QString::fromLatin1(legend[i]),
                                  4800, 1140 + i * 330, 2000);
    }
    connect(mshFlexCheckList, &FlexGrid::Click, this, [this] { mshFlexCheckList_Click(); });

    btnDischargeMedication =
        new QPushButton(QStringLiteral("Discharge Instructions and Medications Sheet/Home Care Plan"), this);
    btnDischargeMedication->setObjectName(QStringLiteral("btnDischargeMedication"));
    setTwipsGeometry(*btnDischargeMedication, 120, 10080, 4920, 495);
    Command1[0] = new QPushButton(QStringLiteral("&Save"), this);
    setTwipsGeometry(*Command1[0], 5160, 10080, 1200, 495);
    Command1[0]->hide();
    cmdRevoke = new QPushButton(QStringLiteral("Revoke Discharge Order"), this);
    cmdRevoke->setObjectName(QStringLiteral("cmdRevoke"));
    setTwipsGeometry(*cmdRevoke, 6480, 10080, 2400, 495);
    cmdRevoke->setEnabled(false);
    Command1[1] = new QPushButton(QStringLiteral("Send Final Discharge Order to Billing"), this);
    QFont sendFont = Command1[1]->font();
    sendFont.setBold(true);
    Command1[1]->setFont(sendFont);
    setTwipsGeometry(*Command1[1], 9000, 10080, 4080, 495);
    Command1[2] = new QPushButton(QStringLiteral("Close"), this);
    setTwipsGeometry(*Command1[2], 13200, 10080, 1800, 495);
    for (int i = 0; i < 3; ++i) {
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    cmdRevoke->setAutoDefault(false);
    btnDischargeMedication->setAutoDefault(false);
    connect(btnDischargeMedication, &QPushButton::clicked, this, [] { ShowDCRInstructionSheetWindow(); });

    StatusBar1 = buildNoticeStatusBar(*this, Panels);
    setTwipsGeometry(*StatusBar1, 0, 10620, 15120, 420);
    Timer1 = buildForwardedWatch(*this, &NoticeRecordStatus);
    tmrServerDateTime = new QTimer(this);
    tmrServerDateTime->setObjectName(QStringLiteral("tmrServerDateTime"));
    tmrServerDateTime->setInterval(1000);
    connect(tmrServerDateTime, &QTimer::timeout, this, [this] { tmrServerDateTime_Timer(); });

    for (QDateEdit* d : {dtpOrder, dtpOperation, dtpBill}) {
        const bool upToToday = d != dtpBill;
        const auto again = [this, d, upToToday] {
            if (!loading_)
                resetRange(*d, upToToday);
        };
        connect(d, &QDateEdit::dateChanged, this, again);
        connect(d, &QDateEdit::editingFinished, this, again);
    }
    connect(cmdRevoke, &QPushButton::clicked, this, [this] { cmdRevoke_Click(); });

    mnuPop = new QMenu(QStringLiteral("PopMenu"), this);
    mnuPop->setObjectName(QStringLiteral("mnuPop"));
    const struct {
        QAction** action;
        const char* name;
        const char* caption;
    } items[] = {{&mnuCase1, "mnuCase1", "PHIC First Case Rate"},
                 {&mnuCase2, "mnuCase2", "PHIC Second Case Rate"},
                 {&mnuUntag, "mnuUntag", "Untag"},
                 {&mnuEdit, "mnuEdit", "Edit ICD Description"},
                 {&mnuEditRVS, "mnuEditRVS", "Edit RVS Description"}};
    int choice = 0;
    for (const auto& item : items) {
        *item.action = mnuPop->addAction(QString::fromLatin1(item.caption));
        (*item.action)->setObjectName(QString::fromLatin1(item.name));
        connect(*item.action, &QAction::triggered, this, [this, choice] { CaseRateMenuChoice = choice; });
        ++choice;
    }
}

void frmHBPSCaseRate::buildDiagnosisFrame()
{
    Frame3 = frame(this, "Frame3", "Final Diagnosis", 120, 1260, 14880, 3900);
    txtMedDiagnosis = textBox(Frame3, "txtMedDiagnosis", 120, 270, 14640, 3480);

    Frame6 = frame(this, "Frame6", "Final Diagnosis (ICD)", 120, 1260, 14880, 3900);
    mshflxICD = grid(Frame6, "mshflxICD", 420, 270, 14340, 2640);
    mshflxICD->viewport()->installEventFilter(this);
    cmdICDSearch[0] = new QPushButton(QStringLiteral("..."), Frame6);
    cmdICDSearch[0]->setObjectName(QStringLiteral("cmdICDSearch_0"));
    setTwipsGeometry(*cmdICDSearch[0], 90, 270, 300, 240);
    cmdICDSearch[0]->setEnabled(false);
    txtDiagEntry = cellEditor(mshflxICD->parentWidget(), "txtDiagEntry");
    Label6 = label(Frame6, "Label6",
                   QStringLiteral("NOTE: Right-click on diagnosis to tag as PHIC First Case Rate or Second Case Rate."),
                   420, 2970, 7800);
    Label7[0] = label(Frame6, "Label7_0", QStringLiteral("LEGEND:"), 420, 3300, 840);
    const QString blanks(11, QLatin1Char(' '));
    const quint32 legend[2] = {TagFirst, TagSecond};
    const char* legendText[2] = {"PHIC First Case Rate", "PHIC Second Case Rate"};
    for (int i = 1; i <= 2; ++i) {
        Label7[i] = label(Frame6, i == 1 ? "Label7_1" : "Label7_2", blanks + QString::fromLatin1(legendText[i - 1]),
                          1320 + (i - 1) * 3000, 3270, 2880, 315);
        Label7[i]->setFrameShape(QFrame::Box);
        Label7[i]->setAutoFillBackground(true);
        setBackColor(*Label7[i], legend[i - 1]);
    }
    auto* Shape1 = new QLabel(Frame6);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    setBackColor(*Shape1, 0xE0E0E0);
    setTwipsGeometry(*Shape1, 8400, 2940, 6360, 900);
    Label11 = label(Frame6, "Label11", QStringLiteral("Total PhilHealth Benefit"), 8520, 2970, 2400);
    Label12[0] = label(Frame6, "Label12_0", QStringLiteral("Total Hospital Fee      :"), 8520, 3240, 2000);
    Label12[1] = label(Frame6, "Label12_1", QStringLiteral("Total Professional Fee :"), 8520, 3510, 2000);
    lblHF = label(Frame6, "lblHF", QString(), 10560, 3210, 1800, 285);
    lblPF = label(Frame6, "lblPF", QString(), 10560, 3480, 1800, 285);
    for (QLabel* total : {lblHF, lblPF}) {
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setFrameShape(QFrame::Box);
    }
    Frame6->hide();

    connect(mshflxICD, &FlexGrid::Click, this, [this] {
        if (mshflxICD->Col() == 1 && mshflxICD->Row() >= 1)
            ShowDiagEditor(1, mshflxICD->Row());
        else
            txtDiagEntry->hide();
    });
    // Every key of the code editor is handled with the grid switched off, so
    // that a click cannot start another operation meanwhile.
    onKeyDown(*txtDiagEntry, [this](int& keyCode, int) {
        mshflxICD->setEnabled(false);
        if (keyCode == vbKeyReturn) {
            const QString keyword = txtDiagEntry->text();
            reportErrors([&] { EnterIcdCode(keyword); });
        }
        mshflxICD->setEnabled(true);
    });
    onKeyPress(*txtDiagEntry, [](int& key) { key = KeyPressHelper2.AllUppers(key); });
    txtDiagEntry->installEventFilter(this);
    connect(mshflxICD, &FlexGrid::Scroll, txtDiagEntry, &QWidget::hide);
}

void frmHBPSCaseRate::buildFeeFrame()
{
    Frame4 = frame(this, "Frame4", "Professional Fees", 120, 6660, 7440, 3300);
    label(Frame4, nullptr, QStringLiteral("Doctor's Name                                   Amount"), 120, 270, 7200);
    txtMedicalFees = textBox(Frame4, "txtMedicalFees", 120, 540, 7200, 2640);

    frmGridPF = frame(this, "frmGridPF", "Professional Fees", 120, 6660, 7440, 3300);
    lblCase1 = label(frmGridPF, "lblCase1", QStringLiteral("Case Rate 1 Doctor:"), 120, 240, 3000);
    flxCaseRate1Dr = grid(frmGridPF, "flxCaseRate1Dr", 120, 480, 7200, 720);
    lblcase2 = label(frmGridPF, "lblcase2", QStringLiteral("Case Rate 2 Doctor:"), 120, 1230, 3000);
    flxCaseRate2Dr = grid(frmGridPF, "flxCaseRate2Dr", 120, 1470, 7200, 720);
    Label13[0] = label(frmGridPF, "Label13_0", QStringLiteral("Other Doctors:"), 120, 2220, 3000);
    mshflxPF = grid(frmGridPF, "mshflxPF", 120, 2460, 7200, 600);
    Label5 = label(frmGridPF, "Label5", QStringLiteral("All amount must be VAT-inclusive."), 4320, 2220, 3000);
    setForeColor(*Label5, 0xC0);
    txtCase1Dr = cellEditor(frmGridPF, "txtCase1Dr");
    txtCase2Dr = cellEditor(frmGridPF, "txtCase2Dr");
    txtEntry = cellEditor(frmGridPF, "txtEntry");
    frmGridPF->hide();

    const struct {
        FlexGrid* grid;
        QLineEdit* editor;
        int kind;
    } pairs[] = {{flxCaseRate1Dr, txtCase1Dr, 2}, {flxCaseRate2Dr, txtCase2Dr, 3}, {mshflxPF, txtEntry, 1}};
    for (const auto& p : pairs) {
        FlexGrid* g = p.grid;
        QLineEdit* e = p.editor;
        const int kind = p.kind;
        connect(g, &FlexGrid::Click, this, [this, g, e] {
            flxDx_Click(*g, *e);
            for (QLineEdit* other : {txtEntry, txtCase1Dr, txtCase2Dr})
                if (other != e)
                    other->hide();
        });
        connect(g, &FlexGrid::Scroll, e, &QWidget::hide);
        onKeyDown(*e, [this, g, e, kind](int& keyCode, int) { EnterDoctorCode(keyCode, *g, *e, kind); });
        onKeyPress(*e, [this, g](int& key) { key = FilterPFKey(key, *g); });
        e->installEventFilter(this);
    }
}

bool frmHBPSCaseRate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        // Enter belongs to the key-down handling, whose message may have emptied the cell.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched != txtDiagEntry)
            return QDialog::eventFilter(watched, event);
        if (watched == txtEntry)
            EchoPFEditor(*mshflxPF, *txtEntry);
        else if (watched == txtCase1Dr)
            EchoPFEditor(*flxCaseRate1Dr, *txtCase1Dr);
        else if (watched == txtCase2Dr)
            EchoPFEditor(*flxCaseRate2Dr, *txtCase2Dr);
        else if (watched == txtDiagEntry && mshflxICD->Row() >= 1 &&
                 txtDiagEntry->text() != mshflxICD->TextMatrix(mshflxICD->Row(), 1))
            reportErrors([this] { ClearIcdRow(); }); // typing over a stored code takes it off at once
    } else if (event->type() == QEvent::MouseButtonPress && watched == mshflxICD->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            const QModelIndex index = mshflxICD->indexAt(mouse->position().toPoint());
            if (index.isValid())
                reportErrors([&] {
                    mshflxICD_RightClick(index.row() + mshflxICD->FixedRows(), mouse->globalPosition().toPoint());
                });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmHBPSCaseRate::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The clock shows at once whenever the window becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && tmrServerDateTime->isActive())
        tmrServerDateTime_Timer();
}

QString frmHBPSCaseRate::idNum() const
{
    return stay_.idNum.trimmed();
}

// ---------------------------------------------------------------------------
// Load, notice, dates and timers

bool frmHBPSCaseRate::Form_Load()
{
    loading_ = true;
    const bool loaded = reportErrors([this] {
        Panels[3]->clear();
        Panels[5]->clear();
        setOperationControls(false);
        clsAdmission& admission = pointPatientSearchAt(stay_).Admission;
        admitted_ = admission.AdmissionDate.date();
        Command1[0]->setVisible(HospitalSettings.EnableSaveButtonDischargeOrder);
        if (HospitalSettings.IsClearFinalDiag) {
            setForeColor(*Frame3, Red);
            setForeColor(*Frame6, Red);
        }
        if (HospitalSettings.RequireNurseMedicalFee) {
            setForeColor(*Frame4, Red);
            setForeColor(*frmGridPF, Red);
        }
        if (HospitalSettings.MultipleDxNurseCaseRate) {
            lblCase1->setText(QStringLiteral("Case Rate 1 Doctors:"));
            lblcase2->setText(QStringLiteral("Case Rate 2 Doctors:"));
        }
        if (SiteIs(QLatin1String("VXT")) || HospitalSettings.DOrderCaseRate) {
            frmGridPF->show();
            Frame4->hide();
            frmNewOR->show();
            Label4->hide();
            flxRVS->Clear();
            flxRVS->setCols(7);
            flxRVS->setRows(2);
            const int widths[] = {1000, 4000, 1000, 1300, 1200, 1500, 4000};
            const char* headers[] = {"RVS Code",     "Description",      "RUV Points", "Operation Date",
                                     "Hospital Fee", "Professional Fee", "Case Rate"};
            for (int c = 0; c < 7; ++c) {
                flxRVS->setColWidth(c, widths[c]);
                flxRVS->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
            }
            for (FlexGrid* g : {mshflxPF, flxCaseRate1Dr, flxCaseRate2Dr})
                layOutFeeGrid(*g);
            ShowPFEditor(0, 1, *mshflxPF, *txtEntry);
            ShowPFEditor(0, 1, *flxCaseRate1Dr, *txtCase1Dr);
            ShowPFEditor(0, 1, *flxCaseRate2Dr, *txtCase2Dr);
            for (QLineEdit* e : {txtEntry, txtOREntry, txtCase1Dr, txtCase2Dr})
                e->hide();
            LoadProfessionalFees();
            LoadPostedProcedures();
        }
        if (HospitalSettings.UseICDNurseDischarge) {
            Frame6->show();
            Frame3->hide();
            mshflxICD->Clear();
            mshflxICD->setCols(9);
            mshflxICD->setRows(3);
            const int widths[] = {0, 1000, 1000, 4300, 1000, 4000, 1000, 1000, 2000};
            const char* headers[] = {"",         "ICD",       "RVS Code",  "Description/Diagnosis", "RUV Pts.",
                                     "Case Rate/Subgroup", "Hosp. Fee", "Prof. Fee", "Operation Date"};
            for (int c = 0; c < 9; ++c) {
                mshflxICD->setColWidth(c, widths[c]);
                mshflxICD->setTextMatrix(0, c, QString::fromLatin1(headers[c]));
            }
            mshflxICD->setRow(1);
            mshflxICD->setCol(1);
            LoadIcdDiagnoses();
            PlaceIcdSearchButtons();
            CopyPostedProceduresToIcdGrid();
            ComputeBenefitTotals();
        }
        if (Check_Notice()) {
            admission.Refresh();
            if (!admission.BillingDate.isNull())
                Panels[3]->setText(formatDateTimeAmPm(admission.BillingDate));
        } else {
            optWithOperation[1]->setChecked(true);
            setOperationControls(false);
            admission.Refresh();
            GetServerDate();
            newOrderDates();
        }
        dtpOrder->setEnabled(!HospitalSettings.IsAutoSavingOfDischargeOrderDateTime);
        dtpOrderTime->setEnabled(!HospitalSettings.IsAutoSavingOfDischargeOrderDateTime);
        lblAuto->setVisible(!NoticeExists);
        dtpOrderTime->setVisible(NoticeExists);
        if (Components.CurrentUser)
            Panels[1]->setText(Components.CurrentUser->EmployeeCode());
        LoadBillingChecklist();
    });
    loading_ = false;
    if (!loaded)
        return false;
    Timer1->start();
    tmrServerDateTime->start();
    tmrServerDateTime_Timer();
    return true;
}

bool frmHBPSCaseRate::Check_Notice()
{
    const DischargeNotice notice = readDischargeNotice(sharedConnection(), stay_.idNum);
    if (!notice.exists) {
        NoticeExists = false;
        return false;
    }
    const QString status = notice.status();
    if (status == QLatin1String("S")) {
        newOrderDates();
    } else {
        const bool vxt = SiteIs(QLatin1String("VXT"));
        if (status == QLatin1String("P")) {
            Command1[0]->setEnabled(vxt);
            Command1[1]->setEnabled(false);
            cmdRevoke->setEnabled(false);
        } else if (status == QLatin1String("F")) {
            Command1[0]->setEnabled(vxt);
            Command1[1]->setEnabled(false);
            cmdRevoke->setEnabled(true);
        } else if (status == QLatin1String("R")) {
            Command1[0]->setEnabled(true);
            Command1[1]->setEnabled(false);
            cmdRevoke->setEnabled(false);
        } else {
            Command1[0]->setEnabled(true);
            Command1[1]->setEnabled(true);
            cmdRevoke->setEnabled(true);
        }
        dtpBill->setDate(notice.BillUpTo.date());
        if (notice.OperationDate.isNull()) {
            optWithOperation[1]->setChecked(true);
            setOperationControls(false);
        } else {
            const QString procedures = notice.procedures.trimmed();
            const bool none = procedures.isEmpty() || procedures == QLatin1String("NONE");
            optWithOperation[none ? 1 : 0]->setChecked(true);
            setOperationControls(!none);
            dtpOperation->setDate(notice.OperationDate.date());
            dtpOperTime->setTime(notice.OperationDate.time());
            txtOperation->setPlainText(notice.procedures);
        }
        dtpOrder->setDate(notice.OrderedDate.date());
        dtpOrderTime->setTime(notice.OrderedDate.time());
    }
    showNoticeTexts(notice, *txtMedicalFees, *txtRemarks, *txtMedDiagnosis, *Panels[5]);
    NoticeRecordStatus = notice.RecordStatus;
    NoticeExists = true;
    return true;
}

void frmHBPSCaseRate::newOrderDates()
{
    if (Shell.ServerDateTime.isNull()) // nothing has read the clock yet
        GetServerDate();
    const QDate today = Shell.ServerDateTime.date();
    for (QDateEdit* d : {dtpOrder, dtpBill, dtpOperation}) {
        d->setMaximumDate(QDate(9999, 12, 31));
        d->setMinimumDate(today);
        d->setDate(today);
    }
    dtpOperation->setMaximumDate(today);
    const QTime t = Shell.ServerDateTime.time();
    dtpOrderTime->setTime(QTime(t.hour(), t.minute(), t.second()));
    dtpOperTime->setTime(QTime(t.hour(), t.minute(), t.second()));
}

void frmHBPSCaseRate::resetRange(QDateEdit& picker, bool upToToday)
{
    const QSignalBlocker quiet(picker);
    if (admitted_.isValid())
        picker.setMinimumDate(admitted_);
    const QDate today = Shell.ServerDateTime.date();
    picker.setMaximumDate(upToToday && today.isValid() ? today : QDate(9999, 12, 31));
}

void frmHBPSCaseRate::setOperationControls(bool enabled)
{
    dtpOperation->setEnabled(enabled);
    dtpOperTime->setEnabled(enabled);
    txtOperation->setEnabled(enabled);
    setBackColor(*txtOperation, enabled ? White : 0xE0E0E0);
}

void frmHBPSCaseRate::Timer1_Timer()
{
    forwardedWatchTick(*this, *Timer1, NoticeRecordStatus);
}

void frmHBPSCaseRate::tmrServerDateTime_Timer()
{
    try {
        GetServerDate();
        lblServerDateTime->setText(QStringLiteral(" SERVER DATE/TIME: ") + formatDateTimeAmPm(Shell.ServerDateTime));
        setForeColor(*lblServerDateTime, 0);
        clockStale_ = false;
    } catch (const std::exception& e) {
        // Once per outage: the clock greys out until the server answers again.
        setForeColor(*lblServerDateTime, 0x808080);
        if (clockStale_)
            return;
        clockStale_ = true;
        tmrServerDateTime->stop();
        ShowErrorMessage(e);
        tmrServerDateTime->start();
    }
}

void frmHBPSCaseRate::Command1_Click(int index)
{
    const bool clocked = reportErrors([] { GetServerDate(); });
    for (QLineEdit* e : {txtEntry, txtCase1Dr, txtCase2Dr, txtDiagEntry})
        e->hide();
    if (index != 0 && index != 1) {
        reject();
        return;
    }
    if (clocked)
        saveOrder(index == 1);
}

// ---------------------------------------------------------------------------
// The diagnosis grid

quint32 frmHBPSCaseRate::tagOf(int row) const
{
    const quint32 c = mshflxICD->CellBackColor(row, 3);
    return c == 0 ? White : c;
}

void frmHBPSCaseRate::paintRow(int row, quint32 colour)
{
    for (int c = 0; c < mshflxICD->Cols(); ++c)
        mshflxICD->setCellBackColor(row, c, colour);
}

QString frmHBPSCaseRate::packageOf(int row) const
{
    const QString rvs = mshflxICD->TextMatrix(row, 2);
    if (!rvs.isEmpty())
        return GetPackageByRVS(rvs);
    const QString icd = mshflxICD->TextMatrix(row, 1);
    return icd.isEmpty() ? QString() : GetPackageByICD(icd);
}

void frmHBPSCaseRate::setRowFees(int row, const QString& package, int caseType)
{
    mshflxICD->setTextMatrix(row, 6, package.isEmpty() ? QString()
                                                       : formatAmount(amountOf(GetHospitalShare(package, caseType))));
    mshflxICD->setTextMatrix(row, 7, package.isEmpty() ? QString()
                                                       : formatAmount(amountOf(GetProfessionalFee(package, caseType))));
}

void frmHBPSCaseRate::showCaseRateName(int row, const QString& name)
{
    const bool none = name.isEmpty() || name == QLatin1String("No case rate.");
    mshflxICD->setTextMatrix(row, 5, name.isEmpty() ? QStringLiteral("No case rate.") : name);
    mshflxICD->setCellForeColor(row, 5, none ? Red : Blue);
}

void frmHBPSCaseRate::LoadIcdDiagnoses()
{
    lblCase1->setText(QStringLiteral("Attending Doctor:"));
    const QString id = idNum();
    db::Recordset rs =
        sharedConnection().open(sql::call(QStringLiteral("STATION..Nurse_GetICDDiagnosis"), {id}));
    bool any = false;
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        any = true;
        if (r >= mshflxICD->Rows())
            mshflxICD->setRows(r + 1);
        for (int f = 0; f < 8 && f < rs.fieldCount(); ++f)
            mshflxICD->setTextMatrix(r, f + 1, gridText(rs.field(f)));
    }
    rs.close();
    if (any)
        mshflxICD->setRows(r);
    if (mshflxICD->Rows() < 11)
        mshflxICD->setRows(10);
    if (!any)
        return;
    for (int row = 1; row < mshflxICD->Rows(); ++row) {
        const QString code = mshflxICD->TextMatrix(row, 1);
        if (code.isEmpty())
            continue;
        const QString package = GetPackageByICD(code);
        mshflxICD->setTextMatrix(row, 5, GetPackageName(package));
        setRowFees(row, package, 1);
        QString text = GetPatientICDDescription(code, id);
        if (text.isEmpty())
            text = package.isEmpty() ? GetICDDescription(code) : GetCaseRateDescription(code);
        mshflxICD->setTextMatrix(row, 3, text);
        mshflxICD->setTextMatrix(row, 0, text);
        showCaseRateName(row, mshflxICD->TextMatrix(row, 5));
        LoadSavedCaseRates(code, id, row);
    }
}

void frmHBPSCaseRate::LoadSavedCaseRates(const QString& icdCode, const QString& id, int row)
{
    db::Recordset rs = sharedConnection().open(QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ") +
                                               sql::quote(id) + QStringLiteral(" AND ICD = ") + sql::quote(icdCode));
    if (rs.eof()) {
        rs.close();
        return;
    }
    const QString rvs = rs[QStringLiteral("rvs")].text();
    const QString caseType = rs[QStringLiteral("CaseType")].text().trimmed();
    rs.close();
    mshflxICD->setRow(row);
    if (!rvs.isEmpty()) {
        if (!IsRvsPosted(rvs))
            return; // the procedure was revoked since: neither it nor the tag comes back
        mshflxICD->setTextMatrix(row, 2, rvs);
        QString text = GetPatientRVSDescription(rvs, id);
        if (text.isEmpty())
            text = GetRVSDescription(rvs);
        mshflxICD->setTextMatrix(row, 3, text);
        mshflxICD->setTextMatrix(row, 4, GetRVSUnit(rvs));
        showCaseRateName(row, GetRVSPackageName(rvs));
        setRowFees(row, GetPackageByRVS(rvs), 1);
    }
    if (caseType == QLatin1String("1")) {
        paintRow(row, TagFirst);
        lblCase1->setText(QStringLiteral("Case Rate 1 Doctor:"));
    } else if (caseType == QLatin1String("2")) {
        paintRow(row, TagSecond);
        flxCaseRate2Dr->setEnabled(true);
        setRowFees(row, rvs.isEmpty() ? GetPackageByICD(mshflxICD->TextMatrix(row, 1)) : GetPackageByRVS(rvs), 2);
    }
    mshflxICD->setCol(1);
}

bool frmHBPSCaseRate::AnyRowAllowsSecondCaseRate()
{
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        mshflxICD->setRow(r);
        const QString package = packageOf(r);
        if (!package.isEmpty() && AllowsSecondCaseRate(package))
            return true;
    }
    return false;
}

bool frmHBPSCaseRate::IsRvsPosted(const QString& rvsCode)
{
    for (int r = 1; r < flxRVS->Rows(); ++r)
        if (flxRVS->TextMatrix(r, 0) == rvsCode)
            return true;
    return false;
}

void frmHBPSCaseRate::ComputeBenefitTotals()
{
    CaseRate1PF = 0;
    CaseRate2PF = 0;
    double hospital = 0, professional = 0;
    const int col = mshflxICD->Col();
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        const quint32 tag = mshflxICD->CellBackColor(r, col);
        if (tag != TagFirst && tag != TagSecond)
            continue;
        hospital += amountOf(mshflxICD->TextMatrix(r, 6));
        professional += amountOf(mshflxICD->TextMatrix(r, 7));
        const long long pf = std::llround(amountOf(mshflxICD->TextMatrix(r, 7)));
        (tag == TagFirst ? CaseRate1PF : CaseRate2PF) = pf;
    }
    lblHF->setText(formatAmount(hospital));
    lblPF->setText(formatAmount(professional));
}

void frmHBPSCaseRate::emptyAmounts(FlexGrid& grid, bool firstRowOnly)
{
    for (int r = 1; r < grid.Rows(); ++r) {
        grid.setTextMatrix(r, 2, QString());
        if (firstRowOnly)
            break;
    }
}

void frmHBPSCaseRate::mshflxICD_RightClick(int row, const QPoint& globalPos)
{
    txtDiagEntry->hide();
    mshflxICD->setFocus();
    if (row < 1 || row >= mshflxICD->Rows())
        return;
    mshflxICD->setRow(row);
    if (mshflxICD->TextMatrix(row, 3).isEmpty())
        return;
    CaseRateMenuChoice = 5;
    const QString caseRate = mshflxICD->TextMatrix(row, 5);
    const bool caseRateItems =
        !(caseRate.isEmpty() || caseRate.compare(QLatin1String("No Case Rate."), Qt::CaseInsensitive) == 0);
    mnuCase1->setVisible(caseRateItems);
    mnuCase2->setVisible(caseRateItems);
    mnuEdit->setVisible(!mshflxICD->TextMatrix(row, 1).isEmpty());
    mnuEditRVS->setVisible(!mshflxICD->TextMatrix(row, 2).isEmpty());
    mnuUntag->setVisible(tagOf(row) != White);
    showPopupMenu(*mnuPop, globalPos);
    for (QLineEdit* e : {txtEntry, txtCase1Dr, txtCase2Dr})
        e->hide();
    switch (CaseRateMenuChoice) {
    case 0: tagFirstCaseRate(row); break;
    case 1: tagSecondCaseRate(row); break;
    case 2: untagRow(row); break;
    case 3: editIcdDescription(row); break;
    case 4: editRvsDescription(row); break;
    default:
        mshflxICD->setCol(1);
        ComputeBenefitTotals();
    }
}

void frmHBPSCaseRate::tagFirstCaseRate(int chosen)
{
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        const quint32 tag = tagOf(r);
        if (r == chosen) {
            if (tag != TagFirst)
                emptyAmounts(*flxCaseRate1Dr, false);
            if (tag == TagSecond) {
                flxCaseRate2Dr->setEnabled(false);
                emptyAmounts(*flxCaseRate2Dr, false);
            }
            paintRow(r, TagFirst);
            lblCase1->setText(QStringLiteral("Case Rate1 Doctor:"));
            setRowFees(r, packageOf(r), 1);
        } else if (tag != TagSecond) {
            paintRow(r, White);
            if (!mshflxICD->TextMatrix(r, 1).isEmpty() || !mshflxICD->TextMatrix(r, 2).isEmpty())
                setRowFees(r, packageOf(r), 1);
        }
    }
    mshflxICD->setCol(1);
    ComputeBenefitTotals();
}

void frmHBPSCaseRate::tagSecondCaseRate(int chosen)
{
    const bool allowed = AllowsSecondCaseRate(packageOf(chosen));
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        const quint32 tag = tagOf(r);
        if (r == chosen) {
            if (!allowed) {
                ShowCustomMessage(QStringLiteral("Case rate ") + mshflxICD->TextMatrix(r, 5).toUpper() +
                                  QStringLiteral(" is not allowed for PHIC Second Case Rate."));
                mshflxICD->setCol(1);
                ComputeBenefitTotals();
                return;
            }
            if (tag != TagSecond) {
                flxCaseRate2Dr->setEnabled(true);
                emptyAmounts(*flxCaseRate2Dr, false);
            }
            if (tag == TagFirst) {
                lblCase1->setText(QStringLiteral("Attending Doctor:"));
                emptyAmounts(*flxCaseRate1Dr, false);
            }
            paintRow(r, TagSecond);
            setRowFees(r, packageOf(r), 2);
        } else if (tag == TagFirst || (tag == TagSecond && !allowed)) {
            continue;
        } else {
            paintRow(r, White);
            if (!mshflxICD->TextMatrix(r, 1).isEmpty() || !mshflxICD->TextMatrix(r, 2).isEmpty())
                setRowFees(r, packageOf(r), 1);
        }
    }
    mshflxICD->setCol(1);
    ComputeBenefitTotals();
}

void frmHBPSCaseRate::releaseTagDoctors(quint32 tag)
{
    if (tag == TagFirst) {
        lblCase1->setText(QStringLiteral("Attending Doctor:"));
        emptyAmounts(*flxCaseRate1Dr, true);
    } else if (tag == TagSecond) {
        flxCaseRate2Dr->setEnabled(false);
        emptyAmounts(*flxCaseRate2Dr, true);
    }
}

void frmHBPSCaseRate::untagRow(int row)
{
    releaseTagDoctors(tagOf(row));
    paintRow(row, White);
    setRowFees(row, packageOf(row), 1);
    mshflxICD->setCol(1);
    ComputeBenefitTotals();
}

void frmHBPSCaseRate::editIcdDescription(int row)
{
    frmSpecificDiagnosis dialog(*this);
    const QString code = mshflxICD->TextMatrix(row, 1).trimmed();
    dialog.txtICD->setText(code);
    dialog.txtFinal->setPlainText(
        (mshflxICD->TextMatrix(row, 2).isEmpty() ? mshflxICD->TextMatrix(row, 3) : mshflxICD->TextMatrix(row, 0))
            .trimmed());
    if (!GetPackageByICD(code).isEmpty())
        dialog.SplitDiagnosis(GetCaseRateDescription(code).trimmed(), code);
    else
        dialog.SetDiagnosis(GetICDDescription(code).trimmed());
    showModal(dialog);
    mshflxICD->setCol(1);
}

void frmHBPSCaseRate::editRvsDescription(int row)
{
    frmSpecificProcedure dialog(*this);
    const QString rvs = mshflxICD->TextMatrix(row, 2).trimmed();
    dialog.txtRVS->setText(rvs);
    dialog.txtOriginalProcedure->setPlainText(GetRVSDescription(rvs));
    dialog.txtProcedure->setPlainText(mshflxICD->TextMatrix(row, 3).trimmed());
    dialog.txtProcedure->moveCursor(QTextCursor::End);
    showModal(dialog);
}

// ---------------------------------------------------------------------------
// The professional-fee grids

void frmHBPSCaseRate::layOutFeeGrid(FlexGrid& g)
{
    g.Clear();
    g.setCols(3);
    g.setRows(2);
    const int widths[] = {1000, 4000, 1000};
    const char* headers[] = {"Doctor's ID", "Doctor's Name", "Amount"};
    for (int c = 0; c < 3; ++c) {
        g.setColWidth(c, widths[c]);
        g.setTextMatrix(0, c, QString::fromLatin1(headers[c]));
    }
}

void frmHBPSCaseRate::finishSavedFeeRows(FlexGrid& g)
{
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, 0) == stay_.attendingDoctorCode && !g.TextMatrix(r, 0).isEmpty())
            g.setRowForeColor(r, Blue, 0);
        const QString amount = g.TextMatrix(r, 2);
        if (amount != QLatin1String("0"))
            g.setTextMatrix(r, 2, formatIfNumber(amount));
    }
}

void frmHBPSCaseRate::LoadProfessionalFees()
{
    const QString id = idNum();
    db::Connection& conn = sharedConnection();
    db::Recordset saved =
        conn.open(QStringLiteral("SELECT 1 FROM STATION..TBNURSEPROFFEES WHERE IDNUM = ") + sql::quote(id));
    const bool hasSaved = !saved.eof();
    saved.close();
    if (hasSaved) {
        const struct {
            FlexGrid* grid;
            const char* caseType;
        } grids[] = {{mshflxPF, ""}, {flxCaseRate1Dr, "1"}, {flxCaseRate2Dr, "2"}};
        for (const auto& g : grids) {
            db::Recordset rs = conn.open(
                QStringLiteral("SELECT DoctorID as [Doctor's ID], DoctorName as [Doctor's Name], PF as Amount FROM "
                               "STATION..TBNURSEPROFFEES WHERE IDNUM  = ") +
                sql::quote(id) + QStringLiteral(" and isnull(casetype,'') = '%1' ORDER BY ORDERNUMBER ASC")
                                     .arg(QString::fromLatin1(g.caseType)));
            if (!rs.eof())
                g.grid->setDataSource(rs);
            rs.close();
            finishSavedFeeRows(*g.grid);
        }
        return;
    }
    db::Recordset rs = conn.open(
        QStringLiteral("Select  P.AttendingDr1,P.AttendingDr2,P.AttendingDr5,P.AttendingDr6, "
                       "P.AttendingDr7,P.AdmittingDr,P.ReferringDr,Build_File.dbo.fn_GetDoctorsName (P.AttendingDr1) AS "
                       "AtDr1Name, "
                       "Build_File.dbo.fn_GetDoctorsName (P.AttendingDr2) AS AtDr2Name,Build_File.dbo.fn_GetDoctorsName "
                       "(P.AttendingDr5) AS ATDr3Name, "
                       "Build_File.dbo.fn_GetDoctorsName (P.AttendingDr6) AS AtDr4Name,Build_File.dbo.fn_GetDoctorsName "
                       "(P.AttendingDr7) AS AtDr5Name, "
                       "Build_File.dbo.fn_GetDoctorsName (P.AdmittingDr) AS AdmDRName,Build_File.dbo.fn_GetDoctorsName "
                       "(P.ReferringDr) AS RefDRName "
                       "from  Patient_Data..tbpatient P "
                       "Where P.IDNum = ") +
        sql::quote(id));
    if (!rs.eof()) {
        const struct {
            const char *code, *name;
            FlexGrid* grid;
            int kind;
        } pairs[] = {{"AttendingDr1", "AtDr1Name", flxCaseRate1Dr, 2}, {"AttendingDr2", "AtDr2Name", mshflxPF, 1},
                     {"AttendingDr5", "AtDr3Name", mshflxPF, 1},       {"AttendingDr6", "AtDr4Name", mshflxPF, 1},
                     {"AttendingDr7", "AtDr5Name", mshflxPF, 1},       {"AdmittingDr", "AdmDRName", mshflxPF, 1},
                     {"ReferringDr", "RefDRName", mshflxPF, 1}};
        for (const auto& p : pairs) {
            const QString code = rs[QString::fromLatin1(p.code)].text();
            if (!code.isEmpty()) // a code without a name in the master: the name reads empty
                AddDoctorToGrid(code, rs[QString::fromLatin1(p.name)].text(), *p.grid, p.kind);
        }
    }
    rs.close();
    LoadAdditionalDoctors();
}

void frmHBPSCaseRate::AddDoctorToGrid(const QString& code, const QString& name, FlexGrid& g, int kind)
{
    int target = 1;
    for (;; ++target) {
        if (g.TextMatrix(target, 0).isEmpty())
            break;
        if (target + 1 >= g.Rows())
            g.setRows(target + 2);
        if (target == 30) {
            target = 31;
            break;
        }
    }
    if (IsDoctorListed(code, target, kind)) {
        if (g.Rows() > 2)
            g.RemoveItem(target);
        return;
    }
    if (code == stay_.attendingDoctorCode)
        g.setRowForeColor(target, Blue, 0);
    g.setTextMatrix(target, 0, code);
    g.setTextMatrix(target, 1, name);
    g.setTextMatrix(target, 2, QString());
    g.setCol(0);
}

void frmHBPSCaseRate::LoadAdditionalDoctors()
{
    db::Recordset rs =
        sharedConnection().open(sql::call(QStringLiteral("Station..sp_Get_Patient_AdditionalDoctors"), {idNum()}));
    for (; !rs.eof(); rs.moveNext())
        AddAdditionalDoctorRow(rs[QStringLiteral("ID")].text(), rs[QStringLiteral("Name")].text());
    rs.close();
}

void frmHBPSCaseRate::AddAdditionalDoctorRow(const QString& code, const QString& name)
{
    mshflxPF->setRows(mshflxPF->Rows() + 1);
    const int row = mshflxPF->Rows() - 1;
    if (IsDoctorListed(code, row, 1)) {
        if (mshflxPF->Rows() > 2)
            mshflxPF->RemoveItem(row);
        return;
    }
    mshflxPF->setTextMatrix(row, 0, code);
    mshflxPF->setTextMatrix(row, 1, name);
}

bool frmHBPSCaseRate::IsDoctorListed(const QString& code, int row, int kind)
{
    const QString wanted = code.toUpper();
    const auto listedIn = [&wanted](const FlexGrid& g, int except) {
        for (int r = 0; r < g.Rows(); ++r) {
            if (r == except)
                continue;
            const QString cell = g.TextMatrix(r, 0);
            if (!cell.isEmpty() && cell != QLatin1String("0") && cell.toUpper() == wanted)
                return true;
        }
        return false;
    };
    if (listedIn(*mshflxPF, kind == 1 ? row : -1))
        return true;
    if ((kind == 1 || kind == 2) && listedIn(*flxCaseRate1Dr, kind == 2 ? row : -1))
        return true;
    if ((kind == 1 || kind == 3) && listedIn(*flxCaseRate2Dr, kind == 3 ? row : -1))
        return true;
    return false;
}

void frmHBPSCaseRate::ShowPFEditor(int col, int row, FlexGrid& g, QLineEdit& editor)
{
    editor.setGeometry(g.x() + twips(g.ColPos(col) + 50), g.y() + twips(g.RowPos(row) + 25),
                       twips(g.ColWidth(col) - 50), twips(g.RowHeight(row) - 50));
    editor.show();
    editor.raise();
    editor.setText(g.TextMatrix(row, col));
}

void frmHBPSCaseRate::flxDx_Click(FlexGrid& g, QLineEdit& editor)
{
    const int r = g.Row(), c = g.Col();
    if (r < 1)
        return;
    const QString code = g.TextMatrix(r, 0);
    const bool editable = c == 0 || (c == 1 && code == QLatin1String("0")) ||
                          (c == 2 && !g.TextMatrix(r, 1).trimmed().isEmpty());
    if (!editable) {
        editor.hide();
        return;
    }
    ShowPFEditor(c, r, g, editor);
    editor.setFocus();
    editor.end(false);
}

int frmHBPSCaseRate::FilterPFKey(int keyAscii, FlexGrid& g)
{
    if (g.Col() == 2)
        DigitKeyFilter(keyAscii);
    return KeyPressHelper2.AllUppers(keyAscii);
}

void frmHBPSCaseRate::EchoPFEditor(FlexGrid& g, QLineEdit& editor)
{
    const int r = g.Row(), c = g.Col();
    if (r < 1)
        return;
    if (c == 1 || c == 2) {
        g.setTextMatrix(r, c, editor.text());
        if (editor.text() != QLatin1String("0")) {
            editor.setText(formatIfNumber(editor.text()));
            g.setTextMatrix(r, c, editor.text());
        }
    } else if (c == 0 && g.TextMatrix(r, 0) != editor.text()) {
        for (int col = 0; col < 3; ++col)
            g.setTextMatrix(r, col, QString());
    }
    editor.end(false);
}

void frmHBPSCaseRate::EnterDoctorCode(int keyCode, FlexGrid& g, QLineEdit& editor, int kind)
{
    if (keyCode != vbKeyReturn)
        return;
    const int r = g.Row(), c = g.Col();
    if (r < 1)
        return;
    reportErrors([&] {
        if (c == 0) {
            if (editor.text() == QLatin1String("0")) {
                g.setTextMatrix(r, 0, QStringLiteral("0"));
                ShowPFEditor(1, r, g, editor);
                g.setCol(1);
                return;
            }
            clsCodeSearch* search = Components.CodeSearch;
            if (search && search->SearchListing(editor.text().trimmed(), clsCodeSearch::DoctorList)) {
                const clsDoctorRecord& doctor = search->DoctorRecord;
                if (IsDoctorListed(doctor.ResultCode, r, kind)) {
                    MsgBox(QStringLiteral("Name of doctor already exists. Please double-check the list."),
                           vbInformation, QStringLiteral("Notification"));
                    return;
                }
                g.setRowForeColor(r, doctor.ResultCode == stay_.attendingDoctorCode ? Blue : 0, 0);
                g.setTextMatrix(r, 0, doctor.ResultCode);
                g.setTextMatrix(r, 1,
                                doctor.Lastname.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed() +
                                    QLatin1Char(' ') + doctor.MiddleName.trimmed());
                ShowPFEditor(2, r, g, editor);
                g.setCol(2);
                editor.setFocus();
            } else {
                for (int col = 0; col < 3; ++col)
                    g.setTextMatrix(r, col, QString());
                MsgBox(QStringLiteral("You have entered an invalid doctor code."), vbInformation,
                       QStringLiteral("Notification"));
                g.setFocus();
            }
            return;
        }
        const bool several = HospitalSettings.MultipleDxNurseCaseRate;
        if (c == 2 && !several && (kind == 2 || kind == 3)) {
            FlexGrid& caseGrid = kind == 2 ? *flxCaseRate1Dr : *flxCaseRate2Dr;
            const long long minimum = kind == 2 ? CaseRate1PF : CaseRate2PF;
            if (ComputeTotalPF(caseGrid) < minimum) {
                MsgBox(QStringLiteral("The total amount for 'Case Rate %1 Doctor' must not be less than ")
                               .arg(kind == 2 ? 1 : 2) +
                           formatAmount(double(minimum)) + QLatin1Char('.'),
                       vbInformation, QStringLiteral("Notification"));
                g.setTextMatrix(r, 2, QString());
                return;
            }
        }
        if (c == 2)
            g.setTextMatrix(r, 2, editor.text() == QLatin1String("0") ? QStringLiteral("0")
                                                                       : formatIfNumber(editor.text()));
        else
            g.setTextMatrix(r, 1, editor.text());
        if (kind != 1 && !several) {
            editor.hide();
            return;
        }
        if (c == 1) {
            ShowPFEditor(2, r, g, editor);
            g.setCol(2);
            return;
        }
        bool added = false;
        if (r == g.Rows() - 1) {
            g.setRows(g.Rows() + 1);
            added = true;
        }
        if (r == g.TopRow() + 1)
            g.setTopRow(qMax(g.FixedRows(), g.Rows() - 2));
        ShowPFEditor(0, r + 1, g, editor);
        editor.setFocus();
        if (added)
            editor.clear();
        g.setRow(r + 1);
        g.setCol(0);
    });
}

long long frmHBPSCaseRate::ComputeTotalPF(FlexGrid& g)
{
    long long total = 0;
    for (int r = 1; r < g.Rows(); ++r)
        total = roundHalfEven(double(total) + amountOf(g.TextMatrix(r, 2)));
    return total;
}

bool frmHBPSCaseRate::IsIcdCodeListed(const QString& icdCode, int row)
{
    const QString wanted = icdCode.toUpper();
    for (int r = 1; r < mshflxICD->Rows(); ++r) {
        if (r == row)
            continue;
        const QString code = mshflxICD->TextMatrix(r, 1);
        if (!code.isEmpty() && code.toUpper() == wanted)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Save, send and revoke

namespace {

// The acting user through the access-code dialog, asked again while the
// question is answered Yes.
bool actingUser(short postOrCancel, const QString& retryQuestion)
{
    for (;;) {
        frmTransaction_UserValidation dialog;
        dialog.PostOrCancel = postOrCancel;
        showModal(dialog);
        if (!Shell.ValidatedUserID.trimmed().isEmpty())
            return true;
        if (MsgBox(retryQuestion, vbYesNo + vbInformation, QStringLiteral("Notification")) != vbYes)
            return false;
    }
}

} // namespace

bool frmHBPSCaseRate::sharedChecksPass(bool send)
{
    const FlexGrid& g = *mshflxICD;
    const bool icd = HospitalSettings.UseICDNurseDischarge;
    bool diagnosis = false, firstTag = false, caseRate = false;
    if (icd) {
        // Every coded row is tested, not only the first: the message names the first invalid one.
        for (int r = 1; r < g.Rows(); ++r) {
            const QString code = g.TextMatrix(r, 1);
            if (code.isEmpty())
                continue;
            diagnosis = true;
            if (!IsValidICDCode(code)) {
                const QString message = code + QStringLiteral(" is an invalid ICD. Please double-check the code.");
                if (send)
                    ShowCustomMessage(message);
                else
                    MsgBox(message, vbInformation, QStringLiteral("Notification"));
                return false;
            }
        }
        for (int r = 1; r < g.Rows(); ++r) {
            firstTag = firstTag || tagOf(r) == TagFirst;
            const QString name = g.TextMatrix(r, 5);
            caseRate = caseRate ||
                       (!name.isEmpty() && name.compare(QLatin1String("No Case Rate."), Qt::CaseInsensitive) != 0);
        }
    }
    const QString noDiagnosis = QStringLiteral("Patient's final diagnosis must be entered before sending discharge order.");
    if (HospitalSettings.IsClearFinalDiag && icd) {
        if (!diagnosis) {
            ShowCustomMessage(noDiagnosis);
            return false;
        }
        if (HospitalSettings.RequireCaseRateTag && caseRate && !firstTag) {
            MsgBox(QStringLiteral("Please tag PHIC First Case Rate."), vbInformation, QStringLiteral("Notification"));
            return false;
        }
    } else if (HospitalSettings.IsClearFinalDiag && txtMedDiagnosis->toPlainText().trimmed().isEmpty()) {
        ShowCustomMessage(noDiagnosis);
        txtMedDiagnosis->setFocus();
        return false;
    }
    if (HospitalSettings.RequireNurseMedicalFee) {
        if (ComputeTotalPF(*flxCaseRate1Dr) + ComputeTotalPF(*flxCaseRate2Dr) + ComputeTotalPF(*mshflxPF) == 0) {
            ShowCustomMessage(QStringLiteral("Professional fees must be entered before sending discharge order."));
            return false;
        }
        const QString doctors =
            HospitalSettings.MultipleDxNurseCaseRate ? QStringLiteral("Doctors") : QStringLiteral("Doctor");
        const struct {
            FlexGrid* grid;
            long long minimum;
            int number;
        } minimums[] = {{flxCaseRate1Dr, CaseRate1PF, 1}, {flxCaseRate2Dr, CaseRate2PF, 2}};
        for (const auto& m : minimums) {
            if (ComputeTotalPF(*m.grid) < m.minimum) {
                ShowCustomMessage(QStringLiteral("The total amount for 'Case Rate %1 %2' must not be less than ")
                                      .arg(m.number)
                                      .arg(doctors) +
                                  formatAmount(double(m.minimum)) + QLatin1Char('.'));
                return false;
            }
        }
    }
    return true;
}

namespace {

const QString kNoticeProcessed = QStringLiteral(
    "Sorry, transaction will not proceed. Discharge notice was already processed. Please contact the Billing "
    "department.");

QString benefitsComputedMessage(const QString& patientName)
{
    return QStringLiteral("Sorry, transaction will not proceed. PhilHealth benefits of ") +
           patientName.trimmed().toUpper() +
           QStringLiteral(" was already computed. Please contact the Billing department.");
}

// A save or revoke that billing has overtaken since the window looked:
// refused with the window's message once the transaction is rolled back.
struct OrderOvertaken : std::runtime_error {
    explicit OrderOvertaken(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// The window decides from the notice it read when it opened; billing may have
// computed the benefits or processed the notice while the access-code dialog
// was open, so the save and the revoke look again inside their transaction.
// A save of a sent order (the state that disables Send) stops where the
// benefits are computed or the notice is no longer just sent; a revoke stops
// where the notice is processed (the states that disable Revoke).
void refuseWhereBillingTookTheOrder(db::Connection& conn, const QString& idNum, const QString& patientName,
                                    bool revoke)
{
    const DischargeNotice notice = readDischargeNotice(conn, idNum);
    if (!notice.exists)
        return;
    const QString status = notice.status();
    const bool processed = status == QLatin1String("P") || status == QLatin1String("R");
    if (revoke) {
        if (processed)
            throw OrderOvertaken(kNoticeProcessed);
        return;
    }
    if (!processed && status != QLatin1String("F"))
        return;
    if (HasMedicareActual(idNum))
        throw OrderOvertaken(benefitsComputedMessage(patientName));
    if (processed)
        throw OrderOvertaken(kNoticeProcessed);
}

void reportOrRefuse(const std::exception& e, QString& refusal)
{
    if (const auto* overtaken = dynamic_cast<const OrderOvertaken*>(&e))
        refusal = overtaken->text;
    else
        ShowErrorMessage(e);
}

} // namespace

void frmHBPSCaseRate::saveOrder(bool send)
{
    const QString id = stay_.idNum;
    try {
        if (!send && !Command1[1]->isEnabled()) {
            if (HasMedicareActual(id)) {
                MsgBox(benefitsComputedMessage(stay_.patientName), vbCritical, QStringLiteral("Warning"));
                return;
            }
            if (!cmdRevoke->isEnabled()) {
                MsgBox(kNoticeProcessed, vbCritical, QStringLiteral("Warning"));
                return;
            }
        }
        if (!sharedChecksPass(send))
            return;
        if (send) {
            const QString question =
                QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?");
            for (;;) {
                if (MsgBox(question, vbYesNo + vbDefaultButton2 + vbQuestion, QStringLiteral("Notification")) != vbYes)
                    return;
                frmTransaction_UserValidation dialog;
                showModal(dialog);
                if (!Shell.ValidatedUserID.trimmed().isEmpty())
                    break;
                if (MsgBox(QStringLiteral("You have entered invalid user information! Selected transaction(s) will not "
                                          "be saved! \r\n") +
                               question,
                           vbYesNo + vbInformation, QStringLiteral("Notification")) != vbYes)
                    return;
            }
            if (HospitalSettings.IsAllowOpenCloseTank && hasOpenOxygenTank(sharedConnection(), id)) {
                MsgBox(QStringLiteral("You can't send discharge order right now, please turn- off the tank first."),
                       vbCritical, QStringLiteral("Notification"));
                return;
            }
        } else if (!actingUser(0, QStringLiteral("You have entered invalid user information.\r\n"
                                                 "Are you sure you want to save Discharge Order?"))) {
            return;
        }
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
        return;
    }

    // The rows and texts, from the grids as they stand.
    FlexGrid* feeGrids[3] = {flxCaseRate1Dr, flxCaseRate2Dr, mshflxPF};
    const QString caseTypes[3] = {QStringLiteral("1"), QStringLiteral("2"), QString()};
    std::vector<ProfessionalFeeRow> fees[3];
    QStringList feeLines;
    for (int i = 0; i < 3; ++i) {
        const FlexGrid& g = *feeGrids[i];
        for (int r = 1; r < g.Rows(); ++r) {
            if (g.TextMatrix(r, 0).isEmpty())
                continue;
            fees[i].push_back({g.TextMatrix(r, 0), g.TextMatrix(r, 1), QString(g.TextMatrix(r, 2)).remove(u','), r});
            feeLines << g.TextMatrix(r, 1) + QString(15, QLatin1Char(' ')) + g.TextMatrix(r, 2);
        }
    }
    const bool icd = HospitalSettings.UseICDNurseDischarge;
    std::vector<CaseRateRow> caseRows;
    QStringList diagnoses, operations;
    const FlexGrid& g = *mshflxICD;
    for (int r = 1; r < g.Rows(); ++r) {
        const QString code = g.TextMatrix(r, 1), rvs = g.TextMatrix(r, 2);
        if (!rvs.isEmpty())
            operations << g.TextMatrix(r, 3) + QLatin1Char('(') + rvs + QLatin1Char(')');
        if (!icd || (code.isEmpty() && rvs.isEmpty()))
            continue;
        const quint32 tag = tagOf(r);
        const QString diagnosisText = rvs.isEmpty() ? g.TextMatrix(r, 3) : g.TextMatrix(r, 0);
        caseRows.push_back({tag == TagFirst    ? QStringLiteral("1")
                            : tag == TagSecond ? QStringLiteral("2")
                                               : QString(),
                            rvs, code, diagnosisText, rvs.isEmpty() ? QString() : g.TextMatrix(r, 3)});
        if (!code.isEmpty())
            diagnoses << diagnosisText;
    }
    DischargeNoticeValues notice;
    notice.idNum = id;
    notice.ordered = QDateTime(dtpOrder->date(), dtpOrderTime->time());
    notice.billUpTo = QDateTime(dtpBill->date(), QTime(0, 0));
    notice.operation = QDateTime(dtpOperation->date(), dtpOperTime->time());
    notice.diagnosis = icd ? diagnoses.join(QStringLiteral("; ")) : txtMedDiagnosis->toPlainText();
    notice.operationText = operations.join(QStringLiteral("; "));
    notice.medicalFees = feeLines.join(QStringLiteral("\r\n"));
    notice.remarks = txtRemarks->toPlainText();
    notice.status = send ? QStringLiteral("F") : QStringLiteral("S");
    notice.patientName = stay_.patientName;
    notice.patientType = QStringLiteral("I");
    notice.autoOrderTime = HospitalSettings.IsAutoSavingOfDischargeOrderDateTime;
    std::vector<int> doneItems;
    const bool checklist = send && fraCheckList->isEnabled() && mshFlexCheckList->isEnabled();
    if (checklist)
        for (int r = 1; r < mshFlexCheckList->Rows(); ++r)
            if (amountOf(mshFlexCheckList->TextMatrix(r, 4).trimmed()) == 2)
                doneItems.push_back(int(amountOf(mshFlexCheckList->TextMatrix(r, 3).trimmed())));

    QString refusal;
    const bool saved = RunInTransaction(
        [&](db::Connection& conn) {
            if (!send)
                refuseWhereBillingTookTheOrder(conn, id, stay_.patientName, false);
            if (send && icd)
                replaceCaseRateRows(conn, id, caseRows);
            if (send)
                GetServerDate();
            for (int i = 0; i < 3; ++i)
                replaceProfessionalFees(conn, id, caseTypes[i], fees[i]);
            if (!send && icd)
                replaceCaseRateRows(conn, id, caseRows);
            notice.userId = Shell.ValidatedUserID;
            notice.sentAt = Shell.ServerDateTime;
            sendDischargeNotice(conn, notice);
            if (checklist)
                replaceBillingChecklist(conn, id, doneItems, Shell.ValidatedUserID);
        },
        [&refusal](const std::exception& e) { reportOrRefuse(e, refusal); });
    if (!saved) {
        // Rolled back; everything stays as typed.
        if (!refusal.isEmpty())
            MsgBox(refusal, vbCritical, QStringLiteral("Warning"));
        return;
    }
    if (!send && Command1[1]->isEnabled())
        ShowCustomMessage(QStringLiteral("Discharge order successfully saved! \r\n\r\n"
                                         "Please click 'Send Final Discharge Order to Billing' when ready."));
    accept();
}

void frmHBPSCaseRate::cmdRevoke_Click()
{
    if (MsgBox(QStringLiteral("Revoking discharge order will also delete entered final diagnosis and professional "
                              "fees. \r\n\r\nAre you sure you want to REVOKE the Discharge Order?"),
               vbYesNo + vbQuestion, QStringLiteral("Notification")) != vbYes)
        return;
    if (!actingUser(1, QStringLiteral("You have entered invalid user information! \r\n"
                                      "Are you sure you want to REVOKE the Discharge Order?")))
        return;
    const QString id = stay_.idNum;
    // The rows and billing's revocation together: a failure leaves the sent order whole.
    QString refusal;
    if (!RunInTransaction(
            [&](db::Connection& conn) {
                refuseWhereBillingTookTheOrder(conn, id, stay_.patientName, true);
                deleteCaseRateOrderRows(conn, id, HospitalSettings.UseICDNurseDischarge);
                revokeDischargeNotice(conn, id, Shell.ValidatedUserID, Shell.CancelReason);
            },
            [&refusal](const std::exception& e) { reportOrRefuse(e, refusal); })) {
        if (!refusal.isEmpty())
            MsgBox(refusal, vbCritical, QStringLiteral("Warning"));
        return;
    }
    MsgBox(QStringLiteral("Discharge order was successfully revoked."), vbInformation, QStringLiteral("Notification"));
    accept();
}

// ---------------------------------------------------------------------------
// The billing checklist

namespace {

// Takes off every appearance of an item's description, compared with case,
// wherever it stands (touched by punctuation, or inside a longer word too): a
// done item left anywhere in the remarks would read as still pending to
// billing.
QString withoutSegment(const QString& remarks, const QString& description)
{
    QString rest = remarks;
    if (!description.isEmpty())
        rest.remove(description, Qt::CaseSensitive);
    return rest.trimmed();
}

} // namespace

void frmHBPSCaseRate::showChecklistMark(int row)
{
    const QString state = mshFlexCheckList->TextMatrix(row, 4).trimmed();
    const int picture = state == QLatin1String("0") ? 1 : state == QLatin1String("1") ? 3 : 2;
    mshFlexCheckList->setRow(row);
    mshFlexCheckList->setCol(1);
    mshFlexCheckList->setCellPicture(ImageList1->picture(picture));
}

void frmHBPSCaseRate::LoadBillingChecklist()
{
    if (!HospitalSettings.IsAllowBillingCheckListEntry) {
        mshFlexCheckList->setEnabled(false);
        return;
    }
    fraCheckList->setEnabled(true);
    FlexGrid& g = *mshFlexCheckList;
    g.setEnabled(true);
    g.setRedraw(false);
    g.Clear();
    g.setCols(10);
    g.setRows(2);
    const int widths[] = {0, 300, 3400, 0, 0};
    for (int c = 0; c < 5; ++c)
        g.setColWidth(c, widths[c]);
    db::Recordset rs =
        sharedConnection().open(sql::call(QStringLiteral("STATION..sp_Nurse_Get_Patient_BillingCheckList"), {idNum()}));
    g.setDataSource(rs);
    rs.close();
    for (int r = 1; r < g.Rows(); ++r) {
        g.setRowHeight(r, 280);
        showChecklistMark(r);
        const int item = int(amountOf(g.TextMatrix(r, 3).trimmed()));
        if (g.TextMatrix(r, 4).trimmed() == QLatin1String("1") && (item == 4 || item == 5) &&
            txtRemarks->toPlainText().trimmed().isEmpty())
            txtRemarks->setPlainText(g.TextMatrix(r, 2).trimmed());
    }
    g.setRedraw(true);
}

void frmHBPSCaseRate::mshFlexCheckList_Click()
{
    FlexGrid& g = *mshFlexCheckList;
    const int r = g.Row();
    if (!g.isEnabled() || r < 1 || g.Cols() < 5)
        return;
    g.setRedraw(false);
    g.setCol(1);
    const int item = int(amountOf(g.TextMatrix(r, 3).trimmed()));
    const bool remark = item >= 1 && item <= 5;
    const QString description = g.TextMatrix(r, 2).trimmed();
    const QString remarks = txtRemarks->toPlainText();
    if (g.TextMatrix(r, 4).trimmed() == QLatin1String("1")) {
        g.setTextMatrix(r, 4, QStringLiteral("2"));
        if (remark)
            txtRemarks->setPlainText(withoutSegment(remarks, description));
    } else {
        g.setTextMatrix(r, 4, QStringLiteral("1"));
        if (remark)
            txtRemarks->setPlainText(remarks.trimmed().isEmpty() ? description
                                                                 : (remarks + QLatin1Char(' ') + description).trimmed());
    }
    showChecklistMark(r);
    g.setRedraw(true);
}

void frmHBPSCaseRate::LoadPostedProcedures()
{
    db::Recordset rs = sharedConnection().open(
        sql::call(QStringLiteral("Station..sp_Get_Patient_CurrentPostedProcedure"), {idNum()}));
    if (!rs.eof())
        flxRVS->setDataSource(rs);
    rs.close();
}

void frmHBPSCaseRate::CopyPostedProceduresToIcdGrid()
{
    FlexGrid& icd = *mshflxICD;
    int target = 1;
    while (target < icd.Rows() && !icd.TextMatrix(target, 1).isEmpty())
        ++target;
    for (int o = 1; o < flxRVS->Rows(); ++o) {
        const QString rvs = flxRVS->TextMatrix(o, 0);
        bool listed = false;
        for (int r = 1; r < icd.Rows() && !listed; ++r)
            listed = icd.TextMatrix(r, 2) == rvs; // as exact text: letter case counts
        if (listed)
            continue;
        if (target >= icd.Rows())
            icd.setRows(target + 1);
        if (target == icd.Rows() - 1)
            icd.setRows(icd.Rows() + 1); // an empty row always follows
        icd.setTextMatrix(target, 2, rvs);
        icd.setTextMatrix(target, 3, flxRVS->TextMatrix(o, 1));
        icd.setTextMatrix(target, 4, flxRVS->TextMatrix(o, 2));
        const QString caseRate = GetRVSPackageName(rvs);
        icd.setTextMatrix(target, 5, caseRate);
        icd.setCellForeColor(target, 5,
                             caseRate.isEmpty() || caseRate == QLatin1String("No case rate.") ? Red : Blue);
        icd.setCol(1);
        icd.setTextMatrix(target, 6, formatAmount(amountOf(flxRVS->TextMatrix(o, 4))));
        icd.setTextMatrix(target, 7, formatAmount(amountOf(flxRVS->TextMatrix(o, 5))));
        RestoreSavedProcedureTag(icd.TextMatrix(target, 2), target);
        ++target;
    }
}

void frmHBPSCaseRate::RestoreSavedProcedureTag(const QString& rvsCode, int row)
{
    if (rvsCode.isEmpty())
        return;
    db::Recordset rs = sharedConnection().open(QStringLiteral("SELECT * FROM STATION..tbPxICDRVS WHERE IDNUM = ") +
                                               sql::quote(stay_.idNum) + QStringLiteral(" AND RVS = ") +
                                               sql::quote(rvsCode));
    if (rs.eof()) {
        rs.close();
        return;
    }
    const QString caseType = rs[QStringLiteral("CaseType")].text().trimmed();
    const QString savedRvs = rs[QStringLiteral("rvs")].text();
    rs.close();
    if (caseType == QLatin1String("1")) {
        paintRow(row, TagFirst);
        lblCase1->setText(QStringLiteral("Case Rate 1 Doctor:"));
    } else if (caseType == QLatin1String("2")) {
        paintRow(row, TagSecond);
        flxCaseRate2Dr->setEnabled(true);
        setRowFees(row, GetPackageByRVS(savedRvs), 2);
    }
}

void frmHBPSCaseRate::txtOREntry_KeyDown(int keyCode)
{
    if (keyCode != vbKeyReturn) {
        ClearProcedureRow();
        return;
    }
    clsCodeSearch* search = Components.CodeSearch;
    if (!search)
        return;
    search->OtherSectionID = QStringLiteral("OR");
    search->SearchMode = true;
    if (search->SearchListing(txtOREntry->text(), clsCodeSearch::OtherRevenueList)) {
        const int r = flxRVS->Row();
        flxRVS->setTextMatrix(r, 0, search->OtherRevenueRecord.ResultCode);
        flxRVS->setTextMatrix(r, 1, search->OtherRevenueRecord.OtherRevenue);
        txtOREntry->hide();
        if (r == flxRVS->Rows() - 1)
            flxRVS->setRows(flxRVS->Rows() + 1);
    } else {
        ClearProcedureRow();
    }
}

void frmHBPSCaseRate::ClearProcedureRow()
{
    for (int c = 0; c <= 5; ++c)
        flxRVS->setTextMatrix(flxRVS->Row(), c, QString());
}

void frmHBPSCaseRate::PlaceIcdSearchButtons()
{
    for (int k = 1; k <= 9 && k < mshflxICD->Rows(); ++k) {
        cmdICDSearch[k] = new QPushButton(QStringLiteral("..."), Frame6);
        cmdICDSearch[k]->setObjectName(QStringLiteral("cmdICDSearch_%1").arg(k));
        cmdICDSearch[k]->hide();
        QPushButton* b = cmdICDSearch[k - 1];
        b->setGeometry(twips(60), mshflxICD->y() + twips(mshflxICD->RowPos(k)), twips(330),
                       twips(mshflxICD->RowHeight(k)));
        b->show();
        b->raise();
        b->setEnabled(true);
        const int index = k - 1;
        connect(b, &QPushButton::clicked, this, [this, index] { cmdICDSearch_Click(index); });
    }
}

void frmHBPSCaseRate::cmdICDSearch_Click(int index)
{
    mshflxICD->setCol(1);
    mshflxICD->setRow(mshflxICD->TopRow() + index);
    txtDiagEntry->clear();
    txtDiagEntry->hide();
    mshflxICD->setEnabled(false);
    reportErrors([this] { EnterIcdCode(QString()); });
    mshflxICD->setEnabled(true);
    mshflxICD->setCol(3);
}

void frmHBPSCaseRate::ShowDiagEditor(int col, int row)
{
    txtDiagEntry->setGeometry(mshflxICD->x() + twips(mshflxICD->ColPos(col)),
                              mshflxICD->y() + twips(mshflxICD->RowPos(row)), twips(mshflxICD->ColWidth(col)),
                              twips(mshflxICD->RowHeight(row)));
    txtDiagEntry->setText(mshflxICD->TextMatrix(row, col));
    txtDiagEntry->show();
    txtDiagEntry->raise();
    txtDiagEntry->setFocus();
    txtDiagEntry->end(false);
}

void frmHBPSCaseRate::EnterIcdCode(const QString& keyword)
{
    if (keyword.size() == 1 || keyword.size() == 2) {
        ShowCustomMessage(QStringLiteral("Please enter at least three characters for the search keyword."));
        return;
    }
    if (mshflxICD->Col() != 1 || !Components.ICDSearch)
        return;
    ICDCodeSearch& search = *Components.ICDSearch;
    search.clsICD.isphilhealth = true;
    if (!search.ValidateICDCode(keyword, QStringLiteral("Diagnosis")))
        return;
    const QString code = search.clsICD.ICDCode;
    FlexGrid& g = *mshflxICD;
    const int row = g.Row();
    if (IsIcdCodeListed(code, row)) {
        ShowCustomMessage(code.toUpper() + QStringLiteral(" is already selected. Please double-check the code."));
        return;
    }
    blnCancelled = false;
    const QString package = GetPackageByICD(code);
    const bool hasProcedure = !g.TextMatrix(row, 2).isEmpty();
    frmSpecificDiagnosis dialog(*this);
    if (!package.isEmpty() &&
        LoadSubDescriptions(*dialog.flxDiagnoses, GetCaseRateDescription(code).trimmed(), code.trimmed(), 34)) {
        dialog.txtICD->setText(code.trimmed());
        dialog.SplitDiagnosis(GetCaseRateDescription(code).trimmed(), code);
        if (showModal(dialog) != QDialog::Accepted)
            blnCancelled = true; // closed without OK: as Cancel
    } else {
        const QString text = package.isEmpty() ? GetICDDescription(code).trimmed()
                                               : GetCaseRateDescription(code).trimmed();
        g.setTextMatrix(row, hasProcedure ? 0 : 3, text);
    }
    if (blnCancelled)
        return;
    if (!hasProcedure) {
        releaseTagDoctors(tagOf(row));
        paintRow(row, White);
        if (!package.isEmpty()) {
            if (g.TextMatrix(row, 3).isEmpty())
                return; // no diagnosis text: the code is not stored
            showCaseRateName(row, GetPackageName(package));
            setRowFees(row, package, 1);
        } else {
            showCaseRateName(row, QString());
            g.setTextMatrix(row, 6, QString());
            g.setTextMatrix(row, 7, QString());
        }
    }
    g.setTextMatrix(row, 1, code.trimmed());
    // The row just filled stays, wherever it stands; the last one gets an empty row after it.
    if (row == g.Rows() - 1) {
        g.setRows(g.Rows() + 1);
        if (g.Rows() > 10)
            g.setTopRow(g.Rows() - 8);
    }
    txtDiagEntry->hide();
    g.setCol(3);
    ComputeBenefitTotals();
}

void frmHBPSCaseRate::ClearIcdRow()
{
    FlexGrid& g = *mshflxICD;
    const int row = g.Row();
    g.setTextMatrix(row, 1, QString());
    g.setTextMatrix(row, 0, QString());
    if (g.TextMatrix(row, 2).isEmpty()) {
        g.setCellForeColor(row, 3, 0);
        for (int c = 2; c <= 8; ++c)
            g.setTextMatrix(row, c, QString());
        releaseTagDoctors(tagOf(row));
        if (!AnyRowAllowsSecondCaseRate()) {
            flxCaseRate2Dr->setTextMatrix(1, 0, QString());
            flxCaseRate2Dr->setTextMatrix(1, 1, QString());
        }
        g.setRow(row);
        paintRow(row, White);
        g.setCol(1);
    }
    ComputeBenefitTotals();
    g.setRow(row);
}
