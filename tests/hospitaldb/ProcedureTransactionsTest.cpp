// A procedure's transactions as SQL Server counts them: BEGIN TRANSACTION
// raises @@TRANCOUNT and COMMIT lowers it; a procedure that returns with
// another count than it found raises error 266, but for the transaction that
// implicit-transaction mode opened in it, which is the client's to end. In that
// mode a procedure that failed leaves the transaction open for the client's
// rollback. And the application lock's modes and answers.
#include "EngineFixture.h"
#include "db/Connection.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/tsql/Script.h"

#include <memory>

using namespace enginetest;
using Transactions = hospitaldb::EmbeddedDriver::Transactions;

namespace {

// Compiles the procedures of `script` (in STATION) as the server's scripts are, and registers them.
void install(hospitaldb::Server& server, const std::string& script)
{
    hospitaldb::tsql::ScriptContext ctx;
    ctx.catalog = &server.catalog();
    hospitaldb::tsql::ScriptObjects out;
    hospitaldb::tsql::compileScript(":on error exit\nUSE STATION;\nGO\n" + script + "\nGO\n", "t.sql", ctx,
                                    out);
    for (const hospitaldb::tsql::CompiledProcedure& p : out.procedures)
        server.registerCompiledProcedure(std::make_shared<const hospitaldb::tsql::CompiledProcedure>(p));
}

QString written(hospitaldb::Server& s)
{
    QStringList fields;
    for (const db::Row& r :
         s.querySqlite(QStringLiteral("SELECT Field FROM station.tbNurseSetup ORDER BY Field")).rows)
        fields << r[0].toString();
    return fields.join(u' ');
}

QString mismatch(int before, int after)
{
    return QStringLiteral(
               "Transaction count after EXECUTE indicates a mismatching number of BEGIN and COMMIT "
               "statements. Previous count = %1, current count = %2.")
        .arg(before)
        .arg(after);
}

const char* const kCounts = R"sql(
CREATE OR ALTER PROCEDURE dbo.nsc_Counts AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Before int = @@TRANCOUNT;
    BEGIN TRANSACTION;
    DECLARE @Inside int = @@TRANCOUNT;
    DECLARE @Lock int;
    EXEC @Lock = sp_getapplock @Resource = 'line|A1', @LockMode = 'Exclusive', @LockOwner = 'Transaction';
    INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('A', 'counted');
    COMMIT TRANSACTION;
    SELECT @Before AS BeforeBegin, @Inside AS AfterBegin, @@TRANCOUNT AS AfterCommit, @Lock AS Lock;
END
)sql";

TEST(ProcedureTransactions, BeginAndCommitCountAsOnSqlServer)
{
    const struct {
        const char* what;
        bool clientTransaction, implicit;
        QList<int> counts; // before BEGIN, after it, after COMMIT, sp_getapplock's answer
        int leftOpen;
    } cases[] = {
        {"no transaction before the call", false, false, {0, 1, 0, 0}, 0},
        {"in the client's transaction", true, false, {1, 2, 1, 0}, 1},
        // In implicit mode BEGIN TRANSACTION opens the session's transaction
        // first; that one is the client's, and no error 266 is raised for it.
        {"implicit mode, nothing read yet", false, true, {0, 2, 1, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = memoryServer();
        install(*server, kCounts);
        server->setImplicitTransactions(c.implicit);
        if (c.clientTransaction)
            server->beginTransaction();
        const db::ResultSet r = server->execute(QStringLiteral("STATION..nsc_Counts"));
        ASSERT_EQ(r.rows.size(), 1u);
        QList<int> counts;
        for (const QVariant& v : r.rows[0])
            counts << v.toInt();
        EXPECT_EQ(counts, c.counts);
        EXPECT_EQ(server->transactionCount(), c.leftOpen);
        if (c.leftOpen) {
            server->rollback();
            EXPECT_EQ(written(*server), "") << "the client's rollback undoes the call";
        } else {
            EXPECT_EQ(written(*server), "A");
        }
    }
}

// Error 266 is a message on SQL Server: what the procedure did stands, the
// transaction it left open stays open (each COMMIT of the client's lowers the
// count, the last one commits), and a COMMIT that brought the count to 0 had
// committed there and then.
TEST(ProcedureTransactions, AProcedureThatLeavesAnotherCountRaisesError266AndWhatItDidStands)
{
    const std::string missingCommit =
        "CREATE OR ALTER PROCEDURE dbo.nsc_T AS BEGIN SET NOCOUNT ON; BEGIN TRANSACTION; "
        "INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('B', 'open'); END";
    const std::string commitOnly = "CREATE OR ALTER PROCEDURE dbo.nsc_T AS BEGIN SET NOCOUNT ON; "
                                   "INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('B', 'closed'); "
                                   "COMMIT TRANSACTION; END";
    const std::string commitThenBegin =
        "CREATE OR ALTER PROCEDURE dbo.nsc_T AS BEGIN SET NOCOUNT ON; "
        "COMMIT TRANSACTION; BEGIN TRANSACTION; "
        "INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('B', 'again'); END";
    const struct {
        const char* what;
        std::string procedure;
        bool clientTransaction, implicit;
        QString error;
        int countAfter;   // @@TRANCOUNT when the call is back
        QString rolledBack; // what a rollback then leaves ("-": nothing to roll back)
        QString committed;  // what the client's commits leave
    } cases[] = {
        {"BEGIN without COMMIT, no transaction before", missingCommit, false, false, mismatch(0, 1), 1, "A",
         "A B"},
        {"BEGIN without COMMIT in the client's transaction", missingCommit, true, false, mismatch(1, 2), 2, "",
         "A B"},
        {"BEGIN without COMMIT in implicit mode", missingCommit, false, true, mismatch(0, 2), 2, "", "B"},
        // The procedure's COMMIT ended the client's transaction: 'A' is written.
        {"COMMIT of the client's transaction", commitOnly, true, false, mismatch(1, 0), 0, "-", "A B"},
        // An error that ends only its statement: the procedure goes on.
        {"COMMIT with nothing open", commitOnly, false, false,
         QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."), 0, "-", "A B"},
        {"COMMIT then BEGIN again leaves the count it found", commitThenBegin, true, false, {}, 1, "A", "A B"},
    };
    for (const bool rollBack : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (rollBack ? ", then rolled back" : ", then committed"));
            auto server = memoryServer();
            install(*server, c.procedure);
            server->setImplicitTransactions(c.implicit);
            if (c.clientTransaction)
                server->beginTransaction();
            if (!c.implicit)
                server->execute(
                    QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('A', 'own')"));
            EXPECT_EQ(errorOf([&] { server->execute(QStringLiteral("STATION..nsc_T")); }), c.error);
            EXPECT_EQ(server->transactionCount(), c.countAfter);
            if (rollBack && c.rolledBack != "-") {
                server->rollback();
                EXPECT_EQ(server->transactionCount(), 0) << "a rollback ends every level";
                EXPECT_EQ(written(*server), c.rolledBack);
                continue;
            }
            for (int level = c.countAfter; level > 0; --level) {
                EXPECT_EQ(written(*server), c.committed) << "what the session sees before the last commit";
                server->commit();
            }
            EXPECT_EQ(server->transactionCount(), 0);
            EXPECT_EQ(written(*server), c.committed);
        }
}

// The caller reads the first error: one the procedure raised before it
// returned with another count, not the 266 behind it. A procedure called by
// another ends only the EXEC with it, and the caller goes on.
TEST(ProcedureTransactions, Error266ComesAfterTheProceduresOwnErrorAndEndsOnlyTheExec)
{
    auto server = memoryServer();
    install(*server, R"sql(
CREATE OR ALTER PROCEDURE dbo.nsc_Short AS
BEGIN
    SET NOCOUNT ON;
    BEGIN TRANSACTION;
    RAISERROR('Stock is short.', 16, 1);
    INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('B', 'open');
END
GO
CREATE OR ALTER PROCEDURE dbo.nsc_Inner AS
BEGIN
    SET NOCOUNT ON;
    BEGIN TRANSACTION;
    INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('B', 'inner');
END
GO
CREATE OR ALTER PROCEDURE dbo.nsc_Outer AS
BEGIN
    SET NOCOUNT ON;
    EXEC dbo.nsc_Inner;
    INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('C', 'after');
    COMMIT TRANSACTION;
END

)sql");
    EXPECT_EQ(errorOf([&] { server->execute(QStringLiteral("STATION..nsc_Short")); }), "Stock is short.");
    EXPECT_EQ(server->transactionCount(), 1);
    EXPECT_EQ(written(*server), "B");
    server->rollback();

    // The inner procedure leaves 1 where it found 0; the outer one goes on,
    // commits, and returns with the count it found.
    EXPECT_EQ(errorOf([&] { server->execute(QStringLiteral("STATION..nsc_Outer")); }), mismatch(0, 1));
    EXPECT_EQ(server->transactionCount(), 0);
    EXPECT_EQ(written(*server), "B C");
}

// A COMMIT that brings the count to 0 ends the transaction there: the
// application locks it owned are given up at once, and in implicit mode the
// procedure's next write opens a new transaction, the client's to end.
TEST(ProcedureTransactions, ACommitThatEndsTheTransactionEndsItThere)
{
    const QString notHeld = QStringLiteral(
        "Cannot release the application lock (Database Principal: 'public', Resource: 'R') because it is not "
        "currently held.");
    const struct {
        const char* what;
        const char* body;
        bool clientTransaction;
        QString error;
    } cases[] = {
        {"its own transaction committed: the lock went with it",
         "BEGIN TRANSACTION; EXEC @r = sp_getapplock @Resource = 'R', @LockMode = 'Exclusive', "
         "@LockOwner = 'Transaction'; COMMIT TRANSACTION; EXEC @r = sp_releaseapplock @Resource = 'R', "
         "@LockOwner = 'Transaction';",
         false, notHeld},
        {"inside the client's transaction the COMMIT ends nothing: the lock is still held",
         "BEGIN TRANSACTION; EXEC @r = sp_getapplock @Resource = 'R', @LockMode = 'Exclusive', "
         "@LockOwner = 'Transaction'; COMMIT TRANSACTION; EXEC @r = sp_releaseapplock @Resource = 'R', "
         "@LockOwner = 'Transaction';",
         true, {}},
        {"the client's transaction committed by the procedure: the lock went with it, and the release's error "
         "comes before the 266",
         "EXEC @r = sp_getapplock @Resource = 'R', @LockMode = 'Exclusive', @LockOwner = 'Transaction'; "
         "COMMIT TRANSACTION; EXEC @r = sp_releaseapplock @Resource = 'R', @LockOwner = 'Transaction';",
         true, notHeld},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = memoryServer();
        install(*server, std::string("CREATE OR ALTER PROCEDURE dbo.nsc_T AS BEGIN SET NOCOUNT ON; "
                                     "DECLARE @r int; ")
                             + c.body + " END");
        if (c.clientTransaction)
            server->beginTransaction();
        EXPECT_EQ(errorOf([&] { server->execute(QStringLiteral("STATION..nsc_T")); }), c.error);
        if (server->transactionCount())
            server->rollback();
    }

    auto server = memoryServer();
    install(*server, "CREATE OR ALTER PROCEDURE dbo.nsc_T AS BEGIN SET NOCOUNT ON; "
                     "DECLARE @n int; SELECT @n = COUNT(*) FROM dbo.tbNurseSetup; "
                     "INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('A', 'before'); "
                     "COMMIT TRANSACTION; "
                     "INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('B', 'after'); END");
    server->setImplicitTransactions(true);
    EXPECT_EQ(errorOf([&] { server->execute(QStringLiteral("STATION..nsc_T")); }), "");
    EXPECT_EQ(server->transactionCount(), 1) << "the write after the COMMIT opened a new transaction";
    server->rollback();
    EXPECT_EQ(written(*server), "A") << "the rollback undoes only what came after the COMMIT";
}

// The hospital's scripts that begin a transaction of their own end it: the
// save that calls them commits once, and nothing is left open.
TEST(ProcedureTransactions, TheScriptsOwnTransactionsLeaveTheClientsCountAsTheyFoundIt)
{
    for (const Transactions mode : {Transactions::Explicit, Transactions::Implicit}) {
        SCOPED_TRACE(mode == Transactions::Explicit ? "BEGIN TRANSACTION first" : "implicit mode");
        std::shared_ptr<hospitaldb::Server> server = memoryServer();
        server->runScript(QStringLiteral(
            "INSERT INTO inventory.tbInvCounters (CreditMemo, AdjustmentSlip) VALUES (100231, 5012);"
            "INSERT INTO patient_data.tbPatient (IDNum, HospNum, RoomID) VALUES ('2510233', 'H1', '4S-410');"
            "INSERT INTO patient_data.tbRoomStay (IDNum, RoomID, DateFrom) VALUES ('2510233', '4S-410', "
            "'2025-03-01 08:00:00.000');"));
        db::Connection c(std::make_shared<hospitaldb::EmbeddedDriver>(server, mode));
        c.beginTrans();
        db::Recordset memo = c.open(QStringLiteral("INVENTORY..nsc_Drug_TakeCreditMemo"));
        EXPECT_EQ(memo.field(0).text(), "100231");
        memo.close();
        c.execute(QStringLiteral("PATIENT_DATA..nsc_Adm_DischargePatient '2510233','03/08/2025 02:30:00 PM',"
                                 "'IMPROVED','DISCHARGED','NURSE1','',''"));
        EXPECT_EQ(server->transactionCount(), 1);
        c.commitTrans();
        EXPECT_EQ(server->transactionCount(), 0) << "the save's one COMMIT ends it";
        EXPECT_EQ(scalar(*server, QStringLiteral("SELECT CreditMemo FROM inventory.tbInvCounters")).toInt(),
                  100232);
        EXPECT_EQ(
            scalar(*server, QStringLiteral("SELECT DischargeDate FROM patient_data.tbPatient")).toString(),
            "2025-03-08T14:30:00.000");
        EXPECT_EQ(scalar(*server,
                         QStringLiteral("SELECT count(*) FROM patient_data.tbRoomStay WHERE DateTo IS NULL"))
                      .toInt(),
                  0);
    }
}

// In implicit mode a procedure whose first read opened the transaction and
// that then failed leaves it open, as SQL Server does: the client's rollback
// undoes what the procedure wrote, and SQLite holds the transaction the
// session counts.
TEST(ProcedureTransactions, InImplicitModeAFailedProcedureLeavesItsTransactionToTheClient)
{
    const struct {
        const char* what;
        const char* failing;
        QString error;
        QString beforeRollback;
    } cases[] = {
        {"RAISERROR ends nothing: what the call wrote stands until the rollback",
         "RAISERROR('Stop.', 16, 1);", QStringLiteral("Stop."), "A B"},
        {"THROW ends the call and undoes it", "THROW 50000, 'Stopped.', 1;", QStringLiteral("Stopped."), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<hospitaldb::Server> server = memoryServer();
        install(*server, std::string("CREATE OR ALTER PROCEDURE dbo.nsc_T AS BEGIN SET NOCOUNT ON; "
                                     "DECLARE @n int; SELECT @n = COUNT(*) FROM dbo.tbNurseSetup; "
                                     "INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('A', 'x'); ") +
                             c.failing +
                             " INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('B', 'y'); END");
        db::Connection conn(std::make_shared<hospitaldb::EmbeddedDriver>(server, Transactions::Implicit));
        conn.beginTrans();
        EXPECT_EQ(errorOf([&] { conn.execute(QStringLiteral("STATION..nsc_T")); }), c.error);
        EXPECT_EQ(server->transactionCount(), 1);
        EXPECT_EQ(written(*server), c.beforeRollback);
        conn.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('C', 'z')"));
        conn.rollbackTrans();
        EXPECT_EQ(written(*server), "") << "the rollback undid the call's work and the client's";
    }
}

// The line lock's own body: which answer of sp_getapplock lets the save on,
// against another workstation's hold of the line in each mode.
TEST(ProcedureTransactions, TheLineLockWaitsForAnyHoldOfItsLineAndTakesAGrantAfterTheWait)
{
    const QString line = QStringLiteral("line|A1|PH1|D1");
    const QString timedOut = QStringLiteral(
        "Another workstation is saving this line now. Nothing was saved: please try again in a moment.");
    const struct {
        const char* what;
        const char* mode;
        int afterWait;
        QString error;
    } cases[] = {
        {"an exclusive hold let go during the wait: granted after it (1)", "Exclusive", 1, {}},
        {"an exclusive hold kept past the time-out", "Exclusive", -1, timedOut},
        {"a shared hold (a reader) keeps the exclusive request waiting", "Shared", -1, timedOut},
        {"and one let go during the wait", "Shared", 1, {}},
        {"the wait cancelled", "Exclusive", -2,
         QStringLiteral(
             "The server cancelled this save's wait for its line. Nothing was saved: please try again.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = memoryServer();
        server->holdAppLockElsewhere(line, QString::fromLatin1(c.mode), c.afterWait);
        server->beginTransaction();
        EXPECT_EQ(errorOf([&] { server->execute(QStringLiteral("STATION..nsc_LockLine 'line|A1|PH1|D1'")); }),
                  c.error);
        EXPECT_EQ(server->transactionCount(), 1);
        server->rollback();
    }
}

// The line lock waits 10 seconds for another workstation's save of its line,
// as the README tells IT: a save that let go of the line a moment before that
// is waited for, one that holds it a moment longer ends the wait.
TEST(ProcedureTransactions, TheLineLockWaitsTenSecondsForAnotherSaveOfItsLine)
{
    const struct {
        int heldMs;
        QString error;
    } cases[] = {
        {9'999, {}},
        {10'001, QStringLiteral(
                     "Another workstation is saving this line now. Nothing was saved: please try again in a moment.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heldMs);
        auto server = memoryServer();
        server->holdAppLockElsewhereFor(QStringLiteral("line|A1|PH1|D1"), QStringLiteral("Exclusive"), c.heldMs);
        server->beginTransaction();
        EXPECT_EQ(errorOf([&] { server->execute(QStringLiteral("STATION..nsc_LockLine 'line|A1|PH1|D1'")); }),
                  c.error);
        server->rollback();
    }
}

TEST(ProcedureTransactions, ApplicationLocksHonourTheirModeAndAreReleasedOnce)
{
    auto server = memoryServer();
    install(*server, R"sql(
CREATE OR ALTER PROCEDURE dbo.nsc_Get @Resource nvarchar(255), @Mode varchar(20), @Timeout int = 5000 AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @r int;
    EXEC @r = sp_getapplock @Resource = @Resource, @LockMode = @Mode, @LockOwner = 'Transaction', @LockTimeout = @Timeout;
    SELECT @r AS Answer;
END
GO
CREATE OR ALTER PROCEDURE dbo.nsc_Release @Resource nvarchar(255) AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @r int;
    EXEC @r = sp_releaseapplock @Resource = @Resource, @LockOwner = 'Transaction';
    SELECT @r AS Answer;
END
)sql");
    server->holdAppLockElsewhere(QStringLiteral("S"), QStringLiteral("Shared"), -1);
    server->holdAppLockElsewhere(QStringLiteral("X"), QStringLiteral("Exclusive"), 1);
    auto answer = [&](const QString& call) { return server->execute(call).rows.at(0).at(0).toInt(); };
    EXPECT_EQ(answer(QStringLiteral("STATION..nsc_Get 'S', 'Shared'")), -999) << "outside a transaction";
    server->beginTransaction();
    const struct {
        const char* call;
        int answer;
    } cases[] = {
        {"STATION..nsc_Get 'S', 'Shared'", 0}, // shared beside shared
        {"STATION..nsc_Get 'S', 'IntentShared'", 0},
        {"STATION..nsc_Get 'S', 'Update'", 0},
        {"STATION..nsc_Get 'S', 'Exclusive'", -1}, // waits, and the other keeps it
        {"STATION..nsc_Get 'S', 'IntentExclusive'", -1},
        {"STATION..nsc_Get 'X', 'Shared', 0", -1}, // no wait asked for
        {"STATION..nsc_Get 'X', 'Shared'", 1},     // granted after the wait
        {"STATION..nsc_Get 'Y', 'Exclusive'", 0},  // nobody holds it
        {"STATION..nsc_Get 'Y', 'Exclusive'", 0},  // held here already: counted again
    };
    for (const auto& c : cases)
        EXPECT_EQ(answer(QString::fromLatin1(c.call)), c.answer) << c.call;
    EXPECT_EQ(answer(QStringLiteral("STATION..nsc_Release 'Y'")), 0);
    EXPECT_EQ(answer(QStringLiteral("STATION..nsc_Release 'Y'")), 0) << "once for each grant";
    EXPECT_EQ(
        errorOf([&] { server->execute(QStringLiteral("STATION..nsc_Release 'Y'")); }),
        "Cannot release the application lock (Database Principal: 'public', Resource: 'Y') because it is not "
        "currently held.");
    server->commit();
    server->beginTransaction();
    EXPECT_EQ(
        errorOf([&] { server->execute(QStringLiteral("STATION..nsc_Release 'X'")); }),
        "Cannot release the application lock (Database Principal: 'public', Resource: 'X') because it is not "
        "currently held.")
        << "the commit gave the transaction's locks up";
    server->rollback();
}

} // namespace
