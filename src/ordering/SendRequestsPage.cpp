#include "ordering/SendRequestsPage.h"

#include "components/Components.h"
#include "components/clsPatientSearch.h"
#include "controls/CheckList.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "ordering/ExamListItem.h"
#include "ordering/OrderingState.h"
#include "ordering/OrderingStatements.h"
#include "ordering/frmAudio.h"
#include "ordering/frmCTfile.h"
#include "ordering/frmHeart.h"
#include "ordering/frmNeuRoExams.h"
#include "ordering/frmNuclear.h"
#include "ordering/frmPTFile.h"
#include "ordering/frmRTfile.h"
#include "ordering/frmRemarks.h"
#include "shell/PatientStay.h"
#include "shell/accountchecks.h"
#include "shell/examchecks.h"
#include "shell/rights.h"
#include "shell/settings.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <cmath>
#include <vector>

namespace {

// The orders grid's design width: its columns are worked out from it.
constexpr int kOrdersWidth = 4155;
constexpr int kOrdersCols = 18;
const QString kOrdersFormat = QStringLiteral(" |<DEPT|<CODE|<DESCRIPTION                                     "
                                             " |QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING"
                                             "|INDEX|SPECIMEN|TRANSPLANT|DIALYSIS");
// Columns of an order that the nurse never sees.
constexpr int kListCol = 9, kStringCol = 10, kIndexCol = 11;

template <class Window> DepartmentPickList* load(QWidget* parent)
{
    return new Window(parent);
}

// The pick lists in the order their lists are emptied.
struct PickListKind {
    const char* window;
    DepartmentPickList* (*make)(QWidget*);
};
const PickListKind kPickLists[] = {{"frmAudio", load<frmAudio>},          {"frmHeart", load<frmHeart>},
                                   {"frmNuclear", load<frmNuclear>},      {"frmPTFile", load<frmPTFile>},
                                   {"frmRTfile", load<frmRTfile>},        {"frmCTfile", load<frmCTfile>},
                                   {"frmNeuRoExams", load<frmNeuRoExams>}};
// And in the order their catalogues are read.
const char* const kPickListReadOrder[] = {"frmPTFile", "frmCTfile",  "frmRTfile",    "frmAudio",
                                          "frmHeart",  "frmNuclear", "frmNeuRoExams"};

// A step of the tab's initialisation: one that fails is passed over, quietly,
// and leaves the others to run.
template <class Step> void passOver(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

CheckList* catalogueList(QWidget* parent, const char* name, int left, int width, int height)
{
    auto* list = new CheckList(parent);
    list->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(*list, left, 480, width, height);
    return list;
}

QLabel* caption(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(twips(left), twips(top));
    label->adjustSize();
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                    int height)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(*b, left, top, width, height);
    return b;
}

} // namespace

// The three catalogue lists of the tab differ only in these.
struct CatalogueListKind {
    CheckList* SendRequestsPage::*list;
    const char* department;
    const char* word;                                 // the department in the messages
    std::optional<bool> clsAdmission::*mayCharge;     // false or empty: cash basis
};

namespace {

const CatalogueListKind kLaboratoryList{&SendRequestsPage::lstListLaboratory, "LB", "Laboratory",
                                        &clsAdmission::OkeyLab};
const CatalogueListKind kXrayList{&SendRequestsPage::lstListXray, "XR", "Xray", &clsAdmission::OkeyXray};
const CatalogueListKind kUltraList{&SendRequestsPage::lstListUltra, "US", "Ultrasound", &clsAdmission::OkeyUltra};

bool isLaboratory(const CatalogueListKind& kind)
{
    return kind.list == kLaboratoryList.list;
}

// The row of the entry with this text, or -1.
int entryRow(const QListWidget& list, const QString& entry)
{
    const QList<QListWidgetItem*> same = list.findItems(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return same.isEmpty() ? -1 : list.row(same.first());
}

} // namespace

SendRequestsPage::SendRequestsPage(frmFinal& workspace)
    : WorkspacePage(workspace, QStringLiteral("pageRequests"))
{
    // Left: the three common catalogues with their search buttons. Right: the
    // other departments, then the orders with Save and Delete.
    fraCommonExams = new QGroupBox(QStringLiteral("Common Diagnostic Exams"), this);
    fraCommonExams->setObjectName(QStringLiteral("fraCommonExams"));
    setTwipsGeometry(*fraCommonExams, 45, 60, 7395, 6060);
    QWidget* f = fraCommonExams;
    constexpr int labLeft = 30, xrayLeft = 2460, ultraLeft = 4950, buttonTop = 5640;
    caption(f, QStringLiteral("Laboratory"), labLeft, 240);
    lstListLaboratory = catalogueList(f, "lstListLaboratory", labLeft, 2415, 5100);
    caption(f, QStringLiteral("Xray"), xrayLeft, 240);
    lstListXray = catalogueList(f, "lstListXray", xrayLeft, 2475, 5100);
    caption(f, QStringLiteral("Ultrasound"), ultraLeft, 240);
    lstListUltra = catalogueList(f, "lstListUltra", ultraLeft, 2415, 5100);
    cmdLabMore =
        button(f, "cmdLabMore", QStringLiteral("Search Laboratory Exams"), labLeft, buttonTop, 2415, 345);
    cmdXrayMore =
        button(f, "cmdXrayMore", QStringLiteral("Search Xray Exams"), xrayLeft, buttonTop, 2475, 345);
    cmdUltraMore =
        button(f, "cmdUltraMore", QStringLiteral("Search Ultrasound Exams"), ultraLeft, buttonTop, 2415, 345);

    constexpr int right = 7500;
    caption(this, QStringLiteral("Other Departments"), right, 120);
    lstListOthers = new CheckList(this);
    lstListOthers->setObjectName(QStringLiteral("lstListOthers"));
    setTwipsGeometry(*lstListOthers, right, 360, kOrdersWidth, 2220);

    caption(this, QStringLiteral("Orders:            Examination Name"), right, 2670);
    mshflexOrders = new FlexGrid(this);
    mshflexOrders->setObjectName(QStringLiteral("mshflexOrders"));
    setTwipsGeometry(*mshflexOrders, right, 2910, kOrdersWidth, 2295);
    cmdSave = button(this, "cmdSave", QStringLiteral("&Save"), right, 5310, 1215, 405);
    cmdDelete = button(this, "cmdDelete", QStringLiteral("&Delete"), right + 1305, 5310, 1215, 405);

    mshflexProfileList = new FlexGrid(this);
    mshflexProfileList->setObjectName(QStringLiteral("mshflexProfileList"));
    mshflexProfileList->hide();

    // A tick is acted on once the list has finished with it: the handler takes
    // entries out and puts them back, which the list must not be doing itself.
    connect(lstListLaboratory, &CheckList::TickChanged, this, &SendRequestsPage::lstListLaboratory_Click,
            Qt::QueuedConnection);
    connect(lstListXray, &CheckList::TickChanged, this, &SendRequestsPage::lstListXray_Click, Qt::QueuedConnection);
    connect(lstListUltra, &CheckList::TickChanged, this, &SendRequestsPage::lstListUltra_Click,
            Qt::QueuedConnection);
    connect(lstListOthers, &CheckList::TickChanged, this, &SendRequestsPage::lstListOthers_Click,
            Qt::QueuedConnection);
    connect(mshflexOrders, &FlexGrid::DblClick, this, &SendRequestsPage::mshflexOrders_DblClick);
    connect(cmdDelete, &QPushButton::clicked, this, &SendRequestsPage::cmdDelete_Click);
    connectSearchButtons();
    // The save belongs to the workspace's commands (it is also the exit's).
    connect(cmdSave, &QPushButton::clicked, this,
            [this] { reportErrors([this] { this->workspace().cmdSave_Click(); }); });
}

const PatientStay& SendRequestsPage::stay() const
{
    return workspace().stay();
}

clsAdmission& SendRequestsPage::admission() const
{
    return pointPatientSearchAt(stay()).Admission;
}

void SendRequestsPage::holdBypassApproval(const StatBypassApproval& approval)
{
    bypassApprovals_.removeIf(
        [&](const StatBypassApproval& held) { return held.department == approval.department; });
    bypassApprovals_.append(approval);
}

const StatBypassApproval* SendRequestsPage::bypassApprovalFor(const QString& department) const
{
    for (const StatBypassApproval& held : bypassApprovals_)
        if (held.department == department)
            return &held;
    return nullptr;
}

void SendRequestsPage::offerBypass(const QString& department, const std::function<void()>& open,
                                   const QString& retryTitle)
{
    if (const std::optional<StatBypassApproval> approval = OfferStatBypass(department, open, retryTitle))
        holdBypassApproval(*approval);
}

DepartmentPickList* SendRequestsPage::pickList(const QString& window)
{
    for (size_t i = 0; i < std::size(kPickLists); ++i) {
        if (window != QLatin1String(kPickLists[i].window))
            continue;
        if (!pickLists_[i])
            pickLists_[i] = kPickLists[i].make(this);
        return pickLists_[i];
    }
    return nullptr;
}

void SendRequestsPage::unloadPickList(const QString& window)
{
    for (size_t i = 0; i < std::size(kPickLists); ++i)
        if (window == QLatin1String(kPickLists[i].window)) {
            delete pickLists_[i];
            pickLists_[i] = nullptr;
        }
}

// ---- initialisation ---------------------------------------------------------

void SendRequestsPage::initialize()
{
    passOver([&] { resetOrdersGrid(); });
    passOver([&] { ResetProfileList(*mshflexProfileList); });
    fillLists();
}

void SendRequestsPage::clearPage()
{
    resetOrdersGrid();
    passOver([&] { ResetProfileList(*mshflexProfileList); });
    std::vector<CheckList*> lists{lstListLaboratory, lstListXray, lstListUltra, lstListOthers};
    for (DepartmentPickList* pick : pickLists_)
        if (pick)
            lists.push_back(pick->list());
    for (CheckList* list : lists) {
        const QSignalBlocker quiet(list); // unticking here orders and withdraws nothing
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
    }
}

void SendRequestsPage::resetOrdersGrid()
{
    // An approval counts only for the orders that stood in the grid when it
    // was given and those added after it.
    bypassApprovals_.clear();
    FlexGrid& g = *mshflexOrders;
    g.Clear();
    g.setRedraw(false);
    g.setRows(2);
    g.setCols(kOrdersCols);
    g.setFormatString(kOrdersFormat);
    g.setCols(kOrdersCols); // the format names fifteen; three more carry remarks values
    g.setColWidth(0, 1);
    g.setColWidth(3, g.ColWidth(0) + 4000);
    const int narrow = int(std::lround(kOrdersWidth / 13.0 + 500));
    for (int c : {1, 2, 4, 6, 7})
        g.setColWidth(c, narrow);
    // The settings were read again just before (Form_Initialize).
    g.setColWidth(5, HospitalSettings.IsShowAmount ? narrow : 0);
    g.setColWidth(8, int(std::lround(kOrdersWidth / 13.0 + 3000)));
    for (int c = kListCol; c < kOrdersCols; ++c)
        g.setColWidth(c, 0);
    g.setRedraw(true);
}

void SendRequestsPage::fillLists()
{
    for (const PickListKind& kind : kPickLists)
        passOver([&] { pickList(QString::fromLatin1(kind.window))->list()->clear(); });
    for (CheckList* list : {lstListLaboratory, lstListXray, lstListUltra, lstListOthers})
        list->clear();

    // Every catalogue on its own: one that cannot be read leaves its list empty.
    db::Connection* conn = nullptr;
    passOver([&] { conn = &sharedConnection(); });
    if (!conn)
        return;
    const struct {
        CheckList* list;
        const char* catalogue;
        const char* department;
    } common[] = {{lstListLaboratory, "STATION..LaboratoryExams", "LB"},
                  {lstListXray, "STATION..XrayExams", "XR"},
                  {lstListUltra, "STATION..UltraExams", "US"}};
    for (const auto& c : common)
        passOver([&] {
            c.list->addEntries(readExamCatalogue(*conn, QString::fromLatin1(c.catalogue),
                                                 QString::fromLatin1(c.department), true));
        });
    passOver([&] { lstListOthers->addEntries(readOtherDepartments(*conn)); });
    for (const char* window : kPickListReadOrder)
        passOver([&] {
            DepartmentPickList* p = pickList(QString::fromLatin1(window));
            p->list()->addEntries(readExamCatalogue(*conn, p->catalogue(), p->department(), false));
        });
}

// ---- the orders --------------------------------------------------------------

bool SendRequestsPage::ordersEmpty() const
{
    return mshflexOrders->TextMatrix(1, 1).trimmed().isEmpty();
}

int SendRequestsPage::addOrderRow()
{
    FlexGrid& g = *mshflexOrders;
    if (ordersEmpty())
        return 1;
    g.setRows(g.Rows() + 1);
    return g.Rows() - 1;
}

int SendRequestsPage::addOrder(const QStringList& cells)
{
    FlexGrid& g = *mshflexOrders;
    const int row = addOrderRow();
    for (int c = 1; c < kOrdersCols; ++c)
        g.setTextMatrix(row, c, cells.value(c - 1));
    return row;
}

void SendRequestsPage::removeOrderRow(int row)
{
    FlexGrid& g = *mshflexOrders;
    if (g.Rows() > 2) {
        g.RemoveItem(row);
        return;
    }
    for (int c = 1; c < g.Cols(); ++c)
        g.setTextMatrix(row, c, QString());
}

CheckList* SendRequestsPage::sourceList(const QString& listName)
{
    if (listName.isEmpty())
        return nullptr; // an order from the request grid came from no list
    for (CheckList* list : {lstListUltra, lstListXray, lstListLaboratory})
        if (list->objectName() == listName)
            return list;
    for (const PickListKind& kind : kPickLists) {
        CheckList* list = pickList(QString::fromLatin1(kind.window))->list();
        if (list->objectName() == listName)
            return list;
    }
    return nullptr;
}

void SendRequestsPage::mshflexOrders_DblClick()
{
    FlexGrid& g = *mshflexOrders;
    const int r = g.Row();
    if (r < 1 || r >= g.Rows() || g.Cols() < kOrdersCols)
        return;
    if (CheckList* list = sourceList(g.TextMatrix(r, kListCol))) {
        bool ok = false;
        const int index = g.TextMatrix(r, kIndexCol).trimmed().toInt(&ok);
        putBackUnticked(*list, ok ? index : -1, g.TextMatrix(r, kStringCol));
    }
    RemoveProfileRows(g.TextMatrix(r, 2).trimmed(), *mshflexProfileList);
    removeOrderRow(r);
}

// ---- ticking the catalogue lists ----------------------------------------------

void SendRequestsPage::lstListLaboratory_Click(int index)
{
    catalogueList_Click(kLaboratoryList, index);
}

void SendRequestsPage::lstListXray_Click(int index)
{
    catalogueList_Click(kXrayList, index);
}

void SendRequestsPage::lstListUltra_Click(int index)
{
    catalogueList_Click(kUltraList, index);
}

void SendRequestsPage::catalogueList_Click(const CatalogueListKind& kind, int index)
{
    CheckList& list = *(this->*kind.list);
    const QListWidgetItem* item = list.item(index);
    if (!item)
        return;
    const QString department = QString::fromLatin1(kind.department);
    if (!isLaboratory(kind))
        frmRemarks::DeptID = department;
    const QString entry = item->text();
    const ExamListFields exam = readExamListItem(entry);
    // Whatever comes of the tick, the list stays on the entry ticked.
    const bool current = list.currentItem() == item;
    const auto keepPlace = qScopeGuard([&] {
        const int at = entryRow(list, entry);
        if (current && at >= 0 && list.currentRow() != at)
            list.setCurrentRow(at);
    });

    if (!list.isTicked(index)) {
        // Withdrawing needs no gate: the list and the orders must agree.
        if (isLaboratory(kind))
            RemoveProfileRows(exam.code, *mshflexProfileList);
        RemoveOrderByCode(department, exam.code, list.objectName());
        return;
    }

    bool profileLoaded = false;
    bool ordered = false;
    try {
        ordered = orderExam(kind, entry, exam, profileLoaded);
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
    if (ordered)
        return;
    // No order came of the tick: the entry shows unticked again, and the
    // profile's members it loaded leave the profile grid with it.
    if (profileLoaded)
        RemoveProfileRows(exam.code, *mshflexProfileList);
    const int row = entryRow(list, entry);
    if (list.isTicked(row))
        putBackUnticked(list, row, entry);
}

bool SendRequestsPage::orderExam(const CatalogueListKind& kind, const QString& entry, const ExamListFields& exam,
                                 bool& profileLoaded)
{
    const QString department = QString::fromLatin1(kind.department);
    const QString word = QString::fromLatin1(kind.word);
    const bool laboratory = isLaboratory(kind);
    const QString idNum = stay().idNum;

    if (!HasUserRight(QStringLiteral("1"))) {
        MsgBox(QStringLiteral("Sorry, you don't have access right to Request ") + word + QStringLiteral(" Exams."),
               vbInformation, QStringLiteral("Notification"));
        return false;
    }
    clsAdmission& admission = this->admission();
    admission.Refresh();
    if (IsDepartmentCleared(idNum, department)) {
        MsgBox(QStringLiteral("Patient is already cleared by (") + word + QStringLiteral(" Department). ") +
                   QStringLiteral("If you have requests to make, notify the Billing staff") +
                   QStringLiteral(" immediately for further instructions."),
               vbInformation, QStringLiteral("Notification"));
        return false;
    }
    if (!admission.BillingDate.isNull()) {
        MsgBox(QStringLiteral("The patient's account has already been closed . ") +
                   QStringLiteral("If you have charges to make, notify the Billing staff") +
                   QStringLiteral(" immediately for further instructions."),
               vbExclamation, QStringLiteral("Message"));
        return false;
    }
    if (!(admission.*kind.mayCharge).value_or(false)) {
        MsgBox(QStringLiteral("The patient's account has been placed under cash basis ") + QStringLiteral("for ( ") +
                   word + QStringLiteral(" Charges ) by the Billing Officer. ") +
                   QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for "
                                  "further instructions."),
               vbExclamation, QStringLiteral("Notification"));
        return false;
    }

    // The duplicate is told only after the pending and repeat questions.
    const bool duplicate = IsCodeInOrders(department, exam.code);
    if (IsExamPending(idNum, exam.code, department))
        return false;
    if (ConfirmRepeatProcessed(idNum, exam.code, department))
        return false;
    if (duplicate) {
        MsgBox(QStringLiteral("Examination is already in the Orders List."), vbExclamation,
               QStringLiteral("Notification"));
        return false;
    }

    if (laboratory) {
        profileLoaded = LoadProfileExams(exam.code, *mshflexProfileList);
        if (profileLoaded) {
            // The profile replaces its members already ordered.
            if (IsOrderInProfile(*mshflexProfileList, *mshflexOrders, 2))
                RemoveProfileExams(*mshflexProfileList, *mshflexOrders, 2, lstListLaboratory);
        } else if (IsExamInProfile(exam.code, *mshflexProfileList)) {
            return false;
        }
        frmRemarks::ExamID = exam.code;
        frmRemarks::DeptID = department;
    }
    {
        frmRemarks remarks(workspace(), &workspace());
        if (!laboratory) {
            remarks.lblSpecimen[1]->setEnabled(false);
            remarks.cmdSpecimen->setEnabled(false);
            frmRemarks::DeptID = department;
        }
        if (remarks.loaded())
            showModal(remarks);
    }
    if (RemarksResult.RemarksCancelled) {
        RemarksResult.RemarksCancelled = false;
        return false;
    }

    ExamAmount.clear();
    ExamAmount = readExamAmount(sharedConnection(), exam.department, stay().rateClass, exam.code);
    writeOrder(kind, entry, exam);
    return true;
}

void SendRequestsPage::writeOrder(const CatalogueListKind& kind, const QString& entry, const ExamListFields& exam)
{
    const bool laboratory = isLaboratory(kind);
    const CheckList& list = *(this->*kind.list);
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // Every column is written, blank where there is no value, so that nothing
    // of a line emptied before stays in the new order.
    addOrder({exam.department, exam.code, exam.description, QStringLiteral("1"), ExamAmount,
              laboratory ? exam.section : QString(), RemarksResult.StatRequest, RemarksResult.RequestRemarks,
              list.objectName(), entry, QString::number(entryRow(list, entry)), RemarksResult.SpecimenCode(),
              RemarksResult.TransplantCode(), RemarksResult.DialysisCode(), flag(RemarksResult.AMPickUp),
              laboratory ? QString() : flag(RemarksResult.UsePortable), RemarksResult.ProcedureReason});
}

bool SendRequestsPage::IsCodeInOrders(const QString& department, const QString& code) const
{
    const FlexGrid& g = *mshflexOrders;
    for (int r = 1; r < g.Rows(); ++r)
        if (g.TextMatrix(r, 2).trimmed() == code && g.TextMatrix(r, 1).trimmed() == department)
            return true;
    return false;
}

void SendRequestsPage::RemoveOrderByCode(const QString& department, const QString& code, const QString& listName)
{
    FlexGrid& g = *mshflexOrders;
    int found = -1;
    for (int r = 1; r < g.Rows(); ++r) {
        if (g.TextMatrix(r, 2).trimmed() != code || g.TextMatrix(r, 1).trimmed() != department)
            continue;
        if (found < 0)
            found = r;
        if (!listName.isEmpty() && g.TextMatrix(r, kListCol) == listName) {
            found = r;
            break;
        }
    }
    if (found < 0)
        return;
    if (g.Rows() > 2) {
        g.RemoveItem(found);
        return;
    }
    for (int c : {1, 2, 3, 4, 6, 7, 8, 9, 10, 11})
        g.setTextMatrix(found, c, QString());
}

bool SendRequestsPage::hasUnsentWork() const
{
    return mshflexOrders->Rows() > 2 || !ordersEmpty();
}

void SendRequestsPage::sendUnsentWork()
{
    workspace().cmdSave_Click();
}
