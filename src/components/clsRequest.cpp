#include "components/clsRequest.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"

db::Recordset clsRequest::GetRequests(const QString& connectionString, const QString& idNum, const QString& kind)
{
    db::Connection connection;
    if (!resolveComponentConnection(connectionString, connection))
        throw db::Error(QStringLiteral("The request list could not reach the server."));

    const QString k = kind.trimmed();
    QString condition;
    QString resultJoin;
    QString resultFields = QStringLiteral("NULL AS [RESULT DATE/TIME], NULL AS [RESULT BY]");
    if (k == QLatin1String("2")) {
        condition = QStringLiteral("ISNULL(F.RecordStatus,'') = ''");
    } else if (k == QLatin1String("1")) {
        condition = QStringLiteral("F.RecordStatus = 'X'");
    } else if (k == QLatin1String("3")) {
        condition = QStringLiteral("F.RecordStatus = 'X'");
        resultJoin = QStringLiteral(" JOIN STATION..tbNurseResultQueue Q ON Q.RequestNum = F.Requestnum");
        resultFields = QStringLiteral("Q.ResultDate AS [RESULT DATE/TIME], Q.Radiologist AS [RESULT BY]");
    } else {
        throw db::Error(QStringLiteral("Unknown kind of request list: ") + kind);
    }
    QString sql = QStringLiteral("SELECT F.Description AS [ITEM DESCRIPTION], F.Quantity AS QTY, F.RevenueID AS DEPT, "
                                 "F.RequestDate AS [Request Date/Time], F.ItemID AS Code, F.UserID AS [REQUESTED BY], "
                                 "F.ProcessDate AS [PROCESS DATE/TIME], F.ProcessBy AS [PROCESSED BY], %1, "
                                 "F.Remarks AS Remarks%2 FROM STATION..tbNurseCommunicationFile F%3 "
                                 "WHERE F.IDNum = %4 AND %5 ORDER BY F.RequestDate, F.Requestnum")
                      .arg(resultFields,
                           k == QLatin1String("2") ? QStringLiteral(", F.Requestnum AS [Request #]") : QString(),
                           resultJoin, sql::quote(idNum), condition);
    return connection.open(sql);
}
