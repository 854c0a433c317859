/*
 * Lists the medicines, or in CSR mode the supplies, posted to one admission, with totals of what
 * was issued, returned and adjusted, and reprints the credit memo of a returned line. Form_Load
 * runs at the first show; when idNum_ is set it fills and locks the find box and runs the search
 * at once. cmdFind_Click loads the patient, fills the header labels, binds the listing recordset
 * list_ to the grid and sums the totals. A click on a "Returned" row enables Reprint CM, which
 * rebuilds the memo's print lines and shows the slip. isCSRMode_ picks the titles, headings,
 * listing query and stock location.
 */
#include "medication/frmListPosted.h"
#include "db/Text.h"

#include "components/Components.h"
#include "components/Patient.h"
#include "components/ReportEngine.h"
#include "components/clsCurrentuser.h"
#include "components/clsDrug.h"
#include "controls/DialogRules.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "medication/CreditMemoSlip.h"
#include "medication/MedicationNumbers.h"
#include "medication/MedicationStatements.h"
#include "medication/PatientInfoFrame.h"
#include "shell/dialogparts.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

namespace {

// Title of the message boxes this window raises.
const QString Notification = QStringLiteral("Notification");
// Compared case-sensitively with the trimmed Transaction cell by the click and the reprint,
// whereas the totals compare in upper case.
const QString Returned = QStringLiteral("Returned");
// Grid column indexes in the rows the listing recordset fills; Details (13) feeds the hover
// tooltip and is given zero width in FormatPostedList.
enum Column { RefNum = 1, Kind = 5, Amount = 7, Details = 13 };
// Cell colours for the grid; the current cell's background switches between this one and
// WindowBackground.
constexpr quint32 InfoBackground = 0x80000018u;
constexpr quint32 WindowBackground = 0x80000005u;
constexpr quint32 WindowText = 0x80000008u;
// What the header frame's third row moves down.
constexpr int Below = PatientInfoFrameHeight - 1245;

// Makes a right-aligned caption 1300 twips wide and, 1360 twips to its right, a boxed value label
// of the same size, and returns only the value label; the caption is named "lblCaption_" plus the
// value's name so that the constructor can find it again.
QLabel* totalLabel(QWidget* parent, const char* name, const char* caption, int left, int top)
{
    auto* heading = new QLabel(QString::fromLatin1(caption), parent);
    heading->setObjectName(QStringLiteral("lblCaption_%1").arg(QString::fromLatin1(name)));
    heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTwipsGeometry(*heading, left, top, 1300, 315);
    auto* value = new QLabel(parent);
    value->setObjectName(QString::fromLatin1(name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setFrameShape(QFrame::Box);
    setTwipsGeometry(*value, left + 1360, top, 1300, 315);
    return value;
}

// The buttons are not auto-default, so focusing one does not make it the dialog's default button.
QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* tip, int left, int top)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(tip));
    b->setAutoDefault(false);
    setTwipsGeometry(*b, left, top, 1500, 495);
    return b;
}

// The amount of a line as the list shows it: thousands separators dropped,
// then the number the text begins with.
double amountOf(const QString& text)
{
    // The copy is needed because remove() changes the string it is called on; "1,234.50" becomes
    // "1234.50" before it is read.
    return number(QString(text).remove(QLatin1Char(',')));
}

} // namespace

frmListPosted::frmListPosted(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListPosted"));
    keepDialogEscape(*this); // Escape acts as Close.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Heights throughout are shifted by Below so that the lower controls follow the patient
    // frame's height.
    setFixedSize(twips(11040), twips(7440 + Below));

    // Each caption names the lblPatInfo index that shows its value; cmdFind_Click fills the same
    // indexes, for example Room No. into lblPatInfo[4].
    patientInfoFrame(this, 60, 0, lblPatInfo,
                     {{"&Admission No.", 7}, {"Hospital No.", 0}, {"Room No.", 4}, {"Station", 3},
                      {"Name", 1}, {"Doctor", 2}, {"Age", 5}, {"Sex", 6}});

    fraList = new QGroupBox(this);
    fraList->setObjectName(QStringLiteral("fraList"));
    setTwipsGeometry(*fraList, 60, PatientInfoFrameHeight + 45, 10920, 4800);
    flexMSHList = new FlexGrid(fraList);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    setTwipsGeometry(*flexMSHList, 90, 270, 10740, 4440);
    // Mouse tracking delivers MouseMove events without a pressed button, so eventFilter can show
    // the hovered row's details; the filter on the grid itself catches FocusIn.
    flexMSHList->viewport()->setMouseTracking(true);
    flexMSHList->viewport()->installEventFilter(this);
    flexMSHList->installEventFilter(this);

    // The four totals sit in one row; discount gets a second row and is hidden together with its
    // caption.
    lblTotalPosted = totalLabel(this, "lblTotalPosted", "Total Posted:", 60, 6180 + Below);
    lblTotalReturn = totalLabel(this, "lblTotalReturn", "Total Returned:", 2820, 6180 + Below);
    lblAdjusted = totalLabel(this, "lblAdjusted", "Total Adjusted:", 5580, 6180 + Below);
    lblTotal = totalLabel(this, "lblTotal", "Total:", 8320, 6180 + Below);
    lblDiscount = totalLabel(this, "lblDiscount", "Total Discount:", 60, 6600 + Below);
    lblDiscount->hide();
    // The caption is found by the name totalLabel gave it, so renaming there would leave this
    // lookup empty.
    findChild<QLabel*>(QStringLiteral("lblCaption_lblDiscount"))->hide();

    chkSenior = new QCheckBox(QStringLiteral("&Senior Citizen"), this);
    chkSenior->setObjectName(QStringLiteral("chkSenior"));
    setTwipsGeometry(*chkSenior, 120, 6780 + Below, 1800, 315);
    chkSenior->hide();
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    setTwipsGeometry(*txtFind, 2000, 6780 + Below, 1500, 315);
    cmdFind = button(this, "cmdFind", "&Find", "", 3600, 6720 + Below);
    cdmPrintPosted = button(this, "cdmPrintPosted", "&Print List", "Print Posted Drugs", 5120, 6720 + Below);
    // Sits on the Print List button's place and is widened to 1900 twips; both are hidden below.
    cmdDrugProfile = button(this, "cmdDrugProfile", "Print &Drug Profile", "Print Posted Drugs", 5120, 6720 + Below);
    cmdDrugProfile->resize(twips(1900), cmdDrugProfile->height());
    // The find box and the find, print-list and drug-profile buttons are hidden and disabled; the
    // search still runs from Form_Load when idNum_ is set.
    for (QWidget* hidden : {static_cast<QWidget*>(txtFind), static_cast<QWidget*>(cmdFind),
                            static_cast<QWidget*>(cdmPrintPosted), static_cast<QWidget*>(cmdDrugProfile)}) {
        hidden->hide();
        hidden->setEnabled(false);
    }
    cmdPrint = button(this, "cmdPrint", "&Reprint CM", "Print Charge Slip/Credit Memo", 7920, 6720 + Below);
    // Stays disabled until a Returned row is clicked.
    cmdPrint->setEnabled(false);
    cmdClose = button(this, "cmdClose", "&Close", "Close this Window", 9480, 6720 + Below);

    connect(cmdClose, &QPushButton::clicked, this, &frmListPosted::reject);
    connect(cmdPrint, &QPushButton::clicked, this, &frmListPosted::cmdPrint_Click);
    connect(cmdFind, &QPushButton::clicked, this, &frmListPosted::cmdFind_Click);
    connect(cdmPrintPosted, &QPushButton::clicked, this, &frmListPosted::cdmPrintPosted_Click);
    connect(cmdDrugProfile, &QPushButton::clicked, this, &frmListPosted::cmdDrugProfile_Click);
    // textEdited fires only on typing, so the upper-casing setText does not call back into this
    // handler; the cursor is put back because setText moves it to the end.
    connect(txtFind, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int at = txtFind->cursorPosition();
            txtFind->setText(text.toUpper());
            txtFind->setCursorPosition(at);
        }
    });
    // Any change re-enables Find, including cmdFind_Click's own rewrite of the box, which is why
    // that method disables the button after the rewrite.
    connect(txtFind, &QLineEdit::textChanged, this, [this] { cmdFind->setEnabled(true); });
    connect(txtFind, &QLineEdit::returnPressed, this, &frmListPosted::cmdFind_Click);
    connect(flexMSHList, &FlexGrid::Click, this, &frmListPosted::flexMSHList_Click);
    // The old cell is restored on leaving and the new one highlighted on entering, so only the
    // current cell stands out.
    connect(flexMSHList, &FlexGrid::EnterCell, this, [this] { HighlightCurrentCell(true); });
    connect(flexMSHList, &FlexGrid::LeaveCell, this, [this] { HighlightCurrentCell(false); });
    centreOnScreen(*this);
}

frmListPosted::~frmListPosted() = default;

// Form_Load runs at the first show only, reading idNum_ and isCSRMode_ as they stand then; later
// shows leave the list as it is.
void frmListPosted::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

QString frmListPosted::location() const
{
    // The stock location the reprint passes to SearchDrug, chosen by mode.
    return isCSRMode_ ? QStringLiteral("21") : QStringLiteral("20");
}

QString frmListPosted::findText() const
{
    // Trimming drops the leading space cmdFind_Click puts before the admission number.
    return txtFind->text().trimmed();
}

void frmListPosted::Form_Load()
{
    FormatPostedList();
    // With an ID given, the box is locked to it and the search runs without a click.
    if (!idNum_.isEmpty()) {
        txtFind->setText(idNum_.trimmed());
        txtFind->setEnabled(false);
        cmdFind_Click();
    }
    // Runs after the search, which may have enabled the box, so it ends disabled either way.
    chkSenior->setEnabled(false);
}

void frmListPosted::FormatPostedList()
{
    FlexGrid& g = *flexMSHList;
    // Called for every search and empty result, so titles, headings and widths are reset from the
    // current mode each time.
    g.Clear();
    const QString title = isCSRMode_ ? QStringLiteral("List of Posted Supplies") : QStringLiteral("List of Posted Medicines");
    setWindowTitle(title);
    fraList->setTitle(title);
    g.setFormatString(isCSRMode_
                          ? QStringLiteral("<Trans. Date |<Ref. # |<Issued by |<Supply Name |<Item Code |<Transaction |<Quantity |<Encoder")
                          : QStringLiteral("<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code |<Transaction |<Quantity |<Encoder"));
    g.setCols(14);
    // Two rows with one fixed leave one blank data row even when nothing is listed.
    g.setRows(2);
    g.setFixedRows(1);
    g.setFixedCols(0);
    // Widths are in elevenths of the grid's width: with the grid at 10740 twips, w is 976, so
    // column 0 is 1176 and column 2 is 2828; columns 12 and 13 get zero and stay out of sight.
    const int w = int(std::lround(toTwips(g.width()) / 11.0));
    const int widths[14] = {w + 200, w + 100, 3 * w - 100, 3 * w - 100, w,           w + 100, w, w, w,
                            3 * w - 100, 3 * w - 100, w, 0, 0};
    for (int c = 0; c < 14; ++c)
        g.setColWidth(c, widths[c]);
}

void frmListPosted::ClearPatientInfo()
{
    // Also empties the find box, which is why cmdFind_Click writes the admission number back at
    // once.
    txtFind->clear();
    for (QLabel* label : lblPatInfo)
        label->clear();
    FormatPostedList();
}

void frmListPosted::cmdFind_Click()
{
    // An empty box starts no search.
    if (findText().isEmpty())
        return;
    // A failure of the patient record, the drug component or the senior flag
    // ends the search in the error box; the window stays open.
    FlexGrid& g = *flexMSHList;
    reportErrors([&] {
        Patient& patient = *Components.PatientRecord;
        // LoadInfo is given the text as typed; from here on the patient record supplies the
        // admission number used.
        if (!patient.LoadInfo(findText())) {
            MsgBox(QStringLiteral("Patient number not found."), vbInformation, Notification);
            // Focus goes back to the box only when it can take it.
            if (txtFind->isVisible() && txtFind->isEnabled())
                txtFind->setFocus();
            return;
        }
        ClearPatientInfo();
        // Redraw is turned back on after reportErrors returns, so a failure inside still leaves
        // the grid drawing.
        g.setRedraw(false);
        // The box was just emptied, so every later findText() in this run, including the listing
        // and the reports, yields the loaded admission number.
        txtFind->setText(QLatin1Char(' ') + patient.AdmissionNumber);
        // Pairs of lblPatInfo index and text, matching the constructor's captions; room and
        // station read "number - name", and sex is cut to its first letter.
        const std::pair<int, QString> header[] = {
            {7, patient.AdmissionNumber},
            {0, patient.HospitalNumber},
            {4, patient.RoomNumber + QStringLiteral(" - ") + patient.Room},
            {1, patient.PatientName},
            {2, patient.Doctor},
            {3, patient.StationID + QStringLiteral(" - ") + patient.Station},
            {5, patient.Age},
            {6, patient.Sex.left(1)}};
        for (const auto& [index, text] : header)
            lblPatInfo[index]->setText(QLatin1Char(' ') + text);
        cmdFind->setEnabled(false);
        // The previous listing is closed before the new one replaces it.
        list_.close();
        clsDrugItem& drug = Components.DrugLookup->Drug;
        list_ = isCSRMode_ ? drug.ListPostedCSR(findText(), 2) : drug.ListPostedDrugs(findText(), 2);
        // An empty listing leaves a blank grid and no senior flag; totals are summed only when
        // rows came back.
        if (list_.recordCount() < 1) {
            FormatPostedList();
            chkSenior->setEnabled(false);
        } else {
            g.setDataSource(list_);
            chkSenior->setEnabled(true);
            ComputePostedTotals();
        }
        // The flag is read whatever the listing held; no answer counts as not senior.
        const std::optional<bool> senior = readPharmaSeniorDiscounted(sharedConnection(), patient.AdmissionNumber);
        chkSenior->setChecked(senior.value_or(false));
    });
    g.setRedraw(true);
    // Selects the first data row, which exists even after an empty result because FormatPostedList
    // keeps one blank row.
    if (g.Rows() > 1) {
        g.setRow(1);
        g.setCol(0);
    }
    // An ID-driven load leaves focus where it is.
    if (idNum_.isEmpty() && g.isEnabled())
        g.setFocus();
    HighlightCurrentCell(true);
}

void frmListPosted::ComputePostedTotals()
{
    // Summed exactly, so that each total rounds from its own decimal value.
    db::text::ExactTotal issued, returned, adjusted, total;
    const FlexGrid& g = *flexMSHList;
    // Row 0 is the heading. ISSUED adds to the issued total; ADJUSTED, and any other kind
    // including RETURNED or blank, subtracts. Issued 100, returned 30 and adjusted 5 give a total
    // of 65.
    for (int r = 1; r < g.Rows(); ++r) {
        const QString kind = g.TextMatrix(r, Kind).trimmed().toUpper();
        const double value = amountOf(g.TextMatrix(r, Amount));
        if (kind == QLatin1String("ISSUED")) {
            issued.add(value);
            total.add(value);
        } else {
            (kind == QLatin1String("ADJUSTED") ? adjusted : returned).add(value);
            total.add(-value);
        }
    }
    // The three sums are kept on the window as well as shown.
    issued_ = issued.value();
    returned_ = returned.value();
    adjusted_ = adjusted.value();
    lblTotalPosted->setText(amountText(issued_));
    lblTotalReturn->setText(amountText(returned_));
    lblAdjusted->setText(amountText(adjusted_));
    lblTotal->setText(amountText(total.value()));
}

void frmListPosted::HighlightCurrentCell(bool on)
{
    FlexGrid& g = *flexMSHList;
    // Nothing is coloured unless a data row is current.
    if (g.Rows() < 2 || g.Row() < g.FixedRows() || g.Row() >= g.Rows())
        return;
    g.setCellBackColor(on ? InfoBackground : WindowBackground);
    g.setCellForeColor(WindowText);
}

bool frmListPosted::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == flexMSHList->viewport() && event->type() == QEvent::MouseMove) {
        FlexGrid& g = *flexMSHList;
        // The model row excludes the fixed heading row, so FixedRows is added to reach the grid
        // row.
        const QModelIndex index = g.indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        const int row = index.isValid() ? index.row() + g.FixedRows() : -1;
        // Over no row the previous tooltip is left in place.
        if (row >= g.FixedRows() && row < g.Rows() && g.Cols() > Details)
            g.setToolTip(g.TextMatrix(row, Details));
    } else if (watched == flexMSHList && event->type() == QEvent::FocusIn) {
        HighlightCurrentCell(true);
    }
    // Both events are passed on, never consumed.
    return QDialog::eventFilter(watched, event);
}

void frmListPosted::flexMSHList_Click()
{
    const FlexGrid& g = *flexMSHList;
    const int row = g.Row();
    // Only a line whose trimmed Transaction cell is exactly "Returned" can be reprinted.
    cmdPrint->setEnabled(row >= 1 && row < g.Rows() && g.TextMatrix(row, Kind).trimmed() == Returned);
}

void frmListPosted::cmdPrint_Click()
{
    // Disabled while printing to block a second click, and re-enabled afterwards whatever row is
    // current.
    cmdPrint->setEnabled(false);
    const FlexGrid& g = *flexMSHList;
    const int row = g.Row();
    // The row is checked again because the current row may have moved since the click enabled the
    // button.
    if (row >= 1 && row < g.Rows() && g.TextMatrix(row, Kind).trimmed() == Returned)
        reportErrors([&] { GetChargeRecords(findText(), g.TextMatrix(row, RefNum).trimmed(), 1); });
    cmdPrint->setEnabled(true);
}

// The third argument is ignored.
void frmListPosted::GetChargeRecords(const QString& admission, const QString& referenceNumber, short)
{
    db::Connection& conn = sharedConnection();
    const QString reason = readCreditMemoReason(conn, referenceNumber);
    db::Recordset lines = readCreditMemoLines(conn, admission, referenceNumber);
    // A memo without lines prints nothing.
    if (lines.eof())
        return;
    // Dispenser and encoder come from the memo's first line.
    const QString dispenser = lines[QStringLiteral("DispenserName")].text();
    const QString encoder = lines[QStringLiteral("Encoder")].text();
    // The slip pairs the returning nurse's name with her own ID, not the reprinting user's.
    const QString encoderId = lines[QStringLiteral("EncoderID")].text();
    // The items are looked up before the memo's lines are touched, so that
    // the erase and the appends run in one short transaction.
    std::vector<CreditMemoLine> printLines;
    clsDrugItem& drug = Components.DrugLookup->Drug;
    for (; !lines.eof(); lines.moveNext()) {
        // Items not found at this mode's location are left off the slip.
        if (!drug.SearchDrug(lines[QStringLiteral("ItemID")].text(), location()))
            continue;
        // With a generic name the line reads "generic description (name)", for example "X 500 mg
        // (Y)"; without one it reads "Y 500 mg".
        QString description = drug.GenericName.isEmpty()
                                  ? drug.DrugName.trimmed() + QLatin1Char(' ') + drug.Description.trimmed()
                                  : drug.GenericName.trimmed() + QLatin1Char(' ') + drug.Description.trimmed() +
                                        QStringLiteral(" (") + drug.DrugName.trimmed() + QLatin1Char(')');
        if (drug.Classification.ClassificationCode == QLatin1String("I"))
            description += QStringLiteral(" (") + drug.Classification.Classification + QLatin1Char(')');
        // The quantity is printed without its sign, so a stored -2 prints as 2.
        printLines.push_back({description, std::abs(lines[QStringLiteral("Quantity")].toDouble()),
                              lines[QStringLiteral("Amount")].toDouble(), lines[QStringLiteral("REFNUM")].text()});
    }
    lines.close();
    const QString user = Components.CurrentUser->EmployeeCode();
    // The print table is rebuilt under the current user before the patient is reloaded, so it is
    // rebuilt even when the slip is not shown.
    rebuildCreditMemoPrint(user, findText(), referenceNumber, printLines);

    Patient& patient = *Components.PatientRecord;
    // Without the patient record no slip is shown.
    if (!patient.LoadInfo(admission))
        return;
    showCreditMemoSlip({patient.PatientName.trimmed(), patient.AdmissionNumber.trimmed(), patient.RoomNumber.trimmed(),
                        patient.HospitalNumber.trimmed(), dispenser.trimmed(), encoder.trimmed(), encoderId.trimmed(),
                        referenceNumber.trimmed(), HospitalSettings.HospitalName, HospitalSettings.HospitalAddress,
                        reason},
                       true);
}

void frmListPosted::cdmPrintPosted_Click()
{
    reportErrors([this] {
        // Totals are parsed back from the labels' text, so the report gets the amounts on screen.
        auto total = [](const QLabel* label) { return QVariant(amountOf(label->text())); };
        OpenReport(reportPath(QStringLiteral("PostedByIndividual.rpt")),
                   {findText(), total(lblTotalPosted), total(lblTotalReturn), total(lblDiscount), total(lblAdjusted),
                    HospitalSettings.HospitalName, HospitalSettings.HospitalAddress});
        ShowReport(false, QStringLiteral("List of Posted Medicines"), false, true);
    });
}

void frmListPosted::cmdDrugProfile_Click()
{
    reportErrors([this] {
        // The admission number is passed twice; the other values are name, doctor, room, hospital
        // number and station, trimmed of the leading space.
        OpenReport(reportPath(QStringLiteral("DrugProfile.rpt")),
                   {findText(), lblPatInfo[1]->text().trimmed(), lblPatInfo[2]->text().trimmed(), findText(),
                    lblPatInfo[4]->text().trimmed(), lblPatInfo[0]->text().trimmed(), lblPatInfo[3]->text().trimmed()});
        ShowReport(false, QStringLiteral("Drug Profile"), false, true);
    });
}

void frmListPosted::reject()
{
    // Closing by Close or by Escape releases the listing recordset before the dialog closes.
    list_.close();
    QDialog::reject();
}
