#include "charges/frmCharge.h"
#include "charges/ChargeHeader.h"

#include "charges/CellNumbers.h"
#include "charges/ChargeLines.h"
#include "charges/ChargeSlips.h"
#include "charges/ChargesState.h"
#include "charges/ChargesStatements.h"
#include "charges/LineCredits.h"
#include "charges/PostedChargesList.h"
#include "charges/frmCdfViewing.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmListPackage.h"
#include "charges/frmPipe.h"
#include "charges/modCDF.h"
#include "charges/frmPSIReading.h"
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsCurrentuser.h"
#include "components/clsListDrugs.h"
#include "controls/ChildWindows.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/LineEntryGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "shell/accountchecks.h"
#include "shell/clsParameters.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/rights.h"
#include "shell/examchecks.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/pricing.h"
#include "shell/settings.h"
#include "workspace/SubsystemWindows.h"
#include "db/Recordset.h"
#include "db/Text.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <cmath>

namespace {

constexpr int kDept = 1, kCode = 2, kDescription = 3, kQty = 4, kPrice = 5, kAmount = 6, kLocation = 7, kARCode = 8,
              kLookedUpPrice = 10, kPSI = 11, kInitialReading = 12, kLastReading = 13, kTank = 14, kPackage = 15;
constexpr int kEntryCols = 19;
constexpr quint32 kPackageShade = 0xC0C0FF;
constexpr quint32 kTankOpen = 0x0080FF80;
constexpr quint32 kTankClosed = 0x000000FF;

const QString kNotification = QStringLiteral("Notification");
const QString kMessage = QStringLiteral("Message");
const QString kWarning = QStringLiteral("Warning");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kCrLf = QStringLiteral("\r\n");

QPointer<frmCharge> theWindow;

// The save stopped for want of a counter row (the nurse has been told).
struct NoCounterRow : std::exception {
    const char* what() const noexcept override { return "no charge-slip counter"; }
};

QString rateOfClass(const clsPricedRecord& r, const QString& rateClass, bool* known)
{
    *known = true;
    if (rateClass == QLatin1String("A"))
        return r.RateA;
    if (rateClass == QLatin1String("B"))
        return r.RateB;
    if (rateClass == QLatin1String("C"))
        return r.RateC;
    if (rateClass == QLatin1String("D"))
        return r.RateD;
    if (rateClass == QLatin1String("E"))
        return r.RateE;
    if (rateClass == QLatin1String("F"))
        return r.RateF;
    if (rateClass == QLatin1String("G"))
        return r.RateG;
    if (rateClass == QLatin1String("H"))
        return r.RateH;
    *known = false;
    return QString();
}

} // namespace

frmCharge* frmCharge::Loaded()
{
    return theWindow.data();
}

frmCharge::frmCharge(QWidget* parent)
    : QWidget(parent), exitQuestion_(std::make_unique<ExitQuestion>([] {
          return MsgBox(QStringLiteral("Are you sure you want to leave Post Charges?"), vbYesNo + vbQuestion,
                        kConfirmation) == vbYes;
      }))
{
    theWindow = this;
    setObjectName(QStringLiteral("frmCharge"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Post Charges"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    setFont(font);
    resize(twips(15180), twips(7635));

    buildHeader();

    fraCharges = new QFrame(this);
    fraCharges->setObjectName(QStringLiteral("fraCharges"));
    fraCharges->setFrameShape(QFrame::Box);
    setTwipsGeometry(*fraCharges, 0, 1140, 9735, 3075);
    mshflexEntry = new FlexGrid(this);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    setTwipsGeometry(*mshflexEntry, 60, 1290, 9615, 2850);
    txtEntry = newEntryBox(this);

    const char* captions[] = {"&Save", "&View Packages", "&Close", "&Refresh", "&Delete", "&Ignore All"};
    const int tops[] = {2140, 2550, 7080, 7140, 1320, 1730};
    const int lefts[] = {9840, 9840, 13590, 10320, 9840, 9840};
    const int widths[] = {1995, 1995, 1515, 1515, 1995, 1995};
    for (int i = 0; i < 6; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
        setTwipsGeometry(*Command1[i], lefts[i], tops[i], widths[i], 375);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { reportErrors([this, i] { Command1_Click(i); }); });
    }

    fraMessage = new QGroupBox(QStringLiteral("Message"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    setTwipsGeometry(*fraMessage, 9780, 2940, 2055, 930);
    lblMessage = new QLabel(fraMessage);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFrameShape(QFrame::Box);
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(7.5);
    lblMessage->setFont(small);
    // The longest prompt takes four lines: the box fills its frame.
    setTwipsGeometry(*lblMessage, 30, 180, 1995, 735);

    cmdCDF = new QPushButton(QStringLiteral("CDF"), this);
    cmdCDF->setObjectName(QStringLiteral("cmdCDF"));
    cmdCDF->setAutoDefault(false);
    cmdCDF->setEnabled(false);
    setTwipsGeometry(*cmdCDF, 9780, 3870, 2055, 375);
    connect(cmdCDF, &QPushButton::clicked, this, [this] {
        frmCdfViewing view(cdf_, this);
        showModal(view);
    });

    Frame1 = new QGroupBox(QStringLiteral("Department Codes"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    setTwipsGeometry(*Frame1, 11880, 30, 3255, 6915);
    lvwDepartments = new QTreeWidget(Frame1);
    lvwDepartments->setObjectName(QStringLiteral("lvwDepartments"));
    lvwDepartments->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Department")});
    lvwDepartments->setRootIsDecorated(false);
    lvwDepartments->setColumnWidth(0, twips(700));
    lvwDepartments->setFocusPolicy(Qt::NoFocus);
    setTwipsGeometry(*lvwDepartments, 60, 240, 3135, 6600);

    fraList = new QGroupBox(QStringLiteral("List of Charges Entered"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    setTwipsGeometry(*fraList, 0, 4260, 11835, 2745);
    mshflexList = new FlexGrid(fraList);
    mshflexList->setObjectName(QStringLiteral("mshflexList"));
    setTwipsGeometry(*mshflexList, 60, 240, 11715, 2445);
    connect(mshflexList, &FlexGrid::Click, this, [this] { reportErrors([this] { mshflexList_Click(); }); });
    connect(mshflexList, &FlexGrid::DblClick, this, [this] { reportErrors([this] { mshflexList_DblClick(); }); });
    txtMessage = new QLineEdit(QStringLiteral("No Charges Entered"), fraList);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setFrame(false);
    txtMessage->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(14.25);
    big.setBold(true);
    txtMessage->setFont(big);
    setTwipsGeometry(*txtMessage, 4740, 1380, 3495, 510);
    txtMessage->hide();

    lblNote = new QLabel(QStringLiteral("Note  :  To cancel charges, click on the list of charges entered.Use the Arrow "
                                        "Keys to choose and then press the Enter Key or Double Click the Charges.."),
                         this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setFont(small);
    setTwipsGeometry(*lblNote, 60, 7020, 4695, 600); // three lines of its small face

    frOxLegend = new QGroupBox(QStringLiteral("Oxygen Tank  Legend"), this);
    frOxLegend->setObjectName(QStringLiteral("frOxLegend"));
    setTwipsGeometry(*frOxLegend, 60, 7020, 2055, 555);
    auto legend = [this](const char* text, const char* colour, int left) {
        auto* l = new QLabel(QString::fromLatin1(text), frOxLegend);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("QLabel { background: %1; }").arg(QLatin1String(colour)));
        setTwipsGeometry(*l, left, 240, 900, 255);
    };
    legend("OPEN", "#80FF80", 60);
    legend("CLOSED", "#FF0000", 1020);
    frOxLegend->hide();

    cmdCloseTank = new QPushButton(QStringLiteral("&Close Tank"), this);
    cmdCloseTank->setObjectName(QStringLiteral("cmdCloseTank"));
    cmdCloseTank->setAutoDefault(false);
    setTwipsGeometry(*cmdCloseTank, 5565, 7140, 1515, 375);
    cmdCloseTank->hide();
    // Piped oxygen is switched on and off beside the tanks it shares its table with.
    cmdPipe = new QPushButton(QStringLiteral("&Piped Oxygen"), this);
    cmdPipe->setObjectName(QStringLiteral("cmdPipe"));
    cmdPipe->setAutoDefault(false);
    setTwipsGeometry(*cmdPipe, 3990, 7140, 1515, 375);
    cmdPipe->hide();
    connect(cmdPipe, &QPushButton::clicked, this, [this] { reportErrors([this] { cmdPipe_Click(); }); });
    connect(cmdCloseTank, &QPushButton::clicked, this, [this] { reportErrors([this] { cmdCloseTank_Click(); }); });

    const char* options[] = {"Re&print", "Revo&ke"};
    for (int i = 0; i < 2; ++i) {
        cmdOption[i] = new QPushButton(QString::fromLatin1(options[i]), this);
        cmdOption[i]->setObjectName(QStringLiteral("cmdOption_%1").arg(i));
        cmdOption[i]->setAutoDefault(false);
        cmdOption[i]->setEnabled(false);
        setTwipsGeometry(*cmdOption[i], i == 0 ? 8730 : 7140, 7140, 1515, 375);
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { reportErrors([this, i] { cmdOption_Click(i); }); });
    }

    mshflexPackageItems = new FlexGrid(this);
    mshflexPackageItems->setObjectName(QStringLiteral("mshflexPackageItems"));
    setTwipsGeometry(*mshflexPackageItems, 4200, 2160, 7635, 1635);
    mshflexPackageItems->hide();
    lblDeptCode = new QLabel(this);
    lblDeptCode->setObjectName(QStringLiteral("lblDeptCode"));
    lblDeptCode->hide();

    entry = new LineEntryGrid(*mshflexEntry, *txtEntry, *lblMessage, *this);
    entry->descriptionCol = -1;
    entry->lastEntryCol = kQty;
    entry->promptOnLocked = true;
    entry->raiseFirstColPastRows = 9;
    entry->stayWhenAllLocked = true;
    entry->arrowsInBox = true;
    entry->completeRule = [this](int row) { return CompleteRow(row); };
    entry->enterRule = [this](int col) { return enterRule(col); };
    entry->enterCellRule = [this] {
        const int row = mshflexEntry->Row();
        if (Parameters.NoPackageItemExclude() && IsPackageRow(row))
            return false;
        if (Parameters.DontMixPackages() && IsPackageRow(1))
            return false;
        entry->locked[1] = kDescription;
        entry->locked[2] = kAmount;
        entry->locked[3] = cell(row, kDept) == QLatin1String("MD") || Shell.AllowPriceEdit ? 0 : kPrice;
        return true;
    };
    swallowApostrophe(*this);
    enterPressesButtons(*this);
    reportErrors([this] { Form_Load(); });
}

frmCharge::~frmCharge() = default;

void frmCharge::buildHeader()
{
    frame3 = buildChargeHeader(*this, {&txtPatient, &txtId, &txtPno, &txtRoom, &txtDoctor1, &txtDateAdmitted,
                                       &txtDateDischarged, &txtDob, &txtDoctor2, &txtAge, &txtSex, &txtBloodType,
                                       &txtDoctor3, &txtStatus, &txtAdiet, &txtDiagnosis});
}

void frmCharge::Form_Load()
{
    Charges.SlipNumberTaken = false;
    entry->columns = {{0, false, {}},
                      {3, false, QStringLiteral("Type the Charging Code..(See Department Codes for the list)")},
                      {8, false,
                       QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key")},
                      {35, false, {}},
                      {0, true, QStringLiteral("Type how many quantity to charge.")},
                      {0, false, {}},
                      {0, false, QStringLiteral("Type the total amount to charge.")}};
    txtEntry->clear();
    RequestingDoctor = {};
    LoadSettings();
    InitEntryGrid();
    // The patient's fund and the workspace's patient type follow in
    // applyInputs, once the header is this window's own.
    const bool tanks = HospitalSettings.IsAllowOpenCloseTank;
    lblNote->setVisible(!tanks);
    frOxLegend->setVisible(tanks);
    cmdCloseTank->setVisible(tanks);
    cmdPipe->setVisible(tanks);
    refreshCdf();
}

void frmCharge::applyInputs(const SubsystemWindowInputs& in)
{
    for (const auto& d : in.departments)
        new QTreeWidgetItem(lvwDepartments, {d.first, d.second});
    lblDeptCode->setText(in.deptCode);
    if (!in.caption.isEmpty())
        setWindowTitle(in.caption);
    copyHeaderBoxes(*frame3, in);
    const PatientStay stay = windowStay(in);
    // Lines typed for one admission are never posted under another.
    if (!stay_.isEmpty() && !stay_.sameStay(stay))
        InitEntryGrid();
    // Every later read of the patient's values comes from here: the patient
    // list and the workspace move on while this window stays open. The
    // program-wide patient type is left to the list and the workspace.
    stay_ = stay;
    refreshCdf();
}

QString frmCharge::patientType() const
{
    return stay_.isInPatient() ? QStringLiteral("I") : QStringLiteral("O");
}

QString frmCharge::cell(int row, int col) const
{
    return mshflexEntry->TextMatrix(row, col);
}

void frmCharge::setCell(int row, int col, const QString& text)
{
    mshflexEntry->setTextMatrix(row, col, text);
}

int frmCharge::RowCounter() const
{
    return entry->lineCounter;
}

// ---- the entry grid ---------------------------------------------------------------

void frmCharge::InitEntryGrid()
{
    FlexGrid& g = *mshflexEntry;
    g.setRedraw(false);
    g.Clear();
    for (int r = 0; r < g.Rows(); ++r)
        g.setRowBackColor(r, 0, 0), g.setRowForeColor(r, 0, 0);
    g.setRows(2);
    g.setFormatString(QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount "));
    g.setCols(kEntryCols);
    g.setTextMatrix(1, 0, QStringLiteral("1"));
    g.setColWidth(kQty, 1000);
    g.setColWidth(0, g.ColWidth(kDescription) / 3 + 50);
    g.setColWidth(kDept, g.ColWidth(0) * 2 - 300);
    g.setColWidth(kCode, g.ColWidth(0) * 2 - 300);
    g.setColWidth(kDescription, g.ColWidth(kQty) * 4);
    g.setColWidth(kPrice, HospitalSettings.IsShowAmount ? 1000 : 0);
    g.setColWidth(kAmount, HospitalSettings.IsShowAmount ? 1000 : 0);
    for (int c = kLocation; c <= kLookedUpPrice; ++c)
        g.setColWidth(c, 1);
    for (int c = kPSI; c <= kTank; ++c)
        g.setColWidth(c, 0);
    g.setRedraw(true);
    entry->locked[1] = kDescription;
    entry->locked[2] = kAmount;
    entry->locked[3] = kPrice;
    entry->start();
    mshflexList->setEnabled(false);
    cmdOption[0]->setEnabled(false);
    cmdOption[1]->setEnabled(false);
}

void frmCharge::PutTextBox(int col, int row)
{
    entry->PutTextBox(col, row);
}

bool frmCharge::ExcemptCol(int col) const
{
    return entry->ExcemptCol(col);
}

bool frmCharge::CompleteRow(int row) const
{
    return cellNumber(cell(row, kPrice)) > 0 && cellNumber(cell(row, kAmount)) > 0 && !cell(row, kQty).isEmpty()
           && !cell(row, kCode).isEmpty() && !cell(row, kDept).isEmpty();
}

void frmCharge::AddRow(int row)
{
    entry->AddRow(row);
}

void frmCharge::DeleteRow(int row)
{
    entry->DeleteRow(row);
}

bool frmCharge::QualifiedRow(int row) const
{
    return entry->QualifiedRow(row);
}

bool frmCharge::Check_Code(const QString& code) const
{
    return codeOnAnotherLine(*mshflexEntry, mshflexEntry->Row(), kDept, kCode, code);
}

bool frmCharge::CheckDepartment(const QString& code) const
{
    return departmentListed(*lvwDepartments, code);
}

bool frmCharge::HasDuplicateRows() const
{
    // Whole keys compared line by line: a key inside a longer one, or across
    // two neighbours, is no duplicate.
    QSet<QString> seen;
    for (int r = 1; r < mshflexEntry->Rows(); ++r) {
        const QString dept = cell(r, kDept).trimmed(), code = cell(r, kCode).trimmed(),
                      description = cell(r, kDescription).trimmed();
        if (dept.isEmpty() && code.isEmpty() && description.isEmpty())
            continue;
        const QString key = dept + QChar(0x1F) + code + QChar(0x1F) + description;
        if (seen.contains(key))
            return true;
        seen.insert(key);
    }
    return false;
}

bool frmCharge::IsPackageRow(int row) const
{
    return !cell(row, kPackage).isEmpty();
}

void frmCharge::ShadePackageRows()
{
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (IsPackageRow(r))
            for (int c = 1; c < kEntryCols; ++c)
                mshflexEntry->setCellBackColor(r, c, kPackageShade);
    if (Parameters.HidePackageItemPrice())
        HidePackagePrices();
}

void frmCharge::HidePackagePrices()
{
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (IsPackageRow(r))
            for (int c : {kPrice, kAmount})
                mshflexEntry->setCellForeColor(r, c, kPackageShade);
}

void frmCharge::mshflexEntry_EnterCell()
{
    entry->mshflexEntry_EnterCell();
}

// ---- Enter on the line editor ------------------------------------------------------

void frmCharge::clearLine(int row, int fromCol, int toCol)
{
    for (int c = fromCol; c <= toCol; ++c)
        setCell(row, c, QString());
}

// A line refused after its look-up: emptied, the editor back on its department.
void frmCharge::refuseLine(int row)
{
    clearLine(row, kDept, kPackage);
    txtEntry->clear();
    if (mshflexEntry->Col() == kDept)
        mshflexEntry_EnterCell();
    else
        mshflexEntry->setCol(kDept);
}

bool frmCharge::enterRule(int col)
{
    switch (col) {
    case kDept:
        return departmentEnter();
    case kCode:
        return codeEnter();
    case kQty:
        return quantityEnter();
    case kPrice:
        return unitPriceEnter();
    default:
        return true;
    }
}

bool frmCharge::departmentEnter()
{
    const int row = mshflexEntry->Row();
    const QString typed = txtEntry->text();
    // Another department makes the line's item, price and codes meaningless.
    if (typed.trimmed() != cell(row, kDept).trimmed())
        clearLine(row, kCode, kPackage);
    setCell(row, kDept, typed);
    if (!CheckDepartment(typed)) {
        MsgBox(QStringLiteral("Department code not exist."), vbInformation, kNotification);
        return false;
    }
    return true;
}

bool frmCharge::codeEnter()
{
    const int row = mshflexEntry->Row();
    const QString dept = cell(row, kDept);
    if (!CheckDepartment(dept))
        return true;
    if (GetRevenueLocation(dept.trimmed()))
        return stockEnter(row, dept);
    if (dept == QLatin1String("MD"))
        return doctorEnter(row);
    return serviceEnter(row, dept);
}

bool frmCharge::stockEnter(int row, const QString& dept)
{
    QString text = txtEntry->text();
    if (cellNumber(text) == 0) {
        text = Components.SupplyList->ShowList(text, false, Shell.RevenueLocationID);
        txtEntry->setText(text);
        if (text.isEmpty())
            return false;
    }
    clsDrugItem& drug = Components.DrugLookup->Drug;
    const bool found = Parameters.InventoryRoomClassRate()
                           ? drug.SearchDrug(text, Shell.RevenueLocationID, QVariant(), txtId->text())
                           : drug.SearchDrug(text, Shell.RevenueLocationID);
    // An inactive item cannot be charged: it is as if it did not exist.
    if (!found || drug.Status) {
        MsgBox(QStringLiteral("Code does not exist."), vbInformation, kNotification);
        return false;
    }
    if (HospitalSettings.AllowZeroOnHand && drug.Invent.StockOnHand <= 0) {
        MsgBox(drug.DrugName + QStringLiteral(" has no stocks left. The system can't process the specified item."),
               vbCritical, kNotification);
        return false;
    }
    const QString code = drug.DrugCode;
    txtEntry->setText(code);
    if (ConfirmRepeatPosted(txtId->text(), code, dept.trimmed()))
        return false;
    if (Check_Code(code)) {
        MsgBox(QStringLiteral("Can't charge the same Medicine/Supply."), vbInformation, kNotification);
        setCell(row, kDescription, QString());
        return false;
    }
    setCell(row, kCode, code);
    setCell(row, kDescription, drug.DrugName);
    setCell(row, kQty, QStringLiteral("1"));
    const double quantity = cellNumber(cell(row, kQty));
    std::optional<int> admissionType;
    if (HospitalSettings.IsListCost)
        admissionType = AdmissionTypeOf(sharedConnection(), txtId->text());
    if (!HospitalSettings.IsListCost || (admissionType && *admissionType != 9)) {
        setCell(row, kPrice, plainNumber(drug.Invent.SellingPriceIn));
        setCell(row, kAmount, plainNumber(quantity * drug.Invent.SellingPriceIn));
    } else if (admissionType) {
        const double cost = drug.Invent.averagecost;
        setCell(row, kPrice, plainNumber(cost));
        setCell(row, kAmount, plainNumber(quantity * cost + cost * 0.9));
    }
    setCell(row, kLocation, Shell.RevenueLocationID);
    setCell(row, kARCode, GetARCode(dept.trimmed(), Shell.StationCode, QStringLiteral("1")));
    setCell(row, kLookedUpPrice, cell(row, kPrice));
    return zeroPriceCheck(row);
}

bool frmCharge::serviceEnter(int row, const QString& dept)
{
    clsCodeSearch& search = *Components.CodeSearch;
    search.OtherSectionID = dept.trimmed();
    if (!search.SearchListing(txtEntry->text().trimmed(), clsCodeSearch::OtherRevenueList)) {
        // A list left without a pick is the nurse's choice; a text that names
        // nothing of the department would otherwise leave her guessing.
        if (search.NothingFound)
            MsgBox(QStringLiteral("Code does not exist."), vbInformation, kNotification);
        return false;
    }
    const clsOtherRevenueRecord record = search.OtherRevenueRecord;
    const QString code = record.ResultCode;
    txtEntry->setText(code);
    if (ConfirmRepeatPosted(txtId->text(), code, dept.trimmed()))
        return false;
    if (Check_Code(code)) {
        MsgBox(QStringLiteral("Can't charge the same service."), vbInformation, kNotification);
        return false;
    }
    if (HospitalSettings.IsAllowOpenCloseTank && dept.trimmed() == QLatin1String("OX")
        && code == Parameters.OXTankItemCode() && HasOpenTank(txtId->text())) {
        MsgBox(QStringLiteral("Sorry, patient still has an open oxygen tank."), vbCritical, kWarning);
        return false;
    }
    setCell(row, kCode, code);
    setCell(row, kDescription, record.OtherRevenue);
    if (Parameters.UseICURatePostCharge()) {
        setCell(row, kPrice, plainNumber(GetICURate(dept.trimmed(), code.trimmed())));
    } else {
        QString rateClass = GetRateClass(txtId->text(), patientType(), txtRoom->text());
        if (Parameters.EnableHMORate() && IsHMOPatient(txtId->text()))
            rateClass = QStringLiteral("H");
        bool known = false;
        const QString rate = rateOfClass(record, rateClass, &known);
        if (known)
            setCell(row, kPrice, plainNumber(cellNumber(rate)));
    }
    setCell(row, kARCode, GetARCode(dept.trimmed(), Shell.StationCode, QStringLiteral("1")));
    setCell(row, kQty, QStringLiteral("1"));
    setCell(row, kLookedUpPrice, cell(row, kPrice));
    setCell(row, kAmount, plainNumber(cellNumber(cell(row, kQty)) * cellNumber(cell(row, kPrice))));
    return zeroPriceCheck(row);
}

bool frmCharge::doctorEnter(int row)
{
    clsCodeSearch& search = *Components.CodeSearch;
    if (!search.SearchListing(txtEntry->text(), clsCodeSearch::DoctorList))
        return false;
    const clsDoctorRecord doctor = search.DoctorRecord;
    txtEntry->setText(doctor.ResultCode);
    setCell(row, kCode, doctor.ResultCode);
    setCell(row, kDescription, doctor.Lastname.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
    setCell(row, kQty, QStringLiteral("1"));
    if (HospitalSettings.IsShowAmount && !HasDoctorBill(doctor.ResultCode.trimmed())) {
        setCell(row, kPrice, plainNumber(GetDoctorRateForStay(doctor.ResultCode, txtId->text(), txtRoom->text())));
    } else {
        frmDoctorsFee::DoctorCode = txtEntry->text();
        frmDoctorsFee::DoctorName = cell(row, kDescription);
        if (!frmDoctorsFee::SearchRecord()) {
            MsgBox(QStringLiteral("No Record(s) found in the Doctor's Fee table. ") + kCrLf
                       + QStringLiteral("Please contact EDP for further assistance."),
                   vbCritical, kMessage);
            refuseLine(row);
            return false;
        }
        if (!frmDoctorsFee::ShowPicker(this)) {
            refuseLine(row);
            return false;
        }
        setCell(row, kPrice, plainNumber(frmDoctorsFee::SelectedDoctorFee));
    }
    setCell(row, kAmount, cell(row, kPrice));
    setCell(row, kLookedUpPrice, cell(row, kPrice));
    return zeroPriceCheck(row);
}

bool frmCharge::zeroPriceCheck(int row)
{
    if (cellNumber(cell(row, kPrice)) > 0 || HospitalSettings.IsShowAmount)
        return true;
    MsgBox(QStringLiteral("Record(s) indicate that the amount of the item is zero. ") + kCrLf
               + QStringLiteral("Please contact EDP for further assistance."),
           vbCritical, kMessage);
    refuseLine(row);
    return false;
}

bool frmCharge::quantityEnter()
{
    const int row = mshflexEntry->Row();
    const QString dept = cell(row, kDept).trimmed();
    const QString typed = txtEntry->text();
    if (dept == QLatin1String("OX"))
        return oxygenQuantity(row, typed);

    const double quantity = cellNumber(typed);
    if (quantity <= 0 || !IsAllDigits(typed)) {
        MsgBox(quantity <= 0 ? QStringLiteral("Quantity should be greater than zero.")
                             : QStringLiteral("You are only allowed to enter whole number for quantity."),
               vbInformation, kNotification);
        txtEntry->hide();
        return false;
    }
    if (const QString refusal = tooLargeToPost(quantity, quantity * cellNumber(cell(row, kPrice)),
                                               cell(row, kDescription));
        !refusal.isEmpty()) {
        MsgBox(refusal, vbInformation, kNotification);
        txtEntry->hide();
        return false;
    }
    if (HospitalSettings.AllowZeroOnHand && GetRevenueLocation(dept)) {
        // The line's own item at its own location, not whatever was looked up last.
        const QString location = cell(row, kLocation).trimmed().isEmpty() ? Shell.RevenueLocationID : cell(row, kLocation);
        const int stock = GetDrugOnHand(location, cell(row, kCode));
        if (quantity > stock) {
            MsgBox(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ")
                       + QString::number(stock),
                   vbInformation, kNotification);
            setCell(row, kQty, QString());
            txtEntry->clear();
            PutTextBox(kQty, row);
            txtEntry->show();
            txtEntry->setFocus();
            return false;
        }
    }
    const double price = cellNumber(cell(row, kPrice));
    if (!HospitalSettings.IsListCost) {
        setCell(row, kAmount, plainNumber(quantity * price));
    } else if (const auto type = AdmissionTypeOf(sharedConnection(), txtId->text())) {
        setCell(row, kAmount, plainNumber(*type == 9 ? quantity * price + price * 0.9 : quantity * price));
    }
    setCell(row, kQty, typed);
    statHolidayStep(row);
    return true;
}

bool frmCharge::oxygenQuantity(int row, const QString& typed)
{
    const double price = cellNumber(cell(row, kPrice));
    const int answer = MsgBox(QStringLiteral("Is this a PSI Oxygen?"), vbYesNo + vbQuestion + vbDefaultButton2, kConfirmation);
    if (answer != vbYes) {
        setCell(row, kPSI, QStringLiteral("0"));
        clearLine(row, kInitialReading, kTank);
        IsPSIOxygen = false;
        setCell(row, kAmount, plainNumber(cellNumber(typed) * price));
        setCell(row, kQty, typed);
        statHolidayStep(row);
        return true;
    }
    IsPSIOxygen = true;
    Charges.PSIConsumed = 0;
    setCell(row, kPSI, QStringLiteral("1"));
    clearLine(row, kInitialReading, kTank);
    {
        frmPSIReading dialog(mshflexEntry, row, cell(row, kCode), cell(row, kDescription), this);
        showModal(dialog);
    }
    const int consumed = Charges.PSIConsumed;
    setCell(row, kQty, consumed > 0 ? QString::number(consumed) : QStringLiteral("1"));
    if (HospitalSettings.PSIOxygenComputationType == 1) {
        setCell(row, kAmount, plainNumber(cellNumber(cell(row, kQty)) * price));
    } else if (consumed >= 100) {
        setCell(row, kAmount, plainNumber(price * consumed / 100.0));
    } else if (consumed >= 1) {
        setCell(row, kAmount, plainNumber(price));
    } else {
        setCell(row, kPSI, QStringLiteral("0"));
        clearLine(row, kInitialReading, kTank);
        setCell(row, kAmount, plainNumber(price * cellNumber(cell(row, kQty))));
    }
    statHolidayStep(row);
    return true;
}

void frmCharge::statHolidayStep(int row)
{
    GetServerDate();
    if (!HospitalSettings.IsStat)
        return;
    const bool stat = MsgBox(QStringLiteral("Is it Stat/Holiday?"), vbYesNo + vbQuestion + vbDefaultButton2,
                             kConfirmation) == vbYes;
    Charges.StatHolidayAnswer = stat ? QStringLiteral("Y") : QStringLiteral("N");
    // The surcharge goes on top of the amount the rules above gave (cost,
    // oxygen by pressure); a "No" keeps that amount.
    if (stat)
        setCell(row, kAmount, plainNumber(cellNumber(cell(row, kAmount))
                                          + cellNumber(cell(row, kPrice)) * HospitalSettings.CashStatRate / 100.0));
}

bool frmCharge::unitPriceEnter()
{
    const int row = mshflexEntry->Row();
    // A pressure-read oxygen line keeps its price; any other line may raise it.
    if (cell(row, kDept).trimmed() == QLatin1String("OX") || cell(row, kPSI) == QLatin1String("1"))
        return true;
    const QString floor = cell(row, kLookedUpPrice);
    if (cellNumber(txtEntry->text()) < cellNumber(floor)) {
        MsgBox(QStringLiteral("Unit Price should be greater >= ") + floor, vbOKOnly);
        setCell(row, kPrice, floor);
        txtEntry->setText(floor);
        return false;
    }
    if (const QString refusal = tooLargeToPost(cellNumber(cell(row, kQty)),
                                               cellNumber(cell(row, kQty)) * cellNumber(txtEntry->text()),
                                               cell(row, kDescription));
        !refusal.isEmpty()) {
        MsgBox(refusal, vbInformation, kNotification);
        return false;
    }
    setCell(row, kPrice, txtEntry->text());
    setCell(row, kAmount, plainNumber(cellNumber(cell(row, kQty)) * cellNumber(cell(row, kPrice))));
    return true;
}

// ---- the posted-charges list and oxygen tanks -------------------------------------------

void frmCharge::Get_Charges()
{
    bool rows = false;
    try {
        rows = LoadPostedChargesList(*mshflexList, txtPno->text(), txtId->text(), Shell.StationCode);
    } catch (...) {
        txtMessage->show();
        throw;
    }
    txtMessage->setVisible(!rows);
    PaintRevokedRows();
    if (HospitalSettings.IsAllowOpenCloseTank && rows)
        PaintTankRows();
}

void frmCharge::PaintRevokedRows()
{
    FlexGrid& list = *mshflexList;
    for (int r = 0; r < list.Rows(); ++r)
        if (list.TextMatrix(r, 4).startsWith(QLatin1Char('-')))
            list.setRowForeColor(r, 0xFF, 0);
}

void frmCharge::mshflexList_Click()
{
    const FlexGrid& list = *mshflexList;
    const int row = list.Row();
    cmdCloseTank->setEnabled(HospitalSettings.IsAllowOpenCloseTank && row > 0 && IsTankLine(list, row)
                             && list.TextMatrix(row, 8) != QLatin1String("AUTO"));
    cmdOption[0]->setEnabled(HospitalSettings.IsPrintChargeSlip);
    cmdOption[1]->setEnabled(true);
    cmdOption[1]->setVisible(true);
}

void frmCharge::mshflexList_DblClick()
{
    revoke();
}

void frmCharge::cmdOption_Click(int index)
{
    if (index == 0)
        reprint();
    else
        revoke();
}

void frmCharge::reprint()
{
    if (!HospitalSettings.IsPrintChargeSlip)
        return;
    const FlexGrid& list = *mshflexList;
    const int row = list.Row();
    const QString slip = list.TextMatrix(row, 6).trimmed();
    RestageChargeSlip(sharedConnection(), slip, stay_.idNum);
    ChargeSlipPrint print = slipPrint(slip, list.TextMatrix(row, 7).trimmed());
    print.userName = Components.CurrentUser ? Components.CurrentUser->EmployeeName() : QString();
    print.userId = Components.CurrentUser ? Components.CurrentUser->EmployeeCode() : QString();
    print.reprint = true;
    PrintChargeSlip(print);
}

ChargeSlipPrint frmCharge::slipPrint(const QString& chargeSlip, const QString& postedAt) const
{
    ChargeSlipPrint p;
    p.number = chargeSlip;
    p.patient = txtPatient->text();
    p.hospNum = txtPno->text();
    p.age = txtAge->text();
    p.sex = txtSex->text();
    p.membership = stay_.phicMembership;
    p.guarantor = stay_.guarantor;
    p.room = txtRoom->text();
    p.idNum = txtId->text();
    const QDateTime when = db::text::parseDateTime(postedAt);
    p.postedAt = when.isValid() ? chargeDateTime(when) : postedAt;
    p.doctor = txtDoctor2->text();
    p.admissionType = stay_.admissionType;
    return p;
}

bool frmCharge::accountClosed()
{
    // This window's own admission: the patient list may have moved to another.
    if (!IsStayBilled(sharedConnection(), txtId->text()))
        return false;
    MsgBox(QStringLiteral("The patient's account has already been closed. \r\n\r\n"
                          "If you have transactions to make, please notify the Billing staff"
                          " immediately for further instructions."),
           vbOKOnly + vbExclamation, kNotification);
    return true;
}

void frmCharge::revoke()
{
    FlexGrid& list = *mshflexList;
    const int row = list.Row();
    if (row < 1 || !list.isEnabled())
        return;
    if (accountClosed())
        return;
    cmdOption[0]->setEnabled(false);
    cmdOption[1]->setEnabled(true);
    const QString dept = list.TextMatrix(row, 1), code = list.TextMatrix(row, 2), description = list.TextMatrix(row, 3),
                  quantity = list.TextMatrix(row, 4), amount = list.TextMatrix(row, 5), slip = list.TextMatrix(row, 6),
                  location = list.TextMatrix(row, 9), package = list.TextMatrix(row, 10),
                  postedAt = list.TextMatrix(row, 7);
    if (Parameters.NoPackageItemExclude() && !package.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Sorry, you are not allowed to revoke package items."), vbInformation, kNotification);
        return;
    }
    // The key may hold more than this line: say which is used up.
    const auto nothingLeft = [](bool lineCreditedInFull) {
        MsgBox(lineCreditedInFull ? QStringLiteral("Can't revoke this charge. This line has already been credited in full.")
                                  : QStringLiteral("Can't revoke this charge. The Total Amount is already zero."),
               vbCritical, kNotification);
    };
    const PickedLine picked{txtId->text(), code, slip, dept, cellNumber(quantity), cellNumber(amount)};
    if (const RevokeVerdict verdict = PickedLineCredit(
            sharedConnection(), picked, VerifyCharge(sharedConnection(), txtId->text(), code, slip, dept));
        !verdict.credit) {
        nothingLeft(verdict.lineCreditedInFull);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to revoke ") + description + QStringLiteral("?"),
               vbYesNo + vbQuestion, kConfirmation)
        != vbYes)
        return;
    for (;;) {
        frmTransaction_UserValidation validation(this);
        validation.PostOrCancel = 1;
        validation.limitReason(kRevokeReasonLength);
        showModal(validation);
        if (!Shell.ValidatedUserID.isEmpty())
            break;
        if (MsgBox(QStringLiteral("Selected charges will not be revoked! ") + kCrLf
                       + QStringLiteral("Are you sure you want to revoke this charge?"),
                   vbYesNo + vbInformation, kConfirmation)
            != vbYes)
            return;
    }
    if (!HasUserRight(QStringLiteral("22"), Shell.ValidatedUserID)) {
        MsgBox(QStringLiteral("Sorry, you don't have access right to revoke charges."), vbInformation, kNotification);
        return;
    }
    Shell.SupervisorID.clear();
    if (HospitalSettings.IsAllowSupervisorCodeForCancellationOfCharges) {
        for (;;) {
            frmSupervisorAccessCode supervisor(this);
            showModal(supervisor);
            if (!Shell.SupervisorID.trimmed().isEmpty())
                break;
            if (MsgBox(QStringLiteral("Selected charge(s) will not be cancelled! ") + kCrLf
                           + QStringLiteral("Are you sure you want to revoke ") + description + QStringLiteral("?"),
                       vbYesNo + vbInformation, kConfirmation)
                != vbYes)
                return;
        }
    }
    // The reason typed by the acting user, or the supervisor's "Allowed " once
    // the approval was asked for: the record names who let the charge go.
    const QString reason = Shell.CancelReason;
    GetServerDate();
    const QString arCode = GetARCode(dept, Shell.StationCode, QStringLiteral("2"));
    const QString user = Shell.ValidatedUserID, supervisorId = Shell.SupervisorID;
    const QDateTime now = Shell.ServerDateTime;
    // What is left is read again inside the save: another workstation may
    // have returned or revoked some of the line while the dialogs were open.
    const RevokeOutcome outcome = SaveRevoke(
        [&](db::Connection& conn) { return VerifyCharge(conn, txtId->text(), code, slip, dept); }, picked,
        [&](db::Connection& conn, const LineLeft& credit) {
            const double quantityLeft = credit.quantity.value_or(0), amountLeft = credit.amount;
            if (!location.trimmed().isEmpty()) {
                const QString revenue =
                    GetInventoryType(location) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
                QVariantList card = stockCardMovement(code, chargeDateTime(now), slip, -quantityLeft, -amountLeft,
                                                      user, location, revenue);
                card[18] = QStringLiteral("D"); // the cancel form
                Components.DrugLookup->Drug.AppendStockCard(card);
                AppendBillAdjustment(conn, txtId->text(), revenue, code, -amountLeft, supervisorId, -quantityLeft,
                                     slip, reason);
            } else {
                UpdateCharging(conn, {txtPno->text(), txtId->text(), code, db::text::displayNumber(amountLeft),
                                      db::text::displayNumber(quantityLeft), chargeDateTime(now), dept,
                                      user, QStringLiteral("I"), QStringLiteral("C"), txtRoom->text(), slip, arCode,
                                      supervisorId.trimmed(), reason.trimmed()});
                if (HospitalSettings.IsAllowOpenCloseTank && dept.trimmed() == QLatin1String("OX")
                    && Parameters.OXTankItemCode() == code.trimmed())
                    CloseTankOfRevokedLine(conn, user, txtId->text(), slip);
            }
        });
    if (outcome == RevokeOutcome::NothingLeft || outcome == RevokeOutcome::LineCreditedInFull)
        nothingLeft(outcome == RevokeOutcome::LineCreditedInFull);
    if (outcome != RevokeOutcome::Failed) {
        Get_Charges();
        keepListPlace(row, {dept, code, slip, postedAt});
    }
}

// The list read again stays on the line it was on (found by its department,
// item, slip and time), else on the same row, so the clerk keeps her place.
void frmCharge::keepListPlace(int row, const QStringList& key)
{
    FlexGrid& list = *mshflexList;
    if (!list.isEnabled() || list.Rows() < 2)
        return;
    int at = std::min(row, list.Rows() - 1);
    for (int r = 1; r < list.Rows(); ++r) {
        if (list.TextMatrix(r, 1) == key.value(0) && list.TextMatrix(r, 2) == key.value(1)
            && list.TextMatrix(r, 6) == key.value(2) && list.TextMatrix(r, 7) == key.value(3)) {
            at = r;
            break;
        }
    }
    list.setRow(at);
    list.scrollToRow(at);
}

// The 26 positions of a stock-card movement of this window's admission (the
// posting form; a cancellation adds its "D").
QVariantList frmCharge::stockCardMovement(const QString& itemCode, const QString& when, const QString& chargeSlip,
                                          double quantity, double amount, const QString& userId,
                                          const QString& location, const QString& revenue) const
{
    QVariantList card(26);
    card[0] = txtPno->text();
    card[1] = txtId->text();
    card[2] = itemCode;
    card[3] = when;
    card[4] = chargeSlip;
    card[5] = quantity;
    card[6] = 0;
    card[7] = amount;
    card[8] = userId;
    card[9] = QString();
    card[10] = QString();
    card[11] = location;
    card[12] = QString();
    card[13] = txtRoom->text();
    card[14] = 1;
    card[15] = revenue;
    card[16] = revenue;
    card[21] = QStringLiteral("I");
    card[25] = 0;
    return card;
}

// ---- the buttons -------------------------------------------------------------------------

void frmCharge::Command1_Click(int index)
{
    switch (index) {
    case 0:
        SaveCharges();
        break;
    case 1:
        viewPackages();
        break;
    case 2:
        if (exitQuestion_->ask())
            closeWindow(*this); // a child of the main window closes with its frame
        break;
    case 3:
        Get_Charges();
        break;
    case 4:
        deleteLine();
        break;
    case 5:
        if (MsgBox(QStringLiteral("Entered data will be cleared. Do you want to continue?"), vbYesNo + vbQuestion,
                   kConfirmation)
            == vbYes)
            InitEntryGrid();
        break;
    default:
        break;
    }
}

void frmCharge::viewPackages()
{
    if (stay_.isInPatient() && Parameters.DisablePackageIfNotTagged()
        && !HasAdmissionPackage(txtId->text().trimmed())) {
        MsgBox(QStringLiteral("Sorry, no package was tagged for this patient.") + kCrLf + kCrLf
                   + QStringLiteral("Please call the Admitting Department."),
               vbInformation, kNotification);
        txtEntry->hide();
        return;
    }
    showPackages();
    // Lines added after the package's continue its numbering.
    entry->lineCounter = std::max(entry->lineCounter, mshflexEntry->Rows() - 1);
    ShadePackageRows();
    mshflexEntry->setRow(mshflexEntry->Rows() - 1);
    mshflexEntry->setCol(kDept);
    mshflexEntry_EnterCell();
    txtEntry->hide();
}

void frmCharge::deleteLine()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (Parameters.NoPackageItemExclude() && IsPackageRow(row)) {
        MsgBox(QStringLiteral("Sorry, you are not allowed to exclude package items.") + kCrLf + kCrLf
                   + QStringLiteral("If you want to clear the grid, please use Ignore All button."),
               vbInformation, kNotification);
        return;
    }
    if (!QualifiedRow(row)) {
        MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation, kNotification);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to delete ") + cell(row, kDescription) + QStringLiteral("?"),
               vbYesNo + vbQuestion, kConfirmation)
        != vbYes)
        return;
    if (g.Rows() == 2) {
        txtEntry->clear();
        clearLine(1, kDept, g.Cols() - 1);
    } else {
        g.RemoveItem(row);
        --entry->lineCounter;
        txtEntry->setText(g.TextMatrix(g.Row(), g.Col()));
    }
    txtEntry->hide();
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, 0, QString::number(r));
}

// ---- the save ---------------------------------------------------------------------------------

bool frmCharge::saveChecks()
{
    const FlexGrid& g = *mshflexEntry;
    if (accountClosed())
        return false;
    if (IsDepartmentCleared(txtId->text(), Shell.StationCode)) {
        MsgBox(QStringLiteral("Patient is already cleared by (") + Shell.StationCode + QStringLiteral(" Department). ")
                   + QStringLiteral("If you have charges to make, notify the Billing staff")
                   + QStringLiteral(" immediately for further instructions."),
               vbInformation, kMessage);
        return false;
    }
    if (g.Rows() == 2) {
        MsgBox(QStringLiteral("Can't save a blank charge. Please enter charges first."), vbInformation, kNotification);
        mshflexEntry->setFocus();
        return false;
    }
    for (int r = 1; r < g.Rows(); ++r) {
        if (!cell(r, kDescription).isEmpty() && cell(r, kQty).isEmpty()) {
            MsgBox(QStringLiteral("Please enter quantity to request for ") + cell(r, kDescription) + QStringLiteral("."),
                   vbInformation, kNotification);
            txtEntry->hide();
            txtEntry->clear();
            return false;
        }
    }
    // A described line that cannot be posted would be lost without a word.
    for (int r = 1; r < g.Rows(); ++r) {
        if (!cell(r, kDescription).trimmed().isEmpty() && !CompleteRow(r)) {
            MsgBox(QStringLiteral("The price or amount of ") + cell(r, kDescription).trimmed()
                       + QStringLiteral(" is zero. Please correct or delete it before saving."),
                   vbInformation, kNotification);
            return false;
        }
    }
    bool anyDescription = false;
    for (int r = 1; r < g.Rows(); ++r)
        anyDescription = anyDescription || !cell(r, kDescription).trimmed().isEmpty();
    if (!anyDescription) {
        MsgBox(QStringLiteral("Can't save a blank data. Please enter charges first."), vbExclamation, kNotification);
        mshflexEntry->setFocus();
        return false;
    }
    if (const QString refusal = firstLineTooLarge(g.Rows(), kDescription, kQty, kAmount,
                                                  [this](int r, int c) { return cell(r, c); });
        !refusal.isEmpty()) {
        MsgBox(refusal, vbInformation, kNotification);
        return false;
    }
    if (HasDuplicateRows()) {
        MsgBox(QStringLiteral("Please double-check list for duplicate items."), vbInformation, kNotification);
        return false;
    }
    if (MsgBox(QStringLiteral("Please verify that the items entered are true and correct. \n\rDo you want to proceed in "
                              "saving these charges?"),
               vbYesNo + vbInformation, kConfirmation)
        != vbYes)
        return false;
    for (;;) {
        frmTransaction_UserValidation validation(this);
        showModal(validation);
        if (!Shell.ValidatedUserID.isEmpty())
            return true;
        if (MsgBox(QStringLiteral("Selected charge(s) will not be saved. ") + kCrLf
                       + QStringLiteral("Are you sure you want to save this Charge(s)?"),
                   vbYesNo + vbInformation, kMessage)
            != vbYes)
            return false;
    }
}

bool frmCharge::postLines(QString& chargeSlip, int& tanksOpened, const RequestingDoctorValues& doctor)
{
    db::Connection& conn = sharedConnection();
    const FlexGrid& g = *mshflexEntry;
    const QString when = chargeDateTime(Shell.ServerDateTime);
    for (int r = 1; r < g.Rows(); ++r) {
        if (!CompleteRow(r))
            continue;
        if (chargeSlip.isEmpty()) {
            const auto number = AllocateChargeSlipNumber();
            if (!number)
                return false;
            chargeSlip = *number;
        }
        const QString dept = cell(r, kDept), code = cell(r, kCode), package = cell(r, kPackage).trimmed();
        if (!cell(r, kLocation).trimmed().isEmpty()) {
            const QString revenue =
                GetInventoryType(cell(r, kLocation)) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
            Components.DrugLookup->Drug.AppendStockCard(
                stockCardMovement(code, when, chargeSlip, cellNumber(cell(r, kQty)), cellNumber(cell(r, kAmount)),
                                  Shell.ValidatedUserID, cell(r, kLocation), revenue));
            if (const auto row = UntaggedStockCardRow(conn, txtId->text(), code, chargeSlip); row && !package.isEmpty())
                TagStockCardRow(conn, *row, package);
            if (package.isEmpty() || !Parameters.OnlyShowPackageCSlip())
                StageChargeLine(conn, chargeSlip, code, cell(r, kAmount), cell(r, kQty), dept, cell(r, kDescription));
        } else {
            AppendCharging(conn, {txtPno->text(), txtId->text(), code, cell(r, kAmount), cell(r, kQty), when, dept,
                                  QStringLiteral("X"), Shell.ValidatedUserID, cell(r, kDescription), QStringLiteral("I"),
                                  QStringLiteral("D"), txtRoom->text(), lblDeptCode->text(),
                                  doctor.RequestingDoctorCode, chargeSlip.trimmed(), cell(r, kARCode).trimmed(),
                                  doctor.RequestingDoctorName, package});
            if (dept.trimmed() == QLatin1String("OX") && HospitalSettings.IsAllowOpenCloseTank
                && code.trimmed() == Parameters.OXTankItemCode()) {
                OpenTank(conn, Shell.StationCode, txtPno->text(), txtId->text(), code, Shell.ServerDateTime,
                         Shell.ValidatedUserID, chargeSlip);
                ++tanksOpened;
            }
        }
        // A reading goes with its posted line, under the line's slip.
        if (cellNumber(cell(r, kPSI).trimmed()) > 0 && dept.trimmed() == QLatin1String("OX"))
            SaveOxygenReading(conn, txtId->text(), chargeSlip, code, cellNumber(cell(r, kInitialReading).trimmed()),
                              cellNumber(cell(r, kLastReading).trimmed()), cell(r, kQty), cell(r, kAmount),
                              cell(r, kTank), Shell.ValidatedUserID, Shell.StationCode);
    }
    if (!chargeSlip.isEmpty() && Parameters.OnlyShowPackageCSlip())
        RestageChargeSlip(conn, chargeSlip, stay_.idNum);
    return true;
}

void frmCharge::SaveCharges()
{
    if (!saveChecks())
        return;
    Command1[0]->setEnabled(false);
    // The doctor is this save's: named by the prompt it ran, or nobody. What
    // another window's save left program-wide is not this stay's doctor.
    RequestingDoctorValues doctor;
    if (HasICRow(*mshflexEntry)) {
        AskRequestingDoctor(stay_.attendingDoctorCode, this);
        doctor = RequestingDoctor;
    }
    GetServerDate();
    QString chargeSlip;
    int tanksOpened = 0;
    bool posted = false;
    const bool committed = RunInTransaction(
        [&](db::Connection& conn) {
            posted = postLines(chargeSlip, tanksOpened, doctor);
            if (!posted)
                throw NoCounterRow();
            (void)conn;
        },
        [](const std::exception& e) {
            if (!dynamic_cast<const NoCounterRow*>(&e))
                ShowErrorMessage(e);
        });
    if (!committed) {
        // Nothing of the save stands: the nurse may save the same lines again.
        Charges.SlipNumberTaken = false;
        Command1[0]->setEnabled(true);
        return;
    }
    for (int i = 0; i < tanksOpened; ++i)
        MsgBox(QStringLiteral("Oxygen tank successfully opened."), vbInformation, kNotification);
    const ChargeSlipPrint print = [&] {
        ChargeSlipPrint p = slipPrint(chargeSlip, chargeDateTime(Shell.ServerDateTime));
        p.userName = Shell.ValidatedUserName;
        p.userId = Shell.ValidatedUserID;
        return p;
    }();
    mshflexEntry->Clear();
    Form_Load();
    if (!txtEntry->isHidden())
        txtEntry->setFocus();
    Command1[0]->setEnabled(true);
    if (!chargeSlip.isEmpty())
        reportErrors([&] { PrintChargeSlip(print); });
    reportErrors([this] { Get_Charges(); });
    reportErrors([] { RefreshNextChargeSlip(); });
}

bool frmCharge::IsTankLine(const FlexGrid& grid, int row) const
{
    const QString tankItem = Parameters.OXTankItemCode();
    return !tankItem.isEmpty() && grid.TextMatrix(row, 1).trimmed() == QLatin1String("OX")
           && grid.TextMatrix(row, 2).trimmed() == tankItem;
}

bool frmCharge::HasOpenTank(const QString& idNum)
{
    try {
        return ::HasOpenTank(sharedConnection(), idNum);
    } catch (const std::exception&) {
        return false;
    }
}

bool frmCharge::TankRecordExists(const QString& refnum, const QString& idNum)
{
    try {
        return ::TankRecordExists(sharedConnection(), refnum, idNum);
    } catch (const std::exception&) {
        return false;
    }
}

bool frmCharge::IsTankClosed(const QString& refnum, const QString& idNum, bool silent)
{
    bool closed = false;
    if (!reportErrors([&] { closed = !IsTankOpen(sharedConnection(), refnum, idNum); }))
        return false;
    if (closed && !silent)
        MsgBox(QStringLiteral("Sorry, this tank is already closed."), vbCritical, kWarning);
    return closed;
}

void frmCharge::PaintTankRows()
{
    FlexGrid& list = *mshflexList;
    for (int r = 1; r < list.Rows(); ++r) {
        if (!IsTankLine(list, r) || list.TextMatrix(r, 8).trimmed() == QLatin1String("AUTO")
            || cellNumber(list.TextMatrix(r, 4)) <= 0)
            continue;
        const QString refnum = list.TextMatrix(r, 6);
        if (!TankRecordExists(refnum, txtId->text()))
            continue;
        const quint32 colour = IsTankClosed(refnum, txtId->text(), true) ? kTankClosed : kTankOpen;
        list.setRowBackColor(r, colour, 0);
    }
}

void frmCharge::cmdCloseTank_Click()
{
    FlexGrid& list = *mshflexList;
    const int row = list.Row();
    if (row < 1 || !IsTankLine(list, row)) {
        MsgBox(QStringLiteral("Please select oxygen tank to close."), vbInformation, kNotification);
        return;
    }
    const QString refnum = list.TextMatrix(row, 6);
    if (IsTankClosed(refnum, txtId->text(), false))
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to close this tank?"), vbYesNo + vbInformation + vbDefaultButton2,
               kConfirmation)
        != vbYes)
        return;
    {
        frmTransaction_UserValidation validation(this);
        showModal(validation);
    }
    if (Shell.ValidatedUserID.isEmpty())
        return;
    GetServerDate();
    const long long closed =
        CloseTank(sharedConnection(), txtId->text(), refnum, Shell.ValidatedUserID, Shell.ServerDateTime);
    if (closed == 0) {
        // Another workstation closed it since the check above.
        MsgBox(QStringLiteral("Sorry, this tank is already closed."), vbCritical, kWarning);
    } else {
        MsgBox(QStringLiteral("Tank successfully closed."), vbInformation, kNotification);
        cmdCloseTank->setEnabled(false);
    }
    Get_Charges();
}

// ---- activation ---------------------------------------------------------------------

void frmCharge::Form_Activate()
{
    reportErrors([this] { Get_Charges(); });
}

void frmCharge::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!activationHooked_) {
        activationHooked_ = true;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            if (QMdiArea* area = sub->mdiArea())
                connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
                    if (active == sub)
                        Form_Activate();
                });
        }
    }
    Form_Activate();
    if (!txtEntry->isHidden())
        txtEntry->setFocus();
}

void frmCharge::closeEvent(QCloseEvent* event)
{
    // Every road out asks the exit's question: the typed lines go with the window.
    if (!exitQuestion_->mayClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmCharge::showPackages()
{
    frmListPackage packages(this);
    packages.SourceGrid = mshflexEntry;
    packages.PackageGrid = mshflexPackageItems;
    showModal(packages);
}

void frmCharge::refreshCdf()
{
    // The fund of this window's own patient; a failure leaves the button off.
    cmdCDF->setEnabled(false);
    if (txtId->text().trimmed().isEmpty())
        return;
    reportErrors([this] { cmdCDF->setEnabled(ComputeCdf(txtId->text(), txtPno->text(), cdf_)); });
}

void frmCharge::cmdPipe_Click()
{
    db::Recordset rs = sharedConnection().open(
        QStringLiteral("Select OtherRevenueID, OtherRevenue from Build_file..tbCoOtherRevenue where OtherSectionID = "
                       "'OX' and IsOpenCLose = '1' and IsNull(Status,'A') = 'A' Order By OtherRevenueID"));
    if (rs.eof()) {
        MsgBox(QStringLiteral("No piped oxygen item is set up."), vbInformation, kNotification);
        return;
    }
    frmPipe pipe(rs.field(0).text(), rs.field(1).text(), txtId->text(), txtPno->text(), this);
    rs.close();
    showModal(pipe);
    Get_Charges();
}
