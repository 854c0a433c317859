#pragma once
// Small builders the nursing tabs share: controls placed in twips on their
// parent, and the in-house components a tab cannot load without.
#include "db/Error.h"

#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// A caption as wide as its text.
QLabel* placeCaption(QWidget* parent, const QString& text, int left, int top);
QPushButton* placeButton(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                         int height);
QGroupBox* placeFrame(QWidget* parent, const QString& name, const QString& title, int left, int top, int width,
                      int height);

// The component the program created at start-up; db::Error naming it when
// there is none, so that the tab's load reports it.
template <class Component> Component& requiredComponent(Component* component, const char* description)
{
    if (!component)
        throw db::Error(QStringLiteral("The %1 component is not available.").arg(QLatin1String(description)));
    return *component;
}

// The acting user of a save: the access-code dialog until a user is
// validated (Shell.ValidatedUserID), asking "Unable to continue this
// transaction! " and `question` on its own line (Yes/No, information icon,
// `title`) after each refusal. False when the nurse answers No.
bool askActingUser(const QString& question, const QString& title);
