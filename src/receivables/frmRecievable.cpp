#include "receivables/frmRecievable.h"

#include "components/PersonName.h"
#include "assessments/AssessmentPricing.h"
#include "charges/CellNumbers.h"
#include "charges/ChargeSlips.h"
#include "charges/ChargesState.h"
#include "charges/ChargesStatements.h"
#include "charges/LineCredits.h"
#include "charges/PostedChargesList.h"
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
#include "db/Text.h"
#include "receivables/ReceivablesState.h"
#include "receivables/ReceivablesStatements.h"
#include "receivables/frmSearchRecievable.h"
#include "shell/accountchecks.h"
#include "shell/actinguser.h"
#include "shell/clsParameters.h"
#include "shell/globals.h"
#include "shell/lineamount.h"
#include "shell/modGlobals.h"
#include "shell/pricing.h"
#include "shell/rights.h"
#include "shell/settings.h"
#include "workspace/PatientListHost.h"
#include "workspace/WorkspaceState.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int kEntryCols = 16;

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kCrLf = QStringLiteral("\r\n");

QPointer<frmRecievable> theWindow;

QString personName(const clsPatientInfo& p)
{
    return ::personName(p.Lastname, p.FirstName, p.MiddleName);
}

QString birthDate(const QDateTime& value)
{
    return value.isNull() || !value.isValid() ? QString() : dateText(value);
}

QString stayDate(const QDateTime& value)
{
    return value.isNull() ? QString() : formatDateTimeAmPm(value);
}

} // namespace

// What the receivable search and header load overwrite of the values the
// patient list and the workspace publish, with the stays they belonged to.
namespace {

bool sameStayId(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

frmRecievable* frmRecievable::Loaded()
{
    return theWindow.data();
}

frmRecievable::frmRecievable(QWidget* parent)
    : QWidget(parent),
      ChargeEntryForm(*this, QStringLiteral("Are you sure you want to leave Receivable Entry?"))
{
    theWindow = this;
    setAttribute(Qt::WA_DeleteOnClose);
    shapeWindow(QStringLiteral("frmRecievable"), QStringLiteral("Receivable Update"));
    buildHeader();

    fraCharges = new QGroupBox(this);
    fraCharges->setObjectName(QStringLiteral("fraCharges"));
    setTwipsGeometry(*fraCharges, 0, 1230, 9735, 2985);
    buildEntryGrid(*fraCharges, 60, 90);
    // Search Patient, Delete, Save, Ignore, Exit from the top, then Refresh below the list.
    buildCommandButtons(Command1, {{"&Save", 9840, 2160, 1995, [this] { save(); }},
                                   {"&Ignore", 9840, 2570, 1995, [this] { ignoreLines(); }},
                                   {"E&xit", 9840, 2980, 1995, [this] { exitWindow(); }},
                                   {"Search Patient", 9840, 1340, 1995, [this] { searchPatient(); }},
                                   {"&Delete", 9840, 1750, 1995, [this] { deleteLine(); }},
                                   {"&Refresh", 10320, 7080, 1515, [this] { Get_Charges(); }}});
    Command1[0]->setEnabled(false);
    buildMessageFrame(3400);
    buildDepartmentList();
    buildDepartmentCodeLabel();
    buildPostedList(QStringLiteral("No Charges Entered"), 4000, 3800);
    buildOptionButtons("Re&print", "Revoke", 7080);
    buildNote(QStringLiteral("Note  :  To cancel charges, click on the list of charges entered.Use the "
                             "Arrow Keys to choose and then press the Enter Key or Double Click the "
                             "Charges.."),
              6900, 435);

    buildLineEntry();
    entry->renumberOnDelete = true; // F3 takes the line it is pressed on
    entry->blankLedNumbers = true;
    entry->promptOnLocked = true;
    entry->arrowsInBox = true;
    entry->lastEntryCol = kQty;
    entry->enterCellRule = [this] {
        const int row = mshflexEntry->Row(), col = mshflexEntry->Col();
        // No box past the department while it is empty, nor past the
        // description while the line has none.
        if ((col > kDept && cell(row, kDept).isEmpty()) || (col > kDescription && cell(row, kDescription).isEmpty())) {
            txtEntry->hide();
            return false;
        }
        // The box never shows over a hidden column.
        if (col > kAmount || mshflexEntry->ColWidth(col) <= 0) {
            txtEntry->hide();
            return false;
        }
        return true;
    };
    swallowApostrophe(*this);
    Form_Load();
}

frmRecievable::~frmRecievable() = default;

void frmRecievable::Form_Load()
{
    Charges.SlipNumberTaken = false;
    Receivables.ReceivableHospNum.clear();
    Receivables.ReceivableIDNum.clear();
    Receivables.ReceivableMembership.clear();
    Receivables.ReceivableGuarantor.clear();
    Receivables.ReceivableAdmissionType.clear();
    useChargePrompts(true);
    txtEntry->clear();
    LoadSettings();
    shapeEntryGrid(kEntryCols, QStringLiteral(" 1"), kEntryCols - 1);
    entry->start();
    mshflexList->setEnabled(false);
    LoadDepartmentCodes();
}

void frmRecievable::LoadDepartmentCodes()
{
    lvwDepartments->clear();
    for (const auto& d : ChargingDepartments(sharedConnection()))
        new QTreeWidgetItem(lvwDepartments, {d.first, d.second});
}

void frmRecievable::clearHeader()
{
    for (QLineEdit* box : frame3->findChildren<QLineEdit*>())
        box->clear();
}

void frmRecievable::LoadReceivableHeader()
{
    clearHeader();
    // Loading the header is this window's taking of its stay: the component
    // is pointed at it here, and nothing later reads the component's stay.
    clsPatientSearch& search = patientSearch();
    const QString idNum = Receivables.ReceivableIDNum;
    PatientStay stay;
    stay.idNum = idNum.trimmed();
    stay.hospNum = Receivables.ReceivableHospNum.trimmed();
    stay.guarantor = Receivables.ReceivableGuarantor;
    if (!isOutPatientNumber(idNum.trimmed())) {
        ReceivablePatientType = QStringLiteral("I");
        if (search.ValidateAdmission(idNum)) {
            const clsAdmission& a = search.Admission;
            txtPatient->setText(personName(a.Patient));
            txtSex->setText(a.Patient.Sex);
            txtStatus->setText(a.Patient.CivilStatus.Description);
            txtDob->setText(birthDate(a.Patient.BirthDate));
            txtDiagnosis->setText(a.History.AdmittingDiagnosis);
            Shell.PatientWardName = a.Room.Station.Description;
            txtAge->setText(a.Age);
            txtPno->setText(a.HospitalNumber);
            txtId->setText(a.IDNumber);
            txtRoom->setText(a.Room.RoomID);
            Workspace.PatientRateClass = a.Room.RoomClassID;
            stay.rateClass = a.Room.RoomClassID;
            stay.room = a.Room.RoomID;
            stay.attendingDoctorCode = a.AttendingDoctor1.Code;
            stay.account = a.Account.AccountNumber;
            stay.admitted = dateText(a.AdmissionDate);
            stay.discharged = a.DischargeDate.isNull() ? QString() : dateText(a.DischargeDate);
            txtDateAdmitted->setText(stayDate(a.AdmissionDate));
            txtDateDischarged->setText(stayDate(a.DischargeDate));
            txtDoctor1->setText(a.AdmittingDoctor.CompleteName);
            txtDoctor2->setText(a.AttendingDoctor1.CompleteName);
            txtDoctor3->setText(a.AttendingDoctor2.CompleteName);
            if (search.PatientMaster.LoadPatient(txtPno->text())) {
                Workspace.WorkspacePatientAddress = search.PatientMaster.Address.CompleteAddress;
                Workspace.SelectedAccountNum = a.Account.AccountNumber;
                stay.address = search.PatientMaster.Address.CompleteAddress;
                txtBloodType->setText(search.PatientMaster.BloodType);
            }
            if (const auto diet = AdmissionDiet(sharedConnection(), txtId->text()))
                txtAdiet->setText(*diet);
        }
    } else {
        ReceivablePatientType = QStringLiteral("O");
        clsOutPatient& visit = search.PatientClass.clsOutPatient;
        if (visit.OpenOutPatient(idNum, Receivables.ReceivableHospNum)) {
            Workspace.PatientRateClass = QStringLiteral("A");
            Workspace.SelectedRoomID = QStringLiteral("OPD");
            stay.rateClass = QStringLiteral("A");
            stay.room = QStringLiteral("OPD");
            stay.account = visit.Account.AccountNumber;
            stay.admitted = dateText(visit.AdmissionDate);
            stay.discharged = visit.DischargeDate.isNull() ? QString() : dateText(visit.DischargeDate);
            const clsPatientInfo& p = visit.Patient;
            if (!p.HospitalNumber.isEmpty()) {
                txtPatient->setText(personName(p));
                txtSex->setText(p.Sex);
                txtStatus->setText(p.CivilStatus.Description);
                txtDob->setText(birthDate(p.BirthDate));
                txtAge->setText(p.Age);
                txtPno->setText(p.HospitalNumber);
                txtRoom->setText(QStringLiteral("ER/OPD"));
                Shell.PatientWardName = QStringLiteral("ER/OP Department");
                Workspace.SelectedAccountNum = visit.Account.AccountNumber;
                txtId->setText(visit.IDNumber);
                txtDoctor1->setText(visit.Doctor1.CompleteName);
                txtDoctor3->setText(visit.Doctor3.CompleteName);
            }
            txtDoctor2->setText(visit.Doctor1.CompleteName);
            txtDateAdmitted->setText(stayDate(visit.AdmissionDate));
            txtDateDischarged->setText(stayDate(visit.DischargeDate));
        }
    }
    if (const auto m = MembershipAndAdmissionType(sharedConnection(), txtId->text())) {
        Receivables.ReceivableMembership = m->first;
        Receivables.ReceivableAdmissionType = m->second;
    }
    stay.patientType = ReceivablePatientType;
    stay.patientName = txtPatient->text();
    stay.phicMembership = Receivables.ReceivableMembership;
    stay.admissionType = Receivables.ReceivableAdmissionType;
    stay_ = stay;
    for (QLineEdit* box : frame3->findChildren<QLineEdit*>())
        box->setCursorPosition(0); // long texts show their start
}

bool frmRecievable::HasDuplicateKeys(const QStringList& keys)
{
    // Whole keys, line by line: a key that merely occurs inside the joined
    // keys of other lines is no duplicate.
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i].isEmpty())
            continue;
        for (int j = i + 1; j < keys.size(); ++j)
            if (keys[j] == keys[i])
                return true;
    }
    return false;
}

bool frmRecievable::HasDuplicateRows() const
{
    QStringList keys;
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        keys << cell(r, kDept).trimmed() + cell(r, kCode).trimmed() + cell(r, kDescription).trimmed();
    return HasDuplicateKeys(keys);
}

// ---- the entry grid ------------------------------------------------------------------

void frmRecievable::AddRow(int row)
{
    entry->AddRow(row);
}

// ---- Enter on the line editor ----------------------------------------------------------

bool frmRecievable::enterRule(int col)
{
    const int row = mshflexEntry->Row();
    // An unexpected failure leaves the line as it was before the key.
    QStringList before;
    for (int c = 0; c < kEntryCols; ++c)
        before << cell(row, c);
    try {
        return ChargeEntryForm::enterRule(col);
    } catch (...) {
        if (row < mshflexEntry->Rows())
            for (int c = 0; c < kEntryCols; ++c)
                setCell(row, c, before[c]);
        throw;
    }
}

bool frmRecievable::departmentEnter(int row)
{
    if (!acceptDepartment(row, QStringLiteral("Department code does not exist."), false))
        return false;
    // The locks hold window-wide until the next department is accepted.
    const bool doctor = cell(row, kDept).trimmed() == QLatin1String("MD");
    entry->locked[1] = kDescription;
    entry->locked[2] = kAmount;
    entry->locked[3] = doctor ? 0 : kPrice;
    return true;
}

bool frmRecievable::stockEnter(int row, const QString& dept)
{
    if (!lookUpStockItem(true))
        return false;
    if (refuseStockless()) {
        mshflexEntry->update();
        return false;
    }
    if (!acceptStockCode(row))
        return false;
    describeStockItem(row);
    const clsDrugItem& drug = Components.DrugLookup->Drug;
    setCell(row, kQty, QStringLiteral("1"));
    // By patient type alone: no package or site rule on a late charge.
    const double price =
        ReceivablePatientType == QLatin1String("I") ? drug.Invent.SellingPriceIn : drug.Invent.SellingPriceOut;
    setCell(row, kPrice, plainNumber(price));
    setCell(row, kAmount, lineAmountText(cellNumber(cell(row, kQty)) * price));
    setCell(row, kLocation, Shell.RevenueLocationID);
    setCell(row, kARCode, GetARCode(dept.trimmed(), QStringLiteral("ICU"), QStringLiteral("3")));
    setCell(row, kLookedUpPrice, cell(row, kPrice));
    return zeroPriceCheck(row);
}

bool frmRecievable::doctorEnter(int row)
{
    return findDoctor(row) && priceDoctorLine(row, kNotification, false);
}

bool frmRecievable::serviceEnter(int row, const QString& dept)
{
    if (!findService(row, dept, QStringLiteral("Can't charge the same Service.")))
        return false;
    const clsOtherRevenueRecord record = Components.CodeSearch->OtherRevenueRecord;
    if (Components.PatientSearch)
        Components.PatientSearch->Admission.Refresh();
    // The class of the stay in the header, whatever the list or another
    // search has published since.
    QString rateClass = stay_.rateClass;
    if (Parameters.EnableHMORate() && IsHMOPatient(txtId->text()))
        rateClass = QStringLiteral("H");
    if (const auto price = priceForRateClass(record, rateClass))
        setCell(row, kPrice, *price);
    setCell(row, kARCode, GetARCode(dept.trimmed(), QStringLiteral("ICU"), QStringLiteral("3")));
    setCell(row, kQty, QStringLiteral("1"));
    setCell(row, kLookedUpPrice, cell(row, kPrice));
    setCell(row, kAmount, lineAmountText(cellNumber(cell(row, kQty)) * cellNumber(cell(row, kPrice))));
    return zeroPriceCheck(row);
}

bool frmRecievable::zeroPriceCheck(int row)
{
    return acceptPrice(row, QStringLiteral("Record(s) indicate that the amount of the item is zero! "),
                       kNotification, true);
}

// Puts the cursor on column 1 of the line after `row` (the same line for -1
// or the last line) and runs the cell entry.
void frmRecievable::toNextLine(int row)
{
    FlexGrid& g = *mshflexEntry;
    if (row >= 1 && row < g.Rows() - 1)
        g.setRow(row + 1);
    moveEditorTo(kDept);
}

bool frmRecievable::quantityEnter(int row)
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
        if (answer == OxygenAnswer::Typed)
            return true;
        setCell(row, kQty, consumed > 0 ? QLatin1Char(' ') + QString::number(consumed) : QStringLiteral("1"));
        const double quantity = cellNumber(cell(row, kQty));
        if (consumed <= 0) {
            setCell(row, kPSI, QStringLiteral("0"));
            clearLine(row, kInitialReading, kTank);
            setCell(row, kAmount, lineAmountText(price * quantity));
        } else if (HospitalSettings.PSIOxygenComputationType == 1) {
            setCell(row, kAmount, lineAmountText(quantity * price));
        } else {
            setCell(row, kAmount, lineAmountText(psiAmount(price, consumed)));
        }
        return true;
    }
    if (refuseQuantity(row, typed, quantityRefusal(typed))) {
        txtEntry->hide();
        return false;
    }
    if (GetRevenueLocation(dept) && HospitalSettings.AllowZeroOnHand && quantityOverStock(row, typed)) {
        txtEntry->clear();
        moveEditorTo(kQty);
        return false;
    }
    setCell(row, kAmount, lineAmountText(cellNumber(typed) * price));
    setCell(row, kQty, typed);
    return true;
}

bool frmRecievable::unitPriceEnter(int row)
{
    // A pressure-read oxygen line keeps its price; the flag is this line's own.
    if (cell(row, kDept).trimmed() != QLatin1String("OX") && cell(row, kPSI) != QLatin1String("1") &&
        !acceptUnitPrice(row))
        return false;
    // The fee is the last thing typed on a line: on to the next one.
    AddRow(row);
    toNextLine(row);
    return false;
}

// ---- the buttons ------------------------------------------------------------------------

void frmRecievable::ignoreLines()
{
    // From the last line up: each removal puts the editor on the last line,
    // and leaving a complete line there may append an empty one.
    while (mshflexEntry->Rows() > 2)
        DeleteRow(mshflexEntry->Rows() - 1);
    DeleteRow(1);
    // The removals renumber; an emptied first line starts at 1 again.
    if (mshflexEntry->Rows() == 2 && !QualifiedRow(1))
        setCell(1, 0, QStringLiteral(" 1"));
    entry->lineCounter = mshflexEntry->Rows() - 1;
    focusEntryBox();
}

void frmRecievable::deleteLine()
{
    const int row = mshflexEntry->Row();
    if (refuseEmptyLineDeletion(row) || !confirmLineDeletion(row))
        return;
    removeLine(row);
    renumberLines();
    entry->lineCounter = std::max(1, entry->lineCounter - 1);
    entry->editLastLine(); // the next line is typed at once, on a line of its own
}

// ---- the save ------------------------------------------------------------------------------

void frmRecievable::save()
{
    const FlexGrid& g = *mshflexEntry;
    if (g.Rows() == 2) {
        MsgBox(QStringLiteral("Can't save a blank charge! Enter a charge first."), vbExclamation, kNotification);
        mshflexEntry->setFocus();
        return;
    }
    if (refuseLineWithoutQuantity())
        return;
    if (!hasDescribedLine()) {
        MsgBox(QStringLiteral("Can't save a blank charge! Please enter charges first."), vbExclamation, kNotification);
        mshflexEntry->setFocus();
        return;
    }
    // A described line that cannot be posted (a zero price shown with the
    // amounts) would be dropped without a word: the nurse completes it first.
    for (int r = 1; r < g.Rows(); ++r) {
        if (!cell(r, kDescription).trimmed().isEmpty() && !CompleteRow(r)) {
            MsgBox(QStringLiteral("Please complete the charge for ") + cell(r, kDescription) + QStringLiteral("."),
                   vbInformation, kNotification);
            return;
        }
    }
    if (refuseTooLargeLine())
        return;
    if (HasDuplicateRows()) {
        MsgBox(QStringLiteral("Please double-check list for duplicate items."), vbInformation, kNotification);
        return;
    }
    if (MsgBox(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department "
                              "Code and the Item Code of the Procedure/Item.") +
                   QStringLiteral("\n\r") + QStringLiteral("Do you want to proceed in saving this charge(s)?"),
               vbYesNo + vbInformation, QStringLiteral("Important Message")) != vbYes)
        return;
    if (!ValidateActingUser(0, QStringLiteral("Selected charge(s) will not be saved! ") + kCrLf +
                                   QStringLiteral("Are you sure you want to save this Charge(s)?"),
                            vbYesNo + vbInformation))
        return;
    // Invoiced meanwhile: no late charge goes to an account already sent out.
    if (!IsReceivableUpdate(txtId->text())) {
        frmSearchRecievable::RefuseInvoiced();
        return;
    }
    const bool visit = txtId->text().trimmed().endsWith(QLatin1Char('B'));
    const QString patientType = visit ? QStringLiteral("O") : QStringLiteral("I");
    QString number;
    bool noCounter = false;
    // The number, the staging and every line with its stock movement and
    // mark stand or fall together, so a retry never posts a line twice.
    const bool committed = RunInTransaction(
        [&](db::Connection& conn) {
            number.clear(); // a rerun after a deadlock starts over
            noCounter = false;
            const int count = g.Rows() - 1;
            for (int r = 1; r <= count; ++r) {
                if (!CompleteRow(r))
                    continue;
                GetServerDate();
                if (number.isEmpty()) {
                    const auto taken = AllocateChargeSlipNumber();
                    if (!taken) {
                        noCounter = true;
                        throw std::runtime_error("no counter");
                    }
                    number = *taken;
                }
                const QString when = chargeDateTime(Shell.ServerDateTime);
                const QString location = cell(r, kLocation);
                if (!location.trimmed().isEmpty()) {
                    StockCardMove move;
                    move.hospNum = txtPno->text();
                    move.idNum = txtId->text();
                    move.itemCode = cell(r, kCode);
                    move.when = when;
                    move.reference = number;
                    move.quantity = cellNumber(cell(r, kQty));
                    move.amount = cellNumber(cell(r, kAmount));
                    move.userId = Shell.ValidatedUserID;
                    move.location = location;
                    move.room = txtRoom->text();
                    move.revenue = GetInventoryType(location) == QLatin1String("C") ? QStringLiteral("CS")
                                                                                     : QStringLiteral("PH");
                    move.patientType = patientType;
                    Components.DrugLookup->Drug.AppendStockCard(StockCardPositions(move));
                    StageChargeLine(conn, number, cell(r, kCode), cell(r, kAmount), cell(r, kQty), cell(r, kDept),
                                    cell(r, kDescription));
                } else {
                    AppendCharging(conn, {txtPno->text(), txtId->text(), cell(r, kCode), cell(r, kAmount),
                                          cell(r, kQty), when, cell(r, kDept), QStringLiteral("X"),
                                          Shell.ValidatedUserID, cell(r, kDescription), patientType,
                                          QStringLiteral("D"), txtRoom->text(), Shell.StationCode,
                                          QStringLiteral(" "), number.trimmed(), cell(r, kARCode).trimmed()});
                }
                ClearLateCharges(conn, txtId->text());
                saveOxygenReading(conn, r, number);
            }
        },
        [&](const std::exception& e) {
            if (noCounter)
                ShowNoChargeSlipCounter();
            else
                ShowErrorMessage(e);
        });
    if (!committed) {
        // Nothing of the save stands: the grid keeps its lines for another try.
        Charges.SlipNumberTaken = false;
        return;
    }
    const QString membership = Receivables.ReceivableMembership;
    const QString guarantor = Receivables.ReceivableGuarantor;
    const QString admissionType = Receivables.ReceivableAdmissionType;
    mshflexEntry->Clear();
    Form_Load();
    Receivables.ReceivableMembership = membership;
    Receivables.ReceivableGuarantor = guarantor;
    Receivables.ReceivableAdmissionType = admissionType;
    focusEntryBox();
    if (HospitalSettings.IsPrintChargeSlip && !number.isEmpty()) {
        ChargeSlipPrint slip = slipOfStay<ChargeSlipPrint>(number);
        slip.postedAt = chargeDateTime(Shell.ServerDateTime);
        slip.userName = Shell.ValidatedUserName;
        slip.userId = Shell.ValidatedUserID;
        // A hospital without pre-printed forms gets the slip with its own heading.
        ShowChargeSlip(slip, !HospitalSettings.NurseNoPreprinted);
    } else if (!number.isEmpty()) {
        ReleaseChargeSlipStaging(number);
    }
    Get_Charges();
    RefreshNextChargeSlip();
}

// ---- the list of charges entered ------------------------------------------------------------

void frmRecievable::Get_Charges()
{
    // The same list as Post Charges': headed in words after the bind, the
    // amount hidden where the settings hide it.
    txtMessage->setVisible(
        !LoadPostedChargesList(*mshflexList, txtPno->text(), txtId->text(), Shell.StationCode));
    // No line, nothing to reprint or revoke.
    if (!listHasLine()) {
        cmdOption[0]->setEnabled(false);
        cmdOption[1]->setEnabled(false);
    }
}

bool frmRecievable::listHasLine() const
{
    const FlexGrid& list = *mshflexList;
    const int row = list.Row();
    return list.isEnabled() && row >= 1 && row < list.Rows() && !list.TextMatrix(row, 6).trimmed().isEmpty();
}

void frmRecievable::mshflexList_Click()
{
    if (!listHasLine())
        return;
    cmdOption[0]->setEnabled(HospitalSettings.IsPrintChargeSlip);
    cmdOption[1]->setEnabled(true);
    cmdOption[1]->setVisible(true);
}

void frmRecievable::reprint()
{
    if (!listHasLine())
        return;
    const FlexGrid& list = *mshflexList;
    const int row = list.Row();
    if (!HospitalSettings.IsPrintChargeSlip) {
        MsgBox(QStringLiteral("Sorry, printing is disabled. Please notify your IT department."), vbInformation,
               kNotification);
        return;
    }
    RestageChargeSlip(sharedConnection(), list.TextMatrix(row, 6), stay_.idNum);
    bool preprinted = false;
    if (!HospitalSettings.NurseNoPreprinted)
        preprinted = MsgBox(QStringLiteral("Reprint Charge Slip! [YES] Preprinted Form [NO] Blank Paper"),
                            vbYesNo + vbInformation, kConfirmation) == vbYes;
    ShowChargeSlip(listedSlipReprint(row), preprinted);
}

void frmRecievable::revoke()
{
    if (!listHasLine())
        return;
    const FlexGrid& list = *mshflexList;
    const int row = list.Row();
    cmdOption[0]->setEnabled(false);
    cmdOption[1]->setEnabled(true);
    const QString dept = list.TextMatrix(row, 1), code = list.TextMatrix(row, 2),
                  description = list.TextMatrix(row, 3), slipNumber = list.TextMatrix(row, 6),
                  postedAt = list.TextMatrix(row, 7), location = list.TextMatrix(row, 9);
    const auto standing = VerifyPostedLine(sharedConnection(), txtId->text(), code, slipNumber, dept);
    // A line the server no longer holds (taken off meanwhile, or not the
    // station's) has nothing to credit: revoking it would credit it anyway.
    if (!standing) {
        MsgBox(QStringLiteral("Can't cancel these Charges. The charge is no longer on the patient's account."),
               vbCritical, kNotification);
        return;
    }
    // The key may hold more than this line: say which is used up.
    const auto nothingLeft = [](bool lineCreditedInFull) {
        MsgBox(lineCreditedInFull
                   ? QStringLiteral("Can't cancel these Charges. This line has already been credited in full.")
                   : QStringLiteral("Can't cancel these Charges. The Total Amount is already zero."),
               vbCritical, kNotification);
    };
    const PickedLine picked{txtId->text(), code, slipNumber, dept, cellNumber(list.TextMatrix(row, 4)),
                            cellNumber(list.TextMatrix(row, 5))};
    if (const RevokeVerdict verdict = PickedLineCredit(sharedConnection(), picked, standing); !verdict.credit) {
        nothingLeft(verdict.lineCreditedInFull);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to revoke this charge?"), vbYesNo + vbQuestion, kConfirmation) !=
        vbYes)
        return;
    const QString retry = QStringLiteral("Selected charge(s) will not be cancelled! ") + kCrLf +
                          QStringLiteral("Are you sure you want to revoke ") + description + QStringLiteral("?");
    if (!ValidateActingUser(1, retry, vbYesNo + vbInformation, kRevokeReasonLength))
        return;
    if (!HasUserRight(QStringLiteral("22"), Shell.ValidatedUserID)) {
        MsgBox(QStringLiteral("Sorry, you don't have access right to Cancel Charge(s)."), vbInformation, kNotification);
        return;
    }
    QString supervisor;
    if (HospitalSettings.IsAllowSupervisorCodeForCancellationOfCharges) {
        if (!ApproveBySupervisor(retry, vbYesNo + vbInformation))
            return;
        supervisor = Shell.SupervisorID.trimmed();
    }
    // The reason typed with the access code, or the supervisor's "Allowed "
    // once the approval was asked for: the record names who let it go.
    const QString reason = Shell.CancelReason;
    GetServerDate();
    const QString arCode = GetARCode(dept, Shell.StationCode, QStringLiteral("2"));
    const QDateTime listedAt = db::text::parseDateTime(postedAt.trimmed());
    // What is left is read again inside the save: another workstation may
    // have returned or revoked some of the line while the dialogs were open.
    const RevokeOutcome outcome = SaveRevoke(
        [&](db::Connection& conn) {
            // Taken off meanwhile: nothing left to credit.
            return VerifyPostedLine(conn, txtId->text(), code, slipNumber, dept).value_or(LineLeft{});
        },
        picked,
        [&](db::Connection& conn, const LineLeft& credit) {
            const double quantityLeft = credit.quantity.value_or(0), amountLeft = credit.amount;
            if (!location.trimmed().isEmpty()) {
                const QString revenue =
                    GetInventoryType(location) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
                StockCardMove move;
                move.hospNum = txtPno->text();
                move.idNum = txtId->text();
                move.itemCode = code;
                move.when = chargeDateTime(Shell.ServerDateTime);
                move.reference = slipNumber;
                move.quantity = -quantityLeft;
                move.amount = -amountLeft;
                move.userId = Shell.ValidatedUserID;
                move.location = location;
                move.room = txtRoom->text();
                move.revenue = revenue;
                move.patientType = ReceivablePatientType;
                move.cancellation = true;
                Components.DrugLookup->Drug.AppendStockCard(StockCardPositions(move));
                AppendBillAdjustment(conn, txtId->text(), revenue, code, -amountLeft, supervisor, -quantityLeft,
                                     slipNumber, reason);
            } else {
                // The admission's room as the header load read it: the component
                // follows the patient list once the nurse clicks there.
                const QString room =
                    ReceivablePatientType == QLatin1String("I") ? stay_.room : QStringLiteral("OPD/ER");
                UpdateCharging(conn, {txtPno->text(), txtId->text(), code, db::text::displayNumber(amountLeft),
                                      db::text::displayNumber(quantityLeft),
                                      listedAt.isValid() ? chargeDateTime(listedAt) : postedAt, dept,
                                      Shell.ValidatedUserID, ReceivablePatientType, QStringLiteral("C"), room,
                                      slipNumber, arCode, supervisor, reason.trimmed()});
            }
        });
    if (outcome == RevokeOutcome::NothingLeft || outcome == RevokeOutcome::LineCreditedInFull)
        nothingLeft(outcome == RevokeOutcome::LineCreditedInFull);
    if (outcome != RevokeOutcome::Failed)
        Get_Charges();
}

void frmRecievable::searchPatient()
{
    if (!search_)
        search_ = new frmSearchRecievable(this);
    // The search overwrites what the patient list and the workspace publish:
    // kept as it stood before this window's first overwrite, taken again
    // once the program has moved to another stay since.
    const PublishedSelection before = publishedSelection();
    if (!beforeOwn_ || !sameStayId(beforeOwn_->listStay, before.listStay) ||
        !sameStayId(beforeOwn_->currentStay, before.currentStay))
        beforeOwn_ = std::make_unique<PublishedSelection>(before);
    const ReceivablesState chosenBefore = Receivables;
    showModal(*search_);
    if (Receivables.ReceivableHospNum.trimmed().isEmpty() || Receivables.ReceivableIDNum.trimmed().isEmpty())
        return;
    if (!mayChangeStay()) {
        // The header's stay and its lines stay; the choice is undone.
        Receivables = chosenBefore;
        restorePublishedSelection(before, true, true);
        pointPatientSearchAt(stay_);
        focusEntryBox();
        return;
    }
    LoadReceivableHeader();
    Command1[0]->setEnabled(true);
    // The list follows the stay in the header, so a revoke never mixes two stays.
    Get_Charges();
    focusEntryBox();
}

bool frmRecievable::hasTypedLines() const
{
    for (int r = 1; r < mshflexEntry->Rows(); ++r)
        if (QualifiedRow(r))
            return true;
    return false;
}

bool frmRecievable::mayChangeStay()
{
    if ((!stay_.isEmpty() && sameStayId(stay_.idNum, Receivables.ReceivableIDNum)) || !hasTypedLines())
        return true;
    // Lines typed for one stay are never saved under another, nor lines
    // typed before any stay was chosen: they were priced for none.
    const QString whose =
        stay_.isEmpty() ? QString() : QStringLiteral(" for ") + txtPatient->text().trimmed();
    if (MsgBox(QStringLiteral("This will remove the charges entered") + whose + QStringLiteral(".") + kCrLf + kCrLf +
                   QStringLiteral("Are you sure you want to continue?"),
               vbYesNo + vbQuestion, kConfirmation) != vbYes)
        return false;
    ignoreLines();
    return true;
}

void frmRecievable::restorePublished()
{
    // Only what still belongs to the stay the program is on: a list click or
    // a workspace opened since has published its own stay's values.
    if (!beforeOwn_)
        return;
    const PublishedSelection now = publishedSelection();
    const bool listHere = sameStayId(now.listStay, beforeOwn_->listStay);
    const bool currentHere = listHere && sameStayId(now.currentStay, beforeOwn_->currentStay);
    restorePublishedSelection(*beforeOwn_, listHere, currentHere);
}

void frmRecievable::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusEntryBox();
}

void frmRecievable::closeEvent(QCloseEvent* event)
{
    // Every road out asks the exit's question: the typed lines go with the window.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    reportErrors([this] {
        // The component back on the patient list's pick.
        const PatientStay listed = SelectedStay();
        if (!listed.isEmpty() && Components.PatientSearch) {
            clsPatientSearch& search = *Components.PatientSearch;
            if (isOutPatientNumber(listed.idNum)) {
                if (search.PatientClass.clsOutPatient.OpenOutPatient(listed.idNum, listed.hospNum))
                    search.PatientClass.clsOutPatient.Refresh();
            } else if (search.ValidateAdmission(listed.idNum)) {
                search.Admission.Refresh();
            }
        }
    });
    restorePublished();
    delete search_;
    if (PatientListHost* host = patientListHost())
        host->setSelectionMenus(std::nullopt, false, false, false);
    QWidget::closeEvent(event);
}

frmSearchRecievable* frmRecievable::searchDialog() const
{
    return search_.data();
}
