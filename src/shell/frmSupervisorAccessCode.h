#pragma once
// The supervisor dialog: a supervisor signs in to approve an action that a
// rule of the calling window reserves for supervisors (right "29"). The
// outcome is Shell.SupervisorID (empty when refused or abandoned); an
// approval also sets Shell.CancelReason to "Allowed ".
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class frmSupervisorAccessCode : public QDialog {
    Q_OBJECT
public:
    explicit frmSupervisorAccessCode(QWidget* parent = nullptr);
    ~frmSupervisorAccessCode() override;

    QLabel* lblHeading = nullptr;
    QLabel* lblPrompt = nullptr;
    QLabel* lblUserID = nullptr;
    QLabel* lblAccessCode = nullptr;
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtAccessCode = nullptr;
    std::array<QPushButton*, 2> cmdOption{}; // 0 "OK", 1 "Close"

public slots:
    void reject() override; // Esc and Close

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void Form_Load();
    void cmdOK_Click();
    bool loaded_ = false;
};
