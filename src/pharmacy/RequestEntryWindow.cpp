#include "pharmacy/RequestEntryWindow.h"

#include "components/Components.h"
#include "components/clsDrug.h"
#include "controls/ChildWindows.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/LineEntryGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Text.h"
#include "medication/MedicationNumbers.h"
#include "pharmacy/PharmacyStatements.h"
#include "pharmacy/RequestForm.h"
#include "shell/accountchecks.h"
#include "shell/actinguser.h"
#include "shell/clsParameters.h"
#include "shell/dialogparts.h"
#include "shell/frmRequestingDoctor.h"
#include "shell/globals.h"
#include "shell/lineamount.h"
#include "shell/modGlobals.h"
#include "shell/settings.h"
#include "workspace/WorkspaceState.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

namespace {
const QString Notification = QStringLiteral("Notification");
enum Column { Number = 0, Code = 1, Description = 2, Dosage = 3, Quantity = 4, Amount = 5, Remarks = 6 };
constexpr int GridWidth = 11565;
} // namespace

RequestEntryWindow::RequestEntryWindow(RequestPolicy policy, const PatientStay& stay, QWidget* parent)
    : QDialog(parent), policy_(std::move(policy)), stay_(stay), formPatient_(requestFormPatient(stay))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(policy_.caption);
    setFont(QFont(QStringLiteral("Arial"), 8.25));
    setFixedSize(twips(11685), twips(6810) - twips(400));
    // The approval given for this window ends with it.
    bypass_ = Workspace.StatBypassActive && !Shell.SupervisorID.trimmed().isEmpty();

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setAutoFillBackground(true);
    setBackColor(*Shape1, 0xE0E0E0);
    setTwipsGeometry(*Shape1, 0, 0, 11685, 660);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(twips(420), twips(420)));
    setTwipsGeometry(*Image1, 120, 90, 480, 480);
    Label1 = new QLabel(policy_.bandText, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    setTwipsGeometry(*Label1, 720, 60, 10800, 560);

    mshflexEntry = new FlexGrid(this);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    setTwipsGeometry(*mshflexEntry, 60, 720, GridWidth, 4680);
    txtEntry = newEntryBox(this);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    lblMessage->setWordWrap(true);
    setTwipsGeometry(*lblMessage, 60, 5480, 7200, 600);

    const QString captions[] = {HospitalSettings.PrintPHCSRequest ? QStringLiteral("Save/&Print") : QStringLiteral("&Save"),
                                QStringLiteral("&Close"), QStringLiteral("&Delete")};
    for (int i = 0; i < 3; ++i) {
        cmdMedOption[i] = new QPushButton(captions[i], this);
        cmdMedOption[i]->setObjectName(QStringLiteral("cmdMedOption_%1").arg(i));
        cmdMedOption[i]->setAutoDefault(false);
        setTwipsGeometry(*cmdMedOption[i], 7440 + i * 1400, 5460, 1320, 620);
        connect(cmdMedOption[i], &QPushButton::clicked, this, [this, i] { cmdMedOption_Click(i); });
    }
    QFont bold = cmdMedOption[0]->font();
    bold.setBold(true);
    cmdMedOption[0]->setFont(bold);
    swallowApostrophe(*this);

    entry = new LineEntryGrid(*mshflexEntry, *txtEntry, *lblMessage, *this);
    entry->deleteKeyAction = [this] { deleteLine(); };
    centreOnScreen(*this);
}

RequestEntryWindow::~RequestEntryWindow() = default;

bool RequestEntryWindow::amountShown() const
{
    return HospitalSettings.IsShowAmount && !Parameters.HideCSPHRequestAmt();
}

void RequestEntryWindow::startGrid(const QString& format, const std::vector<int>& widths, std::vector<int> completeCols)
{
    entry->completeRule = [this, completeCols = std::move(completeCols)](int row) {
        for (int c : completeCols)
            if (mshflexEntry->TextMatrix(row, c).isEmpty())
                return false;
        return true;
    };
    FlexGrid& g = *mshflexEntry;
    g.Clear();
    g.setFormatString(format);
    g.setCols(int(widths.size()));
    g.setRows(2);
    g.setTextMatrix(1, Number, QStringLiteral("1"));
    for (int c = 0; c < int(widths.size()); ++c)
        g.setColWidth(c, widths[size_t(c)]);
    g.setTextMatrix(0, policy_.statCol, QStringLiteral("STAT"));
    // End stops short of the carriers and STAT at the end of the line: from
    // the remarks it stays where it is.
    entry->endLastCol = g.Cols() - 3;
    entry->start();
}

QString RequestEntryWindow::idNum() const { return stay_.idNum; }

QString RequestEntryWindow::statPreset() const
{
    return HospitalSettings.CCUClinicalDFSTAT ? QStringLiteral("Y") : QStringLiteral("N");
}

QString RequestEntryWindow::remarksPreset() const
{
    return HospitalSettings.CCUClinicalDFSTAT ? HospitalSettings.CCUAutoRemarks : QString();
}

bool RequestEntryWindow::searchItem(const QString& code)
{
    clsDrugItem& drug = Components.DrugLookup->Drug;
    if (Parameters.InventoryRoomClassRate())
        return drug.SearchDrug(code, policy_.location, QVariant(), idNum());
    return drug.SearchDrug(code, policy_.location);
}

double RequestEntryWindow::unitPrice(const QString& code)
{
    const clsDrugItem& drug = Components.DrugLookup->Drug;
    // A company account takes the item's own company price; an item without
    // one is charged its selling price, never another item's company price.
    if (HospitalSettings.IsCompanyPrice && chargedToCompany(sharedConnection(), idNum()))
        if (const std::optional<double> price = readCompanyPrice(sharedConnection(), code, policy_.location))
            return *price;
    return drug.Invent.SellingPriceIn;
}

std::optional<double> RequestEntryWindow::lineStock(int row)
{
    const FlexGrid& g = *mshflexEntry;
    if (policy_.genericCol >= 0 && g.TextMatrix(row, policy_.genericCol).trimmed() == QLatin1String("1"))
        return std::nullopt;
    const QString code = g.TextMatrix(row, Code).trimmed();
    if (code.isEmpty() || !searchItem(code))
        return std::nullopt;
    return Components.DrugLookup->Drug.Invent.StockOnHand;
}

void RequestEntryWindow::writeQuantity(int row, const QString& quantity)
{
    FlexGrid& g = *mshflexEntry;
    g.setTextMatrix(row, Quantity, quantity);
    g.setTextMatrix(row, Amount, lineAmountText(number(quantity) * number(g.TextMatrix(row, policy_.unitPriceCol))));
}

bool RequestEntryWindow::enterQuantity(const QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    auto refuse = [&](const QString& message) {
        MsgBox(message, vbInformation, Notification);
        txtEntry->clear();
        txtEntry->hide();
        g.setCol(Quantity);
        entry->mshflexEntry_EnterCell();
        return false;
    };
    if (number(text) <= 0)
        return refuse(QStringLiteral("Quantity should be greater than zero(0)."));
    if (!IsAllDigits(text))
        return refuse(QStringLiteral("You are only allowed to enter whole number for quantity."));
    if (const QString tooLarge = quantityTooLarge(number(text), number(text) * number(g.TextMatrix(row, policy_.unitPriceCol)));
        !tooLarge.isEmpty())
        return refuse(tooLarge);
    if (HospitalSettings.AllowZeroOnHand) {
        const std::optional<double> stock = lineStock(row);
        if (stock && number(text) > *stock) {
            g.setTextMatrix(row, Quantity, QString());
            return refuse(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") +
                          db::text::displayNumber(*stock));
        }
    }
    writeQuantity(row, text);
    return true;
}

bool RequestEntryWindow::enterStat(const QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const QString t = text.trimmed().toUpper();
    if (t != QLatin1String("Y") && t != QLatin1String("N")) {
        MsgBox(policy_.statInvalid, vbInformation, Notification);
        g.setTextMatrix(g.Row(), policy_.statCol, statPreset());
        return false;
    }
    g.setTextMatrix(g.Row(), policy_.statCol, text);
    return true;
}

bool RequestEntryWindow::Check_Code(const QString& code) const
{
    const FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows() - 1; ++r)
        if (r != g.Row() && g.TextMatrix(r, Code).trimmed() == code.trimmed())
            return true;
    return false;
}

void RequestEntryWindow::DeleteRow()
{
    FlexGrid& g = *mshflexEntry;
    txtEntry->clear();
    const int row = g.Row();
    if (row < g.Rows() - 1 && g.Rows() > 2) {
        g.RemoveItem(row);
    } else {
        for (int c = Code; c < g.Cols(); ++c)
            g.setTextMatrix(row, c, QString());
    }
    g.setRow(g.Rows() - 1);
    g.setCol(Code);
    entry->mshflexEntry_EnterCell();
}

void RequestEntryWindow::cmdMedOption_Click(int index)
{
    try {
        switch (index) {
        case 0:
            save();
            break;
        case 1:
            closeWindow();
            break;
        case 2:
            deleteLine();
            break;
        }
    } catch (const std::exception& e) {
        MsgBox(policy_.saveError + errorText(e), policy_.saveErrorButtons, policy_.saveErrorTitle);
    }
}

bool RequestEntryWindow::mayLoseLines()
{
    return mshflexEntry->TextMatrix(1, Description).isEmpty() ||
           MsgBox(QStringLiteral("You will lose entered requests. Do you want to close the window?"),
                  vbYesNo + vbExclamation, QStringLiteral("Confirmation")) != vbNo;
}

void RequestEntryWindow::closeWindow()
{
    if (mayLoseLines())
        reject();
}

void RequestEntryWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The nurse types the first item code at once.
    if (!txtEntry->isHidden())
        txtEntry->setFocus();
}

void RequestEntryWindow::closeEvent(QCloseEvent* event)
{
    // A close the window system offers (its title bar, Alt+F4) asks as Close does.
    if (!closingWithoutQuestions() && !mayLoseLines()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void RequestEntryWindow::deleteLine()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (!entry->QualifiedRow(row)) {
        MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation, Notification);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to delete ") + g.TextMatrix(row, Description) + QLatin1Char('?'),
               vbYesNo + vbQuestion, QStringLiteral("Confirmation")) == vbYes) {
        if (g.Rows() < 3) {
            txtEntry->clear();
            for (int c = Code; c < g.Cols(); ++c)
                g.setTextMatrix(row, c, QString());
        } else {
            g.RemoveItem(row);
            --entry->lineCounter;
            txtEntry->setText(g.TextMatrix(g.Row(), g.Col()));
        }
        txtEntry->hide();
    }
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, Number, QString::number(r));
}

bool RequestEntryWindow::save()
{
    FlexGrid& g = *mshflexEntry;
    if (IsAccountClosed(stay_))
        return false;
    if (IsDepartmentCleared(stay_.idNum, policy_.revenue)) {
        MsgBox(QStringLiteral("Patient is already cleared by (%1 Department). ").arg(policy_.department) +
                   QStringLiteral("If you have requests to make, notify the Billing staff") +
                   QStringLiteral(" immediately for further instructions."),
               vbInformation, Notification);
        return false;
    }
    if (HospitalSettings.NoRequestingAfterFinalNotice && HasDischargeNotice(stay_.idNum)) {
        MsgBox(QStringLiteral("Final discharge order was already sent for ") + formPatient_.name +
                   QStringLiteral(".\r\n\r\nYou have to revoke the discharge order to send additional requests."),
               vbCritical, Notification);
        return false;
    }
    if (g.TextMatrix(1, Description).isEmpty()) {
        MsgBox(policy_.emptyMessage, vbInformation, Notification);
        return false;
    }
    for (int r = 1; r < g.Rows(); ++r) {
        const QString description = g.TextMatrix(r, Description);
        if (policy_.dosageRequired && !description.trimmed().isEmpty() && g.TextMatrix(r, Dosage).trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Please provide dosage for ") + description + QLatin1Char('.'), vbInformation,
                   Notification);
            return false;
        }
        if (!description.isEmpty() && g.TextMatrix(r, Quantity).isEmpty()) {
            MsgBox(QStringLiteral("Please enter quantity to request for ") + description + QLatin1Char('.'),
                   vbInformation, Notification);
            txtEntry->hide();
            txtEntry->clear();
            return false;
        }
    }
    frmRequestingDoctor doctor(stay_.attendingDoctorCode, this);
    showModal(doctor);
    if (!ValidateActingUser(0, policy_.accessRetry, vbYesNo + vbInformation))
        return false;
    GetServerDate();

    RequestSave common;
    common.hospNum = stay_.hospNum;
    common.idNum = stay_.idNum;
    common.patientType = stay_.patientType;
    common.requestDate = formatDateTimeAmPm(Shell.ServerDateTime);
    common.revenue = policy_.revenue;
    common.doctorCode = RequestingDoctor.RequestingDoctorCode;
    common.doctorName = RequestingDoctor.RequestingDoctorName;
    common.userId = Shell.ValidatedUserID;
    common.station = Shell.StationCode;
    if (bypass_) {
        common.supervisorId = Shell.SupervisorID;
        common.bypassReason = Shell.CancelReason;
    }
    std::vector<RequestLine> lines;
    for (int r = 1; r < g.Rows(); ++r)
        if (entry->CompleteRow(r))
            lines.push_back({g.TextMatrix(r, Code), g.TextMatrix(r, Description), g.TextMatrix(r, Dosage),
                             g.TextMatrix(r, Quantity), g.TextMatrix(r, Amount), g.TextMatrix(r, Remarks),
                             g.TextMatrix(r, policy_.statCol),
                             policy_.genericCol >= 0 ? g.TextMatrix(r, policy_.genericCol) : QStringLiteral("0")});
    saveRequests(sharedConnection(), common, lines);
    if (HospitalSettings.PrintPHCSRequest)
        printForm();
    accept();
    return true;
}

void RequestEntryWindow::printForm()
{
    try {
        showRequestForm(requestFormParameters(false, formPatient_, policy_.revenue, QString()), policy_.formCaption);
    } catch (const std::exception& e) {
        // The requests are saved: the window closes all the same.
        if (policy_.formErrorAsWarning)
            MsgBox(errorText(e) + QStringLiteral("\r\n\r\nPlease notify your IT Department."), vbInformation,
                   QStringLiteral("Warning"));
        else
            ShowErrorMessage(e);
    }
}

void RequestEntryWindow::done(int result)
{
    // A supervisor's by-pass approval covers this window's requests only.
    if (bypass_)
        Shell.SupervisorID.clear();
    QDialog::done(result);
}
