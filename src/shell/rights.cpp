#include "shell/rights.h"

#include "components/clsCurrentuser.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"

#include <QStringList>

bool HasUserRight(const QString& right, const QString& employee)
{
    QString who = employee.trimmed();
    if (who.isEmpty() && Components.CurrentUser)
        who = Components.CurrentUser->EmployeeCode().trimmed();

    db::Recordset rs = sharedConnection().open(
        QStringLiteral("SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = ") + sql::quote(who));
    const QString list = rs.eof() ? QString() : rs[QStringLiteral("EmployeeRights")].text();
    rs.close();

    if (list.size() <= 1)
        return false;
    const QString wanted = right.trimmed();
    const QStringList elements = list.split(QLatin1Char('|'));
    // The part before the first bar is not a right.
    for (qsizetype i = 1; i < elements.size(); ++i)
        if (elements[i].trimmed() == wanted)
            return true;
    return false;
}
