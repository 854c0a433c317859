#include "controls/WindowCatalog.h"

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<QString, WindowMaker>>& catalogue()
{
    static std::vector<std::pair<QString, WindowMaker>> windows;
    return windows;
}

} // namespace

void catalogueWindow(const QString& className, WindowMaker make)
{
    auto& windows = catalogue();
    std::erase_if(windows, [&](const auto& entry) { return entry.first == className; });
    if (make)
        windows.emplace_back(className, std::move(make));
}

QStringList cataloguedWindows()
{
    QStringList names;
    for (const auto& [name, make] : catalogue())
        names << name;
    return names;
}

QWidget* makeCataloguedWindow(const QString& className)
{
    for (const auto& [name, make] : catalogue())
        if (name == className)
            return make();
    return nullptr;
}
