#include "medication/frmAdministeredMeds.h"

#include "components/Components.h"
#include "components/ReportEngine.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Text.h"
#include "medication/FrameCaption.h"
#include "medication/GridFill.h"
#include "medication/MedicationNumbers.h"
#include "medication/frmMedQuantity.h"
#include "shell/actinguser.h"
#include "shell/dialogparts.h"
#include "shell/frmUser.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace {

constexpr quint32 Red = 0xFF;
constexpr quint32 Blue = 0xFF0000;
constexpr quint32 DarkRed = 0xC0;
constexpr quint32 Navy = 0x800000;
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Grey = 0xE0E0E0;

const QString Notification = QStringLiteral("Notification");
const QString Confirmation = QStringLiteral("Confirmation");
const QString InvalidQuantity = QStringLiteral("You have entered an invalid quantity.");
const QString RetryValidation =
    QStringLiteral("Transaction data will not be saved! \r\nAre you sure you want to save this transaction?");

// Medicine list columns.
enum ListColumn {
    ListCode = 1,
    ListDescription = 2,
    ListQty = 4,
    ListAdministered = 5,
    ListRequestNum = 6,
    ListFromPatient = 7,
    ListOrderDate = 8,
    ListUnused = 9,
    ListSequence = 10,
    ListRefNum = 11,
    ListLeft = 12 // what is left of the issue after what went back
};

const std::vector<GridColumn>& listColumns()
{
    static const std::vector<GridColumn> columns{
        {QStringLiteral("Code"), 0},       {QStringLiteral("Description"), 4000}, {QStringLiteral("Dosage"), 800},
        {QStringLiteral("Qty"), 500},      {QStringLiteral("Administered"), 1400}, {QStringLiteral("Requestnum"), 0},
        {QString(), 0},                    {QString(), 0},                         {QStringLiteral("Unused/GHM"), 1000},
        {QString(), 0},                    {QString(), 0},                         {QString(), 0}};
    return columns;
}

std::vector<GridColumn> medsColumns(int dateWidth)
{
    return {{QStringLiteral("Trans. Date"), dateWidth}, {QStringLiteral("Drug Name"), 4000},
            {QStringLiteral("Drug Code"), 0},           {QStringLiteral("Qty"), 600},
            {QStringLiteral("Administered"), 0},        {QStringLiteral("Requestnum"), 0}};
}

// The posting details: four visible columns, wider while the grid is empty.
std::vector<GridColumn> transColumns(bool filled)
{
    std::vector<GridColumn> columns(13);
    columns[0] = {QStringLiteral("Trans. Date"), filled ? 1800 : 2100};
    columns[2] = {QStringLiteral("Issued By"), filled ? 2300 : 2500};
    columns[5] = {QStringLiteral("Transaction"), filled ? 1000 : 1200};
    columns[6] = {filled ? QStringLiteral("Qty") : QStringLiteral("Quantity"), filled ? 700 : 900};
    return columns;
}

const std::vector<GridColumn>& detailColumns()
{
    static const std::vector<GridColumn> columns{{QStringLiteral("Date/Time Entered"), 2000},
                                                 {QStringLiteral("Date/Time Administered"), 2000},
                                                 {QStringLiteral("Administered By"), 2000},
                                                 {QStringLiteral("Qty"), 800},
                                                 {QString(), 2000}};
    return columns;
}

FlexGrid* gridIn(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* grid = new FlexGrid(parent);
    setPlainLook(*grid, QFont(QStringLiteral("Arial"), 9.75));
    grid->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(*grid, left, top, width, height);
    return grid;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(*box, left, top, width, height);
    return box;
}

QGroupBox* headedFrame(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                       int height, quint32 colour)
{
    QGroupBox* box = frame(parent, name, caption, left, top, width, height);
    setCaptionLook(*box, QFont(QStringLiteral("Verdana"), 9.75, QFont::Bold), colour);
    return box;
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width, int height)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    setTwipsGeometry(*l, left, top, width, height);
    return l;
}

QDateTimeEdit* dateTimePicker(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    picker->setCalendarPopup(true);
    setTwipsGeometry(*picker, left, top, width, 315);
    return picker;
}

QLineEdit* quantityBox(QWidget* parent, const char* name, int left, int top, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(*box, left, top, width, 315);
    onKeyPress(*box, [](int& key) { NumberKeyFilter(key); });
    return box;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                    int height = 375)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    setTwipsGeometry(*b, left, top, width, height);
    return b;
}

} // namespace

frmAdministeredMeds::frmAdministeredMeds(const PatientStay& stay, QWidget* parent)
    : QDialog(parent), stay_(stay)
{
    setObjectName(QStringLiteral("frmAdministeredMeds"));
    setWindowTitle(QStringLiteral("Entry for Administered Medicines"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9.75));
    setFixedSize(twips(14100), twips(8850));

    fraList = headedFrame(this, "fraList", QStringLiteral("List Of Medicines"), 120, 60, 8200, 3560, DarkRed);
    mshFlexList = gridIn(fraList, "mshFlexList", 120, 330, 7960, 3110);

    // The figures of the picked medicine.
    const QString names[] = {QString(), QStringLiteral("Drug Name:"), QStringLiteral("Qty. Posted"),
                             QStringLiteral("Qty. Administered:"), QStringLiteral("Date Posted"),
                             QStringLiteral("Drug Name"), QStringLiteral("Qty. Posted"),
                             QStringLiteral("Qty. Administered")};
    for (int i = 1; i <= 3; ++i) {
        lblMed[i] = label(this, QStringLiteral("lblMed_%1").arg(i), names[i], 8460, 150 + (i - 1) * 380, 1700, 285);
        setForeColor(*lblMed[i], Blue);
    }
    const int figureWidths[] = {0, 0, 0, 0, 1200, 3600, 1200, 1200};
    for (int i = 4; i <= 7; ++i) {
        lblMed[i] = label(this, QStringLiteral("lblMed_%1").arg(i), names[i], 10200, 120 + (i - 5) * 380,
                          figureWidths[i], 315);
        lblMed[i]->setFrameShape(QFrame::Box);
        lblMed[i]->setAutoFillBackground(true);
        setBackColor(*lblMed[i], White);
    }
    lblMed[4]->move(lblMed[5]->pos());
    lblMed[4]->hide();

    buildUnusedControls();

    tabAdministered = new QTabWidget(this);
    tabAdministered->setObjectName(QStringLiteral("tabAdministered"));
    setTwipsGeometry(*tabAdministered, 120, 3720, 8200, 5020);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabAdministered_0"));
    tabAdministered->addTab(page, QStringLiteral("Details of Medicine"));
    fraMeds = headedFrame(page, "fraMeds", QStringLiteral("List of Transactions"), 60, 30, 7980, 2220, Navy);
    mshflexMeds = gridIn(fraMeds, "mshflexMeds", 90, 300, 7800, 1830);
    fraTrans = frame(page, "fraTrans", QStringLiteral("Details of Transaction"), 60, 2280, 7980, 2200);
    mshFlexTrans = gridIn(fraTrans, "mshFlexTrans", 90, 300, 7800, 1810);

    fraDetails = headedFrame(this, "fraDetails", QStringLiteral("Administered Medicine Details"), 8460, 3720, 5520,
                             2300, DarkRed);
    mshflexDetails = gridIn(fraDetails, "mshflexDetails", 90, 330, 5340, 1870);

    buildEntryControls();

    cmdOption[0] = button(this, QStringLiteral("cmdOption_0"), QStringLiteral("&Save"), 11280, 8250, 1300, 450);
    cmdOption[1] = button(this, QStringLiteral("cmdOption_1"), QStringLiteral("&Close"), 12680, 8250, 1300, 450);

    connect(mshFlexList, &FlexGrid::Click, this, [this] {
        if (reportErrors([this] { pickMedicine(); }))
            return;
        // A pick whose issues could not be read is no pick: nothing is given
        // or updated against it.
        picked_ = PickedMedicine{};
        pickedTransaction_.clear();
        for (int i = 4; i <= 7; ++i)
            lblMed[i]->clear();
        fraEntry->setEnabled(false);
        cmdUpdate->setEnabled(false);
    });
    connect(mshflexMeds, &FlexGrid::Click, this, [this] { reportErrors([this] { pickTransaction(); }); });
    connect(tabAdministered->tabBar(), &QTabBar::tabBarClicked, this, [this](int) {
        if (tabAdministered->currentIndex() == 0)
            reportErrors([this] { load(); });
    });
    connect(cmdOption[0], &QPushButton::clicked, this, &frmAdministeredMeds::save);
    connect(cmdOption[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAdvQty, &QPushButton::clicked, this, &frmAdministeredMeds::advanceQuantityEntry);
    connect(cmdReset, &QPushButton::clicked, this, &frmAdministeredMeds::reset);
    connect(cmdUpdateUnusedMeds, &QPushButton::clicked, this, &frmAdministeredMeds::updateUnused);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmAdministeredMeds::update);
    connect(cmdPrintMedsSheet, &QToolButton::clicked, this, &frmAdministeredMeds::printMedicationSheet);
    connect(chkUnusedEntry, &QCheckBox::toggled, this, &frmAdministeredMeds::unusedTicked);
    connect(chkFromPx, &QCheckBox::toggled, this, [this] { tickChanged(); });
    connect(chkOrder, &QCheckBox::toggled, this, [this](bool ticked) {
        const QDateTime admitted = db::text::parseDateTime(stay_.admitted);
        if (admitted.isValid()) {
            dtpOrder->setMinimumDateTime(admitted);
            dtpOrder->setDateTime(admitted);
        }
        dtpOrder->setEnabled(ticked);
        tickChanged();
    });
    txtQuantity->installEventFilter(this);
    swallowApostrophe(*this);

    fraEntry->setEnabled(false);
    setQuantityLocked(true);
    centreOnScreen(*this);
    reportErrors([this] { load(); });
}

frmAdministeredMeds::~frmAdministeredMeds() = default;

void frmAdministeredMeds::buildUnusedControls()
{
    fraUnusedMeds = frame(this, "fraUnusedMeds", QString(), 8460, 1260, 5520, 1100);
    chkUnusedEntry = new QCheckBox(QStringLiteral("Enter Qty of Unused Medicine(s) / Going Home Medicine(s)"),
                                   fraUnusedMeds);
    chkUnusedEntry->setObjectName(QStringLiteral("chkUnusedEntry"));
    chkUnusedEntry->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    setForeColor(*chkUnusedEntry, Red);
    setTwipsGeometry(*chkUnusedEntry, 60, 150, 5430, 300);
    txtUnused = quantityBox(fraUnusedMeds, "txtUnused", 360, 560, 1400);
    cmdUpdateUnusedMeds = button(fraUnusedMeds, QStringLiteral("cmdUpdateUnusedMeds"), QStringLiteral("Save/Update"),
                                 1920, 530, 1500);

    chkFromPx = new QCheckBox(QStringLiteral("Qty. From Patient"), this);
    chkFromPx->setObjectName(QStringLiteral("chkFromPx"));
    setTwipsGeometry(*chkFromPx, 8460, 2460, 1900, 300);
    txtRecievedFromPx = quantityBox(this, "txtRecievedFromPx", 10400, 2450, 1000);
    txtRecievedFromPx->setAlignment(Qt::AlignRight);
    chkOrder = new QCheckBox(QStringLiteral("Order Date"), this);
    chkOrder->setObjectName(QStringLiteral("chkOrder"));
    setTwipsGeometry(*chkOrder, 8460, 2850, 1900, 300);
    dtpOrder = dateTimePicker(this, "dtpOrder", 10400, 2840, 2700);
    for (QCheckBox* tick : {chkFromPx, chkOrder})
        setForeColor(*tick, Blue);
    cmdUpdate = button(this, QStringLiteral("cmdUpdate"), QStringLiteral("Update"), 8460, 3240, 1300);
    cmdUpdate->setEnabled(false);
    txtRecievedFromPx->setText(QStringLiteral("0"));
    txtRecievedFromPx->setEnabled(false);
    cmdPrintMedsSheet = new QToolButton(this);
    cmdPrintMedsSheet->setObjectName(QStringLiteral("cmdPrintMedsSheet"));
    // Looked up once: the style's icon search costs more than the rest of the window.
    static const QIcon sheetIcon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    cmdPrintMedsSheet->setIcon(sheetIcon);
    cmdPrintMedsSheet->setToolTip(QStringLiteral("Print/View Medication Sheet"));
    setTwipsGeometry(*cmdPrintMedsSheet, 13280, 3180, 600, 480);
}

void frmAdministeredMeds::buildEntryControls()
{
    fraEntry = frame(this, "fraEntry", QString(), 8460, 6060, 5520, 2100);
    lblInfo[0] = label(fraEntry, QStringLiteral("lblInfo_0"), QStringLiteral("Date/Time Administered:"), 90, 240,
                       2000, 285);
    dtpADM = dateTimePicker(fraEntry, "dtpADM", 2120, 210, 2950);
    lblInfo[3] = label(fraEntry, QStringLiteral("lblInfo_3"), QStringLiteral("Qty Administered:"), 90, 620, 2000, 285);
    for (int i : {0, 3})
        setForeColor(*lblInfo[i], Red);
    txtQuantity = quantityBox(fraEntry, "txtQuantity", 2120, 590, 1000);
    lblEquivalent = label(fraEntry, QStringLiteral("lblEquivalent"), QString(), 3200, 620, 1900, 285);
    lblInfo[1] = label(fraEntry, QStringLiteral("lblInfo_1"), QStringLiteral("Remarks:"), 90, 1000, 2000, 285);
    lblInfo[2] = label(fraEntry, QStringLiteral("lblInfo_2"), QString(), 90, 1400, 2000, 285);
    txtRemarks = new QPlainTextEdit(fraEntry);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTwipsGeometry(*txtRemarks, 2120, 970, 2950, 870);
    cmdAdvQty = button(fraEntry, QStringLiteral("cmdAdvQty"), QStringLiteral("Advance Quantity Entry"), 2120, 1420,
                       2000);
    cmdReset = button(fraEntry, QStringLiteral("cmdReset"), QStringLiteral("Reset"), 4180, 1420, 890);
}

// ---- state helpers -----------------------------------------------------------

QString frmAdministeredMeds::admission() const
{
    return stay_.idNum.trimmed();
}

double frmAdministeredMeds::available() const
{
    return availableQuantity(lblMed[6]->text(), lblMed[7]->text());
}

bool frmAdministeredMeds::nothingAvailable() const
{
    const auto posted = db::text::leadingNumber(lblMed[6]->text());
    const auto given = db::text::leadingNumber(lblMed[7]->text());
    return !posted || !given || available() == 0 || (picked_.slip && picked_.slip->left() <= 0);
}

std::optional<IssueBalance> frmAdministeredMeds::readSlipBalance() const
{
    if (picked_.refNum.isEmpty())
        return std::nullopt;
    // An issue revoked or returned in full leaves nothing to give: only a
    // slip without a line of the item on the stock card sets no limit.
    const IssueBalance balance = readIssueBalance(sharedConnection(), picked_.idNum, picked_.refNum,
                                                  kMedicineListDepartment, picked_.code);
    if (!balance.onCard)
        return std::nullopt;
    return balance;
}

void frmAdministeredMeds::showNothingAvailable()
{
    MsgBox(QStringLiteral("No more available ") + lblMed[5]->text() +
               QStringLiteral(" to administer. Please request from Pharmacy department."),
           vbInformation, Notification);
}

void frmAdministeredMeds::setQuantityLocked(bool locked)
{
    txtQuantity->setReadOnly(locked);
    setBackColor(*txtQuantity, locked ? Grey : White);
}

void frmAdministeredMeds::resetUnusedEntry()
{
    fraUnusedMeds->setEnabled(false);
    {
        const QSignalBlocker quiet(chkUnusedEntry);
        chkUnusedEntry->setChecked(false);
    }
    txtUnused->clear();
    txtUnused->setEnabled(false);
    cmdUpdateUnusedMeds->setEnabled(false);
}

void frmAdministeredMeds::setServerTime()
{
    dtpADM->setMaximumDateTime(Shell.ServerDateTime);
    dtpADM->setDateTime(Shell.ServerDateTime);
}

void frmAdministeredMeds::enableList(bool filled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{mshFlexList, cmdOption[0], mshflexDetails, mshflexMeds,
                                                      mshFlexTrans, chkFromPx, chkOrder, cmdPrintMedsSheet})
        w->setEnabled(filled);
}

void frmAdministeredMeds::tickChanged()
{
    txtRecievedFromPx->setEnabled(chkFromPx->isChecked());
    setForeColor(*chkFromPx, chkFromPx->isChecked() ? Red : Blue);
    setForeColor(*chkOrder, chkOrder->isChecked() ? Red : Blue);
    cmdUpdate->setEnabled(chkFromPx->isChecked() || chkOrder->isChecked());
}

void frmAdministeredMeds::unusedTicked(bool ticked)
{
    fraUnusedMeds->setEnabled(ticked);
    txtUnused->setEnabled(ticked);
    cmdUpdateUnusedMeds->setEnabled(ticked);
    if (!ticked) {
        txtUnused->clear();
        return;
    }
    txtUnused->setText(picked_.unused);
    txtUnused->selectAll();
    txtUnused->setFocus();
}

bool frmAdministeredMeds::validateUser()
{
    return ValidateActingUser(0, RetryValidation);
}

bool frmAdministeredMeds::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtQuantity && event->type() == QEvent::FocusIn)
        txtQuantity_GotFocus();
    return QDialog::eventFilter(watched, event);
}

// ---- loading -----------------------------------------------------------------

void frmAdministeredMeds::load()
{
    chkFromPx->setChecked(false);
    chkOrder->setChecked(false);
    txtRecievedFromPx->setText(QStringLiteral("0"));
    tabAdministered->setCurrentIndex(0);
    const bool advance = HospitalSettings.AdmMedsAdvQty;
    cmdAdvQty->setVisible(advance);
    cmdReset->setVisible(advance);
    txtRemarks->resize(txtRemarks->width(), twips(advance ? 360 : 870));
    for (int i = 4; i <= 7; ++i)
        lblMed[i]->clear();
    Shell.PickedEmployeeCode.clear();
    Shell.PickedEmployeeName.clear();
    txtQuantity->clear();
    txtRemarks->clear();
    AdvanceQtyQuery.reset();
    lblEquivalent->clear();
    resetUnusedEntry();
    GetServerDate();
    setServerTime();
    ClearMedicineDetails();
    LoadPatientMedicines();
}

void frmAdministeredMeds::LoadPatientMedicines()
{
    layoutGrid(*mshFlexList, 2, listColumns());
    enableList(false);
    db::Connection& conn = sharedConnection();
    refreshPatientMedicines(conn, admission());
    db::Recordset rs = readPatientMedicines(conn, admission());
    listHasLeft_ = rs.hasField(QStringLiteral("QtyLeft"));
    fillGrid(*mshFlexList, rs);
    for (int col : {ListQty, ListAdministered, ListUnused})
        mshFlexList->setColAlignment(col, flexAlignCenterCenter);
    enableList(gridIsFilled(*mshFlexList));
}

void frmAdministeredMeds::ClearMedicineDetails()
{
    tabAdministered->setTabText(0, QString());
    layoutGrid(*mshflexMeds, 2, medsColumns(1000));
    layoutGrid(*mshFlexTrans, 2, transColumns(false));
    layoutGrid(*mshflexDetails, 2, detailColumns());
}

void frmAdministeredMeds::LoadItemTransactions()
{
    layoutGrid(*mshflexMeds, 2, medsColumns(1700));
    db::Recordset rs = readItemTransactions(sharedConnection(), admission(), picked_.code);
    fillGrid(*mshflexMeds, rs);
    const bool filled = gridIsFilled(*mshflexMeds);
    mshflexMeds->setEnabled(filled);
    cmdOption[0]->setEnabled(filled);
    if (!filled)
        return;
    mshflexMeds->setRow(1);
    pickTransaction();
    for (int r = 1; r < mshflexMeds->Rows(); ++r) {
        const QDateTime when = db::text::parseDateTime(mshflexMeds->TextMatrix(r, 1).left(19));
        if (when.isValid())
            mshflexMeds->setTextMatrix(r, 1, medicationDateText(when));
    }
}

void frmAdministeredMeds::LoadAdministeredDetails()
{
    layoutGrid(*mshflexDetails, 2, detailColumns());
    db::Recordset rs = readAdministeredDetails(sharedConnection(), picked_.idNum, picked_.code, picked_.requestNum);
    fillGrid(*mshflexDetails, rs);
}

void frmAdministeredMeds::PickAdministeringEmployee()
{
    frmUser dialog(this);
    showModal(dialog);
    lblInfo[2]->setText(Shell.PickedEmployeeCode.isEmpty() ? QString() : Shell.PickedEmployeeName + QLatin1Char(' '));
}

// ---- picks ---------------------------------------------------------------------

void frmAdministeredMeds::pickMedicine()
{
    FlexGrid& g = *mshFlexList;
    const int row = g.Row();
    if (row < 1 || row >= g.Rows())
        return;
    ClearMedicineDetails();
    picked_ = PickedMedicine{};
    pickedTransaction_.clear();
    txtQuantity->clear();
    txtRemarks->clear();
    for (int i = 4; i <= 7; ++i)
        lblMed[i]->clear();
    AdvanceQtyQuery.reset();
    lblEquivalent->clear();
    txtRecievedFromPx->setText(QStringLiteral("0"));
    // A new pick starts the unused entry afresh, so that nothing typed for
    // another medicine lands on this one's line.
    resetUnusedEntry();
    fraUnusedMeds->setEnabled(true);

    g.setRedraw(false);
    const auto cell = [&](int col) { return g.TextMatrix(row, col).trimmed(); };
    picked_.requestNum = cell(ListRequestNum);
    picked_.code = cell(ListCode);
    picked_.idNum = admission();
    // An installation whose list gives no column of what is left: the issue as listed.
    const int left = listHasLeft_ ? int(ListLeft) : int(ListQty);
    picked_.issued = number(cell(left));
    picked_.administered = number(cell(ListAdministered));
    picked_.unused = g.TextMatrix(row, ListUnused);
    picked_.sequenceNumber = number(cell(ListSequence));
    picked_.refNum = cell(ListRefNum);

    lblMed[4]->setText(cell(ListRequestNum) + QLatin1Char(' '));
    lblMed[5]->setText(cell(ListDescription) + QLatin1Char(' '));
    // What went back to the pharmacy is no longer posted to the patient.
    lblMed[6]->setText(signedNumberText(number(cell(left)) - number(cell(ListFromPatient))) + QLatin1Char(' '));
    lblMed[7]->setText(cell(ListAdministered) + QLatin1Char(' '));
    txtRecievedFromPx->setText(cell(ListFromPatient));
    tabAdministered->setTabText(0, QStringLiteral("Detailed Transaction of ( ") + cell(ListDescription) +
                                       QStringLiteral(" )"));
    fraEntry->setEnabled(true);
    try {
        LoadItemTransactions();
        LoadAdministeredDetails();
        picked_.slip = readSlipBalance();
    } catch (...) {
        g.setRedraw(true);
        throw;
    }
    const QDateTime ordered = db::text::parseDateTime(cell(ListOrderDate));
    if (!cell(ListOrderDate).isEmpty()) {
        chkOrder->setChecked(true);
        if (ordered.isValid())
            dtpOrder->setDateTime(ordered);
        dtpOrder->setEnabled(true);
    } else {
        dtpOrder->setEnabled(false);
        chkOrder->setChecked(false);
    }
    colourPickedRow(g, row);
    g.setRow(row);
    g.setCol(1);
    g.setFocus();
    g.setRedraw(true);
    setQuantityLocked(false);
    AdvanceQtyQuery.reset();
    lblEquivalent->clear();
    txtQuantity->clear();
    txtRemarks->clear();
}

void frmAdministeredMeds::pickTransaction()
{
    FlexGrid& g = *mshflexMeds;
    const int row = g.Row();
    if (row < 1 || row >= g.Rows())
        return;
    // Read before anything changes: a failed read leaves the pick as it was.
    db::Recordset rs = readPostedDrugs(sharedConnection(), admission(), g.TextMatrix(row, 3).trimmed(),
                                       g.TextMatrix(row, 6).trimmed());
    pickedTransaction_.clear();
    layoutGrid(*mshFlexTrans, 2, transColumns(true));
    pickedTransaction_ = g.TextMatrix(row, 6).trimmed();
    fillGrid(*mshFlexTrans, rs);
    g.setRedraw(false);
    colourPickedRow(g, row);
    g.setRow(row);
    g.setCol(0);
    g.setFocus();
    g.setRedraw(true);
}

// ---- the entry -------------------------------------------------------------------

void frmAdministeredMeds::txtQuantity_GotFocus()
{
    if (!picked_.code.isEmpty() && nothingAvailable())
        showNothingAvailable();
}

void frmAdministeredMeds::advanceQuantityEntry()
{
    if (picked_.code.isEmpty())
        return;
    if (nothingAvailable()) {
        showNothingAvailable();
        return;
    }
    reportErrors([this] {
        frmMedQuantity dialog(*this);
        dialog.setIDNum(picked_.idNum);
        dialog.setDrugID(picked_.code);
        dialog.setDrugName(lblMed[5]->text());
        dialog.setQtyPosted(static_cast<int>(std::nearbyint(number(lblMed[6]->text()))));
        showModal(dialog);
    });
}

void frmAdministeredMeds::reset()
{
    setQuantityLocked(false);
    AdvanceQtyQuery.reset();
    lblEquivalent->clear();
    txtQuantity->clear();
    txtRemarks->clear();
    reportErrors([this] {
        GetServerDate();
        setServerTime();
    });
}

void frmAdministeredMeds::save()
{
    // Only one plain decimal quantity counts: "1/2" would otherwise be read as 1.
    const std::optional<double> quantity = plainQuantity(txtQuantity->text());
    const auto refuse = [this](const QString& message) {
        MsgBox(message, vbInformation, Notification);
        if (txtQuantity->isEnabled() && txtQuantity->isVisible())
            txtQuantity->setFocus();
        txtQuantity->selectAll();
    };
    if (!quantity || *quantity == 0) {
        refuse(InvalidQuantity);
        return;
    }
    // What went back to the pharmacy from the issue is no longer there to give,
    // whenever it was returned: where something went back, the refusal tells
    // what is left and why.
    std::optional<IssueBalance> slip;
    if (!reportErrors([&] { slip = readSlipBalance(); }))
        return;
    const bool beyondAvailable = *quantity > available();
    if (slip && (!beyondAvailable || slip->credited)) {
        if (const QString beyond = administrationBeyondIssueMessage(*slip, *quantity); !beyond.isEmpty()) {
            refuse(beyond);
            return;
        }
    }
    if (beyondAvailable) {
        refuse(InvalidQuantity);
        return;
    }
    if (MsgBox(QStringLiteral("Save administered medicine?"), vbYesNo + vbQuestion, Confirmation) != vbYes)
        return;
    // An access-code dialog given up in this window left nobody to record.
    if (Shell.ValidatedUserID.isEmpty() && !validateUser())
        return;
    Administration a;
    a.idNum = picked_.idNum;
    a.drugCode = picked_.code;
    a.quantity = *quantity;
    a.requestNum = picked_.requestNum;
    a.administered = dtpADM->dateTime();
    a.userId = Shell.ValidatedUserID;
    a.transRequestNum = pickedTransaction_;
    a.remarks = txtRemarks->toPlainText();
    a.chargeSlip = picked_.refNum;
    QString refusal;
    if (!reportErrors([&] {
            try {
                saveAdministration(sharedConnection(), a, AdvanceQtyQuery);
            } catch (const AdministrationRefused& refused) {
                refusal = refused.text;
            }
        }))
        return;
    if (!refusal.isEmpty()) {
        // Returned, revoked or given from the same advance entry at another
        // workstation while the question or the advance dialog was open.
        refuse(refusal);
        return;
    }
    MsgBox(QStringLiteral("Administered medicines successfully recorded."), vbInformation, Notification);
    reportErrors([this] { reloadKeepingPick(); });
}

// ---- unused, from the patient, the sheet ---------------------------------------------

void frmAdministeredMeds::updateUnused()
{
    // Nothing that went back to the pharmacy can be sent home: the limit is
    // what is left of the issue after its returns, less what was given.
    const double limit = picked_.issued - picked_.administered;
    if (txtUnused->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter quantity of unused medicine(s)."), vbCritical, Notification);
        txtUnused->setFocus();
        return;
    }
    const std::optional<double> n = plainQuantity(txtUnused->text());
    if (!n) {
        MsgBox(InvalidQuantity, vbInformation, Notification);
        txtUnused->setFocus();
        return;
    }
    if (*n > limit) {
        MsgBox(QStringLiteral("Invalid quantity entered! It should be <=") + signedNumberText(limit), vbInformation,
               Notification);
        txtUnused->setText(picked_.unused);
        txtUnused->setFocus();
        return;
    }
    std::optional<double> refusedAt;
    if (!reportErrors([&] {
            refusedAt = saveUnusedQuantity(sharedConnection(), picked_.idNum, picked_.code, *n,
                                           picked_.sequenceNumber, picked_.refNum, limit);
        }))
        return;
    if (refusedAt) {
        // Returned at another workstation since the pick: the limit as it stands now.
        MsgBox(QStringLiteral("Invalid quantity entered! It should be <=") + signedNumberText(*refusedAt),
               vbInformation, Notification);
        txtUnused->setText(picked_.unused);
        txtUnused->setFocus();
        return;
    }
    MsgBox(QStringLiteral("Unused medicine(s) successfully saved."), vbInformation, Notification);
    reportErrors([this] { reloadKeepingPick(); });
}

// After a save the list is read again; the nurse stays on the medicine she
// picked, with its details, wherever the list still holds it.
void frmAdministeredMeds::reloadKeepingPick()
{
    const PickedMedicine was = picked_;
    load();
    FlexGrid& g = *mshFlexList;
    if (was.code.isEmpty() || !g.isEnabled())
        return;
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, ListRequestNum).trimmed() == was.requestNum
            && g.TextMatrix(r, ListCode).trimmed() == was.code
            && number(g.TextMatrix(r, ListSequence).trimmed()) == was.sequenceNumber) {
            g.setRow(r);
            g.scrollToRow(r);
            pickMedicine();
            return;
        }
    }
}

void frmAdministeredMeds::update()
{
    if (lblMed[4]->text().trimmed().isEmpty()) {
        // Nothing picked: the update would match no line and still report success.
        MsgBox(QStringLiteral("Please pick a medicine from the list first."), vbInformation, Notification);
        return;
    }
    if (chkOrder->isChecked() &&
        MsgBox(QStringLiteral("Are you sure you entered the correct Order Date of the Doctor?"), vbYesNo + vbCritical,
               Confirmation) != vbYes) {
        dtpOrder->setFocus();
        return;
    }
    const double received = number(txtRecievedFromPx->text());
    if (const QString tooLarge = quantityTooLarge(received); !tooLarge.isEmpty()) {
        MsgBox(tooLarge, vbInformation, Notification);
        txtRecievedFromPx->setFocus();
        txtRecievedFromPx->selectAll();
        return;
    }
    if (!validateUser())
        return;
    std::optional<QDateTime> ordered;
    if (chkOrder->isChecked())
        ordered = dtpOrder->dateTime();
    if (!reportErrors([&] {
            sharedConnection().execute(patientMedicinesUpdateStatement(number(lblMed[4]->text()),
                                                                        received > 0 ? received : 0, ordered,
                                                                        Shell.ValidatedUserID));
        }))
        return;
    MsgBox(QStringLiteral("Medicine : ") + lblMed[5]->text().trimmed() + QStringLiteral(" Successfully Updated."),
           vbInformation, Notification);
    reportErrors([this] { reloadKeepingPick(); });
    cmdUpdate->setEnabled(false);
}

void frmAdministeredMeds::printMedicationSheet()
{
    reportErrors([this] {
        OpenReport(reportPath(QStringLiteral("Medication_Sheet.rpt")),
                   {admission(), HospitalSettings.HospitalName, HospitalSettings.HospitalAddress});
        ShowReport(false, QStringLiteral("Medication Sheet"), false, true);
    });
}
