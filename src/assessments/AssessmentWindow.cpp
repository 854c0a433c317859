#include "assessments/AssessmentWindow.h"
#include "charges/ChargeHeader.h"

#include "assessments/AssessmentPricing.h"
#include "assessments/AssessmentSlip.h"
#include "assessments/AssessmentsState.h"
#include "assessments/AssessmentsStatements.h"
#include "assessments/frmClinicalAssessmentRemarks.h"
#include "charges/CellNumbers.h"
#include "charges/ChargeLines.h"
#include "charges/ChargesState.h"
#include "charges/ChargesStatements.h"
#include "charges/frmPSIReading.h"
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "controls/ChildWindows.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/LineEntryGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Text.h"
#include "shell/clsParameters.h"
#include "shell/examchecks.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/pricing.h"
#include "shell/rights.h"
#include "shell/settings.h"
#include "workspace/SubsystemWindows.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <iterator>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kCrLf = QStringLiteral("\r\n");
// Twips: the unit price and amount columns while the amounts show.
constexpr int kShownAmountWidth = 1000;

// The save stopped for want of a counter row.
struct NoCounterRow : std::exception {
    const char* what() const noexcept override { return "No chargeslip sequence number set for CCU."; }
};

// The code-search lists of the departments that have an exam list of their own.
struct ExamList {
    const char* department;
    int kind;
    const clsPricedRecord* record;
    const QString* name; // the record's description
};
std::optional<ExamList> ownExamList(const clsCodeSearch& s, const QString& dept)
{
    const ExamList lists[] = {
        {"LB", clsCodeSearch::LabExamList, &s.LabExamRecord, &s.LabExamRecord.LabExam},
        {"XR", clsCodeSearch::XrayExamList, &s.XrayExamRecord, &s.XrayExamRecord.XrayExam},
        {"US", clsCodeSearch::UltrasoundList, &s.UltrasoundRecord, &s.UltrasoundRecord.UltraExam},
        {"CT", clsCodeSearch::CTExamList, &s.CTExamRecord, &s.CTExamRecord.CTExam},
        {"HS", clsCodeSearch::HSExamList, &s.HSExamRecord, &s.HSExamRecord.HSExam},
        {"NU", clsCodeSearch::NuclearExamList, &s.NuclearExamRecord, &s.NuclearExamRecord.NuclearExam},
        {"PT", clsCodeSearch::PTExamList, &s.PTExamRecord, &s.PTExamRecord.PTExam},
        {"PA", clsCodeSearch::RTSExamList, &s.RTSExamRecord, &s.RTSExamRecord.RTSExam},
    };
    for (const ExamList& list : lists)
        if (dept == QLatin1String(list.department))
            return list;
    return std::nullopt;
}

} // namespace

AssessmentWindow::AssessmentWindow(const QString& objectName, const QString& title,
                                   const AssessmentPolicy& policy, QWidget* parent)
    : QDialog(parent), policy(policy), exitQuestion_(std::make_unique<ExitQuestion>([this] {
          return this->policy.exitQuestion.isEmpty() ||
                 MsgBox(this->policy.exitQuestion, vbYesNo + vbQuestion, kConfirmation) == vbYes;
      }))
{
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    setFont(font);
    resize(twips(15180), twips(7635));

    buildHeader();

    mshflexEntry = new FlexGrid(this);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    setTwipsGeometry(*mshflexEntry, 60, 1290, 9615, 2850);
    txtEntry = newEntryBox(this);

    fraMessage = new QGroupBox(QStringLiteral("Message"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    setTwipsGeometry(*fraMessage, 9780, 1170, 2055, 930);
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

    const char* captions[] = {"&Save", "&Ignore", "E&xit", "&Refresh", "&Delete"};
    const int tops[] = {2160, 2570, 7080, 7080, 2980};
    const int lefts[] = {9840, 9840, 13590, 10320, 9840};
    const int widths[] = {1995, 1995, 1515, 1515, 1995};
    for (int i = 0; i < 5; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[i]->setAutoDefault(false);
        setTwipsGeometry(*Command1[i], lefts[i], tops[i], widths[i], 375);
        connect(Command1[i], &QPushButton::clicked, this,
                [this, i] { reportErrors([this, i] { Command1_Click(i); }); });
    }
    // The CDF view belongs to the cash assessment; here the button stays off.
    cmdCDF = new QPushButton(QStringLiteral("CDF"), this);
    cmdCDF->setObjectName(QStringLiteral("cmdCDF"));
    cmdCDF->setAutoDefault(false);
    cmdCDF->setEnabled(false);
    setTwipsGeometry(*cmdCDF, 9840, 3390, 1995, 375);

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
    lblDeptCode = new QLabel(this);
    lblDeptCode->setObjectName(QStringLiteral("lblDeptCode"));
    lblDeptCode->hide();

    fraList = new QGroupBox(QStringLiteral("List of Charges Entered"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    setTwipsGeometry(*fraList, 0, 4260, 11835, 2745);
    mshflexList = new FlexGrid(fraList);
    mshflexList->setObjectName(QStringLiteral("mshflexList"));
    setTwipsGeometry(*mshflexList, 60, 240, 11715, 2445);
    connect(mshflexList, &FlexGrid::Click, this, [this] { reportErrors([this] { mshflexList_Click(); }); });
    connect(mshflexList, &FlexGrid::DblClick, this,
            [this] { reportErrors([this] { mshflexList_DblClick(); }); });
    txtMessage = new QLineEdit(QStringLiteral("No Assessment Entered"), fraList);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setReadOnly(true);
    txtMessage->setFrame(false);
    txtMessage->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Arial"));
    big.setPointSizeF(14.25);
    big.setBold(true);
    txtMessage->setFont(big);
    setTwipsGeometry(*txtMessage, 4200, 1380, 3800, 510);
    txtMessage->hide();

    const char* options[] = {"Re&print", "Revoke"};
    for (int i = 0; i < 2; ++i) {
        cmdOption[i] = new QPushButton(QString::fromLatin1(options[i]), this);
        cmdOption[i]->setObjectName(QStringLiteral("cmdOption_%1").arg(i));
        cmdOption[i]->setAutoDefault(false);
        cmdOption[i]->setEnabled(false);
        setTwipsGeometry(*cmdOption[i], i == 0 ? 8730 : 7140, 7080, 1515, 375);
        connect(cmdOption[i], &QPushButton::clicked, this,
                [this, i] { reportErrors([this, i] { cmdOption_Click(i); }); });
    }
    lblNote = new QLabel(
        QStringLiteral("Note  :  To cancel assessment, click on the list of cash assessment entered.Use "
                       "the Arrow Keys to choose and then press the Enter Key or Double Click the "
                       "Assessment.."),
        this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setFont(small);
    setTwipsGeometry(*lblNote, 60, 7020, 6900, 435);

    entry = new LineEntryGrid(*mshflexEntry, *txtEntry, *lblMessage, *this);
    entry->descriptionCol = -1;
    entry->renumberOnDelete = true;
    entry->stayWhenAllLocked = true;
    entry->completeRule = [this](int row) { return CompleteRow(row); };
    entry->enterRule = [this](int col) { return enterRule(col); };
    entry->enterCellRule = [this] {
        const int row = mshflexEntry->Row(), col = mshflexEntry->Col();
        if (this->policy.locksPerLine) {
            entry->locked[1] = kDescription;
            entry->locked[2] = kAmount;
            entry->locked[3] = isDoctorLine(row) || Shell.AllowPriceEdit ? 0 : kPrice;
        }
        // With the amounts hidden the unit price column has no width, yet a
        // doctor's fee is typed there: the box keeps a width the nurse can read.
        fitBoxToHiddenPrice(col == kPrice);
        // No box past the department while it is empty, nor past the
        // description while the line has none.
        if ((col > kDept && cell(row, kDept).isEmpty()) ||
            (col > kDescription && cell(row, kDescription).isEmpty())) {
            txtEntry->hide();
            return false;
        }
        return true;
    };
    entry->beforeDeleteKey = [this](int) { fitBoxToHiddenPrice(false); };
    if (policy.keyPreview)
        swallowApostrophe(*this);
    entry->deleteKey = policy.keyPreview;
    // The window's own kind runs the load once it is built.
}

AssessmentWindow::~AssessmentWindow() = default;

void AssessmentWindow::buildHeader()
{
    frame3 = buildChargeHeader(*this, {&txtPatient, &txtId, &txtPno, &txtRoom, &txtDoctor1, &txtDateAdmitted,
                                       &txtDateDischarged, &txtDob, &txtDoctor2, &txtAge, &txtSex, &txtBloodType,
                                       &txtDoctor3, &txtStatus, &txtAdiet, &txtDiagnosis});
}

void AssessmentWindow::Form_Load()
{
    Charges.SlipNumberTaken = false;
    entry->columns = {{0, false, {}},
                      {3, false, policy.deptPrompt},
                      {8, false, policy.codePrompt},
                      {35, false, {}},
                      {0, true, policy.qtyPrompt},
                      {0, policy.numericPrice, policy.pricePrompt},
                      {0, false, {}}};
    txtEntry->clear();
    RequestingDoctor = {};
    FlexGrid& g = *mshflexEntry;
    g.setRedraw(false);
    g.Clear();
    g.setRows(2);
    g.setFormatString(
        QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount "));
    g.setCols(policy.entryCols);
    g.setTextMatrix(1, 0, QStringLiteral(" 1"));
    g.setColWidth(kQty, 1000);
    g.setColWidth(0, g.ColWidth(kDescription) / 3 + 50);
    g.setColWidth(kDept, g.ColWidth(0) * 2 - 300);
    g.setColWidth(kCode, g.ColWidth(0) * 2 - 300);
    g.setColWidth(kDescription, g.ColWidth(kQty) * 4);
    LoadSettings();
    g.setColWidth(kPrice, HospitalSettings.IsShowAmount ? 1000 : 0);
    g.setColWidth(kAmount, HospitalSettings.IsShowAmount ? 1000 : 0);
    for (int c = kLocation; c <= 10; ++c)
        g.setColWidth(c, 1);
    for (int c = kPSI; c < policy.entryCols; ++c)
        g.setColWidth(c, 0);
    g.setRedraw(true);
    if (policy.locksPerLine) {
        entry->locked[1] = kDescription;
        entry->locked[2] = kAmount;
        entry->locked[3] = kPrice;
    }
    entry->start();
    mshflexList->setEnabled(false);
}

void AssessmentWindow::applyInputs(const SubsystemWindowInputs& in)
{
    for (const auto& d : in.departments)
        new QTreeWidgetItem(lvwDepartments, {d.first, d.second});
    lblDeptCode->setText(Shell.StationCode);
    copyHeaderBoxes(*frame3, in);
    stay_ = windowStay(in);
}

int AssessmentWindow::RowCounter() const
{
    return entry->lineCounter;
}

QString AssessmentWindow::cell(int row, int col) const
{
    return mshflexEntry->TextMatrix(row, col);
}

void AssessmentWindow::setCell(int row, int col, const QString& text)
{
    mshflexEntry->setTextMatrix(row, col, text);
}

void AssessmentWindow::clearLine(int row, int fromCol, int toCol)
{
    for (int c = fromCol; c <= toCol; ++c)
        setCell(row, c, QString());
}

bool AssessmentWindow::isDoctorLine(int row) const
{
    return cell(row, kDept) == QLatin1String("MD");
}

// ---- the entry grid ------------------------------------------------------------------

bool AssessmentWindow::CompleteRow(int row) const
{
    for (int c : {kQty, kCode, kDept})
        if (cell(row, c).isEmpty())
            return false;
    // Priced, even where the amounts are hidden: a doctor's line is not done
    // until its fee is typed.
    return cellNumber(cell(row, kPrice)) > 0 && cellNumber(cell(row, kAmount)) > 0;
}

bool AssessmentWindow::CheckDepartment(const QString& code) const
{
    return departmentListed(*lvwDepartments, code);
}

bool AssessmentWindow::Check_Code(const QString& code) const
{
    return codeOnAnotherLine(*mshflexEntry, mshflexEntry->Row(), kDept, kCode, code);
}

bool AssessmentWindow::QualifiedRow(int row) const
{
    return entry->QualifiedRow(row);
}

void AssessmentWindow::DeleteRow(int row)
{
    fitBoxToHiddenPrice(false); // the box goes back to a department
    entry->DeleteRow(row);
}

void AssessmentWindow::fitBoxToHiddenPrice(bool onPrice)
{
    const bool hidden = onPrice && mshflexEntry->ColWidth(kPrice) == 0;
    txtEntry->setMinimumWidth(hidden ? twips(kShownAmountWidth - 20) : 0);
}

void AssessmentWindow::mshflexEntry_EnterCell()
{
    entry->mshflexEntry_EnterCell();
}

// ---- Enter on the line editor ----------------------------------------------------------

bool AssessmentWindow::enterRule(int col)
{
    const int row = mshflexEntry->Row();
    // A doctor's line ends at its fee, any other at its quantity.
    const bool feeLine = policy.feeEndsDoctorLine && isDoctorLine(row) &&
                         (!policy.feeOnlyWithAmounts || HospitalSettings.IsShowAmount);
    entry->lastEntryCol = feeLine || Shell.AllowPriceEdit ? kPrice : kQty;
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

bool AssessmentWindow::departmentEnter()
{
    const int row = mshflexEntry->Row();
    const QString old = cell(row, kDept);
    const QString typed = txtEntry->text();
    setCell(row, kDept, typed);
    if (!CheckDepartment(typed)) {
        MsgBox(
            QStringLiteral("Department code does not exist. Please refer to the list of department codes."),
            vbInformation, kNotification);
        setCell(row, kDept, old);
        return false;
    }
    if (typed != old && !old.isEmpty() && !cell(row, kDescription).trimmed().isEmpty()) {
        if (MsgBox(QStringLiteral("This will remove ") + cell(row, kDescription) + QStringLiteral(".") +
                       kCrLf + kCrLf + QStringLiteral("Are you sure you want to continue?"),
                   vbYesNo + vbQuestion, kConfirmation) != vbYes) {
            setCell(row, kDept, old);
            txtEntry->hide();
            return false;
        }
        clearLine(row, kCode, policy.entryCols - 1);
    }
    return true;
}

bool AssessmentWindow::codeEnter()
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

bool AssessmentWindow::findStockItem(int row, bool byAdmission)
{
    QString text = txtEntry->text();
    if (cellNumber(text) <= 0) {
        text = Components.SupplyList->ShowList(text, false, Shell.RevenueLocationID);
        txtEntry->setText(text);
    }
    clsDrugItem& drug = Components.DrugLookup->Drug;
    const bool found = byAdmission && Parameters.InventoryRoomClassRate()
                           ? drug.SearchDrug(text, Shell.RevenueLocationID, QVariant(), txtId->text())
                           : drug.SearchDrug(text, Shell.RevenueLocationID);
    if (!found) {
        MsgBox(QStringLiteral("Code does not exist."), vbInformation, kNotification);
        return false;
    }
    if (drug.Status) {
        MsgBox(QStringLiteral("Record is inactive. Please check build file of items."), vbExclamation, kNotification);
        return false;
    }
    txtEntry->setText(drug.DrugCode);
    if (Check_Code(drug.DrugCode)) {
        MsgBox(QStringLiteral("Can't charge the same Medicine/Supply."), vbInformation, kNotification);
        setCell(row, kDescription, QString());
        return false;
    }
    return true;
}

void AssessmentWindow::describeStockItem(int row)
{
    const clsDrugItem& drug = Components.DrugLookup->Drug;
    setCell(row, kCode, drug.DrugCode);
    setCell(row, kDescription,
            HospitalSettings.AppendDrugDescCharge ? drug.DrugName + QLatin1Char(' ') + drug.Description
                                                  : drug.DrugName);
}

bool AssessmentWindow::findService(int row, const QString& dept, const QString& duplicateText)
{
    clsCodeSearch& search = *Components.CodeSearch;
    search.OtherSectionID = dept.trimmed();
    if (!search.SearchListing(txtEntry->text().trimmed(), clsCodeSearch::OtherRevenueList))
        return false;
    const clsOtherRevenueRecord& record = search.OtherRevenueRecord;
    txtEntry->setText(record.ResultCode);
    if (Check_Code(record.ResultCode)) {
        MsgBox(duplicateText, vbInformation, kNotification);
        return false;
    }
    setCell(row, kCode, record.ResultCode);
    setCell(row, kDescription, record.OtherRevenue);
    return true;
}

void AssessmentWindow::finishLookup(int row, const QString& dept)
{
    setCell(row, kLookup, GetARCode(dept.trimmed(), QStringLiteral("ERM"), QStringLiteral("1")));
    setCell(row, kQty, QStringLiteral("1"));
    setCell(row, kLookedUpPrice, cell(row, kPrice));
    // Priced at once: a line must not pass as complete, and be saved free, before its quantity is confirmed.
    setCell(row, kAmount, plainNumber(cellNumber(cell(row, kQty)) * cellNumber(cell(row, kPrice))));
}

bool AssessmentWindow::stockEnter(int row, const QString& dept)
{
    if (!findStockItem(row, true))
        return false;
    clsDrugItem& drug = Components.DrugLookup->Drug;
    if (HospitalSettings.AllowZeroOnHand && drug.Invent.StockOnHand <= 0) {
        MsgBox(drug.DrugName +
                   QStringLiteral(" has no stocks left. The system can't process the specified item."),
               vbCritical, kNotification);
        return false;
    }
    describeStockItem(row);
    StockPriceInputs prices;
    prices.department = dept;
    prices.itemCode = drug.DrugCode;
    prices.patientType = policy.stockByPatientType ? stay_.patientType : QStringLiteral("I");
    prices.siteCode = Shell.SiteCode;
    prices.sellingPriceIn = drug.Invent.SellingPriceIn;
    prices.sellingPriceOut = drug.Invent.SellingPriceOut;
    if (isPackageCode(drug.DrugCode))
        prices.packageRate = GetPackageRate(drug.DrugCode, stay_.rateClass);
    setCell(row, kPrice, stockUnitPrice(prices));
    setCell(row, kQty, QStringLiteral("1"));
    setCell(row, kAmount, plainNumber(cellNumber(cell(row, kQty)) * cellNumber(cell(row, kPrice))));
    setCell(row, kLocation, Shell.RevenueLocationID);
    setCell(row, kLookup, QString());
    return zeroPriceCheck(row);
}

bool AssessmentWindow::findDoctor(int row)
{
    clsCodeSearch& search = *Components.CodeSearch;
    if (!search.SearchListing(txtEntry->text(), clsCodeSearch::DoctorList))
        return false;
    const clsDoctorRecord doctor = search.DoctorRecord;
    txtEntry->setText(doctor.ResultCode);
    setCell(row, kCode, doctor.ResultCode);
    setCell(row, kDescription, doctor.Lastname.trimmed() + QStringLiteral(", ") + doctor.FirstName.trimmed());
    return true;
}

bool AssessmentWindow::doctorEnter(int row)
{
    if (!findDoctor(row))
        return false;
    // The fee is typed in the unit price column.
    setCell(row, kPrice, QStringLiteral("0"));
    return true;
}

bool AssessmentWindow::serviceEnter(int row, const QString& dept)
{
    clsCodeSearch& search = *Components.CodeSearch;
    const QString department = dept.trimmed();
    search.OtherSectionID = department;
    const QString rateClass = GetRateClass(txtId->text(), stay_.patientType, txtRoom->text());
    const QString typed = txtEntry->text().trimmed();
    if (search.SearchListing(typed, clsCodeSearch::OtherRevenueList)) {
        const clsOtherRevenueRecord record = search.OtherRevenueRecord;
        txtEntry->setText(record.ResultCode);
        if (Check_Code(record.ResultCode)) {
            MsgBox(QStringLiteral("Can't charge the same service."), vbInformation, kNotification);
            return false;
        }
        setCell(row, kCode, record.ResultCode);
        setCell(row, kDescription, record.OtherRevenue);
        if (Components.PatientSearch)
            Components.PatientSearch->Admission.Refresh();
        if (const auto price = priceForRateClass(record, rateClass))
            setCell(row, kPrice, *price);
        if (Parameters.UseICURatesClinical())
            setCell(row, kPrice, plainNumber(GetICURate(department, cell(row, kCode).trimmed())));
    } else {
        // Departments without an exam list of their own have nothing more to search.
        const auto list = ownExamList(search, department);
        if (!list || !search.SearchListing(typed, list->kind))
            return false;
        const clsPricedRecord& record = *list->record;
        txtEntry->setText(record.ResultCode);
        setCell(row, kDescription, *list->name);
        setCell(row, kCode, record.ResultCode);
        if (const auto price = priceForRateClass(record, rateClass))
            setCell(row, kPrice, *price);
        if (Parameters.UseICURatesClinical())
            setCell(row, kPrice, plainNumber(GetICURate(department, cell(row, kCode).trimmed())));
        if (department == QLatin1String("XR") &&
            MsgBox(QStringLiteral("Use Portable Machine?"), vbYesNo + vbQuestion, kConfirmation) == vbYes)
            setCell(row, kPrice,
                    plainNumber(portablePrice(cellNumber(cell(row, kPrice)), Parameters.PortableAmount())));
    }
    setCell(row, kLookup, QString());
    setCell(row, kQty, QStringLiteral("1"));
    setCell(row, kAmount, plainNumber(cellNumber(cell(row, kQty)) * cellNumber(cell(row, kPrice))));
    frmClinicalAssessmentRemarks::Ask(cell(row, kCode).trimmed(), department, this);
    setCell(row, kSpecimen, Assessments.AssessmentSpecimenCode);
    setCell(row, kRemarks, Assessments.AssessmentRemarks);
    return zeroPriceCheck(row);
}

bool AssessmentWindow::zeroPriceCheck(int row)
{
    if (cellNumber(cell(row, kPrice)) > 0)
        return true;
    MsgBox(QStringLiteral("Record(s) indicate that the amount of the item is zero(0). ") + kCrLf +
               QStringLiteral("Please contact EDP for further assistance."),
           vbCritical, kNotification);
    refuseLine(row);
    return false;
}

void AssessmentWindow::refuseLine(int row)
{
    clearLine(row, 0, policy.entryCols - 1);
    txtEntry->clear();
    if (mshflexEntry->Col() == kDept)
        mshflexEntry_EnterCell();
    else
        mshflexEntry->setCol(kDept);
}

bool AssessmentWindow::quantityEnter()
{
    const int row = mshflexEntry->Row();
    const QString dept = cell(row, kDept).trimmed();
    const QString typed = txtEntry->text();
    const double price = cellNumber(cell(row, kPrice));
    if (dept == QLatin1String("OX")) {
        int consumed = 0;
        if (askPsiReading(row, consumed)) {
            setCell(row, kQty, consumed > 0 ? QLatin1Char(' ') + QString::number(consumed) : QString());
            setCell(row, kAmount, plainNumber(psiAmount(price, consumed)));
        } else {
            setCell(row, kAmount, plainNumber(cellNumber(typed) * price));
            setCell(row, kQty, typed);
        }
    } else {
        QString refusal = dept == QLatin1String("LB") ? labQuantityRefusal(typed, GetLabMaxQty(cell(row, kCode)))
                                                      : quantityRefusal(typed);
        if (refusal.isEmpty())
            refusal = tooLargeToPost(cellNumber(typed), cellNumber(typed) * price, cell(row, kDescription));
        if (!refusal.isEmpty()) {
            MsgBox(refusal, vbInformation, kNotification);
            txtEntry->hide();
            return false;
        }
        if (dept == QLatin1String("LB") && stockShort(row, typed)) {
            backToQuantity();
            return false;
        }
        setCell(row, kAmount, plainNumber(cellNumber(typed) * price));
        setCell(row, kQty, typed);
    }
    statHolidayStep(row);
    return true;
}

void AssessmentWindow::backToQuantity()
{
    txtEntry->clear();
    txtEntry->hide();
    if (mshflexEntry->Col() == kQty)
        mshflexEntry_EnterCell();
    else
        mshflexEntry->setCol(kQty);
}

bool AssessmentWindow::askPsiReading(int row, int& consumed)
{
    clearLine(row, kInitialReading, kTank);
    consumed = 0;
    if (MsgBox(QStringLiteral("Is this a PSI Oxygen?"), vbYesNo + vbQuestion + vbDefaultButton2,
               kConfirmation) != vbYes) {
        setCell(row, kPSI, QStringLiteral("0"));
        return false;
    }
    Charges.PSIConsumed = 0;
    setCell(row, kPSI, QStringLiteral("1"));
    {
        frmPSIReading dialog(mshflexEntry, row, cell(row, kCode), cell(row, kDescription), this);
        showModal(dialog);
    }
    consumed = Charges.PSIConsumed;
    return true;
}

bool AssessmentWindow::stockShort(int row, const QString& typed)
{
    const QString dept = cell(row, kDept).trimmed();
    if (!HospitalSettings.AllowZeroOnHand || !GetRevenueLocation(dept))
        return false;
    // This line's own item at its own location, not whatever was looked up last.
    const QString location =
        cell(row, kLocation).trimmed().isEmpty() ? Shell.RevenueLocationID : cell(row, kLocation);
    const int stock = GetDrugOnHand(location, cell(row, kCode));
    if (cellNumber(typed) <= stock)
        return false;
    MsgBox(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") +
               QString::number(stock),
           vbInformation, kNotification);
    setCell(row, kQty, QString());
    return true;
}

void AssessmentWindow::statHolidayStep(int row)
{
    if (!HospitalSettings.IsStat)
        return;
    const bool stat = MsgBox(QStringLiteral("Is it Stat/Holiday?"), vbYesNo + vbQuestion + vbDefaultButton2,
                             kConfirmation) == vbYes;
    Charges.StatHolidayAnswer = stat ? QStringLiteral("Y") : QStringLiteral("N");
    // The answer belongs to this line: its fee, typed later, takes its surcharge.
    setCell(row, kStat, Charges.StatHolidayAnswer);
    const double price = cellNumber(cell(row, kPrice));
    const double amount = cellNumber(cell(row, kAmount));
    if (cell(row, kPSI) == QLatin1String("1")) {
        // A pressure-read line keeps its PSI amount; the surcharge goes on top of it.
        if (stat)
            setCell(row, kAmount,
                    plainNumber(psiStatAmount(amount, policy.statPerUnit ? amount : price,
                                              HospitalSettings.CashStatRate)));
        return;
    }
    const double quantity = cellNumber(cell(row, kQty));
    setCell(row, kAmount,
            plainNumber(stat ? statAmount(price, quantity, HospitalSettings.CashStatRate, policy.statPerUnit)
                             : quantity * price));
}

bool AssessmentWindow::unitPriceEnter()
{
    const int row = mshflexEntry->Row();
    if (cell(row, kDept).trimmed() == QLatin1String("OX") || cell(row, kPSI) == QLatin1String("1"))
        return true;
    const QString typed = txtEntry->text();
    const double price = cellNumber(typed);
    if (price <= 0) {
        MsgBox(QStringLiteral("Quantity should be greater than zero(0)."), vbInformation, kNotification);
        return false;
    }
    setCell(row, kPrice, typed);
    const double quantity = cellNumber(cell(row, kQty));
    setCell(row, kAmount,
            plainNumber(cell(row, kStat) == QLatin1String("Y")
                            ? statAmount(price, quantity, HospitalSettings.CashStatRate, policy.statPerUnit)
                            : price * quantity));
    return true;
}

// ---- the list -----------------------------------------------------------------------------

void AssessmentWindow::Get_Charges()
{
    FlexGrid& list = *mshflexList;
    list.setRedraw(false);
    list.Clear();
    list.setRows(2);
    list.setCols(policy.listCols);
    const auto setWidths = [&] {
        const int amount = HospitalSettings.IsShowAmount || !policy.listAmountWidth ? 3000 : 0;
        const int widths[13] = {1,    1000, 2500, 1000, 1000, amount,
                                1000, 1000, 2500, 1000, 1000, 1000,
                                0};
        for (int c = 0; c < policy.listCols && c < 13; ++c)
            list.setColWidth(c, widths[c]);
    };
    setWidths();
    db::Recordset rs = openList();
    if (rs.eof()) {
        txtMessage->show();
        list.setEnabled(false);
    } else {
        list.setDataSource(rs);
        // Captions rather than the procedure's column names, as Post Charges'
        // list has them; the columns come in the same order for every window.
        list.setHeadings({"  ", "Trans. #", "Patient Name", "Dept. ", "Item. #", " Item   Description    ",
                          "Assess. #", "QTY", "Amount ", "Date/Time", "User", "Status", "Remarks"});
        setWidths();
        txtMessage->hide();
        list.setEnabled(true);
        cmdOption[1]->setVisible(true);
        list.setRow(1);
    }
    rs.close();
    list.setRedraw(true);
}

void AssessmentWindow::mshflexList_Click()
{
    cmdOption[0]->setEnabled(HospitalSettings.IsPrintChargeSlip);
    cmdOption[1]->setEnabled(true);
}

void AssessmentWindow::mshflexList_DblClick()
{
    revoke();
}

void AssessmentWindow::cmdOption_Click(int index)
{
    if (index == 0)
        reprint();
    else
        revoke();
}

void AssessmentWindow::reprint()
{
    const FlexGrid& list = *mshflexList;
    const int row = list.Row();
    if (row < 1 || !list.isEnabled())
        return;
    if (list.TextMatrix(row, 11).trimmed() == QLatin1String("REVOKED")) {
        MsgBox(QStringLiteral("Can't reprint this asssessment. It is already been REVOKED."), vbExclamation,
               kNotification);
        return;
    }
    for (;;) {
        frmTransaction_UserValidation validation(this);
        showModal(validation);
        if (!Shell.ValidatedUserID.isEmpty())
            break;
        if (MsgBox(QStringLiteral("Can't reprint this assessment. ") + kCrLf +
                       QStringLiteral("Are you sure you want to reprint this assessment?"),
                   vbYesNo + vbInformation, kConfirmation) != vbYes)
            return;
    }
    if (!HospitalSettings.IsPrintChargeSlip)
        return;
    const QString number = list.TextMatrix(row, 6).trimmed();
    AssessmentSlip slip;
    for (int r = 1; r < list.Rows(); ++r)
        if (list.TextMatrix(r, 6).trimmed() == number)
            if (policy.remarks)
                addRemarksElement(slip.remarks, list.TextMatrix(r, 3), list.TextMatrix(r, 12));
    StageAssessmentPrint(sharedConnection(), number, true);
    slip.number = number;
    slip.patient = txtPatient->text();
    slip.hospNum = txtPno->text();
    slip.age = txtAge->text();
    slip.sex = txtSex->text();
    slip.room = txtRoom->text();
    slip.idNum = txtId->text();
    const QString when = list.TextMatrix(row, 9).trimmed();
    const QDateTime at = db::text::parseDateTime(when);
    slip.assessedAt = at.isValid() ? chargeDateTime(at) : when;
    slip.doctor = txtDoctor2->text();
    slip.membership = stay_.phicMembership;
    slip.guarantor = stay_.guarantor;
    slip.admissionType = stay_.admissionType;
    slip.userName = Shell.ValidatedUserName;
    slip.userId = Shell.ValidatedUserID;
    slip.reprint = true;
    ShowAssessmentSlip(slip, policy.reprintCaption, policy.modalSlip);
}

void AssessmentWindow::revoke()
{
    FlexGrid& list = *mshflexList;
    const int row = list.Row();
    if (row < 1 || !list.isEnabled())
        return;
    const QString status = list.TextMatrix(row, 11).trimmed();
    if (status == QLatin1String("Given")) {
        MsgBox(policy.processedText, vbExclamation, kNotification);
        return;
    }
    if (status == QLatin1String("REVOKED")) {
        MsgBox(policy.revokedText, vbExclamation, kNotification);
        return;
    }
    // The line's key before any question: the list is read again each time
    // the window comes back to the front, and another workstation's save
    // may have moved the line to another row by then.
    const QString listedId = list.TextMatrix(row, 1);
    if (policy.revokeQuestion && MsgBox(QStringLiteral("Are you sure you want to revoke ") +
                                            list.TextMatrix(row, 5) + QStringLiteral("?"),
                                        vbYesNo + vbInformation, kConfirmation) != vbYes) {
        Get_Charges();
        return;
    }
    for (;;) {
        frmTransaction_UserValidation validation(this);
        validation.PostOrCancel = 1;
        showModal(validation);
        if (!Shell.ValidatedUserID.isEmpty())
            break;
        if (!policy.revokeRetry)
            return;
        if (MsgBox(QStringLiteral("Selected Assessment(s) were not revoked. ") + kCrLf +
                       QStringLiteral("Are you sure you want to revoke this Assessment(s)?"),
                   vbYesNo + policy.revokeRetryIcon, kConfirmation) != vbYes)
            return;
    }
    if (policy.revokeRight && !HasUserRight(QStringLiteral("22"), Shell.ValidatedUserID)) {
        MsgBox(QStringLiteral("Sorry, you don't have access right to revoke Assessment(s)."), vbInformation,
               kNotification);
        return;
    }
    RevokeAssessment(sharedConnection(), txtId->text(), listedId, Shell.ValidatedUserID, Shell.CancelReason);
    cmdOption[1]->setEnabled(false);
    Get_Charges();
}

void AssessmentWindow::closeEvent(QCloseEvent* event)
{
    // Every road out asks the exit's question; the dialog's own close would
    // reject, which the child windows keep from Esc.
    if (!exitQuestion_->mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- the buttons ------------------------------------------------------------------------

void AssessmentWindow::Command1_Click(int index)
{
    switch (index) {
    case 0:
        save();
        break;
    case 1:
        ignoreLines();
        break;
    case 2:
        if (exitQuestion_->ask())
            closeWindow(*this);
        break;
    case 3:
        Get_Charges();
        break;
    case 4:
        deleteLine();
        break;
    default:
        break;
    }
}

void AssessmentWindow::ignoreLines()
{
    while (mshflexEntry->Rows() > 2)
        DeleteRow(mshflexEntry->Rows() - 1);
    DeleteRow(1);
    if (!txtEntry->isHidden())
        txtEntry->setFocus();
}

void AssessmentWindow::deleteLine()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (!QualifiedRow(row)) {
        MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation,
               kNotification);
        return;
    }
    const bool yes =
        MsgBox(QStringLiteral("Are you sure to delete ") + cell(row, kDescription) + QStringLiteral("?"),
               vbYesNo + vbQuestion, kConfirmation) == vbYes;
    if (!yes && !policy.deleteKeepsEditor)
        return;
    if (yes && g.Rows() > 2) {
        g.RemoveItem(row);
        txtEntry->setText(g.TextMatrix(g.Row(), g.Col()));
    } else if (yes) {
        txtEntry->clear();
        clearLine(1, kDept, policy.entryCols - 1);
    }
    if (!policy.deleteKeepsEditor)
        txtEntry->hide();
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, 0, QString::number(r));
    entry->lineCounter = g.Rows() - 1;
}

void AssessmentWindow::save()
{
    const FlexGrid& g = *mshflexEntry;
    if (g.Rows() == 2 && cell(1, kDept).trimmed().isEmpty()) {
        MsgBox(policy.blankOnlyLine, vbExclamation, kNotification);
        mshflexEntry->setFocus();
        return;
    }
    for (int r = 1; r < g.Rows(); ++r) {
        if (!cell(r, kDescription).isEmpty() && cell(r, kQty).isEmpty()) {
            MsgBox(QStringLiteral("Please enter quantity to request for ") + cell(r, kDescription) +
                       QStringLiteral("."),
                   vbInformation, kNotification);
            txtEntry->hide();
            txtEntry->clear();
            return;
        }
    }
    // A line priced at zero, a doctor's line without its fee above all, stops
    // the save rather than being left out without a word; a line without an
    // amount yet is skipped as incomplete.
    for (int r = 1; r < g.Rows(); ++r) {
        if (cell(r, kDescription).trimmed().isEmpty() || CompleteRow(r))
            continue;
        if (policy.refuseIncompleteLines || !cell(r, kAmount).isEmpty()) {
            MsgBox(QStringLiteral("The price or amount of ") + cell(r, kDescription).trimmed() +
                       QStringLiteral(" is zero. Please correct or delete it before saving."),
                   vbInformation, kNotification);
            return;
        }
    }
    QString descriptions;
    for (int r = 1; r < g.Rows(); ++r)
        descriptions += cell(r, kDescription).trimmed();
    if (descriptions.isEmpty()) {
        MsgBox(QStringLiteral("Can't save a blank assessment. Please enter charges first."), vbExclamation,
               kNotification);
        mshflexEntry->setFocus();
        return;
    }
    if (const QString refusal = firstLineTooLarge(g.Rows(), kDescription, kQty, kAmount,
                                                  [this](int r, int c) { return cell(r, c); });
        !refusal.isEmpty()) {
        MsgBox(refusal, vbInformation, kNotification);
        return;
    }
    if (policy.confirmSave &&
        MsgBox(QStringLiteral("Please verify that the item(s) entered are true and correct.\n\r"
                              "Do you want to proceed in saving these charge(s)?"),
               vbYesNo + vbInformation, QStringLiteral("Important Message")) != vbYes)
        return;
    // The clinical assessment asks for the doctor before the acting user,
    // the cash assessment after the server's clock.
    // The doctor is this save's: named by the prompt it runs, or nobody. What
    // another window's save left program-wide is not this stay's doctor.
    RequestingDoctor = {};
    if (policy.remarks)
        askRequestingDoctor();
    for (;;) {
        frmTransaction_UserValidation validation(this);
        showModal(validation);
        if (!Shell.ValidatedUserID.isEmpty())
            break;
        if (MsgBox(policy.saveRetry + kCrLf + policy.saveRetryQuestion, vbYesNo + vbInformation,
                   policy.saveRetryTitle) != vbYes)
            return;
    }
    GetServerDate();
    if (!policy.remarks)
        askRequestingDoctor();
    const RequestingDoctorValues doctor = RequestingDoctor;
    Assessments.AssessmentRemarks.clear();
    const QString when = chargeDateTime(Shell.ServerDateTime);
    QString number;
    QString remarksLine;
    // The counter, the staging and every line stand or fall together: a
    // retry after a failure posts the lines once.
    const bool committed = RunInTransaction(
        [&](db::Connection& conn) {
            for (int r = 1; r < g.Rows(); ++r) {
                if (!CompleteRow(r))
                    continue;
                if (number.isEmpty()) {
                    const auto taken = TakeAssessmentNumber(conn);
                    if (!taken)
                        throw NoCounterRow();
                    number = *taken;
                    Charges.SlipNumberTaken = true;
                }
                QStringList values{txtPno->text(),
                                   txtId->text(),
                                   txtPatient->text(),
                                   when,
                                   cell(r, kCode),
                                   cell(r, kQty),
                                   number,
                                   cell(r, kAmount),
                                   Shell.ValidatedUserID,
                                   cell(r, kDept),
                                   doctor.RequestingDoctorCode,
                                   doctor.RequestingDoctorName};
                if (policy.remarks) {
                    values << cell(r, kRemarks) << cell(r, kSpecimen);
                    addRemarksElement(remarksLine, cell(r, kDept), cell(r, kRemarks));
                }
                AppendAssessmentLine(conn, values);
                if (cell(r, kDept).trimmed() == QLatin1String("OX") &&
                    cellNumber(cell(r, kPSI).trimmed()) > 0)
                    SaveOxygenReading(conn, txtId->text(), number, cell(r, kCode),
                                      cellNumber(cell(r, kInitialReading).trimmed()),
                                      cellNumber(cell(r, kInitialReading + 1).trimmed()), cell(r, kQty),
                                      cell(r, kAmount), cell(r, kTank), Shell.ValidatedUserID,
                                      Shell.StationCode);
            }
        },
        [](const std::exception& e) {
            if (dynamic_cast<const NoCounterRow*>(&e))
                MsgBox(QString::fromLatin1(e.what()), vbInformation, kNotification);
            else
                ShowErrorMessage(e);
        });
    if (!committed) {
        // Nothing of the save stands: the grid keeps its lines for another try.
        Charges.SlipNumberTaken = false;
        return;
    }
    Assessments.AssessmentRemarks = remarksLine;
    mshflexEntry->Clear();
    Form_Load();
    if (!txtEntry->isHidden())
        txtEntry->setFocus();
    if (HospitalSettings.IsPrintChargeSlip && !number.isEmpty()) {
        StageAssessmentPrint(sharedConnection(), number, false);
        AssessmentSlip slip;
        slip.number = number;
        slip.patient = txtPatient->text();
        slip.hospNum = txtPno->text();
        slip.age = txtAge->text();
        slip.sex = txtSex->text();
        slip.room = txtRoom->text();
        slip.idNum = txtId->text();
        slip.assessedAt = when;
        slip.doctor = txtDoctor2->text();
        slip.membership = stay_.phicMembership;
        slip.guarantor = stay_.guarantor;
        slip.admissionType = stay_.admissionType;
        slip.userName = Shell.ValidatedUserName;
        slip.userId = Shell.ValidatedUserID;
        slip.remarks = remarksLine;
        ShowAssessmentSlip(slip, QStringLiteral("Print Assessment Slip"), policy.modalSlip);
    }
    Get_Charges();
}

db::Recordset AssessmentWindow::openList()
{
    return OpenClinicalAssessments(sharedConnection(), txtId->text());
}

void AssessmentWindow::askRequestingDoctor()
{
    if (Parameters.ClinAssessRequireDx())
        AskRequestingDoctor(stay_.attendingDoctorCode, this);
}

// ---- activation -------------------------------------------------------------------------

void AssessmentWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    reportErrors([this] { Get_Charges(); });
    if (!txtEntry->isHidden())
        txtEntry->setFocus();
}

void AssessmentWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Back from one of its own dialogs: the list may have changed meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        reportErrors([this] { Get_Charges(); });
}
