#pragma once
// The check a field runs when the focus leaves it for another control of its
// window, except for the controls named (a tab strip, "Close", a pick-list
// button): a check that answers false takes the focus back to the field.
#include <QList>
#include <functional>

class QWidget;

void validateOnLeave(QWidget& field, std::function<bool()> check, QList<QWidget*> exempt);
