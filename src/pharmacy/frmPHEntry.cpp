#include "pharmacy/frmPHEntry.h"

#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/LineEntryGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Text.h"
#include "medication/MedicationNumbers.h"
#include "medication/MedicationStatements.h"
#include "pharmacy/PharmacyStatements.h"
#include "shell/accountchecks.h"
#include "shell/clsParameters.h"
#include "shell/examchecks.h"
#include "shell/frmMessage.h"
#include "shell/lineamount.h"
#include "shell/settings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

enum Column { Number = 0, Code = 1, Description = 2, Dosage = 3, Quantity = 4, Amount = 5, Remarks = 6,
              GenericFlag = 7, UnitPrice = 8, Stat = 9, Cols = 10 };
const QString Notification = QStringLiteral("Notification");

RequestPolicy pharmacyPolicy()
{
    RequestPolicy p;
    p.revenue = QStringLiteral("PH");
    p.location = QStringLiteral("20");
    p.caption = QStringLiteral("Pharmacy Request Entry");
    p.bandText = QStringLiteral(
        "Upon hitting the SAVE button, all entered requests will be shown in the list of pending requests (Nursing "
        "Activity) and Pharmacy department will be notified. Once processed, requests will be transferred to list of "
        "processed requests.");
    p.department = QStringLiteral("Pharmacy");
    p.emptyMessage = QStringLiteral("Please enter medicines to request.");
    p.dosageRequired = true;
    p.statCol = Stat;
    p.unitPriceCol = UnitPrice;
    p.genericCol = GenericFlag;
    p.statInvalid = QStringLiteral("Invalid entry! Please enter <Y> STAT and <N> Non STAT.");
    p.accessRetry = QStringLiteral("Entered request(s) will not be saved! \r\nDo you want to save and send the request(s)?");
    p.saveError = QStringLiteral("Error While Saving Pharmacy Requests  ");
    p.saveErrorButtons = vbOKOnly;
    p.formCaption = QStringLiteral("PHARMACY REQUEST FORM");
    return p;
}

QString numberText(double value) { return db::text::displayNumber(value); }

} // namespace

frmPHEntry::frmPHEntry(const PatientStay& stay, QWidget* parent) : RequestEntryWindow(pharmacyPolicy(), stay, parent)
{
    setObjectName(QStringLiteral("frmPHEntry"));
    entry->columns = {{0, false, {}},
                      {5, false, QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.")},
                      {35, false, {}},
                      {8, false, QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.")},
                      {3, true, QStringLiteral("Type Quantity to request then Press <Enter>.")},
                      {3, true, {}},
                      {30, false, QStringLiteral("Type additional remarks and then press <Enter>.")},
                      {0, false, {}},
                      {0, false, {}},
                      {1, false, QStringLiteral("Type Y if the medicine is STAT and N if it is Routine and then press <Enter>.")}};
    // The description comes only from a look-up; the quantity follows the
    // dosage where the hospital counts it by frequency.
    entry->locked[0] = HospitalSettings.PHQtyBaseFrequency ? Quantity : Number;
    entry->locked[1] = Description;
    entry->locked[2] = Amount;
    entry->locked[3] = GenericFlag;
    entry->locked[4] = UnitPrice;
    entry->locked[5] = HospitalSettings.CCUClinicalDFSTAT ? Stat : UnitPrice;
    entry->lastEntryCol = HospitalSettings.CCUClinicalDFSTAT ? Remarks : Stat;
    entry->enterRule = [this](int col) {
        bool accepted = false;
        reportErrors([&] { accepted = enterRule(col); });
        return accepted;
    };

    startGrid(QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |"),
              {0, 800, 4900, 800, 1000, amountShown() ? 800 : 0, 2200, 1, 1, 600}, {Code, Dosage, Quantity, Amount});
    lblMessage->setText(QStringLiteral("Type Item Code or first four(4) letters of Item Name then press <Enter>."));
}

bool frmPHEntry::enterRule(int col)
{
    FlexGrid& g = *mshflexEntry;
    const QString text = txtEntry->text();
    switch (col) {
    case Code:
        return enterCode();
    case Dosage:
        return enterDosage(text);
    case Quantity:
        return enterQuantity(text);
    case Remarks:
        g.setTextMatrix(g.Row(), Remarks, text);
        return true;
    case Stat:
        return enterStat(text);
    default:
        return true;
    }
}

bool frmPHEntry::enterDosage(const QString& text)
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    clsCodeSearch& search = *Components.CodeSearch;
    if (!search.SearchListing(text, clsCodeSearch::DosageList)) {
        MsgBox(QStringLiteral("Dosage code does not exist."), vbInformation, Notification);
        return false;
    }
    const QString quantity = search.DosageRecord.Frequency;
    if (HospitalSettings.AllowZeroOnHand) {
        const std::optional<double> stock = lineStock(row);
        if (stock && number(quantity) > *stock) {
            MsgBox(QStringLiteral("There is no enough stock left for ") + Components.DrugLookup->Drug.DrugName +
                       QStringLiteral(". Remaining stock is ") + numberText(*stock) +
                       QStringLiteral(". The system can't process the specified item."),
                   vbCritical, Notification);
            g.setTextMatrix(row, Dosage, QString());
            g.setTextMatrix(row, Quantity, QString());
            txtEntry->clear();
            txtEntry->hide();
            g.setCol(Dosage);
            entry->mshflexEntry_EnterCell();
            return false;
        }
    }
    g.setTextMatrix(row, Dosage, search.DosageRecord.ResultCode);
    writeQuantity(row, quantity);
    return true;
}

bool frmPHEntry::requestTests(const QString& code)
{
    const QString id = idNum();
    if (IsExamPending(id, code, policy().revenue) || ConfirmRepeatProcessed(id, code, policy().revenue) ||
        CheckUnadministeredMeds(code)) {
        DeleteRow();
        return false;
    }
    return true;
}

bool frmPHEntry::enterCode()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (txtEntry->text().trimmed() == QLatin1String("00")) {
        txtEntry->clear();
        return true;
    }
    bool picked = false;
    if (number(txtEntry->text()) <= 0) {
        const QString code = Components.DrugList->ShowList(*txtEntry, false);
        if (code.isEmpty())
            return false;
        txtEntry->setText(code);
        picked = true;
    }
    clsDrugItem& drug = Components.DrugLookup->Drug;
    const QString typed = txtEntry->text();
    if (HospitalSettings.ByGeneric && drug.Generic.Search(typed)) {
        if (!requestTests(typed))
            return false;
        g.setTextMatrix(row, Code, typed);
        g.setTextMatrix(row, Description,
                        drug.Generic.GenericName + QLatin1Char('(') + drug.Generic.ClassificationName + QLatin1Char(')'));
        g.setTextMatrix(row, Amount, QStringLiteral("0"));
        g.setTextMatrix(row, Remarks, remarksPreset());
        g.setTextMatrix(row, UnitPrice, QStringLiteral("0"));
        g.setTextMatrix(row, GenericFlag, QStringLiteral("1"));
        g.setTextMatrix(row, Stat, statPreset());
        // A generic name has no stock of its own.
        if (!picked && HospitalSettings.HighAlert)
            CheckHighAlert();
        return true;
    }
    if (!searchItem(typed)) {
        MsgBox(QStringLiteral("Code does not exist."), vbInformation, Notification);
        return false;
    }
    if (drug.Status) {
        MsgBox(QStringLiteral("Item is inactive. Please check build file of items."), vbExclamation, Notification);
        if (!(picked && !HospitalSettings.ByGeneric))
            DeleteRow();
        return false;
    }
    txtEntry->setText(drug.DrugCode);
    if (Check_Code(drug.DrugCode)) {
        MsgBox(QStringLiteral("Can't request the same medicine! Please check previous requests."), vbInformation,
               Notification);
        DeleteRow();
        return false;
    }
    if (!requestTests(drug.DrugCode))
        return false;
    const QString code = drug.DrugCode;
    const QString name = drug.DrugName;
    const QString description = HospitalSettings.AppendDrugDescCharge ? name + QLatin1Char(' ') + drug.Description : name;
    const double stock = drug.Invent.StockOnHand;
    const QString price = numberText(unitPrice(code));
    g.setTextMatrix(row, Code, code);
    g.setTextMatrix(row, Description, description);
    if (HospitalSettings.ByGeneric) {
        g.setTextMatrix(row, Dosage, QStringLiteral("PRN"));
        g.setTextMatrix(row, Quantity, QStringLiteral("1"));
    } else {
        g.setTextMatrix(row, GenericFlag, QStringLiteral("0"));
    }
    g.setTextMatrix(row, Remarks, remarksPreset());
    g.setTextMatrix(row, Stat, statPreset());
    g.setTextMatrix(row, UnitPrice, price);
    // A line that already holds a quantity is charged for all of it.
    if (g.TextMatrix(row, Quantity).isEmpty())
        g.setTextMatrix(row, Amount, lineAmountText(number(price)));
    else
        writeQuantity(row, g.TextMatrix(row, Quantity));
    if (picked && HospitalSettings.ByGeneric)
        return true;
    if (HospitalSettings.AllowZeroOnHand && stock <= 0) {
        MsgBox(QStringLiteral("There is no stock left for ") + name +
                   QStringLiteral(". The system can't process the specified item."),
               vbCritical, Notification);
        DeleteRow();
        return false;
    }
    if (HospitalSettings.HighAlert)
        CheckHighAlert();
    return true;
}

bool frmPHEntry::GetPatientAccount(const QString& id) { return chargedToCompany(sharedConnection(), id); }

bool frmPHEntry::CheckUnadministeredMeds(const QString& code)
{
    if (!HospitalSettings.ValidateUnusedMedClearance)
        return false;
    refreshPatientMedicines(sharedConnection(), idNum().trimmed());
    if (!HasNotAdministeredMeds(idNum(), code, 2))
        return false;
    MsgBox(QStringLiteral("Please administer previously requested medicines before requesting again. \r\n"
                          "Please check list of medicines for this patient."),
           vbInformation, Notification);
    return true;
}

void frmPHEntry::CheckHighAlert()
{
    const QString notice = highAlertNotice(sharedConnection(), txtEntry->text());
    if (notice.isEmpty())
        return;
    frmMessage message(this);
    message.cmdOption[1]->setText(QStringLiteral("OK"));
    message.cmdOption[1]->move(twips(3420), message.cmdOption[1]->y());
    message.cmdOption[0]->hide();
    message.lblMessage->setText(notice);
    message.lblMessage->setAlignment(Qt::AlignCenter);
    // The notice ends above the OK button it would otherwise lie over.
    message.lblMessage->setGeometry(message.lblMessage->x(), twips(540), message.lblMessage->width(),
                                    message.cmdOption[1]->y() - twips(540));
    message.Image1->move(message.Image1->x(), twips(60));
    showModal(message);
}
