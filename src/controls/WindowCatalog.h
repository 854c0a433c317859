#pragma once
// Every window class of the program, each with a way to make one as it first
// shows. The program opens its windows through its own commands, never
// through the catalogue; it is there for what looks at all windows at once,
// such as the check that no window cuts a text short. The register function
// of each folder catalogues the windows that folder defines.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Makes a new window of the class (shown where its command would show it);
// the caller owns it. Null when the program's state does not allow one.
using WindowMaker = std::function<QWidget*()>;

// Catalogues (or, with an empty maker, removes) a window class.
void catalogueWindow(const QString& className, WindowMaker make);
// The classes catalogued, in the order they were catalogued.
QStringList cataloguedWindows();
// A new window of a catalogued class; null when there is none.
QWidget* makeCataloguedWindow(const QString& className);
