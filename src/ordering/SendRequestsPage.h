#pragma once
// The workspace's "&Send Requests" tab: the common examinations of the
// laboratory, X-ray and ultrasound as check-box lists, the other departments,
// the orders grid of the examinations picked and not yet sent, and the hidden
// grid of the laboratory profiles among them. The seven department pick lists
// belong to the tab too: it keeps them loaded, hidden, and fills their lists.
#include "workspace/WorkspacePage.h"

class CheckList;
class DepartmentPickList;
class FlexGrid;
class QGroupBox;
class QPushButton;

class SendRequestsPage : public WorkspacePage {
    Q_OBJECT
public:
    explicit SendRequestsPage(frmFinal& workspace);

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

    // The orders grid holds nothing when DEPT of its first line is blank.
    bool ordersEmpty() const;
    // The line a new order goes to: the first when the grid is empty,
    // otherwise a new one at the end.
    int addOrderRow();

    // Double-click and Delete: the current order goes, its entry is unticked
    // in the list it came from and its profile's members leave the profile
    // grid. The grid's only line is blanked instead.
    void mshflexOrders_DblClick();
    void cmdDelete_Click() { mshflexOrders_DblClick(); }

    // Reset, profile grid, lists and catalogues, each step on its own.
    void initialize() override;
    bool hasUnsentWork() const override;
    void sendUnsentWork() override;

private:
    void resetOrdersGrid();
    void resetProfileList();
    void fillLists();
    CheckList* sourceList(const QString& listName);

    DepartmentPickList* pickLists_[7] = {};
};
