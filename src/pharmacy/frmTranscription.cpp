#include "pharmacy/frmTranscription.h"

#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "components/clsCurrentuser.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/LineEntryGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Text.h"
#include "medication/MedicationNumbers.h"
#include "pharmacy/PharmacyStatements.h"
#include "pharmacy/frmTranscriptionStatus.h"
#include "shell/dialogparts.h"
#include "shell/globals.h"
#include "shell/lineamount.h"
#include "shell/modGlobals.h"
#include "shell/settings.h"
#include "shell/PatientStay.h"
#include "workspace/frmFinal.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

enum Column { Number = 0, Code = 1, Description = 2, Dosage = 3, Quantity = 4, Amount = 5, Remarks = 6,
              GenericFlag = 7, UnitPrice = 8, Cols = 9 };
const QString Notification = QStringLiteral("Notification");
constexpr int GridWidth = 8400;

QString numberText(double value) { return db::text::displayNumber(value); }

} // namespace

frmTranscription::frmTranscription(frmFinal& workspace, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTranscription"));
    setWindowTitle(QStringLiteral("PHARMACY TRANSCRIPTION NOTES"));
    setFont(QFont(QStringLiteral("Arial"), 8.25));
    resize(twips(11370), twips(5460));

    // The header: three rows of boxes, the diagnosis under them.
    struct HeaderBox {
        QLineEdit** box;
        const char* name;
        const char* caption;
        int left, top, width;
    } header[] = {
        {&txtPatient, "txtPatient", "Patient Name", 0, 0, 3600},  {&txtId, "txtId", "Admission #", 1, 0, 1300},
        {&txtAccount, "txtAccount", "Account #", 2, 0, 900},     {&txtAssessment, "txtAssessment", "Assessment #", 3, 0, 1300},
        {&txtDoctor1, "txtDoctor1", "Admitting Dr.", 0, 1, 3600}, {&txtPno, "txtPno", "Hospital #", 1, 1, 1300},
        {&txtRoom, "txtRoom", "Room #", 2, 1, 900},              {&txtStatus, "txtStatus", "Status", 3, 1, 1300},
        {&txtDoctor2, "txtDoctor2", "Attending Dr.", 0, 2, 3600}, {&txtDateAdmitted, "txtDateAdmitted", "ADM Date", 1, 2, 1300},
        {&txtSex, "txtSex", "Sex", 2, 2, 900},                   {&txtAge, "txtAge", "Age", 3, 2, 1300},
        {&txtDiagnosis, "txtDiagnosis", "Diagnosis", 0, 3, 9840},
    };
    auto* fraHeader = new QGroupBox(this);
    fraHeader->setObjectName(QStringLiteral("fraHeader"));
    setTwipsGeometry(*fraHeader, 60, 0, 11250, 1500);
    const int columnLefts[] = {60, 4900, 7300, 9100};
    const int captionWidths[] = {1140, 1000, 800, 1100};
    for (int i = 0; i < 13; ++i) {
        const HeaderBox& h = header[i];
        lblInfo[i] = new QLabel(QString::fromLatin1(h.caption), fraHeader);
        lblInfo[i]->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
        const int top = 120 + h.top * 330;
        setTwipsGeometry(*lblInfo[i], columnLefts[h.left], top + 30, captionWidths[h.left], 255);
        auto* box = new QLineEdit(fraHeader);
        box->setObjectName(QString::fromLatin1(h.name));
        box->setReadOnly(box->objectName() != QLatin1String("txtStatus"));
        const int left = columnLefts[h.left] + captionWidths[h.left];
        setTwipsGeometry(*box, left, top, std::min(h.width, 11180 - left), 300);
        *h.box = box;
    }
    QFont small = txtDiagnosis->font();
    small.setPointSizeF(6.75);
    txtDiagnosis->setFont(small);

    mshflexEntry = new FlexGrid(this);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    setTwipsGeometry(*mshflexEntry, 60, 1560, GridWidth, 2640);
    txtEntry = newEntryBox(this);

    fraMessage = new QGroupBox(QStringLiteral("Instructions"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    setTwipsGeometry(*fraMessage, 8580, 1560, 2730, 1300);
    lblMessage = new QLabel(fraMessage);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    setTwipsGeometry(*lblMessage, 90, 240, 2550, 1000);

    const char* captions[] = {"&Save", "&Close", "&Delete"};
    const int tops[] = {3420, 3900, 2940};
    for (int i = 0; i < 3; ++i) {
        cmdMedOption[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdMedOption[i]->setObjectName(QStringLiteral("cmdMedOption_%1").arg(i));
        cmdMedOption[i]->setAutoDefault(false);
        setTwipsGeometry(*cmdMedOption[i], 8580, tops[i], 2730, 420);
    }
    cmdListTranscription = new QPushButton(QStringLiteral("List of Pending Transcription Notes"), this);
    cmdListTranscription->setObjectName(QStringLiteral("cmdListTranscription"));
    cmdListTranscription->setAutoDefault(false);
    setTwipsGeometry(*cmdListTranscription, 8580, 4380, 2730, 480);

    fraOrders = new QGroupBox(QStringLiteral("Orders"), this);
    fraOrders->setObjectName(QStringLiteral("fraOrders"));
    setTwipsGeometry(*fraOrders, 60, 4230, GridWidth, 1140);
    txtOrders = new QPlainTextEdit(fraOrders);
    txtOrders->setObjectName(QStringLiteral("txtOrders"));
    txtOrders->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtOrders->setEnabled(false);
    setTwipsGeometry(*txtOrders, 90, 240, GridWidth - 180, 820);

    connect(cmdMedOption[0], &QPushButton::clicked, this, &frmTranscription::save);
    connect(cmdMedOption[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdMedOption[2], &QPushButton::clicked, this, [this] { reportErrors([this] { deleteLine(); }); });
    connect(cmdListTranscription, &QPushButton::clicked, this, &frmTranscription::listTranscriptions);

    // The header, once.
    txtPatient->setText(workspace.txtPatient->text());
    txtDoctor1->setText(workspace.txtDoctor1->text());
    txtDoctor2->setText(workspace.txtDoctor2->text());
    txtId->setText(workspace.txtId->text());
    txtPno->setText(workspace.txtPno->text());
    txtDateAdmitted->setText(workspace.txtDateAdmitted->text());
    reportErrors([&] {
        const clsAdmission& admission = pointPatientSearchAt(workspace.stay()).Admission;
        txtAccount->setText(admission.Account.AccountNumber);
        doctorCode_ = admission.AttendingDoctor1.Code;
    });
    txtDiagnosis->setText(workspace.txtADMDiagnosis->text());
    txtRoom->setText(workspace.txtRoom->text());
    txtStatus->setText(workspace.txtStatus->text());
    txtSex->setText(workspace.txtSex->text());
    txtAge->setText(workspace.txtAge->text());

    entry = new LineEntryGrid(*mshflexEntry, *txtEntry, *lblMessage, *this);
    entry->columns = {{0, false, {}},
                      {5, false, QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>.")},
                      {35, false, {}},
                      {8, false, QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>.")},
                      {3, true, QStringLiteral("Type Quantity to request then Press <Enter>.")},
                      {3, true, {}},
                      {30, false, QStringLiteral("Type Addition Remarks and then Press <Enter>.")}};
    entry->locked[1] = Amount;
    // A typed description ("00") is a line of its own: the box goes there
    // even while the line has none.
    entry->descriptionCol = Number;
    entry->completeRule = [this](int row) {
        for (int c : {Code, Dosage, Quantity, Amount})
            if (mshflexEntry->TextMatrix(row, c).isEmpty())
                return false;
        return true;
    };
    entry->enterRule = [this](int col) {
        bool accepted = false;
        reportErrors([&] { accepted = enterRule(col); });
        return accepted;
    };

    FlexGrid& g = *mshflexEntry;
    g.Clear();
    g.setFormatString(QStringLiteral("<# |<Code |<Item Description    |<Dosage |<Quantity|<Amount |<Remarks    |"));
    g.setCols(Cols);
    g.setRows(2);
    g.setTextMatrix(1, Number, QStringLiteral("1"));
    const int dosageByFormat = g.ColWidth(Dosage);
    g.setColWidth(Quantity, GridWidth / 11);
    g.setColWidth(Number, dosageByFormat / 3 + 50);
    g.setColWidth(Code, g.ColWidth(Number) + 500);
    g.setColWidth(Description, 4 * g.ColWidth(Code));
    g.setColWidth(Dosage, g.ColWidth(Number) + 500);
    g.setColWidth(Amount, 1);
    g.setColWidth(Remarks, 2 * g.ColWidth(Quantity) + 500);
    g.setColWidth(GenericFlag, 1);
    g.setColWidth(UnitPrice, 1);
    entry->start();
    lblMessage->setText(QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>."));
    centreOnScreen(*this);
}

frmTranscription::~frmTranscription() = default;

bool frmTranscription::Check_Code(const QString& code) const
{
    const FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows() - 1; ++r)
        if (r != g.Row() && g.TextMatrix(r, Code).trimmed() == code.trimmed())
            return true;
    return false;
}

// The amount follows the quantity wherever the quantity is written.
void frmTranscription::writeQuantity(int row, const QString& quantity)
{
    FlexGrid& g = *mshflexEntry;
    g.setTextMatrix(row, Quantity, quantity);
    g.setTextMatrix(row, Amount, lineAmountText(number(quantity) * number(g.TextMatrix(row, UnitPrice))));
}

bool frmTranscription::enterRule(int col)
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    const QString text = txtEntry->text();
    switch (col) {
    case Code:
        return enterCode();
    case Description:
        g.setTextMatrix(row, Description, text);
        return true;
    case Dosage: {
        clsCodeSearch& search = *Components.CodeSearch;
        if (!search.SearchListing(text, clsCodeSearch::DosageList)) {
            MsgBox(QStringLiteral("Dosage code does not exist."), vbInformation, Notification);
            return false;
        }
        g.setTextMatrix(row, Dosage, search.DosageRecord.ResultCode);
        writeQuantity(row, search.DosageRecord.Frequency);
        return true;
    }
    case Quantity: {
        // One plain number: "1/2" would be stored as typed and priced as 1.
        const std::optional<double> quantity = plainQuantity(text);
        if (!quantity || *quantity <= 0) {
            MsgBox(quantity || number(text) <= 0 ? QStringLiteral("Quantity should be greater than zero(0).")
                                                 : QStringLiteral("Please enter the quantity as one number, such as 2 or 2.5."),
                   vbInformation, Notification);
            return false;
        }
        if (const QString tooLarge = quantityTooLarge(*quantity, *quantity * number(g.TextMatrix(row, UnitPrice)));
            !tooLarge.isEmpty()) {
            MsgBox(tooLarge, vbInformation, Notification);
            return false;
        }
        writeQuantity(row, text);
        return true;
    }
    case Remarks:
        g.setTextMatrix(row, Remarks, text);
        return true;
    default:
        return true;
    }
}

bool frmTranscription::enterCode()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (txtEntry->text().trimmed() == QLatin1String("00")) {
        txtEntry->clear();
        return true;
    }
    entry->locked[0] = Description;
    bool picked = false;
    if (number(txtEntry->text()) <= 0) {
        const QString code = Components.DrugList->ShowList(*txtEntry, false);
        if (code.isEmpty())
            return false;
        txtEntry->setText(code);
        picked = true;
    }
    clsDrugItem& drug = Components.DrugLookup->Drug;
    if (HospitalSettings.ByGeneric && drug.Generic.Search(txtEntry->text())) {
        g.setTextMatrix(row, Code, txtEntry->text());
        g.setTextMatrix(row, Description,
                        drug.Generic.GenericName + QLatin1Char('(') + drug.Generic.ClassificationName + QLatin1Char(')'));
        g.setTextMatrix(row, Amount, QStringLiteral("0"));
        g.setTextMatrix(row, UnitPrice, QStringLiteral("0"));
        g.setTextMatrix(row, GenericFlag, QStringLiteral("1"));
        return true;
    }
    if (!drug.SearchDrug(txtEntry->text())) {
        MsgBox(QStringLiteral("Code does not exist."), vbInformation, Notification);
        return false;
    }
    if (drug.Status) {
        MsgBox(HospitalSettings.ByGeneric && picked ? QStringLiteral("Record is inactive. Please check build file of items.")
                                                    : QStringLiteral("Record is inactive. Please check build of items."),
               vbExclamation, Notification);
        return false;
    }
    txtEntry->setText(drug.DrugCode);
    if (Check_Code(drug.DrugCode)) {
        MsgBox(QStringLiteral("Can't request the same medicine."), vbInformation, Notification);
        txtEntry->clear();
        return false;
    }
    const QString price = numberText(drug.Invent.SellingPriceIn);
    g.setTextMatrix(row, Code, txtEntry->text());
    g.setTextMatrix(row, Description, drug.DrugName);
    g.setTextMatrix(row, UnitPrice, price);
    // A code entered again on a line that has its quantity prices that quantity.
    if (g.TextMatrix(row, Quantity).isEmpty())
        g.setTextMatrix(row, Amount, lineAmountText(drug.Invent.SellingPriceIn));
    else
        writeQuantity(row, g.TextMatrix(row, Quantity));
    if (HospitalSettings.ByGeneric) {
        g.setTextMatrix(row, Dosage, QStringLiteral("PRN"));
        writeQuantity(row, QStringLiteral("1"));
    } else {
        g.setTextMatrix(row, GenericFlag, QStringLiteral("0"));
    }
    return true;
}

void frmTranscription::deleteLine()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (!entry->QualifiedRow(row)) {
        MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation, Notification);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to delete the request?"), vbYesNo + vbQuestion,
               QStringLiteral("Confirmation")) == vbYes) {
        if (g.Rows() < 3) {
            txtEntry->clear();
            for (int c = Code; c < Cols; ++c)
                g.setTextMatrix(row, c, QString());
        } else {
            g.RemoveItem(row);
            --entry->lineCounter;
            txtEntry->setText(g.TextMatrix(g.Row(), g.Col()));
        }
    }
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, Number, QString::number(r));
}

void frmTranscription::listTranscriptions()
{
    frmTranscriptionStatus window(txtId->text(), this);
    showModal(window);
}

void frmTranscription::save()
{
    const FlexGrid& g = *mshflexEntry;
    std::vector<TranscriptionLine> lines;
    for (int r = 1; r < g.Rows(); ++r)
        if (entry->CompleteRow(r))
            lines.push_back({g.TextMatrix(r, Code), g.TextMatrix(r, Amount), g.TextMatrix(r, Quantity),
                             g.TextMatrix(r, Dosage), g.TextMatrix(r, Remarks), g.TextMatrix(r, Description),
                             g.TextMatrix(r, GenericFlag)});
    // An empty save used to report success and write nothing.
    if (lines.empty()) {
        MsgBox(QStringLiteral("Please enter medicines to transcribe."), vbInformation, Notification);
        return;
    }
    QString number;
    try {
        GetServerDate();
        TranscriptionSave common;
        common.hospNum = txtPno->text();
        common.idNum = txtId->text();
        common.requested = Shell.ServerDateTime;
        common.doctorCode = doctorCode_;
        if (Components.CurrentUser)
            common.employeeCode = Components.CurrentUser->EmployeeCode();
        common.stationCode = Shell.StationCode;
        common.room = txtRoom->text();
        number = saveTranscription(sharedConnection(), common, lines);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error While Saving Pharmacy Requests  ") + errorText(e), vbOKOnly);
        return;
    }
    txtAssessment->setText(number);
    MsgBox(QStringLiteral("Transcription successfully saved."), vbInformation, Notification);
    accept();
}
