#pragma once
// What the two description dialogs of the case-rate order share: the
// borderless frame with its coloured band, the code box on the band, OK and
// Cancel (Cancel tells the order it was cancelled), and upper-case typing.
#include <functional>

class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class frmHBPSCaseRate;

void buildDescriptionFrame(QDialog& dialog, unsigned bandColour);
QLineEdit* bandCode(QDialog& dialog, const char* caption, const char* name);
void okCancelButtons(QDialog& dialog, QPushButton*& ok, QPushButton*& cancel, int top, std::function<void()> onOk,
                     frmHBPSCaseRate& order);
// Typed letters in capitals unless the station switched it off.
void upperCaseTyping(QPlainTextEdit& box);
