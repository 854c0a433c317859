#include "receivables/Register.h"

#include "controls/ChildWindows.h"
#include "controls/WindowCatalog.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "workspace/SubsystemWindows.h"

void registerReceivables()
{
    registerSubsystemWindow(QStringLiteral("frmRecievable"), [](const SubsystemWindowInputs&) -> QWidget* {
        frmRecievable* window = frmRecievable::Loaded();
        if (!window)
            window = new frmRecievable;
        showChildMaximized(window);
        return window;
    });
    catalogueWindow(QStringLiteral("frmRecievable"), []() -> QWidget* { return new frmRecievable; });
    catalogueWindow(QStringLiteral("frmSearchRecievable"), []() -> QWidget* { return new frmSearchRecievable; });
}
