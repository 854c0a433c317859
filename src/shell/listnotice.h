#pragma once
// The line a list's frame shows in place of an empty list ("No Charges
// Entered"): large bold Arial, centred, read-only, without a frame; hidden
// until the list is found empty. Its window places it.
#include <QString>

class QLineEdit;
class QWidget;

QLineEdit* emptyListNotice(QWidget* parent, const QString& text);
