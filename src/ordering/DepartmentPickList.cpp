#include "ordering/DepartmentPickList.h"

#include "components/Components.h"
#include "controls/CheckList.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/Modal.h"
#include "controls/Twips.h"
#include "ordering/ExamListItem.h"
#include "ordering/OrderingState.h"
#include "ordering/OrderingStatements.h"
#include "ordering/SendRequestsPage.h"
#include "ordering/frmRemarks.h"
#include "shell/examchecks.h"
#include "shell/globals.h"
#include "shell/pricing.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The orders grid's column that ties a row to its entry (STRING).
constexpr int kStringCol = 10;

// The row of the entry with this text, or -1.
int entryRow(const QListWidget& list, const QString& entry)
{
    const QList<QListWidgetItem*> same = list.findItems(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return same.isEmpty() ? -1 : list.row(same.first());
}

} // namespace

DepartmentPickList::DepartmentPickList(const Names& names, QWidget* parent)
    : QDialog(parent), department_(QString::fromLatin1(names.department)),
      catalogue_(QString::fromLatin1(names.catalogue)), pricing_(names.pricing),
      namesDepartmentFirst_(names.namesDepartmentFirst)
{
    setObjectName(QString::fromLatin1(names.window));
    // Escape does nothing here (the program's dialog rule): only Close gives
    // the department's entry back and hides the window.
    setWindowTitle(QString::fromLatin1(names.caption));
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (names.closeBox)
        flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setFixedSize(twips(5520), twips(5115));

    list_ = new CheckList(this);
    list_->setObjectName(QString::fromLatin1(names.list));
    QFont fixedPitch(QStringLiteral("Courier New"));
    fixedPitch.setStyleHint(QFont::TypeWriter);
    fixedPitch.setPointSizeF(9.75);
    list_->setFont(fixedPitch);
    setTwipsGeometry(*list_, 60, 60, 5400, 4440);

    departmentBox_ = new QLineEdit(this);
    departmentBox_->setObjectName(QString::fromLatin1(names.departmentBox));
    departmentBox_->hide();

    closeButton_ = new QPushButton(QStringLiteral("&Close"), this);
    closeButton_->setObjectName(QString::fromLatin1(names.closeButton));
    closeButton_->setAutoDefault(false);
    setTwipsGeometry(*closeButton_, 4200, 4590, 1260, 405);
    connect(closeButton_, &QPushButton::clicked, this, &DepartmentPickList::cmdClose_Click);
    // Acted on once the list has finished with the tick: a refusal takes the
    // entry out and puts it back.
    connect(list_, &CheckList::TickChanged, this, &DepartmentPickList::list_Click, Qt::QueuedConnection);
}

SendRequestsPage* DepartmentPickList::page() const
{
    return qobject_cast<SendRequestsPage*>(parentWidget());
}

void DepartmentPickList::list_Click(int index)
{
    SendRequestsPage* p = page();
    const QListWidgetItem* item = list_->item(index);
    if (!p || !item)
        return;
    if (namesDepartmentFirst_)
        frmRemarks::DeptID = department_;
    clickedEntry_ = item->text();
    inOrders_ = IsEntryInOrders();
    if (!list_->isTicked(index)) {
        RemoveOrderRow();
        return;
    }
    TickOutcome outcome = TickOutcome::Refused;
    try {
        outcome = orderClickedEntry(*p);
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
    if (outcome == TickOutcome::Refused)
        putBackUnticked(*list_, entryRow(*list_, clickedEntry_), clickedEntry_);
}

DepartmentPickList::TickOutcome DepartmentPickList::orderClickedEntry(SendRequestsPage& page)
{
    frmFinal& workspace = page.workspace();
    const QString idNum = page.stay().idNum;
    const QString lastCode = clickedEntry_.right(4).trimmed();
    if (IsExamPending(idNum, lastCode, department_) || ConfirmRepeatProcessed(idNum, lastCode, department_))
        return TickOutcome::Refused;
    if (inOrders_)
        return TickOutcome::AlreadyOrdered;

    // Every window names its own department, so the dialog never applies
    // another department's specimen, reason or portable rules.
    frmRemarks::DeptID = department_;
    {
        frmRemarks remarks(workspace, &workspace);
        remarks.lblSpecimen[1]->setEnabled(false);
        remarks.cmdSpecimen->setEnabled(false);
        if (remarks.loaded())
            showModal(remarks);
    }
    if (RemarksResult.RemarksCancelled) {
        // A tick without its row could never be unticked into anything.
        RemarksResult.RemarksCancelled = false;
        return TickOutcome::Refused;
    }

    const ExamListFields exam = readExamListItem(clickedEntry_);
    ExamAmount = priceOf(page, exam.code);
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    page.addOrder({exam.department, exam.code, exam.description, QStringLiteral("1"), ExamAmount, QString(),
                   RemarksResult.StatRequest, RemarksResult.RequestRemarks, list_->objectName(),
                   clickedEntry_, QString::number(entryRow(*list_, clickedEntry_)),
                   RemarksResult.SpecimenCode(), RemarksResult.TransplantCode(), RemarksResult.DialysisCode(),
                   flag(RemarksResult.AMPickUp), QString(), RemarksResult.ProcedureReason});
    return TickOutcome::Ordered;
}

QString DepartmentPickList::priceOf(SendRequestsPage& page, const QString& code) const
{
    if (pricing_ == Pricing::None)
        return QString();
    const PatientStay& stay = page.stay();
    db::Connection& conn = sharedConnection();
    const QString rateClass = GetRateClass(stay.idNum, stay.patientType, stay.room);
    if (rateClass != QLatin1String("F"))
        return readExamAmount(conn, department_, stay.rateClass, code);
    if (pricing_ == Pricing::PriceClass) // no rateF catalogue of its own
        return readExamAmount(conn, department_, rateClass, code);
    return readRateFAmount(conn, department_, code);
}

bool DepartmentPickList::IsEntryInOrders() const
{
    const SendRequestsPage* p = page();
    const FlexGrid& g = *p->mshflexOrders;
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, kStringCol) == clickedEntry_)
            return true;
    return false;
}

void DepartmentPickList::RemoveOrderRow()
{
    SendRequestsPage* p = page();
    const FlexGrid& g = *p->mshflexOrders;
    const int rows = g.Rows();
    for (int r = 1; r < rows; ++r)
        if (g.TextMatrix(r, kStringCol) == clickedEntry_) {
            p->removeOrderRow(r);
            return;
        }
}

void DepartmentPickList::cmdClose_Click()
{
    if (SendRequestsPage* p = page()) {
        CheckList& others = *p->lstListOthers;
        const QString entry = departmentBox_->text();
        const int count = others.count();
        for (int i = 0; i < count; ++i)
            if (others.item(i) && others.item(i)->text().trimmed() == entry.trimmed())
                putBackUnticked(others, i, entry);
    }
    hide();
}

void DepartmentPickList::reject()
{
    cmdClose_Click();
    QDialog::reject();
}
