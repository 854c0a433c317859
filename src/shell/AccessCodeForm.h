#pragma once
// The form the two access-code dialogs share: the heading band, the prompt,
// the user-ID and password rows and their keys, and the load that starts every
// showing afresh (no code of the last user left in it).
#include <QDialog>

class QLabel;
class QLineEdit;

class AccessCodeForm : public QDialog {
    Q_OBJECT
public:
    QLabel* lblHeading = nullptr;
    QLabel* lblPrompt = nullptr;
    QLabel* lblUserID = nullptr;
    QLabel* lblAccessCode = nullptr;
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtAccessCode = nullptr;

protected:
    static constexpr int WidthTwips = 4500;

    AccessCodeForm(QWidget* parent, const QString& objectName, const QString& heading, const QString& prompt,
                   const QString& userIdCaption);

    // The dialog's own load: its outcome cleared and its own boxes emptied.
    virtual void Form_Load() = 0;
    // Enter in the password box and the OK button.
    virtual void cmdOK_Click() = 0;

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool loaded_ = false;
};
