#pragma once
// The workspace's Send Requests tab: the orders grid of the examinations
// picked for the admission and not yet sent.
#include "workspace/WorkspacePage.h"

class FlexGrid;

class SendRequestsPage : public WorkspacePage {
    Q_OBJECT
public:
    explicit SendRequestsPage(frmFinal& workspace);

    FlexGrid* mshflexOrders = nullptr;

    void initialize() override;
    bool hasUnsentWork() const override;
    void sendUnsentWork() override;
};
