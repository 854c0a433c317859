#include "ordering/frmRequest.h"

#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "controls/CheckList.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/LineEntryGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "ordering/OrderingState.h"
#include "ordering/SendRequestsPage.h"
#include "ordering/frmRemarks.h"
#include "shell/examchecks.h"
#include "shell/globals.h"
#include "shell/lineamount.h"
#include "shell/pricing.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {

constexpr int kGridWidth = 11295;
constexpr int kCols = 14;
constexpr int kCode = 1, kDescription = 2, kQty = 3, kAmount = 4, kSection = 5, kStat = 6, kRemarks = 7;
const QString kNotification = QStringLiteral("Notification");

bool isOneOf(const QString& value, std::initializer_list<const char*> codes)
{
    for (const char* code : codes)
        if (value == QLatin1String(code))
            return true;
    return false;
}

// The leading number of a text, as the quantity is read: "1/2" is 1, ".5"
// is 0.5, "" is 0.
double leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    bool point = false;
    while (end < t.size() && (t[end].isDigit() || (t[end] == QLatin1Char('.') && !point))) {
        point = point || t[end] == QLatin1Char('.');
        ++end;
    }
    return t.left(end).toDouble();
}

QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

// The largest quantity of the department's examination; departments with an
// open quantity and no catalogue limit of their own allow one.
std::optional<double> maxQuantity(const QString& department, const QString& code)
{
    if (department == QLatin1String("LB"))
        return GetLabMaxQty(code);
    if (department == QLatin1String("XR"))
        return GetXrayMaxQty(code);
    if (department == QLatin1String("US"))
        return GetUltraMaxQty(code);
    if (isOneOf(department, {"CT", "MI", "MR"}))
        return 1.0;
    return std::nullopt;
}

} // namespace

frmRequest::frmRequest(SendRequestsPage& page, QWidget* parent)
    : QDialog(parent), page_(page)
{
    setObjectName(QStringLiteral("frmRequest"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);

    fraReq = new QFrame(this);
    fraReq->setObjectName(QStringLiteral("fraReq"));
    setTwipsGeometry(*fraReq, 120, 60, kGridWidth + 240, 3840);
    mshflexEntry = new FlexGrid(fraReq);
    mshflexEntry->setObjectName(QStringLiteral("mshflexEntry"));
    setTwipsGeometry(*mshflexEntry, 120, 120, kGridWidth, 3600);
    txtEntry = newEntryBox(fraReq);

    fraMessage = new QGroupBox(QStringLiteral("Message"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    setTwipsGeometry(*fraMessage, 120, 3960, 8000, 840);
    lblMessage = new QLabel(fraMessage);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFrameShape(QFrame::Box);
    lblMessage->setWordWrap(true);
    QFont message(QStringLiteral("Arial"));
    message.setPointSizeF(9.75);
    lblMessage->setFont(message);
    setTwipsGeometry(*lblMessage, 120, 240, 7760, 520);

    txtDept = new QLineEdit(this);
    txtDept->setObjectName(QStringLiteral("txtDept"));
    txtDept->setReadOnly(true);
    txtDept->hide();

    const char* captions[] = {"&Accept", "&Exit", "&Delete"};
    for (int i = 0; i < 3; ++i) {
        cmdOption[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        cmdOption[i]->setObjectName(QStringLiteral("cmdOption_%1").arg(i));
        cmdOption[i]->setAutoDefault(false);
        setTwipsGeometry(*cmdOption[i], 8280 + i * 1050, 4080, 1000, 480);
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] {
            reportErrors([this, i] { cmdOption_Click(i); });
        });
    }

    mshflexProfileList = new FlexGrid(this);
    mshflexProfileList->setObjectName(QStringLiteral("mshflexProfileList"));
    mshflexProfileList->hide();

    setFixedSize(twips(kGridWidth + 480), twips(4950));

    entry = new LineEntryGrid(*mshflexEntry, *txtEntry, *lblMessage, *this);
    entry->completeRule = [this](int row) {
        for (int c : {kCode, kDescription, kQty, kAmount})
            if (mshflexEntry->TextMatrix(row, c).isEmpty())
                return false;
        return true;
    };
    entry->enterRule = [this](int col) { return enterRule(col); };
    entry->beforeDeleteKey = [this](int row) {
        RemoveProfileRows(mshflexEntry->TextMatrix(row, kCode).trimmed(), *mshflexProfileList);
    };
    swallowApostrophe(*this);
    reportErrors([this] { Form_Load(); });
}

frmRequest::~frmRequest() = default;

void frmRequest::Form_Load()
{
    const QString prompt = QStringLiteral(
        "Type the Examination Code or first few Letter(s) of the Examination name then press the <Enter> Key.");
    entry->columns = {{0, false, {}},
                      {10, false, prompt},
                      {45, false, {}},
                      {2, true, {}},
                      {6, false, {}},
                      {3, false, {}},
                      {1, false, QStringLiteral("Type [Y]-YES if the Examination is STAT and [N]-NO if it is ROUTINE.")},
                      {100, false, QStringLiteral("Type additional Remarks.")}};
    if (Workspace.StatBypassActive)
        entry->locked[4] = kStat;

    FlexGrid& g = *mshflexEntry;
    g.setRedraw(false);
    g.Clear();
    g.setRows(2);
    g.setCols(kCols);
    g.setFormatString(QStringLiteral(" |<CODE|<DESCRIPTION                                      |<QTY|<AMOUNT|<SECTION"
                                     "|STAT|<REMARKS"));
    g.setCols(kCols);
    const int narrow = int(std::lround(kGridWidth / 13.0));
    g.setColWidth(0, 1);
    g.setColWidth(kDescription, g.ColWidth(0) + 4000);
    g.setColWidth(kCode, narrow);
    g.setColWidth(kQty, narrow);
    g.setColWidth(kAmount, 1);
    g.setColWidth(kSection, int(std::lround(kGridWidth / 13.0 + 200)));
    g.setColWidth(kStat, narrow);
    g.setColWidth(kRemarks, int(std::lround(kGridWidth / 13.0 + 2650)));
    // The carriers of the remarks values, the reason of procedure included.
    for (int c = 8; c < kCols; ++c)
        g.setColWidth(c, 0);
    g.setRedraw(true);
    entry->start();
    ResetProfileList(*mshflexProfileList);
    Form_Activate();
}

void frmRequest::Form_Activate()
{
    lockQuantity(!isOneOf(Department().trimmed(), {"MR", "MI", "US", "CT", "XR", "LB"}));
}

// DESCRIPTION, AMOUNT and SECTION are always locked; QTY as asked. A fourth
// slot left from a locked QTY keeps a column already locked.
void frmRequest::lockQuantity(bool locked)
{
    entry->locked[0] = kDescription;
    if (locked) {
        entry->locked[1] = kQty;
        entry->locked[2] = kAmount;
        entry->locked[3] = kSection;
    } else {
        entry->locked[1] = kAmount;
        entry->locked[2] = kSection;
    }
}

void frmRequest::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QDialog::changeEvent(event);
}

void frmRequest::showEvent(QShowEvent* event)
{
    Form_Activate();
    QDialog::showEvent(event);
    if (!txtEntry->isHidden())
        txtEntry->setFocus();
}

// ---- the Enter rules ------------------------------------------------------------

bool frmRequest::enterRule(int col)
{
    switch (col) {
    case kCode:
        return codeRule();
    case kQty:
        return quantityRule();
    case kStat: {
        const QString stat = txtEntry->text().toUpper();
        if (stat == QLatin1String("Y") || stat == QLatin1String("N")) {
            mshflexEntry->setTextMatrix(mshflexEntry->Row(), kStat, stat);
        } else {
            txtEntry->clear();
            MsgBox(QStringLiteral("Please enter Y (STAT) or N (Routine)."), vbInformation, kNotification);
        }
        return true;
    }
    case kRemarks:
        mshflexEntry->setTextMatrix(mshflexEntry->Row(), kRemarks, txtEntry->text());
        return true;
    default:
        return true;
    }
}

void frmRequest::emptyLine(int row)
{
    for (int c = 0; c < kCols; ++c)
        mshflexEntry->setTextMatrix(row, c, QString());
}

bool frmRequest::codeRule()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    const QString dept = txtDept->text().trimmed();
    if (!Components.CodeSearch)
        throw std::runtime_error("The code search is not available.");
    clsCodeSearch& search = *Components.CodeSearch;
    int kind = clsCodeSearch::OtherRevenueList;
    if (dept == QLatin1String("LB"))
        kind = clsCodeSearch::LabExamList;
    else if (dept == QLatin1String("XR"))
        kind = clsCodeSearch::XrayExamList;
    else if (dept == QLatin1String("US"))
        kind = clsCodeSearch::UltrasoundList;
    else
        search.OtherSectionID = dept;
    if (!search.SearchListing(txtEntry->text().trimmed(), kind))
        return false;

    const clsPricedRecord* record = &search.OtherRevenueRecord;
    QString description = search.OtherRevenueRecord.OtherRevenue;
    if (kind == clsCodeSearch::LabExamList) {
        record = &search.LabExamRecord;
        description = search.LabExamRecord.LabExam;
    } else if (kind == clsCodeSearch::XrayExamList) {
        record = &search.XrayExamRecord;
        description = search.XrayExamRecord.XrayExam;
    } else if (kind == clsCodeSearch::UltrasoundList) {
        record = &search.UltrasoundRecord;
        description = search.UltrasoundRecord.UltraExam;
    }

    // The line's former code goes, and with it the members its profile put
    // in the profile grid: they would refuse those members later.
    const QString former = g.TextMatrix(row, kCode).trimmed();
    if (!former.isEmpty()) {
        RemoveProfileRows(former, *mshflexProfileList);
        rates_.remove(former);
    }

    txtEntry->setText(record->ResultCode);
    g.setTextMatrix(row, kCode, record->ResultCode);
    g.setTextMatrix(row, kDescription, description);
    const PatientStay& stay = page_.stay();
    const QString letter = GetRateClass(stay.idNum, stay.patientType, stay.room);
    const QString rates[] = {record->RateA, record->RateB, record->RateC, record->RateD,
                             record->RateE, record->RateF, record->RateG, record->RateH};
    const QString code = record->ResultCode.trimmed();
    if (letter.size() == 1 && letter[0] >= QLatin1Char('A') && letter[0] <= QLatin1Char('H')) {
        const QString& rate = rates[letter[0].unicode() - 'A'];
        g.setTextMatrix(row, kAmount, rate);
        rates_.insert(code, rate.trimmed().toDouble());
    }
    if (dept == QLatin1String("LB"))
        g.setTextMatrix(row, kSection, search.LabExamRecord.LabSectionID);
    g.setTextMatrix(row, kQty, QStringLiteral("1"));
    g.setTextMatrix(row, kStat, Workspace.StatBypassActive ? QStringLiteral("Y") : QStringLiteral("N"));

    const auto refuse = [&](const QString& message) {
        MsgBox(message, vbExclamation, kNotification);
        txtEntry->clear();
        emptyLine(row);
        return false;
    };
    if (IsDuplicateInGrid(txtEntry->text()))
        return refuse(QStringLiteral("Can't request the same examination."));
    if (IsInOrdersList(txtEntry->text()))
        return refuse(QStringLiteral("Examination is already in the Orders List."));
    const QString idNum = stay.idNum;
    const QString lineCode = g.TextMatrix(row, kCode).trimmed();
    if (IsExamPending(idNum, lineCode, dept) || ConfirmRepeatProcessed(idNum, lineCode, dept)) {
        emptyLine(row);
        return false;
    }
    if (dept == QLatin1String("LB")) {
        FlexGrid& orders = *page_.mshflexOrders;
        if (LoadProfileExams(txtEntry->text().trimmed(), *mshflexProfileList)) {
            // The profile stays on its line; its members already asked for go.
            if (IsOrderInProfile(*mshflexProfileList, g, kCode)) {
                RemoveProfileExams(*mshflexProfileList, g, kCode);
                return false;
            }
            if (IsOrderInProfile(*mshflexProfileList, orders, 2)) {
                RemoveProfileExams(*mshflexProfileList, orders, 2, page_.lstListLaboratory);
                return false;
            }
        } else if (IsExamInProfile(lineCode, *mshflexProfileList)
                   || IsExamInProfile(lineCode, *page_.mshflexProfileList)) {
            emptyLine(row);
            return false;
        }
    }

    askRemarks(row, dept, lineCode);

    if (const auto maximum = isOneOf(dept, {"LB", "XR", "US"}) ? maxQuantity(dept, lineCode) : std::nullopt)
        lockQuantity(*maximum <= 1);
    return true;
}

void frmRequest::askRemarks(int row, const QString& dept, const QString& code)
{
    frmRemarks::DeptID = Department();
    const bool laboratory = dept == QLatin1String("LB");
    if (laboratory) {
        frmRemarks::ExamID = code;
        frmRemarks::DeptID = dept;
    }
    if (isOneOf(dept, {"XR", "US", "MI", "MR"}))
        frmRemarks::DeptID = dept;
    {
        frmRemarks remarks(page_.workspace(), this);
        if (!laboratory) {
            remarks.lblSpecimen[1]->setEnabled(false);
            remarks.cmdSpecimen->setEnabled(false);
        }
        if (remarks.loaded())
            showModal(remarks);
    }
    Form_Activate();
    // The line takes what the dialog leaves, however it was left.
    FlexGrid& g = *mshflexEntry;
    QString remarksText = RemarksResult.RequestRemarks;
    remarksText.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    g.setTextMatrix(row, kStat, RemarksResult.StatRequest);
    g.setTextMatrix(row, kRemarks, remarksText);
    g.setTextMatrix(row, 8, RemarksResult.SpecimenCode());
    g.setTextMatrix(row, 9, RemarksResult.TransplantCode());
    g.setTextMatrix(row, 10, RemarksResult.DialysisCode());
    g.setTextMatrix(row, 11, flag(RemarksResult.AMPickUp));
    g.setTextMatrix(row, 12, flag(RemarksResult.UsePortable));
    g.setTextMatrix(row, 13, RemarksResult.ProcedureReason);
}

bool frmRequest::quantityRule()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    const QString code = g.TextMatrix(row, kCode).trimmed();
    const auto maximum = maxQuantity(Department().trimmed(), code);
    if (!maximum)
        return true;
    const double q = leadingNumber(txtEntry->text());
    if (q <= 0 || q > *maximum) {
        if (*maximum == 1)
            MsgBox(QStringLiteral("You can only enter one(1) as quantity for this procedure."), vbInformation,
                   kNotification);
        else
            MsgBox(QStringLiteral("Quantity should be > 0 and <= ") + QLatin1Char(' ') + plainNumber(*maximum)
                       + QLatin1Char('.'),
                   vbInformation, kNotification);
        entry->mshflexEntry_EnterCell();
        return false;
    }
    // The number checked is the number stored and priced ("1/2" is 1).
    g.setTextMatrix(row, kQty, plainNumber(q));
    if (rates_.contains(code))
        g.setTextMatrix(row, kAmount, lineAmountText(rates_.value(code) * q));
    return true;
}

bool frmRequest::IsDuplicateInGrid(const QString& code) const
{
    const FlexGrid& g = *mshflexEntry;
    const QString wanted = code.trimmed();
    for (int r = 1; r < g.Rows(); ++r)
        if (r != g.Row() && g.TextMatrix(r, kCode).trimmed() == wanted)
            return true;
    return false;
}

bool frmRequest::IsInOrdersList(const QString& code) const
{
    const FlexGrid& orders = *page_.mshflexOrders;
    const QString dept = txtDept->text().trimmed();
    const QString wanted = code.trimmed();
    for (int r = 1; r < orders.Rows(); ++r)
        if (orders.TextMatrix(r, 1).trimmed() == dept && orders.TextMatrix(r, 2).trimmed() == wanted)
            return true;
    return false;
}

// ---- the buttons ------------------------------------------------------------------

void frmRequest::cmdOption_Click(int index)
{
    switch (index) {
    case 0:
        accept_();
        break;
    case 1:
        reject();
        break;
    case 2:
        deleteLine();
        break;
    default:
        break;
    }
}

void frmRequest::accept_()
{
    const FlexGrid& g = *mshflexEntry;
    FlexGrid& orders = *page_.mshflexOrders;
    const QString dept = txtDept->text().trimmed();
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, kCode).isEmpty())
            continue;
        const int o = page_.addOrderRow();
        orders.setTextMatrix(o, 1, dept);
        for (int c = kCode; c <= kRemarks; ++c)
            orders.setTextMatrix(o, c + 1, g.TextMatrix(r, c));
        // A request-grid order belongs to no source list.
        for (int c = 9; c <= 11; ++c)
            orders.setTextMatrix(o, c, QString());
        for (int c = 8; c < kCols; ++c)
            orders.setTextMatrix(o, c + 4, g.TextMatrix(r, c));
    }
    CopyProfileRows();
    accept();
}

void frmRequest::CopyProfileRows()
{
    const FlexGrid& mine = *mshflexProfileList;
    if (mine.TextMatrix(1, 1).isEmpty() && mine.Rows() <= 2)
        return;
    FlexGrid& theirs = *page_.mshflexProfileList;
    for (int r = 1; r < mine.Rows(); ++r) {
        int target = 1;
        if (!theirs.TextMatrix(1, 1).isEmpty()) {
            theirs.setRows(theirs.Rows() + 1);
            target = theirs.Rows() - 1;
        }
        for (int c = 1; c <= 4; ++c)
            theirs.setTextMatrix(target, c, mine.TextMatrix(r, c));
    }
}

void frmRequest::deleteLine()
{
    FlexGrid& g = *mshflexEntry;
    const int row = g.Row();
    if (!entry->QualifiedRow(row)) {
        MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation,
               kNotification);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to delete the request?"), vbQuestion + vbYesNo,
               QStringLiteral("Confirmation"))
        != vbYes)
        return;
    const QString code = g.TextMatrix(row, kCode).trimmed();
    RemoveProfileRows(code, *mshflexProfileList);
    rates_.remove(code);
    if (g.Rows() > 2) {
        g.RemoveItem(row);
        --entry->lineCounter;
        txtEntry->setText(g.TextMatrix(g.Row(), g.Col()));
    } else {
        txtEntry->clear();
        for (int c = 1; c < kCols; ++c)
            g.setTextMatrix(row, c, QString());
    }
    txtEntry->hide();
    renumber();
}

void frmRequest::renumber()
{
    FlexGrid& g = *mshflexEntry;
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, 0, QString::number(r));
}
