#include "hospitaldb/storage/Databases.h"

namespace hospitaldb {

const QStringList& databaseNames()
{
    static const QStringList names{QStringLiteral("STATION"),   QStringLiteral("PATIENT_DATA"), QStringLiteral("BILLING"),
                                   QStringLiteral("INVENTORY"), QStringLiteral("BUILD_FILE"),   QStringLiteral("MEDICARE"),
                                   QStringLiteral("RADIOLOGY"), QStringLiteral("LABORATORY"),   QStringLiteral("HEMODIALYSIS"),
                                   QStringLiteral("SCHEDULE")};
    return names;
}

} // namespace hospitaldb
