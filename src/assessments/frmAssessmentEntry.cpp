#include "assessments/frmAssessmentEntry.h"

#include "assessments/AssessmentPricing.h"
#include "assessments/AssessmentsStatements.h"
#include "charges/CellNumbers.h"
#include "charges/ChargeSlips.h"
#include "charges/ChargesState.h"
#include "charges/ChargesStatements.h"
#include "components/Components.h"
#include "components/ReportEngine.h"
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
#include "db/Connection.h"
#include "db/Recordset.h"
#include "shell/accountchecks.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "shell/lineamount.h"
#include "shell/modGlobals.h"
#include "shell/pricing.h"
#include "shell/settings.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QString kNotification = QStringLiteral("Notification");
const QString kCash = QStringLiteral("CASH");

// The save stopped for want of a counter row; the nurse has been told.
struct NoSlipNumber : std::exception {
    const char* what() const noexcept override { return "no charge-slip number"; }
};

AssessmentPolicy walkInPolicy()
{
    AssessmentPolicy p;
    p.entryCols = 11;
    p.remarks = false;
    p.modalSlip = false;
    p.listCols = 12;
    p.keyPreview = false;
    p.locksPerLine = false;
    p.listAmountWidth = false;
    p.exitQuestion.clear();
    p.feeEndsDoctorLine = false;
    p.deleteRenumbersOnNo = true;
    p.revokeQuestion = false;
    p.revokeRetry = false;
    p.revokeRight = false;
    p.processedText =
        QStringLiteral("Can't revoke this assessment. It is already been PROCESSED BY the CASHIER.");
    p.deptPrompt = QStringLiteral("Type the Department Code.(See Department Codes for the list)");
    p.codePrompt =
        QStringLiteral("Type the Service Code or First letters of Service Name then Press the <Enter> Key.");
    p.qtyPrompt = QStringLiteral("Type quantity to charge.");
    p.pricePrompt.clear();
    return p;
}

} // namespace

frmAssessmentEntry::frmAssessmentEntry(QWidget* parent)
    : AssessmentWindow(QStringLiteral("frmAssessmentEntry"), QStringLiteral("Assessment Entry"), walkInPolicy(),
                       parent)
{
    setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(twips(12400), twips(7635));
    // No patient here: a typed name and the department labels take the header's place.
    frame3->hide();
    // Every walk-in is recorded, listed and revoked under this number.
    txtId->setText(kCash);
    txtPno->setText(kCash);
    Frame1->hide();
    cmdCDF->hide();

    lblInfo = new QLabel(QStringLiteral("PATIENT NAME :"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    setTwipsGeometry(*lblInfo, 120, 180, 1500, 315);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    setTwipsGeometry(*txtName, 1620, 150, 3720, 345);
    onKeyPress(*txtName, [this](int& keyAscii) {
        if (keyAscii == 13) {
            if (!txtName->text().isEmpty())
                moveFocusOn(*txtName);
            keyAscii = 0;
            return;
        }
        keyAscii = KeyPressHelper2.AllUppers(keyAscii);
    });
    setTabOrder(txtName, txtEntry);

    fraDept = new QGroupBox(QStringLiteral("Department Codes"), this);
    fraDept->setObjectName(QStringLiteral("fraDept"));
    setTwipsGeometry(*fraDept, 5460, 0, 6375, 1230);
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(8.25);
    for (int i = 0; i < 9; ++i) {
        lblDepartment[i] = new QLabel(fraDept);
        lblDepartment[i]->setObjectName(QStringLiteral("lblDepartment_%1").arg(i));
        lblDepartment[i]->setFont(small);
        setTwipsGeometry(*lblDepartment[i], 60 + (i % 3) * 2100, 240 + (i / 3) * 300, 2040, 285);
    }

    Command1[3]->setText(QStringLiteral("&List of Assessment Entered"));
    // The right column: a taller prompt, the five buttons below it in their order.
    setTwipsGeometry(*fraMessage, 9780, 1170, 2300, 1170);
    setTwipsGeometry(*lblMessage, 60, 210, 2180, 900);
    const int order[] = {0, 1, 4, 3, 2}; // Save, Ignore, Delete, List, Exit
    for (int i = 0; i < 5; ++i)
        setTwipsGeometry(*Command1[order[i]], 9780, 2400 + i * 410, 2300, 375);
    fraList->setTitle(QStringLiteral("List of Cash Assessment Entered"));
    cmdOption[0]->setText(QStringLiteral("Reprint Assessment Slip"));
    cmdOption[1]->setText(QStringLiteral("Cancel Assessment"));
    setTwipsGeometry(*cmdOption[1], 6600, 7080, 2500, 375);
    setTwipsGeometry(*cmdOption[0], 9240, 7080, 2600, 375);
    setTwipsGeometry(*lblNote, 60, 7020, 6400, 435);

    // The locks follow the last department accepted, not the current line.
    entry->renumberOnDelete = false;
    entry->enterCellRule = [this] {
        const int row = mshflexEntry->Row(), col = mshflexEntry->Col();
        if ((col > kDept && cell(row, kDept).isEmpty()) ||
            (col > kDescription && cell(row, kDescription).isEmpty())) {
            txtEntry->hide();
            return false;
        }
        return true;
    };
    Form_Load();
}

frmAssessmentEntry::~frmAssessmentEntry() = default;

void frmAssessmentEntry::Form_Load()
{
    AssessmentWindow::Form_Load();
    txtName->clear();
}

void frmAssessmentEntry::applyDepartments(const QList<QPair<QString, QString>>& departments)
{
    for (int i = 0; i < departments.size() && i < 9; ++i)
        lblDepartment[i]->setText(departments[i].first + QStringLiteral(" - ") + departments[i].second.trimmed());
    lblDeptCode->setText(Shell.StationCode);
    setWindowTitle(QStringLiteral("ASSESSMENT ENTRY"));
}

// ---- the line entry --------------------------------------------------------------------

bool frmAssessmentEntry::CompleteRow(int row) const
{
    for (int c : {kDept, kCode, kQty, kPrice})
        if (cell(row, c).isEmpty())
            return false;
    return !HospitalSettings.IsShowAmount || cellNumber(cell(row, kAmount)) > 0;
}

bool frmAssessmentEntry::CheckDepartment(const QString& code) const
{
    if (code.trimmed().isEmpty())
        return false;
    for (const QLabel* label : lblDepartment)
        if (code == label->text().left(2))
            return true;
    return false;
}

bool frmAssessmentEntry::departmentEnter(int row)
{
    const QString typed = txtEntry->text();
    if (!CheckDepartment(typed.trimmed())) {
        MsgBox(QStringLiteral("Department code does not exist."), vbInformation, kNotification);
        return false;
    }
    setCell(row, kDept, typed);
    entry->locked[1] = kDescription;
    entry->locked[2] = kAmount;
    entry->locked[3] = typed.trimmed() == QLatin1String("MD") || Shell.AllowPriceEdit ? 0 : kPrice;
    return true;
}

bool frmAssessmentEntry::doctorEnter(int row)
{
    if (!findDoctor(row))
        return false;
    setCell(row, kQty, QStringLiteral("1"));
    setCell(row, kPrice, QStringLiteral("0"));
    setCell(row, kLookedUpPrice, cell(row, kPrice));
    return true;
}

bool frmAssessmentEntry::stockEnter(int row, const QString& dept)
{
    if (!findStockItem(row, false))
        return false;
    const clsDrugItem& drug = Components.DrugLookup->Drug;
    describeStockItem(row);
    // A walk-in pays the out-patient price, and a package its class "A" rate:
    // the patient selected last has nothing to do with this person.
    StockPriceInputs prices;
    prices.department = dept;
    prices.itemCode = drug.DrugCode;
    prices.patientType = QStringLiteral("O");
    prices.sellingPriceOut = drug.Invent.SellingPriceOut;
    if (isPackageCode(drug.DrugCode))
        prices.packageRate = GetPackageRate(drug.DrugCode, QStringLiteral("A"));
    setCell(row, kPrice, stockUnitPrice(prices));
    setCell(row, kLocation, Shell.RevenueLocationID);
    finishLookup(row, dept);
    return true;
}

bool frmAssessmentEntry::serviceEnter(int row, const QString& dept)
{
    if (!findService(row, dept, QStringLiteral("Can't charge the same item.")))
        return false;
    const clsOtherRevenueRecord& record = Components.CodeSearch->OtherRevenueRecord;
    setCell(row, kPrice, record.RateA);
    finishLookup(row, dept);
    return true;
}

bool frmAssessmentEntry::quantityEnter(int row)
{
    const QString typed = txtEntry->text();
    QString refusal;
    if (cellNumber(typed) <= 0)
        refusal = QStringLiteral("Quantity should be greater than zero.");
    else if (!IsAllDigits(typed))
        refusal = QStringLiteral("You are only allowed to enter whole number for quantity.");
    else
        refusal = tooLargeToPost(cellNumber(typed), cellNumber(typed) * cellNumber(cell(row, kPrice)),
                                 cell(row, kDescription));
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbInformation, kNotification);
        txtEntry->hide();
        return false;
    }
    setCell(row, kAmount, lineAmountText(cellNumber(typed) * cellNumber(cell(row, kPrice))));
    setCell(row, kQty, typed);
    return true;
}

bool frmAssessmentEntry::unitPriceEnter(int row)
{
    const QString typed = txtEntry->text();
    if (refuseUnreadablePrice(row, typed))
        return false;
    if (cellNumber(typed) <= 0) {
        MsgBox(QStringLiteral("Quantity should be greater than zero."), vbInformation, kNotification);
        return false;
    }
    if (const QString refusal = tooLargeToPost(cellNumber(cell(row, kQty)),
                                               cellNumber(typed) * cellNumber(cell(row, kQty)), cell(row, kDescription));
        !refusal.isEmpty()) {
        MsgBox(refusal, vbInformation, kNotification);
        return false;
    }
    setCell(row, kAmount, lineAmountText(cellNumber(typed) * cellNumber(cell(row, kQty))));
    setCell(row, kPrice, typed);
    return true;
}

// ---- the buttons ------------------------------------------------------------------------

void frmAssessmentEntry::ignoreLines()
{
    // Line 1 emptied, number included; every other line goes.
    setCell(1, 0, QString());
    DeleteRow(1);
    while (mshflexEntry->Rows() > 2)
        DeleteRow(2);
    txtEntry->setFocus();
}

void frmAssessmentEntry::save()
{
    const FlexGrid& g = *mshflexEntry;
    if (txtName->text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the patient`s name."), vbExclamation, kNotification);
        txtName->setFocus();
        return;
    }
    if (g.Rows() == 2) {
        MsgBox(QStringLiteral("Can't save a blank charge! Please enter charges first."), vbExclamation,
               kNotification);
        txtEntry->setFocus();
        return;
    }
    // A described line that cannot be saved would otherwise vanish with the grid.
    for (int r = 1; r < g.Rows(); ++r) {
        if (!cell(r, kDescription).trimmed().isEmpty() && !CompleteRow(r)) {
            MsgBox(cell(r, kDescription).trimmed() +
                       QStringLiteral(" is not complete. Please complete or delete it before saving."),
                   vbInformation, kNotification);
            return;
        }
    }
    if (const QString refusal = firstLineTooLarge(g.Rows(), kDescription, kQty, kAmount,
                                                  [this](int r, int c) { return cell(r, c); });
        !refusal.isEmpty()) {
        MsgBox(refusal, vbInformation, kNotification);
        return;
    }
    {
        frmTransaction_UserValidation validation(this);
        showModal(validation);
    }
    if (Shell.ValidatedUserID.isEmpty())
        return;
    GetServerDate();
    if (HasICRow(g))
        AskRequestingDoctor(QString(), this);
    const QString when = chargeDateTime(Shell.ServerDateTime);
    const QString name = txtName->text();
    QString number;
    // The number, the staging and every line stand or fall together.
    const bool committed = RunInTransaction(
        [&](db::Connection& conn) {
            number.clear(); // a rerun after a deadlock starts over
            const int lines = g.Rows() - 1;
            for (int r = 1; r <= lines; ++r) {
                if (!CompleteRow(r))
                    continue;
                if (number.isEmpty()) {
                    const auto taken = TakeChargeSlipNumber();
                    if (!taken)
                        throw NoSlipNumber();
                    number = *taken;
                    ClearAssessmentPrint(conn, number);
                }
                AppendAssessmentLine(conn, {kCash, kCash, name, when, cell(r, kCode), cell(r, kQty), number,
                                            cell(r, kAmount), Shell.ValidatedUserID, cell(r, kDept),
                                            RequestingDoctor.RequestingDoctorCode,
                                            RequestingDoctor.RequestingDoctorName});
            }
        },
        [](const std::exception& e) {
            if (dynamic_cast<const NoSlipNumber*>(&e))
                ShowNoChargeSlipCounter();
            else
                ShowErrorMessage(e);
        });
    if (!committed) {
        Charges.SlipNumberTaken = false;
        return;
    }
    mshflexEntry->Clear();
    Form_Load();
    txtEntry->setFocus();
    if (number.isEmpty())
        return; // no complete line: nothing written, nothing to print
    StageAssessmentPrint(sharedConnection(), number, false);
    showSlip(number, name, QStringLiteral("Print Assessment Slip"));
}

void frmAssessmentEntry::showSlip(const QString& number, const QString& name, const QString& caption)
{
    // The ward is the one the receivable update loaded last (empty until then).
    const ReportParams values{number,
                              Shell.ServerDateTime.toString(QStringLiteral("MM/dd/yyyy")),
                              name,
                              kCash,
                              kCash,
                              QStringLiteral("ER/OPD"),
                              Shell.ServerDateTime.toString(QStringLiteral("hh:mm:ss AP")),
                              QString(),
                              Shell.PatientWardName};
    OpenReport(reportPath(QStringLiteral("Assessment_Slip.RPT")), values);
    ShowReport(false, caption, false, false);
}

// ---- the list -----------------------------------------------------------------------------

void frmAssessmentEntry::LoadAssessmentList()
{
    Get_Charges();
}

db::Recordset frmAssessmentEntry::openList()
{
    return OpenCashAssessments(sharedConnection(), txtId->text());
}

void frmAssessmentEntry::mshflexList_Click()
{
    cmdOption[0]->setEnabled(true);
    cmdOption[1]->setEnabled(true);
}

void frmAssessmentEntry::reprint()
{
    const FlexGrid& list = *mshflexList;
    const int row = list.Row();
    if (row < 1 || !list.isEnabled())
        return;
    const QString number = list.TextMatrix(row, 6).trimmed();
    StageAssessmentPrint(sharedConnection(), number, true);
    showSlip(number, list.TextMatrix(row, 2).trimmed(), QStringLiteral("Reprint Assessment Slip"));
}

// ---- activation -------------------------------------------------------------------------

void frmAssessmentEntry::showEvent(QShowEvent* event)
{
    // The list waits for its button.
    QDialog::showEvent(event);
    if (!txtEntry->isHidden())
        txtEntry->setFocus();
}

void frmAssessmentEntry::changeEvent(QEvent* event)
{
    // Coming back to the window does not read the list again either.
    QDialog::changeEvent(event);
}
