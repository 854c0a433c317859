#include "assessments/frmCashAssessment.h"

#include "assessments/AssessmentPricing.h"
#include "assessments/AssessmentsStatements.h"
#include "charges/CellNumbers.h"
#include "charges/frmCdfViewing.h"
#include "charges/modCDF.h"
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/LineEntryGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "shell/accountchecks.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/globals.h"
#include "shell/lineamount.h"
#include "shell/modGlobals.h"
#include "shell/pricing.h"
#include "shell/settings.h"
#include "workspace/SubsystemWindows.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

const QString kNotification = QStringLiteral("Notification");

AssessmentPolicy cashPolicy()
{
    AssessmentPolicy p;
    p.entryCols = 15;
    p.numericPrice = true;
    p.stockByPatientType = true;
    p.statPerUnit = false;
    p.statOnTypedFee = false;
    p.remarks = false;
    p.modalSlip = false;
    p.confirmSave = true;
    p.refuseIncompleteLines = true;
    p.feeOnlyWithAmounts = true;
    p.revokeQuestion = false;
    p.listCols = 12;
    p.blankOnlyLine = QStringLiteral("Can't save a blank assessment. Please enter a charge first.");
    p.exitQuestion = QStringLiteral("Are you sure you want to leave Cash Assessment Entry?");
    p.saveRetry = QStringLiteral("Selected charge(s) will not be saved! ");
    p.saveRetryQuestion = QStringLiteral("Are you sure you want to save these Charge(s)?");
    p.saveRetryTitle = kNotification;
    p.reprintCaption = QStringLiteral("REPrint Assessment Slip");
    p.revokedText = QStringLiteral("Can't revoke this Assessment. It is already been REVOKED.");
    p.revokeRetryIcon = vbQuestion;
    return p;
}

} // namespace

frmCashAssessment::frmCashAssessment(QWidget* parent)
    : AssessmentWindow(QStringLiteral("frmCashAssessment"), QStringLiteral("Cash Assessment Entry"),
                       cashPolicy(), parent)
{
    setWindowFlags(Qt::Widget);
    setAttribute(Qt::WA_DeleteOnClose);
    entry->completeRule = [this](int row) { return CompleteRow(row) && roomForAnotherLine(); };
    connect(cmdCDF, &QPushButton::clicked, this, [this] {
        frmCdfViewing view(cdf_, this);
        showModal(view);
    });
    Form_Load();
}

frmCashAssessment::~frmCashAssessment() = default;

void frmCashAssessment::applyCashInputs(const SubsystemWindowInputs& in)
{
    applyInputs(in);
    if (!in.caption.isEmpty())
        setWindowTitle(in.caption);
    refreshCdf();
}

void frmCashAssessment::Form_Load()
{
    AssessmentWindow::Form_Load();
    refreshCdf();
}

void frmCashAssessment::refreshCdf()
{
    // The fund of the window's own patient, once the opener has handed it
    // over; a failure leaves the button off.
    cmdCDF->setEnabled(false);
    if (stay_.isEmpty())
        return;
    reportErrors([this] { cmdCDF->setEnabled(ComputeCdf(stay_.idNum, stay_.hospNum, cdf_)); });
}

bool frmCashAssessment::isOutPatient() const
{
    return txtId->text().trimmed().endsWith(QLatin1Char('B'));
}

bool frmCashAssessment::roomForAnotherLine() const
{
    const int most = HospitalSettings.AssessmentMaxItems;
    return most == 0 || mshflexEntry->Rows() <= most;
}

bool frmCashAssessment::stockEnter(int row, const QString& dept)
{
    const bool accepted = AssessmentWindow::stockEnter(row, dept);
    if (!cell(row, kCode).isEmpty()) {
        setCell(row, kARCode, GetARCode(dept.trimmed(), QStringLiteral("ERM"), QStringLiteral("1")));
        setCell(row, kLookedUpPrice, cell(row, kPrice));
    }
    return accepted;
}

bool frmCashAssessment::doctorEnter(int row)
{
    return findDoctor(row) && priceDoctorLine(row, kNotification, false);
}

bool frmCashAssessment::serviceEnter(int row, const QString& dept)
{
    if (!findService(row, dept, QStringLiteral("Can't charge the same Service.")))
        return false;
    const clsOtherRevenueRecord record = Components.CodeSearch->OtherRevenueRecord;
    if (Components.PatientSearch)
        Components.PatientSearch->Admission.Refresh();
    const QString letter = isOutPatient() ? QStringLiteral("A") : GetRoomClassification(txtRoom->text());
    if (const auto price = priceForRateClass(record, letter))
        setCell(row, kPrice, *price);
    finishLookup(row, dept);
    return zeroPriceCheck(row);
}

bool frmCashAssessment::zeroPriceCheck(int row)
{
    // Shown amounts let the nurse see a zero price; the save then refuses the line.
    return acceptPrice(row, QStringLiteral("Record(s) indicate that the amount of the item is zero. "),
                       kNotification, true);
}

bool frmCashAssessment::quantityEnter(int row)
{
    const QString dept = cell(row, kDept).trimmed();
    const QString typed = txtEntry->text();
    const double price = cellNumber(cell(row, kPrice));
    double amount = 0; // as the rules price the line, unrounded
    if (dept != QLatin1String("OX")) {
        if (refuseQuantity(row, typed, quantityRefusal(typed)) || stockShort(row, typed)) {
            backToQuantity();
            return false;
        }
        amount = cellNumber(typed) * price;
        setCell(row, kAmount, lineAmountText(amount));
        setCell(row, kQty, typed);
    } else {
        int consumed = 0;
        const OxygenAnswer answer = askPsiReading(row, typed, consumed);
        if (answer == OxygenAnswer::Refused) {
            backToQuantity();
            return false;
        }
        if (answer == OxygenAnswer::Reading) {
            setCell(row, kQty,
                    consumed > 0 ? QLatin1Char(' ') + QString::number(consumed) : QStringLiteral("1"));
            if (HospitalSettings.PSIOxygenComputationType == 1) {
                amount = price * cellNumber(cell(row, kQty));
            } else if (consumed <= 0) {
                setCell(row, kPSI, QStringLiteral("0"));
                clearLine(row, kInitialReading, kTank);
                amount = price;
            } else {
                amount = psiAmount(price, consumed);
            }
            setCell(row, kAmount, lineAmountText(amount));
        } else {
            amount = cellNumber(cell(row, kQty)) * price;
        }
    }
    statHolidayStep(row, amount);
    return true;
}

db::Recordset frmCashAssessment::openList()
{
    return OpenCashAssessments(sharedConnection(), txtId->text());
}

void frmCashAssessment::askRequestingDoctor()
{
    if (HasICRow(*mshflexEntry))
        AskRequestingDoctor(stay_.attendingDoctorCode, this);
}

void frmCashAssessment::showEvent(QShowEvent* event)
{
    AssessmentWindow::showEvent(event);
    if (activationHooked_)
        return;
    activationHooked_ = true;
    // Each time the nurse comes back to this child window the list is read again.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (QMdiArea* area = sub->mdiArea())
            connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
                if (active == sub)
                    reportErrors([this] { Get_Charges(); });
            });
}
