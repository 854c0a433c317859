#include "medication/frmReturn.h"

#include "components/Components.h"
#include "components/Patient.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "components/clsIssuedMedicines.h"
#include "controls/DialogRules.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Text.h"
#include "medication/CreditMemoSlip.h"
#include "medication/FrameCaption.h"
#include "medication/MedicationNumbers.h"
#include "medication/ReturnCredit.h"
#include "shell/accountchecks.h"
#include "shell/PatientStay.h"
#include "shell/actinguser.h"
#include "shell/clsParameters.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/settings.h"
#include "workspace/SubsystemWindows.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace {

const QString Notification = QStringLiteral("Notification");
const QString Confirmation = QStringLiteral("Confirmation");
const QString EntryFormat = QStringLiteral(
    "<Charge Slip |<Code |<Product Description |<Qty. Issued |<Qty. Returned|<Stock |<Amount |<Remarks/Reason");
const QString StagingFormat =
    QStringLiteral("<Charge Slip |<Code |<Product Description |<Qty. Issued |<Qty. Returned|<Stock#|<Amount ");

enum Col { Slip = 0, Code = 1, Description = 2, Issued = 3, Returned = 4, Stock = 5, Amount = 6, Remarks = 7,
           Price = 8, UnitAmount = 10 };
constexpr int Lines = 30;
constexpr int GridWidth = 10155;
constexpr int LookupButton = 1;
constexpr int UpDownArrows = 2;

QLabel* label(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    setTwipsGeometry(*l, left, top, width, height);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height, const QFont& font)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(font);
    b->setAutoDefault(false);
    setTwipsGeometry(*b, left, top, width, height);
    return b;
}

// Columns 0 to 6 of a line, as the grid holds them.
ReturnLine returnLineOf(const FlexGrid& grid, int row)
{
    const auto cell = [&](int c) { return grid.TextMatrix(row, c); };
    return {cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), cell(6)};
}

} // namespace

frmReturn::frmReturn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReturn"));
    keepDialogEscape(*this); // Escape asks before it leaves (the window's own key handling).
    setWindowTitle(QStringLiteral("Post Returned Medicines"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFixedSize(twips(12330), twips(6030));
    buildHeader();
    buildGrid();

    const QFont bold(QStringLiteral("Arial"), 9, QFont::Bold);
    cmdPrintSave = button(this, "cmdPrintSave", QStringLiteral("&Post"), 10620, 1620, 1590, 735, bold);
    cmdClearRow = button(this, "cmdClearRow", QStringLiteral("&Delete Row"), 10620, 2460, 1590, 735, bold);
    cmdClose = button(this, "cmdClose", QStringLiteral("&Close"), 10620, 4680, 1590, 735, bold);
    const QFont sans(QStringLiteral("MS Sans Serif"), 8);
    cmdPosted = button(this, "cmdPosted", QStringLiteral("&List of Posted Medicines"), 120, 5520, 2700, 375, sans);
    cmdPosted->setToolTip(QStringLiteral("Posted Mediciines"));
    cmdRevoke = button(this, "cmdRevoke", QStringLiteral("&Pending Requests"), 2940, 5520, 2700, 375, sans);
    cmdRevoke->setToolTip(QStringLiteral("Posted Mediciines"));
    cmdRevoke->hide();
    cmdSave = button(this, "cmdSave", QStringLiteral("&Save"), 10620, 3300, 1590, 735, bold);
    cmdSave->setToolTip(QStringLiteral("Save Entry"));
    cmdSave->setEnabled(false);
    cmdSave->hide();

    // The grids have their shape before the load fills anything.
    layOutEntryGrid();
    layOutStagingGrid();
    flexMSEntry->setEnabled(false);

    connect(cmdPrintSave, &QPushButton::clicked, this, &frmReturn::cmdPrintSave_Click);
    connect(cmdClearRow, &QPushButton::clicked, this, &frmReturn::cmdClearRow_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmReturn::cmdClose_Click);
    connect(cmdPosted, &QPushButton::clicked, this, &frmReturn::cmdPosted_Click);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmReturn::cmdRevoke_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmReturn::cmdSave_Click);
}

frmReturn::~frmReturn() = default;

void frmReturn::buildHeader()
{
    fraPatInfo = new QGroupBox(QStringLiteral("Patient Information"), this);
    fraPatInfo->setObjectName(QStringLiteral("fraPatInfo"));
    setTwipsGeometry(*fraPatInfo, 120, 60, 12090, 1440);
    const QFont bold(QStringLiteral("Arial"), 9, QFont::Bold);
    setCaptionLook(*fraPatInfo, bold, 0x8000000Du);
    // Caption, label left, label width, row.
    struct Place {
        const char* caption;
        int left, width, row;
    };
    const Place places[10] = {{"Hospital No.", 4200, 1500, 0}, {"Station", 1440, 3300, 2},
                              {"Name", 1440, 3900, 1},         {"Doctor", 6780, 2400, 1},
                              {"Room No.", 10620, 1320, 1},    {"Credit Memo", 7560, 1380, 0},
                              {"Total Charges", 10620, 1320, 0}, {"Age", 6780, 450, 2},
                              {"Sex", 8640, 600, 2},          {"&Admission No.", 1440, 1500, 0}};
    for (int i = 0; i < 10; ++i) {
        const Place& p = places[i];
        const int top = 300 + p.row * 360;
        Label1[i] = label(fraPatInfo, QStringLiteral("Label1_%1").arg(i), QString::fromUtf8(p.caption),
                          p.left - 1380, top, 1320, 300);
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setPlainLook(*Label1[i], QFont(QStringLiteral("Arial"), 9));
        lblPatInfo[i] = label(fraPatInfo, QStringLiteral("lblPatInfo_%1").arg(i), QString(), p.left, top, p.width, 300);
        lblPatInfo[i]->setFrameShape(QFrame::Box);
        lblPatInfo[i]->setAutoFillBackground(true);
        QPalette palette = lblPatInfo[i]->palette();
        palette.setColor(QPalette::Window, Qt::white);
        lblPatInfo[i]->setPalette(palette);
        setPlainLook(*lblPatInfo[i], bold);
    }
}

void frmReturn::buildGrid()
{
    Frame1 = new QGroupBox(QStringLiteral("&List of Requests"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    setTwipsGeometry(*Frame1, 120, 1560, 10395, 3900);
    setCaptionLook(*Frame1, QFont(QStringLiteral("Arial"), 9, QFont::Bold), 0x8000000Du);

    flexMSEntry = new FlexGrid(Frame1);
    flexMSEntry->setObjectName(QStringLiteral("flexMSEntry"));
    setPlainLook(*flexMSEntry, QFont(QStringLiteral("Arial"), 9));
    setTwipsGeometry(*flexMSEntry, 120, 270, GridWidth, 3510);
    flexMSEntry->installEventFilter(this);

    txtEntry = new QLineEdit(Frame1);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setFont(QFont(QStringLiteral("Arial"), 8, QFont::Bold));
    txtEntry->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFFFC0; }"));
    txtEntry->installEventFilter(this);
    txtEntry->hide();

    cmdEntry = new QPushButton(QStringLiteral("..."), Frame1);
    cmdEntry->setObjectName(QStringLiteral("cmdEntry"));
    cmdEntry->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    cmdEntry->setAutoDefault(false);
    cmdEntry->setFixedWidth(twips(300));
    cmdEntry->installEventFilter(this);
    cmdEntry->hide();

    UpDown = new QWidget(Frame1);
    UpDown->setObjectName(QStringLiteral("UpDown"));
    auto* arrows = new QVBoxLayout(UpDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    UpDownUp = new QToolButton(UpDown);
    UpDownUp->setObjectName(QStringLiteral("UpDownUp"));
    UpDownUp->setArrowType(Qt::UpArrow);
    UpDownDown = new QToolButton(UpDown);
    UpDownDown->setObjectName(QStringLiteral("UpDownDown"));
    UpDownDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {UpDownUp, UpDownDown}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        arrows->addWidget(b);
    }
    UpDown->setFixedWidth(twips(255));
    UpDown->hide();

    mshflexReturnDrugs = new FlexGrid(this);
    mshflexReturnDrugs->setObjectName(QStringLiteral("mshflexReturnDrugs"));
    setTwipsGeometry(*mshflexReturnDrugs, 120, 6300, 7600, 1200); // below the visible area

    Label1[9]->setBuddy(flexMSEntry); // its access key, Alt+A, goes to the lines
    connect(flexMSEntry, &FlexGrid::Click, this, &frmReturn::flexMSEntry_Click);
    connect(flexMSEntry, &FlexGrid::EnterCell, this, &frmReturn::flexMSEntry_EnterCell);
    connect(flexMSEntry, &FlexGrid::Scroll, this, &frmReturn::flexMSEntry_Scroll);
    connect(flexMSEntry, &FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode != Qt::Key_Escape)
            flexMSEntry_Click();
    });
    connect(cmdEntry, &QPushButton::clicked, this, &frmReturn::pickItem);
    connect(UpDownUp, &QToolButton::clicked, this, &frmReturn::UpDown_UpClick);
    connect(UpDownDown, &QToolButton::clicked, this, &frmReturn::UpDown_DownClick);
}

QString frmReturn::kindWord() const
{
    return isCSRMode ? QStringLiteral("Supplies") : QStringLiteral("Medicines");
}

void frmReturn::layOutEntryGrid()
{
    flexMSEntry->Clear();
    flexMSEntry->setFixedCols(0);
    flexMSEntry->setFormatString(EntryFormat);
    flexMSEntry->setCols(12);
    flexMSEntry->setRows(Lines + 1);
    flexMSEntry->setFixedRows(1);
    const int u = int(std::lround(GridWidth / 16.0));
    const int widths[12] = {2 * u - 150, int(std::lround(GridWidth / 16.0 + 400)), 5 * u, 2 * u - 150,
                            2 * u + 100, 2 * u + 100 - 600, 2 * u, (2 * u - 150 + 1000) * 2, 0, 0, 0, 0};
    for (int c = 0; c < 12; ++c)
        flexMSEntry->setColWidth(c, widths[c]);
    const int cellHeight = twips(flexMSEntry->RowHeight(1));
    txtEntry->setFixedHeight(cellHeight);
    cmdEntry->setFixedHeight(cellHeight);
    UpDown->setFixedHeight(cellHeight);
}

void frmReturn::layOutStagingGrid()
{
    mshflexReturnDrugs->Clear();
    mshflexReturnDrugs->setFixedCols(0);
    mshflexReturnDrugs->setFormatString(StagingFormat);
    mshflexReturnDrugs->setCols(7);
    mshflexReturnDrugs->setRows(2);
    mshflexReturnDrugs->setFixedRows(1);
    const int widths[7] = {1000, 600, 2000, 1000, 1000, 1000, 1000};
    for (int c = 0; c < 7; ++c)
        mshflexReturnDrugs->setColWidth(c, widths[c]);
}

void frmReturn::Form_Load()
{
    postingRequested_ = linesWritten_ = postingDone_ = false;
    if (ReturnOrAdjustment == 1)
        setWindowTitle(QStringLiteral("Post Returned ") + kindWord());
    else if (ReturnOrAdjustment == 2)
        setWindowTitle(QStringLiteral("Adjust Posted ") + kindWord());
    if (InorOut == 1)
        Label1[9]->setText(QStringLiteral("Admission No."));
    else if (InorOut == 2)
        Label1[9]->setText(QStringLiteral("OPD No."));
    cmdPosted->setText(QStringLiteral("List of Posted ") + kindWord());

    lockedColumns_ = {2, 3, 5, 6, 8, 9, 10, 11, 0};
    std::fill(std::begin(maxLength_), std::end(maxLength_), 0);
    maxLength_[Issued] = 8;
    maxLength_[Returned] = 5;
    std::fill(std::begin(buttonKind_), std::end(buttonKind_), 0);
    buttonKind_[Slip] = buttonKind_[Code] = LookupButton;
    buttonKind_[Returned] = UpDownArrows;

    layOutEntryGrid();
    flexMSEntry->setEnabled(false);
    layOutStagingGrid();

    firstFocus_ = true;
    advance_ = back_ = up_ = down_ = pageUp_ = pageDown_ = upPlacement_ = downPlacement_ = false;

    bool loaded = false;
    if (!PatientID.isEmpty()) {
        try {
            loaded = Components.PatientRecord->LoadInfo(PatientID);
        } catch (const db::Error& e) {
            ShowErrorMessage(e);
        }
    }
    if (loaded) {
        const Patient& p = *Components.PatientRecord;
        const auto show = [this](int i, const QString& value) { lblPatInfo[i]->setText(QLatin1Char(' ') + value); };
        show(9, p.AdmissionNumber);
        show(0, p.HospitalNumber);
        show(2, p.PatientName);
        show(3, p.Doctor);
        show(4, p.RoomNumber);
        show(1, p.StationID + QStringLiteral(" - ") + p.Station);
        show(7, p.Age);
        show(8, p.Sex.left(1));
        QString number;
        try {
            number = ReturnOrAdjustment == 1 ? Components.DrugLookup->Drug.Chargeslip.CurrentCreditMemo()
                                             : Components.DrugLookup->Drug.Chargeslip.CurrentAdjustmentSlip();
        } catch (const db::Error& e) {
            ShowErrorMessage(e);
        }
        setCreditMemoCaption(QLatin1Char(' ') + number);
        flexMSEntry->setEnabled(true);
        flexMSEntry->setRow(1);
        flexMSEntry->setCol(Code);
        for (int r = 1; r <= Lines; ++r)
            for (int c = 0; c < 12; ++c)
                flexMSEntry->setTextMatrix(r, c, QString());
        txtEntry->clear();
        show(6, TotalReturnAmount());
        linesWritten_ = postingDone_ = false;
    }
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    cmdClearRow->setEnabled(false);
    if (Parameters.NoDirectReturnSupplies()) {
        cmdPrintSave->setText(QStringLiteral("&Send"));
        cmdRevoke->show();
    }
}

// ---- line rules ----

bool frmReturn::IsLineComplete(int line) const
{
    return number(flexMSEntry->TextMatrix(line, Returned)) > 0 && number(flexMSEntry->TextMatrix(line, Amount)) > 0 &&
           !flexMSEntry->TextMatrix(line, Code).trimmed().isEmpty() &&
           !flexMSEntry->TextMatrix(line, Slip).trimmed().isEmpty();
}

bool frmReturn::HasCompleteLine() const
{
    for (int r = 1; r <= Lines; ++r)
        if (IsLineComplete(r))
            return true;
    return false;
}

bool frmReturn::IsLineEmpty(int line) const
{
    for (int c = 1; c < 12; ++c)
        if (!flexMSEntry->TextMatrix(line, c).trimmed().isEmpty())
            return false;
    return true;
}

bool frmReturn::isPicked(int line) const
{
    for (int c = Slip; c <= Issued; ++c)
        if (flexMSEntry->TextMatrix(line, c).isEmpty())
            return false;
    return true;
}

QString frmReturn::TotalReturnAmount() const
{
    db::text::ExactTotal total; // each amount to the cent it shows, summed exactly
    for (int r = 1; r <= Lines; ++r)
        total.add(number(flexMSEntry->TextMatrix(r, Amount)));
    return patternNumber(total.value(), true, true);
}

int frmReturn::FindLineOfItem(const QString& itemCode, const QString& chargeSlip) const
{
    for (int r = 1; r <= Lines; ++r)
        if (flexMSEntry->TextMatrix(r, Slip).trimmed() == chargeSlip.trimmed() &&
            flexMSEntry->TextMatrix(r, Code).trimmed() == itemCode.trimmed())
            return r;
    return 0;
}

QString frmReturn::GetActualAmount(const QString& chargeSlip, const QString& itemCode)
{
    try {
        return readActualAmount(sharedConnection(), chargeSlip, itemCode);
    } catch (const db::Error& e) {
        ShowErrorMessage(e);
        return QStringLiteral("0");
    }
}

bool frmReturn::HasPendingReturnRequest(const QString& idNum, const QString& chargeSlip, const QString& itemCode)
{
    try {
        return hasPendingReturnRequest(sharedConnection(), idNum, chargeSlip, itemCode);
    } catch (const db::Error& e) {
        ShowErrorMessage(e);
        return false;
    }
}

void frmReturn::ClearEntryLines()
{
    for (int r = 1; r <= Lines; ++r)
        for (int c = 0; c < 12; ++c)
            flexMSEntry->setTextMatrix(r, c, QString());
    txtEntry->clear();
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    hideEditor();
}

// ---- the floating editor ----

bool frmReturn::isLocked(int col) const
{
    return std::find(lockedColumns_.begin(), lockedColumns_.end(), col) != lockedColumns_.end();
}

void frmReturn::hideEditor()
{
    txtEntry->hide();
    cmdEntry->hide();
    UpDown->hide();
}

void frmReturn::enableButtons()
{
    const bool complete = HasCompleteLine();
    cmdPrintSave->setEnabled(complete);
    cmdSave->setEnabled(complete);
    cmdClearRow->setEnabled(!IsLineEmpty(flexMSEntry->Row()));
}

bool frmReturn::isRowVisible(int row) const
{
    const int y = flexMSEntry->rowViewportPosition(row - flexMSEntry->FixedRows());
    return y >= 0 && y + flexMSEntry->rowHeight(row - flexMSEntry->FixedRows()) <= flexMSEntry->viewport()->height();
}

void frmReturn::PlaceEntryBox(int row, int col, int buttonKind, int maxLength)
{
    // A disabled grid (no admission loaded) takes no entry.
    if (isLocked(col) || !flexMSEntry->isEnabled())
        return;
    QWidget* side = buttonKind == LookupButton ? static_cast<QWidget*>(cmdEntry)
                    : buttonKind == UpDownArrows ? UpDown
                                                 : nullptr;
    const int buttonWidth = side ? side->width() : 0;
    txtEntry->setMaxLength(maxLength > 0 ? maxLength : 32767);
    const QPoint origin = flexMSEntry->pos();
    const int left = origin.x() + twips(flexMSEntry->ColPos(col));
    const int top = origin.y() + twips(flexMSEntry->RowPos(row));
    const int width = twips(flexMSEntry->ColWidth(col)) - buttonWidth;
    txtEntry->setGeometry(left, top, std::max(width, 1), twips(flexMSEntry->RowHeight(row) - 25));
    txtEntry->show();
    txtEntry->raise();
    if (side) {
        side->setGeometry(left + txtEntry->width(), top, side->width(), txtEntry->height());
        side->show();
        side->raise();
    }
    if (txtEntry->isEnabled() && txtEntry->isVisible())
        txtEntry->setFocus();
    // What the nurse types replaces the cell's text, as in every entry grid.
    txtEntry->selectAll();
}

void frmReturn::flexMSEntry_Click()
{
    hideEditor();
    int row = flexMSEntry->Row();
    if (upPlacement_) {
        if (!isRowVisible(row) && row < Lines)
            ++row;
        upPlacement_ = false;
    }
    if (downPlacement_) {
        if (row < Lines && !isRowVisible(row + 1) && row > 1)
            --row;
        downPlacement_ = false;
    }
    const int col = flexMSEntry->Col();
    if (!isLocked(col))
        PlaceEntryBox(row, col, buttonKind_[col], maxLength_[col]);
}

void frmReturn::flexMSEntry_EnterCell()
{
    txtEntry->setText(flexMSEntry->Text());
    flexMSEntry_Click();
    enableButtons();
}

void frmReturn::flexMSEntry_GotFocus()
{
    if (firstFocus_) {
        firstFocus_ = false;
        flexMSEntry_Click();
    }
    if (advance_) {
        const int col = flexMSEntry->Col();
        if (col > 3) {
            if (flexMSEntry->Row() < Lines)
                flexMSEntry->setRow(flexMSEntry->Row() + 1);
            flexMSEntry->setCol(Code);
        } else {
            moveToUnlockedColumn(col + 1, Returned);
        }
        flexMSEntry_Click();
        advance_ = false;
    }
    if (back_) {
        moveToUnlockedColumn(flexMSEntry->Col() - 1, 0);
        flexMSEntry_Click();
        back_ = false;
    }
    if (up_) {
        if (flexMSEntry->Row() > 1)
            flexMSEntry->setRow(flexMSEntry->Row() - 1);
        up_ = false;
    }
    if (down_) {
        if (flexMSEntry->Row() < Lines)
            flexMSEntry->setRow(flexMSEntry->Row() + 1);
        down_ = false;
    }
    if (pageUp_ || pageDown_) {
        QKeyEvent key(QEvent::KeyPress, pageUp_ ? Qt::Key_PageUp : Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(flexMSEntry, &key);
        pageUp_ = pageDown_ = false;
    }
    enableButtons();
}

void frmReturn::moveToUnlockedColumn(int from, int to)
{
    const int step = from <= to ? 1 : -1;
    for (int c = from; c != to + step; c += step)
        if (!isLocked(c)) {
            flexMSEntry->setCol(c);
            return;
        }
}

void frmReturn::giveGridFocus()
{
    if (!flexMSEntry->isEnabled())
        return;
    flexMSEntry->setFocus();
    flexMSEntry_GotFocus();
}

void frmReturn::flexMSEntry_Scroll()
{
    if (flexMSEntry->Col() == Returned && txtEntry->isVisible())
        flexMSEntry->setText(txtEntry->text());
    hideEditor();
}

void frmReturn::pickItem()
{
    const int row = flexMSEntry->Row();
    if (flexMSEntry->Col() != Code) {
        // The button is only on the Code cell; anywhere else the pick is refused.
        flexMSEntry->setText(txtEntry->text());
        txtEntry->setFocus();
        return;
    }
    const QString idNum = PatientID.trimmed();
    QString chargeSlip;
    bool accepted = false;
    try {
        const double issued = Components.DrugLookup->Drug.QuantityIssued(idNum, txtEntry->text().trimmed());
        if (issued == 0) {
            if (!txtEntry->text().trimmed().isEmpty())
                MsgBox(QStringLiteral("That medicine was not posted to the patient."), vbInformation, Notification);
            clsIssuedMedicines& issuedList = *Components.IssuedMedicines;
            if (flexMSEntry->TextMatrix(row, Slip).isEmpty()) {
                issuedList.DrugsORCSR = !isCSRMode;
                txtEntry->setText(issuedList.ListIssuedbyDrugs(
                    idNum, isCSRMode ? QStringLiteral("List of Issued Supplies") : QStringLiteral("List of Issued Medicines")));
                chargeSlip = issuedList.Chargeslip;
            } else {
                txtEntry->setText(issuedList.ShowList(idNum, flexMSEntry->TextMatrix(row, Slip).trimmed(), lblPatInfo[2]));
                chargeSlip = flexMSEntry->TextMatrix(row, Slip);
            }
            if (txtEntry->text().trimmed().isEmpty()) {
                // Nothing picked: the line stays as it was.
                txtEntry->setFocus();
                return;
            }
        } else {
            // The code already stands on this line: it is this line's item on
            // this line's charge slip, never the last pick of another line.
            chargeSlip = flexMSEntry->TextMatrix(row, Slip);
        }
        if (Parameters.NoDirectReturnSupplies() &&
            HasPendingReturnRequest(idNum, chargeSlip, txtEntry->text())) {
            MsgBox(QStringLiteral("Pending return request was detected for this item with the same chargeslip."),
                   vbInformation, Notification);
            txtEntry->clear();
            txtEntry->setFocus();
            return;
        }
        const int n = FindLineOfItem(txtEntry->text(), chargeSlip);
        if (n == 0) {
            clsDrugItem& drug = Components.DrugLookup->Drug;
            const QString location = isCSRMode ? QStringLiteral("21") : QStringLiteral("20");
            const bool found = Parameters.InventoryRoomClassRate()
                                   ? drug.SearchDrug(txtEntry->text(), location, QVariant(), lblPatInfo[9]->text())
                                   : drug.SearchDrug(txtEntry->text(), location);
            if (found && !txtEntry->text().trimmed().isEmpty()) {
                const double issuedQuantity = Components.IssuedMedicines->IssuedQuantity;
                flexMSEntry->setTextMatrix(row, Description, drug.DrugName + QLatin1Char(' ') + drug.Description);
                flexMSEntry->setTextMatrix(row, Stock, db::text::displayNumber(drug.Invent.StockOnHand));
                flexMSEntry->setTextMatrix(row, Price, db::text::displayNumber(drug.Invent.SellingPriceIn));
                if (issuedQuantity > 0)
                    flexMSEntry->setTextMatrix(row, UnitAmount,
                                               GetActualAmount(chargeSlip.trimmed(), txtEntry->text().trimmed()));
                flexMSEntry->setTextMatrix(row, Issued, db::text::displayNumber(issuedQuantity));
                if (flexMSEntry->TextMatrix(row, Slip).isEmpty())
                    flexMSEntry->setTextMatrix(row, Slip, Components.IssuedMedicines->Chargeslip);
                // A quantity already on the line is credited as the issue left it.
                double credit = 0;
                if (const double returned = number(flexMSEntry->TextMatrix(row, Returned)); returned > 0)
                    beyondIssue(row, returned, &credit);
                flexMSEntry->setTextMatrix(row, Amount, patternNumber(credit, false));
                accepted = true;
            }
        } else if (n == row) {
            accepted = true;
        } else {
            MsgBox(QStringLiteral("Drug code is already in line ") + signedNumberText(n) + QLatin1Char('.'),
                   vbInformation, Notification);
        }
    } catch (const db::Error& e) {
        ShowErrorMessage(e);
    }
    // A refused pick leaves the line's own code in place, so that no line
    // holds a code its other cells do not describe.
    if (accepted || flexMSEntry->TextMatrix(row, Description).isEmpty())
        flexMSEntry->setTextMatrix(row, Code, txtEntry->text());
    if (txtEntry->text().isEmpty() || !accepted) {
        txtEntry->setFocus();
        return;
    }
    txtEntry->clear();
    hideEditor();
    advance_ = true;
    giveGridFocus();
}

void frmReturn::acceptValue()
{
    const int row = flexMSEntry->Row();
    const int col = flexMSEntry->Col();
    // Typing lets only digits and a point into these cells; a pasted "1/2",
    // "-5" or word is refused whole rather than read as its leading number.
    if ((col == Returned || col == Amount) && !txtEntry->text().trimmed().isEmpty() &&
        !plainQuantity(txtEntry->text())) {
        MsgBox(col == Returned ? QStringLiteral("Please enter the quantity returned in digits only, such as 2 or 0.5.")
                               : QStringLiteral("Please enter the amount in digits only, such as 25 or 12.50."),
               vbExclamation, Notification);
        txtEntry->selectAll();
        txtEntry->setFocus();
        return;
    }
    if (col == Returned) {
        if (number(txtEntry->text()) > number(flexMSEntry->TextMatrix(row, Issued))) {
            MsgBox(QStringLiteral("Quantity returned is greater than quantity issued."), vbExclamation, Notification);
            txtEntry->setFocus();
            return;
        }
        // What was administered from the issue, or returned since the line
        // was picked, cannot come back.
        double credit = 0;
        const std::optional<QString> beyond = beyondIssue(row, number(txtEntry->text()), &credit);
        if (!beyond || !beyond->isEmpty()) {
            if (beyond)
                MsgBox(*beyond, vbExclamation, Notification);
            txtEntry->setFocus();
            return;
        }
        // What the issue charged and has left, never the rounded unit amount
        // times the quantity, which can credit more than was charged.
        flexMSEntry->setTextMatrix(row, Amount, patternNumber(credit, true));
        lblPatInfo[6]->setText(QLatin1Char(' ') + TotalReturnAmount());
    }
    hideEditor();
    flexMSEntry->setTextMatrix(row, col, txtEntry->text());
    downPlacement_ = true;
    flexMSEntry->setCol(Code);
    if (row < Lines)
        flexMSEntry->setRow(row + 1);
    else
        flexMSEntry_EnterCell();
}

void frmReturn::txtEntry_KeyPress(int& keyAscii)
{
    const int col = flexMSEntry->Col();
    if (col == Code) {
        keyAscii = 0;
        return;
    }
    if (col == Returned || col == Amount) {
        const bool digit = keyAscii >= '0' && keyAscii <= '9';
        if (!digit && keyAscii != '.' && keyAscii != 8)
            keyAscii = 0;
    }
}

void frmReturn::txtEntry_KeyDown(int key)
{
    switch (key) {
    case Qt::Key_Home:
        back_ = true;
        break;
    case Qt::Key_End:
        advance_ = true;
        break;
    case Qt::Key_Up:
        up_ = upPlacement_ = true;
        break;
    case Qt::Key_Down:
        down_ = downPlacement_ = true;
        break;
    case Qt::Key_PageUp:
        pageUp_ = true;
        break;
    case Qt::Key_PageDown:
        pageDown_ = true;
        break;
    default:
        return;
    }
    hideEditor();
    giveGridFocus();
}

void frmReturn::UpDown_UpClick()
{
    const double rounded = std::nearbyint(number(txtEntry->text()));
    txtEntry->setText(QString::number(qint64(rounded) + 1));
}

void frmReturn::UpDown_DownClick()
{
    if (std::nearbyint(number(txtEntry->text())) > 0)
        txtEntry->setText(db::text::displayNumber(number(txtEntry->text()) - 1));
}

// ---- buttons ----

void frmReturn::cmdClearRow_Click()
{
    const int row = flexMSEntry->Row();
    if (IsLineEmpty(row))
        return;
    if (MsgBox(QStringLiteral("Are you sure to delete the item?"), vbYesNo + vbQuestion, Confirmation) != vbYes)
        return;
    for (int c = 0; c < 12; ++c)
        flexMSEntry->setTextMatrix(row, c, QString());
    lblPatInfo[6]->setText(QLatin1Char(' ') + TotalReturnAmount());
    cmdClearRow->setEnabled(false);
    txtEntry->clear();
    hideEditor();
    giveGridFocus();
    StageReturnLines();
}

void frmReturn::cmdClose_Click()
{
    if (MsgBox(QStringLiteral("Are you sure to leave this window?"), vbYesNo + vbQuestion, Confirmation) == vbYes) {
        reject();
        return;
    }
    QWidget* focused = QApplication::focusWidget();
    if (focused == txtEntry || focused == flexMSEntry || focused == cmdEntry)
        cmdClose->setFocus();
}

void frmReturn::reject()
{
    if (HasCompleteLine() &&
        MsgBox(QStringLiteral("You have unsaved entry.  Do you wish to exit?"), vbYesNo + vbQuestion, Confirmation) !=
            vbYes)
        return;
    QDialog::reject();
}

void frmReturn::cmdPosted_Click()
{
    SubsystemWindowInputs inputs;
    inputs.revenue = isCSRMode ? QStringLiteral("CS") : QStringLiteral("PH");
    inputs.idNum = PatientID.trimmed();
    ShowPostedItemsList(inputs);
}

void frmReturn::cmdRevoke_Click()
{
    SubsystemWindowInputs inputs;
    inputs.headerBoxes = {{QStringLiteral("IDNum"), lblPatInfo[9]->text()},   {QStringLiteral("HospNo"), lblPatInfo[0]->text()},
                          {QStringLiteral("Room"), lblPatInfo[4]->text()},    {QStringLiteral("Station"), lblPatInfo[1]->text()},
                          {QStringLiteral("PName"), lblPatInfo[2]->text()},   {QStringLiteral("Doctor"), lblPatInfo[3]->text()},
                          {QStringLiteral("Age"), lblPatInfo[7]->text()},     {QStringLiteral("Sex"), lblPatInfo[8]->text()}};
    ShowPendingReturnedItems(inputs);
}

void frmReturn::setCreditMemoCaption(const QString& caption)
{
    if (lblPatInfo[5]->text() == caption)
        return;
    lblPatInfo[5]->setText(caption);
    for (int r = 1; r <= Lines; ++r)
        for (int c = 1; c < 12; ++c)
            flexMSEntry->setTextMatrix(r, c, QString());
    txtEntry->clear();
    cmdPrintSave->setEnabled(false);
    cmdSave->setEnabled(false);
    hideEditor();
}

// ---- posting ----

void frmReturn::StageReturnLines()
{
    layOutStagingGrid();
    for (int r = 1; r <= Lines; ++r) {
        if (!IsLineComplete(r))
            continue;
        QStringList cells;
        for (int c = Slip; c <= Amount; ++c)
            cells << flexMSEntry->TextMatrix(r, c);
        if (mshflexReturnDrugs->TextMatrix(1, 0).trimmed().isEmpty())
            for (int c = 0; c < cells.size(); ++c)
                mshflexReturnDrugs->setTextMatrix(1, c, cells[c]);
        else
            mshflexReturnDrugs->AddItem(cells.join(QLatin1Char('\t')));
    }
}

std::vector<ReturnLine> frmReturn::stagedLines() const
{
    std::vector<ReturnLine> lines;
    for (int r = 1; r < mshflexReturnDrugs->Rows(); ++r)
        if (!mshflexReturnDrugs->TextMatrix(r, 0).trimmed().isEmpty())
            lines.push_back(returnLineOf(*mshflexReturnDrugs, r));
    return lines;
}

ReturnPosting frmReturn::postingValues() const
{
    ReturnPosting posting;
    posting.direct = !Parameters.NoDirectReturnSupplies();
    posting.supplies = isCSRMode;
    posting.eraseFirst = postingRequested_;
    posting.hospNum = lblPatInfo[0]->text().trimmed();
    posting.idNum = lblPatInfo[9]->text().trimmed();
    posting.doctor = lblPatInfo[3]->text().trimmed();
    posting.room = lblPatInfo[4]->text().trimmed();
    posting.stationCode = Shell.StationCode;
    posting.userId = validatedId_;
    posting.supervisorId = Shell.SupervisorID;
    posting.reason = reason_;
    return posting;
}

std::optional<QString> frmReturn::beyondIssue(int row, double quantity, double* credit)
{
    try {
        const IssueBalance balance = readIssueBalance(sharedConnection(), PatientID, flexMSEntry->TextMatrix(row, Slip),
                                                      issuingDepartment(isCSRMode), flexMSEntry->TextMatrix(row, Code));
        if (credit)
            *credit = returnCredit(balance, quantity);
        return returnBeyondIssueMessage(balance, quantity);
    } catch (const db::Error& e) {
        ShowErrorMessage(e);
        return std::nullopt;
    }
}

bool frmReturn::checkLinesBeforePosting()
{
    for (int r = 1; r <= Lines; ++r) {
        if (isPicked(r) && !IsLineComplete(r)) {
            if (MsgBox(QStringLiteral("Row ") + signedNumberText(r) +
                           QStringLiteral(" can't be saved. Please enter the quantity to be returned. Do you want to "
                                          "enter the quantity now?"),
                       vbYesNo + vbCritical, Confirmation) == vbYes) {
                giveGridFocus();
                return false;
            }
            continue;
        }
        if (!IsLineComplete(r))
            continue;
        // A quantity can reach a line other than by Enter (a scroll, or a
        // re-pick of another item): no line goes out returning more than was
        // issued or at an amount other than its unit amount times the quantity.
        const auto& grid = *flexMSEntry;
        QString fault;
        double credit = 0;
        if (number(grid.TextMatrix(r, Returned)) > number(grid.TextMatrix(r, Issued))) {
            fault = QStringLiteral("Quantity returned is greater than quantity issued.");
        } else {
            const std::optional<QString> beyond = beyondIssue(r, number(grid.TextMatrix(r, Returned)), &credit);
            if (!beyond)
                return false;
            fault = *beyond;
        }
        if (fault.isEmpty() && number(grid.TextMatrix(r, Amount)) != number(patternNumber(credit, true)))
            fault = QStringLiteral("The amount does not match the quantity returned. Please enter the quantity again.");
        if (!fault.isEmpty()) {
            MsgBox(QStringLiteral("Row ") + signedNumberText(r) + QStringLiteral(": ") + fault, vbExclamation,
                   Notification);
            flexMSEntry->setRow(r);
            flexMSEntry->setCol(Returned);
            giveGridFocus();
            return false;
        }
    }
    return true;
}

bool frmReturn::accountClosed()
{
    try {
        PatientStay stay;
        stay.idNum = lblPatInfo[9]->text().trimmed();
        stay.hospNum = lblPatInfo[0]->text().trimmed();
        stay.patientType = patientTypeOf(stay.idNum);
        return IsAccountClosed(stay);
    } catch (const db::Error& e) {
        ShowErrorMessage(e);
        return true;
    }
}

void frmReturn::cmdPrintSave_Click()
{
    if (accountClosed())
        return;
    // The reason goes to INVENTORY..tbInvStockcard.Remarks, varchar(255), the
    // narrowest of the columns it is written to.
    constexpr int kReasonLength = 255;
    if (!ValidateActingUser(1,
                            QStringLiteral("Selected transaction(s) will not be saved. \r\n"
                                           "Are you sure you want to return this medicine(s)?"),
                            vbYesNo + vbQuestion, kReasonLength))
        return;
    // The supervisor's sign-in puts its own name in Shell.ValidatedUserName:
    // the records and the slip keep the nurse who returns.
    reason_ = Shell.CancelReason.trimmed();
    validatedId_ = Shell.ValidatedUserID;
    validatedName_ = Shell.ValidatedUserName;
    if (HospitalSettings.IsAllowSupervisorCodeForCancellationOfCharges) {
        if (!ApproveBySupervisor(QStringLiteral("Selected transaction(s) will not be saved. \r\n"
                                                "Are you sure you want to save/continue this transaction(s)?")))
            return;
        // The approval is the recorded reason ("Allowed"), as on a revoke:
        // the record names who let the return go.
        reason_ = Shell.CancelReason.trimmed();
    } else {
        Shell.SupervisorID.clear();
    }
    if (!postingDone_) {
        cmdPrintSave->setEnabled(false);
        postingRequested_ = true;
        if (!checkLinesBeforePosting()) {
            enableButtons();
            return;
        }
        StageReturnLines();
        const std::vector<ReturnLine> lines = stagedLines();
        if (!PostReturnLines())
            return;
        if (!Parameters.NoDirectReturnSupplies() && !lines.empty())
            printCreditMemoSlip(lblPatInfo[5]->text().trimmed());
    }
    postingDone_ = true;
    Form_Load();
}

bool frmReturn::PostReturnLines()
{
    if (linesWritten_)
        return true;
    cmdPrintSave->setEnabled(false);
    return writeLines(postingValues(), stagedLines());
}

bool frmReturn::writeLines(const ReturnPosting& values, const std::vector<ReturnLine>& lines)
{
    ReturnPosting posting = values;
    // Asked before the transaction: its failure is told while nothing is open.
    if (!posting.hiddenSave && !lines.empty())
        posting.reasonInRecord = communicationTakesReason();
    QString creditMemo;
    const bool written = RunInTransaction(
        [&](db::Connection& conn) { creditMemo = writeReturnLines(conn, posting, lines); },
        [](const std::exception& e) { ShowErrorMessage(e); });
    if (!written) {
        // Nothing stayed written: the lines and the number are as they were.
        enableButtons();
        return false;
    }
    if (!lines.empty())
        setCreditMemoCaption(QLatin1Char(' ') + creditMemo);
    linesWritten_ = true;
    return true;
}

void frmReturn::printCreditMemoSlip(const QString& creditMemo)
{
    CreditMemoSlip slip;
    slip.patientName = lblPatInfo[2]->text().trimmed();
    slip.admissionNumber = PatientID.trimmed();
    slip.roomNumber = lblPatInfo[4]->text().trimmed();
    slip.hospitalNumber = lblPatInfo[0]->text().trimmed();
    slip.returnedByName = validatedName_.trimmed();
    slip.returnedById = validatedId_.trimmed();
    slip.creditMemo = creditMemo;
    slip.hospitalName = HospitalSettings.HospitalName;
    slip.hospitalAddress = HospitalSettings.HospitalAddress;
    slip.reason = reason_;
    // The lines are written by now: a slip that cannot be shown is reported,
    // and the window still starts afresh so that nothing is posted twice.
    try {
        // Who dispensed the returned items, as a reprint of the memo names them.
        db::Recordset lines = readCreditMemoLines(sharedConnection(), PatientID, creditMemo);
        if (!lines.eof())
            slip.dispenser = lines[QStringLiteral("DispenserName")].text().trimmed();
        lines.close();
        showCreditMemoSlip(slip, false);
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}

void frmReturn::cmdSave_Click()
{
    if (accountClosed())
        return;
    if (linesWritten_)
        return;
    cmdPrintSave->setEnabled(false);
    ReturnPosting posting = postingValues();
    posting.hiddenSave = true;
    posting.userId = Components.CurrentUser ? Components.CurrentUser->EmployeeCode() : QString();
    std::vector<ReturnLine> lines;
    QStringList skipped;
    for (int r = 1; r <= Lines; ++r) {
        if (IsLineComplete(r))
            lines.push_back(returnLineOf(*flexMSEntry, r));
        else if (isPicked(r))
            skipped << signedNumberText(r).trimmed();
    }
    // A picked line without a quantity to return is left out, and said so.
    if (!skipped.isEmpty())
        MsgBox((skipped.size() == 1 ? QStringLiteral("Row ") : QStringLiteral("Rows ")) + skipped.join(QStringLiteral(", ")) +
                   QStringLiteral(" can't be saved without a quantity returned and will be left out."),
               vbExclamation, Notification);
    writeLines(posting, lines);
}

// ---- keys ----

bool frmReturn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && (watched == txtEntry || watched == flexMSEntry || watched == cmdEntry)) {
            cmdClose_Click();
            return true;
        }
        if (watched == txtEntry) {
            const int col = flexMSEntry->Col();
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (col == Code)
                    pickItem();
                else if (col == Returned || col == Amount || col == Remarks)
                    acceptValue();
                return true;
            }
            switch (key->key()) {
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                txtEntry_KeyDown(key->key());
                return true;
            case Qt::Key_Delete:
                return col != Code ? false : (txtEntry->clear(), true);
            default:
                break;
            }
            // The key filter below would drop Ctrl+A on the quantity.
            if (key->matches(QKeySequence::SelectAll)) {
                txtEntry->selectAll();
                return true;
            }
            if (!key->text().isEmpty()) {
                int ascii = key->text().at(0).unicode();
                txtEntry_KeyPress(ascii);
                if (ascii == 0)
                    return true;
                if (ascii >= 32) {
                    txtEntry->insert(key->text().toUpper());
                    return true;
                }
            }
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == txtEntry) {
        const int col = flexMSEntry->Col();
        if (col == Code)
            pickItem();
        else if (col == Returned || col == Amount || col == Remarks)
            acceptValue();
        return true;
    } else if (event->type() == QEvent::FocusIn && watched == flexMSEntry) {
        flexMSEntry_GotFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void frmReturn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
