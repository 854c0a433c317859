#pragma once
// "Print Bill Claim Slip": the slips billing has prepared for the station,
// printed by a double-click after the acting user's access code.
#include "discharge/QueueWindow.h"

class frmClaimBillSLip : public QueueWindow {
    Q_OBJECT
public:
    explicit frmClaimBillSLip(QWidget* parent = nullptr);

    bool Form_Load();
    void LoadClaimSlips();
    void mshflexClaimBillSlip_DblClick();
    void lblExit_Click(int index) override;

    FlexGrid* mshflexClaimBillSlip = nullptr;
    QLabel* lblNote = nullptr;
};
