#pragma once
// The supervisor dialog: a supervisor signs in to approve an action that a
// rule of the calling window reserves for supervisors (right "29"). The
// outcome is Shell.SupervisorID (empty when refused or abandoned); an
// approval also sets Shell.CancelReason to "Allowed ".
#include "shell/AccessCodeForm.h"

#include <array>

class QPushButton;

class frmSupervisorAccessCode : public AccessCodeForm {
    Q_OBJECT
public:
    explicit frmSupervisorAccessCode(QWidget* parent = nullptr);
    ~frmSupervisorAccessCode() override;

    std::array<QPushButton*, 2> cmdOption{}; // 0 "OK", 1 "Close"

public slots:
    void reject() override; // Esc and Close

protected:
    void Form_Load() override;
    void cmdOK_Click() override;
};
