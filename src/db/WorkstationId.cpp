#include "db/WorkstationId.h"

#include <QRandomGenerator>
#include <QSysInfo>

namespace db {

QString uniqueWorkstationId(const QString& machineName)
{
    // 64 random bits: no two programs draw the same part in practice.
    const QString own = QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    const QString machine = machineName.trimmed();
    if (machine.isEmpty())
        return own;
    return machine.left(kWorkstationIdLength - int(own.size()) - 1) + QLatin1Char(':') + own;
}

QString programWorkstationId()
{
    static const QString id = uniqueWorkstationId(QSysInfo::machineHostName());
    return id;
}

} // namespace db
