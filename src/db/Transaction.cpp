#include "db/Transaction.h"

#include "db/Connection.h"
#include "db/Error.h"

namespace db {

bool isDeadlockVictim(const std::exception& e)
{
    const auto* error = dynamic_cast<const Error*>(&e);
    if (!error)
        return false;
    return error->nativeCode() == 1205
           || error->message().contains(QStringLiteral("chosen as the deadlock victim"), Qt::CaseInsensitive);
}

void rollBackQuietly(Connection& conn)
{
    if (!conn.inTransaction())
        return;
    try {
        conn.rollbackTrans();
    } catch (const std::exception&) {
        // the server has already given the transaction up
    }
}

void runInTransaction(Connection& conn, const std::function<void(Connection&)>& work)
{
    for (int attempt = 1;; ++attempt) {
        conn.beginTrans();
        try {
            work(conn);
            conn.commitTrans();
            return;
        } catch (const std::exception& e) {
            rollBackQuietly(conn);
            if (attempt == 1 && isDeadlockVictim(e))
                continue;
            throw;
        } catch (...) {
            rollBackQuietly(conn);
            throw;
        }
    }
}

} // namespace db
