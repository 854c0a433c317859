/*
 * Adds or replaces the bench nurse's employee row at the CCU and her rights row, with her access
 * code passed through CryptAccessCode and spliced into the SQL text.
 */
#include "BenchNurse.h"

#include "components/modEncryption.h"
#include "hospitaldb/Server.h"

namespace bench {

void addBenchNurse(hospitaldb::Server& server)
{
    QString code = CryptAccessCode(QStringLiteral("E"), QString::fromLatin1(AccessCodeKey), kBenchAccessCode);
    // Single quotes are doubled so the result stays one SQL string literal; INSERT OR REPLACE lets
    // the call repeat.
    code.replace(QLatin1Char('\''), QStringLiteral("''"));
    server.runScript(
        QStringLiteral("INSERT OR REPLACE INTO station.tbEmployee (EmployeeID, LastName, FirstName, "
                       "Position, DepartmentID, AccessCode, Status) VALUES ('%1', 'BENCH', 'NURSE', "
                       "'STAFF NURSE', 'CCU', '%2', 'A');"
                       "INSERT OR REPLACE INTO station.tbNurseUserRights (EmployeeID, EmployeeRights, SavedBy, SaveDate) "
                       "VALUES ('%1', '|1|2|3|4|5|6|8|9|10|11|12|13|16|17|18|19|20|21|22|29', '%1', "
                       "'2025-03-01 09:00:00.000');")
            .arg(kBenchNurse, code));
}

} // namespace bench
