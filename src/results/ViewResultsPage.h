#pragma once
// The workspace's View Results tab: one sub-tab per department.
#include "workspace/WorkspacePage.h"

class QTabWidget;

class ViewResultsPage : public WorkspacePage {
    Q_OBJECT
public:
    explicit ViewResultsPage(frmFinal& workspace);

    QTabWidget* tabSSTab2 = nullptr;

    // Every header load starts on the first department.
    void headerLoaded() override;
};
