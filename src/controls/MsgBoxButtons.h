#pragma once
// The message box's own buttons for the program's answers, for what builds or
// presses a box's buttons.
#include <QMessageBox>

// vbYes is QMessageBox::Yes, vbOK QMessageBox::Ok; NoButton for no answer.
QMessageBox::StandardButton msgBoxStandardButton(int answer);
