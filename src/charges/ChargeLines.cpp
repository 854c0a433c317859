#include "charges/ChargeLines.h"

#include "controls/FlexGrid.h"

#include <QTreeWidget>

bool departmentListed(const QTreeWidget& departments, const QString& code)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return false;
    for (int i = 0; i < departments.topLevelItemCount(); ++i)
        if (departments.topLevelItem(i)->text(0).trimmed() == wanted)
            return true;
    return false;
}

bool codeOnAnotherLine(const FlexGrid& grid, int current, int deptCol, int codeCol, const QString& code)
{
    const QString dept = grid.TextMatrix(current, deptCol).trimmed();
    const QString wanted = code.trimmed();
    for (int i = 1; i <= grid.Rows() - 2; ++i)
        if (i != current && grid.TextMatrix(i, deptCol).trimmed() == dept
            && grid.TextMatrix(i, codeCol).trimmed() == wanted)
            return true;
    return false;
}
