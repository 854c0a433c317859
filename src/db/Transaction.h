#pragma once
// One unit of work on the server, all or nothing, for every save and reprint.
#include <exception>
#include <functional>

namespace db {

class Connection;

// True when the server chose this session as a deadlock's victim (SQL Server's
// error 1205): it has already rolled the whole transaction back, and the same
// work run again normally goes through.
bool isDeadlockVictim(const std::exception& e);

// Runs `work` in one transaction of `conn` and commits it. When it raises, the
// transaction is rolled back before the error leaves, so that no lock it took
// outlives the failure (the caller's message box may stay open for minutes).
// A deadlock victim's work runs once more, in a new transaction, before the
// error is passed on: `work` must start from scratch each time and wait on
// nobody.
void runInTransaction(Connection& conn, const std::function<void(Connection&)>& work);

// Rolls back the open transaction, quietly when the server has already given
// it up.
void rollBackQuietly(Connection& conn);

} // namespace db
