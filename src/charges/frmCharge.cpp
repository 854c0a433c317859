#include "charges/frmCharge.h"

#include "charges/CellNumbers.h"
#include "charges/ChargeSlips.h"
#include "charges/ChargesState.h"
#include "charges/ChargesStatements.h"
#include "charges/LineCredits.h"
#include "charges/PostedChargesList.h"
#include "charges/frmCdfViewing.h"
#include "charges/frmListPackage.h"
#include "charges/frmPipe.h"
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/LineEntryGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Recordset.h"
#include "db/Text.h"
#include "shell/accountchecks.h"
#include "shell/clsParameters.h"
#include "shell/examchecks.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/frmSupervisorAccessCode.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "shell/lineamount.h"
#include "shell/modGlobals.h"
#include "shell/pricing.h"
#include "shell/rights.h"
#include "shell/settings.h"
#include "workspace/SubsystemWindows.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <cmath>

namespace {

constexpr int kPackage = 15;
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

} // namespace

frmCharge* frmCharge::Loaded()
{
    return theWindow.data();
}

frmCharge::frmCharge(QWidget* parent)
    : QWidget(parent), ChargeEntryForm(*this, QStringLiteral("Are you sure you want to leave Post Charges?"))
{
    theWindow = this;
    setAttribute(Qt::WA_DeleteOnClose);
    shapeWindow(QStringLiteral("frmCharge"), QStringLiteral("Post Charges"));
    buildHeader();

    fraCharges = new QFrame(this);
    fraCharges->setObjectName(QStringLiteral("fraCharges"));
    fraCharges->setFrameShape(QFrame::Box);
    setTwipsGeometry(*fraCharges, 0, 1140, 9735, 3075);
    buildEntryGrid(*this, 60, 1290);
    buildCommandButtons(Command1, {{"&Save", 9840, 2140, 1995, [this] { SaveCharges(); }},
                                   {"&View Packages", 9840, 2550, 1995, [this] { viewPackages(); }},
                                   {"&Close", 13590, 7080, 1515, [this] { exitWindow(); }},
                                   {"&Refresh", 10320, 7140, 1515, [this] { Get_Charges(); }},
                                   {"&Delete", 9840, 1320, 1995, [this] { deleteLine(); }},
                                   {"&Ignore All", 9840, 1730, 1995, [this] { ignoreAll(); }}});
    buildMessageFrame(2940);

    cmdCDF = new QPushButton(QStringLiteral("CDF"), this);
    cmdCDF->setObjectName(QStringLiteral("cmdCDF"));
    cmdCDF->setAutoDefault(false);
    cmdCDF->setEnabled(false);
    setTwipsGeometry(*cmdCDF, 9780, 3870, 2055, 375);
    connect(cmdCDF, &QPushButton::clicked, this, [this] {
        frmCdfViewing view(cdf_, this);
        showModal(view);
    });

    buildDepartmentList();
    buildPostedList(QStringLiteral("No Charges Entered"), 4740, 3495);
    // Three lines of its small face.
    buildNote(QStringLiteral("Note  :  To cancel charges, click on the list of charges entered.Use the Arrow "
                             "Keys to choose and then press the Enter Key or Double Click the Charges.."),
              4695, 600);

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

    buildOptionButtons("Re&print", "Revo&ke", 7140);

    mshflexPackageItems = new FlexGrid(this);
    mshflexPackageItems->setObjectName(QStringLiteral("mshflexPackageItems"));
    setTwipsGeometry(*mshflexPackageItems, 4200, 2160, 7635, 1635);
    mshflexPackageItems->hide();
    buildDepartmentCodeLabel();

    buildLineEntry();
    entry->lastEntryCol = kQty;
    entry->promptOnLocked = true;
    entry->arrowsInBox = true;
    entry->enterCellRule = [this] {
        const int row = mshflexEntry->Row();
        if (Parameters.NoPackageItemExclude() && IsPackageRow(row))
            return false;
        if (Parameters.DontMixPackages() && IsPackageRow(1))
            return false;
        entry->locked[1] = kDescription;
        entry->locked[2] = kAmount;
        entry->locked[3] = isDoctorLine(row) || Shell.AllowPriceEdit ? 0 : kPrice;
        return true;
    };
    swallowApostrophe(*this);
    enterPressesButtons(*this);
    reportErrors([this] { Form_Load(); });
}

frmCharge::~frmCharge() = default;

void frmCharge::Form_Load()
{
    Charges.SlipNumberTaken = false;
    useChargePrompts(false);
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
    const PatientStay stay = takeInputs(in);
    lblDeptCode->setText(in.deptCode);
    if (!in.caption.isEmpty())
        setWindowTitle(in.caption);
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

// ---- the entry grid ---------------------------------------------------------------

void frmCharge::InitEntryGrid()
{
    shapeEntryGrid(kEntryCols, QStringLiteral("1"), kTank);
    entry->locked[1] = kDescription;
    entry->locked[2] = kAmount;
    entry->locked[3] = kPrice;
    entry->start();
    mshflexList->setEnabled(false);
    cmdOption[0]->setEnabled(false);
    cmdOption[1]->setEnabled(false);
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

// ---- Enter on the line editor ------------------------------------------------------

bool frmCharge::departmentEnter(int row)
{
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
    // An inactive item cannot be charged: it is as if it did not exist.
    if (!searchStockItem(text, true) || drug.Status) {
        MsgBox(QStringLiteral("Code does not exist."), vbInformation, kNotification);
        return false;
    }
    if (refuseStockless())
        return false;
    const QString code = drug.DrugCode;
    txtEntry->setText(code);
    if (ConfirmRepeatPosted(txtId->text(), code, dept.trimmed()) || refuseSameStock(row, code))
        return false;
    setCell(row, kCode, code);
    setCell(row, kDescription, drug.DrugName);
    setCell(row, kQty, QStringLiteral("1"));
    const double quantity = cellNumber(cell(row, kQty));
    std::optional<int> admissionType;
    if (HospitalSettings.IsListCost)
        admissionType = AdmissionTypeOf(sharedConnection(), txtId->text());
    if (!HospitalSettings.IsListCost || (admissionType && *admissionType != 9)) {
        setCell(row, kPrice, plainNumber(drug.Invent.SellingPriceIn));
        setCell(row, kAmount, lineAmountText(quantity * drug.Invent.SellingPriceIn));
    } else if (admissionType) {
        const double cost = drug.Invent.averagecost;
        setCell(row, kPrice, plainNumber(cost));
        setCell(row, kAmount, lineAmountText(quantity * cost + cost * 0.9));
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
        if (const auto rate = priceForRateClass(record, rateClass))
            setCell(row, kPrice, plainNumber(cellNumber(*rate)));
    }
    setCell(row, kARCode, GetARCode(dept.trimmed(), Shell.StationCode, QStringLiteral("1")));
    setCell(row, kQty, QStringLiteral("1"));
    setCell(row, kLookedUpPrice, cell(row, kPrice));
    setCell(row, kAmount, lineAmountText(cellNumber(cell(row, kQty)) * cellNumber(cell(row, kPrice))));
    return zeroPriceCheck(row);
}

bool frmCharge::doctorEnter(int row)
{
    return findDoctor(row) && priceDoctorLine(row, kMessage, true);
}

bool frmCharge::zeroPriceCheck(int row)
{
    return acceptPrice(row, QStringLiteral("Record(s) indicate that the amount of the item is zero. "),
                       kMessage, true);
}

bool frmCharge::quantityEnter(int row)
{
    const QString dept = cell(row, kDept).trimmed();
    const QString typed = txtEntry->text();
    if (dept == QLatin1String("OX"))
        return oxygenQuantity(row, typed);

    const double quantity = cellNumber(typed);
    const QString rule = quantity <= 0 ? QStringLiteral("Quantity should be greater than zero.")
                         : !IsAllDigits(typed)
                             ? QStringLiteral("You are only allowed to enter whole number for quantity.")
                             : QString();
    if (refuseQuantity(row, typed, rule)) {
        txtEntry->hide();
        return false;
    }
    if (HospitalSettings.AllowZeroOnHand && GetRevenueLocation(dept) && quantityOverStock(row, typed)) {
        txtEntry->clear();
        entry->PutTextBox(kQty, row);
        txtEntry->show();
        txtEntry->setFocus();
        return false;
    }
    const double price = cellNumber(cell(row, kPrice));
    // Without an admission row the cost rule leaves the amount as it was.
    double amount = cellNumber(cell(row, kAmount));
    if (!HospitalSettings.IsListCost) {
        amount = quantity * price;
    } else if (const auto type = AdmissionTypeOf(sharedConnection(), txtId->text())) {
        amount = *type == 9 ? quantity * price + price * 0.9 : quantity * price;
    }
    setCell(row, kAmount, lineAmountText(amount));
    setCell(row, kQty, typed);
    statHolidayStep(row, amount);
    return true;
}

bool frmCharge::oxygenQuantity(int row, const QString& typed)
{
    const double price = cellNumber(cell(row, kPrice));
    int consumed = 0;
    const OxygenAnswer answer =
        askPsiReading(row, typed, consumed, QStringLiteral("Quantity should be greater than zero."));
    if (answer == OxygenAnswer::Refused) {
        txtEntry->hide();
        return false;
    }
    IsPSIOxygen = answer == OxygenAnswer::Reading;
    if (!IsPSIOxygen) {
        statHolidayStep(row, cellNumber(cell(row, kQty)) * price);
        return true;
    }
    setCell(row, kQty, consumed > 0 ? QString::number(consumed) : QStringLiteral("1"));
    double amount = 0;
    if (HospitalSettings.PSIOxygenComputationType == 1) {
        amount = cellNumber(cell(row, kQty)) * price;
    } else if (consumed >= 100) {
        amount = price * consumed / 100.0;
    } else if (consumed >= 1) {
        amount = price;
    } else {
        setCell(row, kPSI, QStringLiteral("0"));
        clearLine(row, kInitialReading, kTank);
        amount = price * cellNumber(cell(row, kQty));
    }
    setCell(row, kAmount, lineAmountText(amount));
    statHolidayStep(row, amount);
    return true;
}

void frmCharge::statHolidayStep(int row, double amount)
{
    GetServerDate();
    if (!HospitalSettings.IsStat)
        return;
    const bool stat = MsgBox(QStringLiteral("Is it Stat/Holiday?"), vbYesNo + vbQuestion + vbDefaultButton2,
                             kConfirmation) == vbYes;
    Charges.StatHolidayAnswer = stat ? QStringLiteral("Y") : QStringLiteral("N");
    // The surcharge goes on top of the amount the rules above gave (cost,
    // oxygen by pressure), before it was rounded; a "No" keeps that amount.
    if (stat) {
        const double surcharge = cellNumber(cell(row, kPrice)) * HospitalSettings.CashStatRate / 100.0;
        setCell(row, kAmount,
                lineAmountText(amount + statSurcharge(cellNumber(cell(row, kQty)), surcharge)));
    }
}

bool frmCharge::unitPriceEnter(int row)
{
    // A pressure-read oxygen line keeps its price; any other line may raise it.
    if (cell(row, kDept).trimmed() == QLatin1String("OX") || cell(row, kPSI) == QLatin1String("1"))
        return true;
    return acceptUnitPrice(row);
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

void frmCharge::reprint()
{
    if (!HospitalSettings.IsPrintChargeSlip)
        return;
    const int row = mshflexList->Row();
    RestageChargeSlip(sharedConnection(), mshflexList->TextMatrix(row, 6).trimmed(), stay_.idNum);
    PrintChargeSlip(listedSlipReprint(row));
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

void frmCharge::ignoreAll()
{
    if (MsgBox(QStringLiteral("Entered data will be cleared. Do you want to continue?"), vbYesNo + vbQuestion,
               kConfirmation) == vbYes)
        InitEntryGrid();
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
    if (refuseEmptyLineDeletion(row) || !confirmLineDeletion(row))
        return;
    if (g.Rows() > 2)
        --entry->lineCounter;
    removeLine(row);
    renumberLines();
    // The next charge goes on the empty line at the foot, never over the line
    // that moved up into the gap; the keyboard stays with the editor.
    entry->editLastLine();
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
    if (refuseLineWithoutQuantity())
        return false;
    // A described line that cannot be posted would be lost without a word.
    for (int r = 1; r < g.Rows(); ++r) {
        if (!cell(r, kDescription).trimmed().isEmpty() && !CompleteRow(r)) {
            MsgBox(QStringLiteral("The price or amount of ") + cell(r, kDescription).trimmed()
                       + QStringLiteral(" is zero. Please correct or delete it before saving."),
                   vbInformation, kNotification);
            return false;
        }
    }
    if (!hasDescribedLine()) {
        MsgBox(QStringLiteral("Can't save a blank data. Please enter charges first."), vbExclamation, kNotification);
        mshflexEntry->setFocus();
        return false;
    }
    if (refuseTooLargeLine())
        return false;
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
        saveOxygenReading(conn, r, chargeSlip);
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
            chargeSlip.clear(); // a rerun after a deadlock starts over
            tanksOpened = 0;
            posted = postLines(chargeSlip, tanksOpened, doctor);
            if (!posted)
                throw NoCounterRow();
            (void)conn;
        },
        [](const std::exception& e) {
            if (dynamic_cast<const NoCounterRow*>(&e))
                ShowNoChargeSlipCounter();
            else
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
        ChargeSlipPrint p = slipOfStay<ChargeSlipPrint>(chargeSlip);
        p.postedAt = slipTime(chargeDateTime(Shell.ServerDateTime));
        p.userName = Shell.ValidatedUserName;
        p.userId = Shell.ValidatedUserID;
        return p;
    }();
    mshflexEntry->Clear();
    Form_Load();
    focusEntryBox();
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
    focusEntryBox();
}

void frmCharge::closeEvent(QCloseEvent* event)
{
    // Every road out asks the exit's question: the typed lines go with the window.
    if (!mayClose()) {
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
