// How far an error in a procedure of the SQL Server scripts reaches, as on SQL
// Server: without XACT_ABORT a statement that breaks a rule ends only itself
// and RAISERROR ends nothing, so the procedure goes on and its caller gets the
// error at its end; THROW and a failed conversion end the call and undo it, and
// under XACT_ABORT ON so does every error but RAISERROR's.
#include "EngineFixture.h"
#include "hospitaldb/tsql/Script.h"

#include <memory>

using namespace enginetest;

namespace {

// STATION..nsc_T: two rows written around `failing`, compiled as the scripts are.
void install(hospitaldb::Server& server, bool xactAbort, const std::string& failing)
{
    hospitaldb::tsql::ScriptContext ctx;
    ctx.catalog = &server.catalog();
    hospitaldb::tsql::ScriptObjects out;
    hospitaldb::tsql::compileScript(
        ":on error exit\nUSE STATION;\nGO\nCREATE OR ALTER PROCEDURE dbo.nsc_T AS\nBEGIN\n    SET NOCOUNT ON;\n"
            + std::string(xactAbort ? "    SET XACT_ABORT ON;\n" : "")
            + "    INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('A', 'before');\n    " + failing
            + "\n    INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('B', 'after');\nEND\nGO\n",
        "t.sql", ctx, out);
    server.registerCompiledProcedure(std::make_shared<const hospitaldb::tsql::CompiledProcedure>(out.procedures.at(0)));
}

QString written(hospitaldb::Server& s)
{
    QStringList fields;
    for (const db::Row& r : s.querySqlite(QStringLiteral("SELECT Field FROM station.tbNurseSetup ORDER BY Field")).rows)
        fields << r[0].toString();
    return fields.join(u' ');
}

int xactState(hospitaldb::Server& s)
{
    return s.execute(QStringLiteral("SELECT XACT_STATE() AS XactState")).rows.at(0).at(0).toInt();
}

TEST(StatementErrors, AFailingStatementEndsItselfOrTheCallAsOnSqlServer)
{
    const std::string tooLong = "INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('C', REPLICATE('x', 60));";
    const std::string raise = "RAISERROR('Stop at %s.', 16, 1, 'C');";
    const std::string divide = "DECLARE @n int = 0; SET @n = 1 / @n;";
    const struct {
        const char* what;
        bool xactAbort;
        std::string failing;
        const char* error;
        const char* left; // the rows the call leaves
    } cases[] = {
        {"a value too long ends only its statement", false, tooLong, "String or binary data would be truncated.", "A B"},
        {"under XACT_ABORT it ends and undoes the call", true, tooLong, "String or binary data would be truncated.", ""},
        {"a division by zero ends only its statement", false, divide, "Divide by zero error encountered.", "A B"},
        {"under XACT_ABORT it ends and undoes the call", true, divide, "Divide by zero error encountered.", ""},
        {"RAISERROR ends nothing", false, raise, "Stop at C.", "A B"},
        {"nor under XACT_ABORT", true, raise, "Stop at C.", "A B"},
        {"THROW ends and undoes the call", false, "THROW 50000, 'Stopped.', 1;", "Stopped.", ""},
        {"so does a failed conversion", false, "DECLARE @n int = CAST('x1' AS int);",
         "Conversion failed when converting the varchar value 'x1' to data type int.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = memoryServer();
        install(*server, c.xactAbort, c.failing);
        EXPECT_EQ(errorOf([&] { server->execute(QStringLiteral("STATION..nsc_T")); }), c.error);
        EXPECT_EQ(written(*server), c.left);
    }
}

// In the client's transaction the call's work waits for the client's commit;
// an error under XACT_ABORT leaves a transaction that can only be rolled back.
TEST(StatementErrors, UnderXactAbortTheClientsTransactionCanOnlyBeRolledBack)
{
    auto server = memoryServer();
    install(*server, true, "INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('C', REPLICATE('x', 60));");
    server->beginTransaction();
    server->execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('0', 'own')"));
    EXPECT_EQ(errorOf([&] { server->execute(QStringLiteral("STATION..nsc_T")); }),
              "String or binary data would be truncated.");
    EXPECT_EQ(xactState(*server), -1) << "open, and only a rollback can end it";
    EXPECT_EQ(errorOf([&] { server->commit(); }),
              "The current transaction cannot be committed and cannot support operations that write to the log file. "
              "Roll back the transaction.");
    server->rollback();
    EXPECT_EQ(xactState(*server), 0);
    EXPECT_EQ(written(*server), "");

    install(*server, false, "INSERT INTO dbo.tbNurseSetup (Field, value) VALUES ('C', REPLICATE('x', 60));");
    server->beginTransaction();
    EXPECT_EQ(errorOf([&] { server->execute(QStringLiteral("STATION..nsc_T")); }),
              "String or binary data would be truncated.");
    EXPECT_EQ(xactState(*server), 1);
    server->commit();
    EXPECT_EQ(written(*server), "A B");
}

} // namespace
