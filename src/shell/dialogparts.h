#pragma once
// Small pieces shared by the shell's dialogs.
#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The dialog in the middle of the screen it is on (the primary one before it shows).
void centreOnScreen(QWidget& window);

// A label with its objectName.
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text);

// The blue heading band across the top of a dialog without caption bar.
QLabel* headingBand(QWidget* parent, const QString& text, int widthTwips);

// The user-ID and password boxes of the sign-in dialogs: Arial 14.25, blue on white.
void styleCodeBox(QLineEdit& box);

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
