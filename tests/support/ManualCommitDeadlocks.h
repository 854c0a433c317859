#pragma once
// A deadlocking driver in the manual-commit form, over another connection to
// the embedded server behind `embedded` whose transaction opens as
// Microsoft's ODBC drivers open it when autocommit goes off. When the server
// picks the session as a deadlock's victim it rolls its transaction back and
// stays in implicit-transaction mode: the statements a save sends after a
// swallowed error run in a new transaction, and the save's commit commits
// them. Sign on with it: user().signOn(db::Connection(driver), ...).
#include "hospitaldb/Server.h"
#include "support/ImplicitTransactions.h"
#include "support/RecordingDriver.h"

#include <memory>

namespace manualcommit {
// Holds the inner connection so that it is made before the driver that wraps it.
struct Inner {
    db::Connection implicit;
};
} // namespace manualcommit

class ManualCommitDeadlocks : private manualcommit::Inner, public DeadlockingDriver {
public:
    explicit ManualCommitDeadlocks(const db::Connection& embedded)
        : manualcommit::Inner{implicitTransactionConnection(embedded)}, DeadlockingDriver(*implicit.driver())
    {
        manualCommit([this] {
            hospitaldb::Server& server = dynamic_cast<hospitaldb::EmbeddedDriver&>(*implicit.driver()).server();
            if (server.inTransaction())
                server.rollback();
        });
    }
};
