#include "results/ResultsStatements.h"

#include "db/Connection.h"
#include "db/Sql.h"

db::Recordset openLabResultDayRange(db::Connection& connection, const QString& idNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_MaxCol"), {idNum}));
}

db::Recordset openLabResultNormalValues(db::Connection& connection, const QString& idNum)
{
    return connection.open(sql::call(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_NormalValues"), {idNum}));
}
