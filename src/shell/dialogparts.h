#pragma once
// Small pieces shared by the shell's dialogs.
#include <QString>
#include <functional>

class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The dialog in the middle of the screen it is on (the primary one before it shows).
void centreOnScreen(QWidget& window);

// A label with its objectName.
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text);

// The blue heading band across the top of a dialog without caption bar.
QLabel* headingBand(QWidget* parent, const QString& text, int widthTwips);

// The user-ID and password boxes of the sign-in dialogs: Arial 14.25, blue on white.
void styleCodeBox(QLineEdit& box);

// The heading, prompt, user-ID and password rows the two access-code dialogs
// share, made into the dialog's own members; each dialog gives its captions.
struct SignInRows {
    QLabel*& heading;
    QLabel*& prompt;
    QLabel*& userIdLabel;
    QLineEdit*& userId;
    QLabel*& accessCodeLabel;
    QLineEdit*& accessCode;
};
void addSignInRows(QWidget* parent, int widthTwips, const QString& heading, const QString& prompt,
                   const QString& userIdCaption, const SignInRows& rows);

// The keys of the sign-in dialogs: no apostrophe anywhere, Esc leaves as
// refused, Enter in the user-ID box (when there is one) moves on to the
// password, Enter in the password box runs `ok`.
void signInKeys(QDialog& dialog, QLineEdit* userId, QLineEdit& accessCode, const std::function<void()>& ok);

// The "&Save" and "&Close" buttons of a small entry dialog, named
// "<name>_0" and "<name>_1", side by side from `leftTwips` every `stepTwips`:
// Save runs `save`, Close leaves the dialog as cancelled.
void saveCloseButtons(QDialog* dialog, const char* name, QPushButton* (&buttons)[2], int leftTwips, int stepTwips,
                      int topTwips, const std::function<void()>& save);

// A multi-line box's text with each line break as carriage return and line
// feed, the way the reason box has always held it, and back.
QString boxText(const QPlainTextEdit& box);
void setBoxText(QPlainTextEdit& box, const QString& text);

// The reason of a cancellation as stored: every carriage return and every
// line feed a blank, then trimmed.
QString reasonForStorage(const QString& text);

// A canned remark picked into the reason box: appended after ", " (or
// straight after blanks only), unless the box already holds it.
QString appendRemark(const QString& boxText, const QString& pick);
