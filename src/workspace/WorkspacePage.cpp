#include "workspace/WorkspacePage.h"

WorkspacePage::WorkspacePage(frmFinal& workspace, const QString& objectName)
    : QWidget(nullptr), workspace_(workspace)
{
    setObjectName(objectName);
}
