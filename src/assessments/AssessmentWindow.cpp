#include "assessments/AssessmentWindow.h"

#include "assessments/AssessmentPricing.h"
#include "assessments/AssessmentSlip.h"
#include "assessments/AssessmentsState.h"
#include "assessments/AssessmentsStatements.h"
#include "assessments/frmClinicalAssessmentRemarks.h"
#include "charges/CellNumbers.h"
#include "charges/ChargesState.h"
#include "charges/ChargesStatements.h"
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsPatientSearch.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/LineEntryGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "shell/clsParameters.h"
#include "shell/examchecks.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "shell/lineamount.h"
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
    : QDialog(parent), ChargeEntryForm(*this, policy.exitQuestion), policy(policy)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    shapeWindow(objectName, title);
    buildHeader();
    buildEntryGrid(*this, 60, 1290);
    buildMessageFrame(1170);
    buildCommandButtons(Command1, {{"&Save", 9840, 2160, 1995, [this] { save(); }},
                                   {"&Ignore", 9840, 2570, 1995, [this] { ignoreLines(); }},
                                   {"E&xit", 13590, 7080, 1515, [this] { exitWindow(); }},
                                   {"&Refresh", 10320, 7080, 1515, [this] { Get_Charges(); }},
                                   {"&Delete", 9840, 2980, 1995, [this] { deleteLine(); }}});

    cmdCDF = new QPushButton(QStringLiteral("CDF"), this);
    cmdCDF->setObjectName(QStringLiteral("cmdCDF"));
    cmdCDF->setAutoDefault(false);
    cmdCDF->setEnabled(false);
    setTwipsGeometry(*cmdCDF, 9840, 3390, 1995, 375);

    buildDepartmentList();
    buildDepartmentCodeLabel();
    buildPostedList(QStringLiteral("No Assessment Entered"), 4200, 3800);
    buildOptionButtons("Re&print", "Revoke", 7080);
    buildNote(
        QStringLiteral("Note  :  To cancel assessment, click on the list of cash assessment entered.Use "
                       "the Arrow Keys to choose and then press the Enter Key or Double Click the "
                       "Assessment.."),
        6900, 435);

    lastLineCol = policy.entryCols - 1;
    buildLineEntry();
    entry->renumberOnDelete = true;
    entry->blankLedNumbers = true;
    entry->scrollMovesBox = true; // the editor goes along with its cell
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
    LoadSettings();
    shapeEntryGrid(policy.entryCols, QStringLiteral(" 1"), policy.entryCols - 1);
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
    stay_ = takeInputs(in);
    lblDeptCode->setText(Shell.StationCode);
}

// ---- the entry grid ------------------------------------------------------------------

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

// ---- Enter on the line editor ----------------------------------------------------------

bool AssessmentWindow::enterRule(int col)
{
    const int row = mshflexEntry->Row();
    // A doctor's line ends at its fee, any other at its quantity.
    const bool feeLine = policy.feeEndsDoctorLine && isDoctorLine(row) &&
                         (!policy.feeOnlyWithAmounts || HospitalSettings.IsShowAmount);
    entry->lastEntryCol = feeLine || Shell.AllowPriceEdit ? kPrice : kQty;
    return ChargeEntryForm::enterRule(col);
}

bool AssessmentWindow::departmentEnter(int row)
{
    return acceptDepartment(
        row, QStringLiteral("Department code does not exist. Please refer to the list of department codes."),
        true);
}

void AssessmentWindow::finishLookup(int row, const QString& dept)
{
    setCell(row, kARCode, GetARCode(dept.trimmed(), QStringLiteral("ERM"), QStringLiteral("1")));
    setCell(row, kQty, QStringLiteral("1"));
    setCell(row, kLookedUpPrice, cell(row, kPrice));
    // Priced at once: a line must not pass as complete, and be saved free, before its quantity is confirmed.
    setCell(row, kAmount, lineAmountText(cellNumber(cell(row, kQty)) * cellNumber(cell(row, kPrice))));
}

bool AssessmentWindow::stockEnter(int row, const QString& dept)
{
    if (!findStockItem(row, true) || refuseStockless())
        return false;
    const clsDrugItem& drug = Components.DrugLookup->Drug;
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
    setCell(row, kAmount, lineAmountText(cellNumber(cell(row, kQty)) * cellNumber(cell(row, kPrice))));
    setCell(row, kLocation, Shell.RevenueLocationID);
    setCell(row, kARCode, QString());
    return zeroPriceCheck(row);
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
    setCell(row, kARCode, QString());
    setCell(row, kQty, QStringLiteral("1"));
    setCell(row, kAmount, lineAmountText(cellNumber(cell(row, kQty)) * cellNumber(cell(row, kPrice))));
    frmClinicalAssessmentRemarks::Ask(cell(row, kCode).trimmed(), department, this);
    setCell(row, kSpecimen, Assessments.AssessmentSpecimenCode);
    setCell(row, kRemarks, Assessments.AssessmentRemarks);
    return zeroPriceCheck(row);
}

bool AssessmentWindow::zeroPriceCheck(int row)
{
    return acceptPrice(row, QStringLiteral("Record(s) indicate that the amount of the item is zero(0). "),
                       kNotification, false);
}

void AssessmentWindow::refuseLine(int row)
{
    clearLine(row, 0, lastLineCol);
    txtEntry->clear();
    moveEditorTo(kDept);
}

bool AssessmentWindow::quantityEnter(int row)
{
    const QString dept = cell(row, kDept).trimmed();
    const QString typed = txtEntry->text();
    const double price = cellNumber(cell(row, kPrice));
    if (dept == QLatin1String("OX")) {
        int consumed = 0;
        const OxygenAnswer answer = askPsiReading(row, typed, consumed);
        if (answer == OxygenAnswer::Refused) {
            txtEntry->hide();
            return false;
        }
        if (answer == OxygenAnswer::Reading) {
            setCell(row, kQty, consumed > 0 ? QLatin1Char(' ') + QString::number(consumed) : QString());
            const double amount = psiAmount(price, consumed);
            setCell(row, kAmount, lineAmountText(amount));
            statHolidayStep(row, amount);
            return true;
        }
    } else {
        if (refuseQuantity(row, typed,
                           dept == QLatin1String("LB")
                               ? labQuantityRefusal(typed, GetLabMaxQty(cell(row, kCode)))
                               : quantityRefusal(typed))) {
            txtEntry->hide();
            return false;
        }
        if (dept == QLatin1String("LB") && stockShort(row, typed)) {
            backToQuantity();
            return false;
        }
        setCell(row, kAmount, lineAmountText(cellNumber(typed) * price));
        setCell(row, kQty, typed);
    }
    statHolidayStep(row, cellNumber(cell(row, kQty)) * price);
    return true;
}

void AssessmentWindow::backToQuantity()
{
    txtEntry->clear();
    txtEntry->hide();
    moveEditorTo(kQty);
}

bool AssessmentWindow::stockShort(int row, const QString& typed)
{
    return HospitalSettings.AllowZeroOnHand && GetRevenueLocation(cell(row, kDept).trimmed()) &&
           quantityOverStock(row, typed);
}

void AssessmentWindow::statHolidayStep(int row, double amount)
{
    if (!HospitalSettings.IsStat)
        return;
    const bool stat = MsgBox(QStringLiteral("Is it Stat/Holiday?"), vbYesNo + vbQuestion + vbDefaultButton2,
                             kConfirmation) == vbYes;
    Charges.StatHolidayAnswer = stat ? QStringLiteral("Y") : QStringLiteral("N");
    // The answer belongs to this line: its fee, typed later, takes its surcharge.
    setCell(row, kStat, Charges.StatHolidayAnswer);
    const double price = cellNumber(cell(row, kPrice));
    if (cell(row, kPSI) == QLatin1String("1")) {
        // A pressure-read line keeps its PSI amount; the surcharge goes on top of it.
        if (stat)
            setCell(row, kAmount,
                    lineAmountText(psiStatAmount(amount, policy.statPerUnit ? amount : price,
                                              HospitalSettings.CashStatRate)));
        return;
    }
    const double quantity = cellNumber(cell(row, kQty));
    setCell(row, kAmount,
            lineAmountText(stat ? statAmount(price, quantity, HospitalSettings.CashStatRate, policy.statPerUnit)
                             : quantity * price));
}

bool AssessmentWindow::unitPriceEnter(int row)
{
    if (cell(row, kDept).trimmed() == QLatin1String("OX") || cell(row, kPSI) == QLatin1String("1"))
        return true;
    const QString typed = txtEntry->text();
    if (refuseUnreadablePrice(row, typed))
        return false;
    const double price = cellNumber(typed);
    if (price <= 0) {
        MsgBox(QStringLiteral("Quantity should be greater than zero(0)."), vbInformation, kNotification);
        return false;
    }
    const double quantity = cellNumber(cell(row, kQty));
    const double amount = policy.statOnTypedFee && cell(row, kStat) == QLatin1String("Y")
                              ? statAmount(price, quantity, HospitalSettings.CashStatRate, policy.statPerUnit)
                              : price * quantity;
    if (const QString refusal = tooLargeToPost(quantity, amount, cell(row, kDescription));
        !refusal.isEmpty()) {
        MsgBox(refusal, vbInformation, kNotification);
        return false;
    }
    setCell(row, kPrice, typed);
    setCell(row, kAmount, lineAmountText(amount));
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
    StageAssessmentPrint(sharedConnection(), number, true);
    AssessmentSlip slip = assessmentSlip(number);
    for (int r = 1; r < list.Rows(); ++r)
        if (list.TextMatrix(r, 6).trimmed() == number)
            if (policy.remarks)
                addRemarksElement(slip.remarks, list.TextMatrix(r, 3), list.TextMatrix(r, 12));
    slip.assessedAt = slipTime(list.TextMatrix(row, 9).trimmed());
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
    if (!mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- the buttons ------------------------------------------------------------------------

void AssessmentWindow::ignoreLines()
{
    while (mshflexEntry->Rows() > 2)
        DeleteRow(mshflexEntry->Rows() - 1);
    DeleteRow(1);
    focusEntryBox();
}

void AssessmentWindow::deleteLine()
{
    const int row = mshflexEntry->Row();
    if (refuseEmptyLineDeletion(row))
        return;
    const bool yes = confirmLineDeletion(row);
    if (!yes && !policy.deleteRenumbersOnNo)
        return;
    if (yes)
        removeLine(row);
    renumberLines();
    entry->lineCounter = mshflexEntry->Rows() - 1;
    // The next line goes on the empty line at the foot, never over the line
    // that moved up into the gap; the keyboard stays with the editor.
    if (yes)
        entry->editLastLine();
}

void AssessmentWindow::save()
{
    const FlexGrid& g = *mshflexEntry;
    if (g.Rows() == 2 && cell(1, kDept).trimmed().isEmpty()) {
        MsgBox(policy.blankOnlyLine, vbExclamation, kNotification);
        mshflexEntry->setFocus();
        return;
    }
    if (refuseLineWithoutQuantity())
        return;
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
    if (!hasDescribedLine()) {
        MsgBox(QStringLiteral("Can't save a blank assessment. Please enter charges first."), vbExclamation,
               kNotification);
        mshflexEntry->setFocus();
        return;
    }
    if (refuseTooLargeLine())
        return;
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
            number.clear(); // a rerun after a deadlock starts over
            remarksLine.clear();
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
                saveOxygenReading(conn, r, number);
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
    focusEntryBox();
    if (HospitalSettings.IsPrintChargeSlip && !number.isEmpty()) {
        StageAssessmentPrint(sharedConnection(), number, false);
        AssessmentSlip slip = assessmentSlip(number);
        slip.assessedAt = when;
        slip.remarks = remarksLine;
        ShowAssessmentSlip(slip, QStringLiteral("Print Assessment Slip"), policy.modalSlip);
    }
    Get_Charges();
}

AssessmentSlip AssessmentWindow::assessmentSlip(const QString& number) const
{
    AssessmentSlip slip = slipOfStay<AssessmentSlip>(number);
    slip.userName = Shell.ValidatedUserName;
    slip.userId = Shell.ValidatedUserID;
    return slip;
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
    focusEntryBox();
}

void AssessmentWindow::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Back from one of its own dialogs: the list may have changed meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        reportErrors([this] { Get_Charges(); });
}
