#include "db/LocalTimeZone.h"

#include <QFileInfo>
#include <QtGlobal>

namespace db {

void readLocalTimeZoneOnce()
{
#if defined(Q_OS_LINUX)
    const char* const localZone = "/etc/localtime";
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QString::fromLatin1(localZone)))
        qputenv("TZ", QByteArray(":") + localZone);
#endif
}

} // namespace db
