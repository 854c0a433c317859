#pragma once
// A password dialog in front of the user-rights window: the hospital's OPD
// password opens frmUserRights.
#include <QDialog>

class QLabel;
class QLineEdit;

class frmAccessCode : public QDialog {
    Q_OBJECT
public:
    explicit frmAccessCode(QWidget* parent = nullptr);
    ~frmAccessCode() override;

    QLabel* lblHeading = nullptr;
    QLabel* lblPrompt = nullptr;
    QLineEdit* txtPassword = nullptr;

private:
    void checkPassword();
};
