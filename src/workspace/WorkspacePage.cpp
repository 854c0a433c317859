#include "workspace/WorkspacePage.h"

#include <array>
#include <utility>

namespace {
std::array<WorkspacePageFactory, 8>& factories()
{
    static std::array<WorkspacePageFactory, 8> table;
    return table;
}
} // namespace

WorkspacePage::WorkspacePage(frmFinal& workspace, const QString& objectName)
    : QWidget(nullptr), workspace_(workspace)
{
    setObjectName(objectName);
}

WorkspacePageFactory registerWorkspacePage(int tab, WorkspacePageFactory factory)
{
    if (tab < 0 || tab >= int(factories().size()))
        return {};
    return std::exchange(factories()[size_t(tab)], std::move(factory));
}

WorkspacePageFactory workspacePageFactory(int tab)
{
    if (tab < 0 || tab >= int(factories().size()))
        return {};
    return factories()[size_t(tab)];
}
