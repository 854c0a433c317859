#pragma once
// The workspace's "&Send Requests" tab: the common examinations of the
// laboratory, X-ray and ultrasound as check-box lists, the other departments,
// the orders grid of the examinations picked and not yet sent, and the hidden
// grid of the laboratory profiles among them. The seven department pick lists
// belong to the tab too: it keeps them loaded, hidden, and fills their lists.
#include "workspace/StatBypass.h"
#include "workspace/WorkspacePage.h"

#include <QList>

class CheckList;
class DepartmentPickList;
class clsAdmission;
struct PatientStay;
class FlexGrid;
class QGroupBox;
class QPushButton;
struct CatalogueListKind;
struct ExamListFields;

class SendRequestsPage : public WorkspacePage {
    Q_OBJECT
public:
    explicit SendRequestsPage(frmFinal& workspace);
    using WorkspacePage::workspace; // the save works on the header and the request lists

    // The stay the tab orders for: the workspace header's, as its load read
    // it. Every gate, price and form of the tab reads it, never the patient
    // list's pick; the workspace asks about the orders before it moves on to
    // another stay.
    const PatientStay& stay() const;
    // The patient component's admission, pointed at the tab's stay first.
    clsAdmission& admission() const;

    // The STAT by-pass approvals the orders were entered under, one per
    // department (a later one of the same department replaces it), the
    // latest last, held until the grid is emptied. While one is held the
    // save records a by-pass with every row, under the approval of the row's
    // own department or else the latest.
    const QList<StatBypassApproval>& bypassApprovals() const { return bypassApprovals_; }
    void holdBypassApproval(const StatBypassApproval& approval);
    const StatBypassApproval* bypassApprovalFor(const QString& department) const;

    QGroupBox* fraCommonExams = nullptr; // "Common Diagnostic Exams"
    CheckList* lstListLaboratory = nullptr;
    CheckList* lstListXray = nullptr;
    CheckList* lstListUltra = nullptr;
    QPushButton* cmdLabMore = nullptr;
    QPushButton* cmdXrayMore = nullptr;
    QPushButton* cmdUltraMore = nullptr;
    CheckList* lstListOthers = nullptr;
    FlexGrid* mshflexOrders = nullptr; // the orders grid
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    FlexGrid* mshflexProfileList = nullptr; // never shown

    // The department pick list of that window class ("frmCTfile"), loaded
    // (hidden) when it is not; null for any other name.
    DepartmentPickList* pickList(const QString& window);
    // Deletes that pick list, ticks and all, when it is loaded.
    void unloadPickList(const QString& window);

    // Set by the save's room check: the patient is no longer in the header's room.
    bool PatientMoved = false;

    // The orders grid holds nothing when DEPT of its first line is blank.
    bool ordersEmpty() const;
    // The line a new order goes to: the first when the grid is empty,
    // otherwise a new one at the end.
    int addOrderRow();
    // Writes an order into that line: `cells` are columns 1 to 17, each one
    // written (blank where missing). Returns the line.
    int addOrder(const QStringList& cells);
    // Takes the order at `row` out; the grid's only line is blanked in every
    // column instead, so nothing of it reaches a later order.
    void removeOrderRow(int row);

    // A tick in the laboratory, X-ray or ultrasound list orders the
    // examination: the department's gates, the pending and repeat questions,
    // the laboratory profiles, the remarks dialog and the price, then a row of
    // the orders grid. A tick that ends in no order is taken back. An untick
    // withdraws the order, with no gate.
    void lstListLaboratory_Click(int index);
    void lstListXray_Click(int index);
    void lstListUltra_Click(int index);

    // Whether an order of the department's examination stands in the grid.
    bool IsCodeInOrders(const QString& department, const QString& code) const;
    // Takes that order out (the one ticked in `listName` first); the grid's
    // only line is blanked, its AMOUNT and remarks columns kept.
    void RemoveOrderByCode(const QString& department, const QString& code, const QString& listName = QString());

    // Double-click and Delete: the current order goes, its entry is unticked
    // in the list it came from and its profile's members leave the profile
    // grid. The grid's only line is blanked instead.
    void mshflexOrders_DblClick();
    void cmdDelete_Click() { mshflexOrders_DblClick(); }

    // The search buttons: the department's gates, then the request grid, after
    // a cash-basis refusal only through the STAT by-pass.
    void cmdLabMore_Click();
    void cmdXrayMore_Click();
    void cmdUltraMore_Click();
    // A tick in "Other Departments" opens the department's pick list or the
    // request grid through the department's gates and its cash-basis test;
    // the entry is given back unticked when the window is done with.
    void lstListOthers_Click(int index);

    // The admission's cash basis per department: a department that may not
    // charge cannot be ticked in its list; a flag without value is open.
    void applyChargePermissions() override;

    // The request grid of a department under its caption, modally; it adds
    // its accepted lines to the orders itself.
    void OpenRequestGrid(const QString& department, const QString& caption);

    // Reset, profile grid, lists and catalogues, each step on its own.
    void initialize() override;
    // Another stay comes into the header: its orders, ticks and approvals go.
    void clearPage() override;
    bool hasUnsentWork() const override;
    void sendUnsentWork() override;

private:
    struct SearchButtonKind;
    struct OtherDepartment;
    void otherDepartment_Click(const QString& entry);
    bool othersEntryTicked(const QString& entry) const;
    void returnOthersEntry(const QString& entry);
    void searchButton_Click(const SearchButtonKind& kind);
    // OfferStatBypass, its approval held for the orders.
    void offerBypass(const QString& department, const std::function<void()>& open, const QString& retryTitle);
    void connectSearchButtons();
    void resetOrdersGrid();
    void fillLists();
    CheckList* sourceList(const QString& listName);
    void catalogueList_Click(const CatalogueListKind& kind, int index);
    bool orderExam(const CatalogueListKind& kind, const QString& entry, const ExamListFields& exam,
                   bool& profileLoaded);
    void writeOrder(const CatalogueListKind& kind, const QString& entry, const ExamListFields& exam);

    DepartmentPickList* pickLists_[7] = {};
    QList<StatBypassApproval> bypassApprovals_;
};
