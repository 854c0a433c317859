// A client's transaction as the two kinds of ODBC driver open it: FreeTDS
// begins one at once; Microsoft's drivers, with autocommit off, leave the
// session in implicit-transaction mode, where the transaction opens at the
// first statement that reads or writes a table, and EXEC opens none. The line
// lock, sent first in a save, is the transaction's either way.
#include "EngineFixture.h"

#include "db/Connection.h"
#include "hospitaldb/EmbeddedDriver.h"

namespace {

using enginetest::rowsIn;
using Transactions = hospitaldb::EmbeddedDriver::Transactions;

class TransactionModesTest : public ::testing::Test {
protected:
    db::Connection connection(Transactions transactions)
    {
        return db::Connection(std::make_shared<hospitaldb::EmbeddedDriver>(server, transactions));
    }
    long long fixtureRows() { return rowsIn(*server, QStringLiteral("station.tbEngineFixture")); }

    std::shared_ptr<hospitaldb::Server> server = enginetest::memoryServer();
};

TEST_F(TransactionModesTest, ImplicitModeOpensAtTheFirstStatementThatReadsOrWritesATable)
{
    db::Connection c = connection(Transactions::Implicit);
    c.beginTrans();
    EXPECT_TRUE(c.inTransaction());
    EXPECT_EQ(server->transactionCount(), 0);
    c.execute(QStringLiteral("SELECT 1 AS One"));
    EXPECT_EQ(server->transactionCount(), 0) << "no table read";
    c.execute(QStringLiteral("INSERT INTO STATION..tbEngineFixture (IDNum, Qty) VALUES ('A1', 1)"));
    EXPECT_EQ(server->transactionCount(), 1);
    c.rollbackTrans();
    EXPECT_EQ(server->transactionCount(), 0);
    EXPECT_EQ(fixtureRows(), 0) << "the rollback undid the insert";

    c.beginTrans();
    c.execute(QStringLiteral("SELECT COUNT(*) AS n FROM STATION..tbEngineFixture"));
    EXPECT_EQ(server->transactionCount(), 1) << "a read of a table opens it too";
    c.execute(QStringLiteral("INSERT INTO STATION..tbEngineFixture (IDNum, Qty) VALUES ('A2', 2)"));
    c.commitTrans();
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(fixtureRows(), 1);
    // Autocommit is back: a statement is its own transaction again.
    c.execute(QStringLiteral("INSERT INTO STATION..tbEngineFixture (IDNum, Qty) VALUES ('A3', 3)"));
    EXPECT_EQ(server->transactionCount(), 0);
    EXPECT_EQ(fixtureRows(), 2);
}

TEST_F(TransactionModesTest, TheLineLockIsTheTransactionsHoweverTheDriverOpensIt)
{
    const QString lock = QStringLiteral("STATION..nsc_LockLine 'line|A1|PH1|D1'");
    struct Case {
        const char* what;
        Transactions transactions;
        bool begin;
        QString error;
        int openAfter;
    };
    const Case cases[] = {
        {"BEGIN TRANSACTION first", Transactions::Explicit, true, {}, 1},
        {"autocommit off, nothing read yet", Transactions::Implicit, true, {}, 1},
        {"no transaction at all", Transactions::Explicit, false,
         QStringLiteral("The server could not lock this line: sp_getapplock reported an error (-999), as it does "
                        "outside a transaction. Nothing was saved."),
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        db::Connection c = connection(k.transactions);
        if (k.begin)
            c.beginTrans();
        EXPECT_EQ(errorOf([&] { c.execute(lock); }), k.error);
        EXPECT_EQ(server->transactionCount(), k.openAfter);
        if (k.begin)
            c.rollbackTrans();
        EXPECT_EQ(server->transactionCount(), 0);
    }
}

// XACT_STATE(), which the client asks after an error inside its transaction,
// answers as SQL Server's: 0 with no transaction open (in implicit mode until
// a statement reads or writes a table; the question reads none), 1 while one
// is open and can commit, still 1 after an error that ended only its
// statement, and 0 once it is rolled back.
TEST_F(TransactionModesTest, XactStateSaysWhetherTheTransactionGoesOn)
{
    for (const Transactions transactions : {Transactions::Explicit, Transactions::Implicit}) {
        const bool implicit = transactions == Transactions::Implicit;
        SCOPED_TRACE(implicit ? "implicit" : "explicit");
        db::Connection c = connection(transactions);
        const auto state = [&] { return c.open(QStringLiteral("SELECT XACT_STATE() AS XactState"))[0].toInt(); };
        EXPECT_EQ(state(), 0);
        c.beginTrans();
        EXPECT_EQ(state(), implicit ? 0 : 1);
        EXPECT_EQ(server->transactionCount(), implicit ? 0 : 1) << "asking opened nothing";
        c.execute(QStringLiteral("INSERT INTO STATION..tbEngineFixture (IDNum, Qty) VALUES ('A1', 1)"));
        EXPECT_EQ(state(), 1);
        EXPECT_EQ(errorOf([&] {
                      c.execute(QStringLiteral("INSERT INTO STATION..tbEngineFixture (IDNum, Qty) "
                                               "VALUES ('SIXTEEN CHARS 16', 2)"));
                  }),
                  "String or binary data would be truncated.");
        EXPECT_EQ(state(), 1);
        c.rollbackTrans();
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(fixtureRows(), 0);
    }
}

} // namespace
