// Arithmetic in a procedure of the SQL Server scripts as SQL Server works it
// with ANSI_WARNINGS on (what its ODBC drivers set): an int or bigint result
// past its type's range ends the statement with error 8115, a division or
// modulo by zero with 8134, where SQLite would carry on in 64 bits or give
// NULL. The error is one the program reads as ending only its statement.
#include "EngineFixture.h"
#include "db/ErrorReach.h"
#include "hospitaldb/tsql/Script.h"

#include <memory>

using namespace enginetest;

namespace {

// SQL Server's message of error 8134, or of 8115 converting `what` ("expression
// to data type int") ("Database engine events and errors").
std::string messageOf(int number, const std::string& what)
{
    if (number == 8134)
        return "Divide by zero error encountered.";
    if (number == 8115)
        return "Arithmetic overflow error converting " + what + ".";
    return {};
}

// STATION..nsc_A: `body`, compiled as the scripts are.
void install(hospitaldb::Server& server, const std::string& body)
{
    hospitaldb::tsql::ScriptContext ctx;
    ctx.catalog = &server.catalog();
    hospitaldb::tsql::ScriptObjects out;
    hospitaldb::tsql::compileScript(":on error exit\nUSE STATION;\nGO\nCREATE OR ALTER PROCEDURE dbo.nsc_A AS\nBEGIN\n"
                                    "    SET NOCOUNT ON;\n    " + body + "\nEND\nGO\n",
                                    "a.sql", ctx, out);
    server.registerCompiledProcedure(std::make_shared<const hospitaldb::tsql::CompiledProcedure>(out.procedures.at(0)));
}

struct Outcome {
    QString value; // the one value read back, "<no row>" or "<null>"
    QString error;
    bool statementOnly = false;
};

Outcome run(hospitaldb::Server& server, const QString& text)
{
    try {
        const db::ResultSet r = server.execute(text);
        if (r.rows.empty())
            return {QStringLiteral("<no row>"), {}};
        const QVariant v = r.rows.front().front();
        return {v.isNull() ? QStringLiteral("<null>") : v.toString(), {}};
    } catch (const db::Error& e) {
        return {{}, e.message(), db::endedOnlyItsStatement(e)};
    }
}

TEST(ArithmeticErrors, OverflowAndDivisionByZeroEndTheStatementAsOnSqlServer)
{
    const struct {
        const char* body; // the procedure's statements after SET NOCOUNT ON
        int error;        // SQL Server's number, 0 for none
        const char* text; // 8115: what it converts; no error: the value
    } cases[] = {
        // int
        {"SELECT 1 / 0 AS v;", 8134, ""},
        {"DECLARE @z int = 0; SELECT 7 % @z AS v;", 8134, ""},
        {"SELECT 2147483647 + 1 AS v;", 8115, "expression to data type int"},
        {"SELECT -2147483647 - 2 AS v;", 8115, "expression to data type int"},
        {"SELECT 65536 * 65536 AS v;", 8115, "expression to data type int"},
        {"DECLARE @m int = -2147483647 - 1; SELECT @m / -1 AS v;", 8115, "expression to data type int"},
        {"SELECT 2147483646 + 1 AS v;", 0, "2147483647"},
        {"SELECT -7 / 2 AS v;", 0, "-3"},
        {"SELECT -7 % 3 AS v;", 0, "-1"},
        {"SELECT NULL / 0 AS v;", 0, "<null>"},
        // A whole number past int is a numeric: no int to overflow.
        {"SELECT 2147483648 + 1 AS v;", 0, "2147483649"},
        // bigint
        {"DECLARE @b bigint = 4611686018427387904; SELECT @b * 2 AS v;", 8115, "expression to data type bigint"},
        {"DECLARE @b bigint = 2147483647; SELECT @b + 1 AS v;", 0, "2147483648"},
        {"DECLARE @b bigint = 10; SELECT @b % 0 AS v;", 8134, ""},
        // decimal, money, float
        {"DECLARE @d decimal(18, 4) = 1.5; SELECT @d / 0 AS v;", 8134, ""},
        {"DECLARE @d money = 10; SELECT @d / 0.0 AS v;", 8134, ""},
        {"DECLARE @f float = 1; SELECT @f / 0 AS v;", 8134, ""},
        {"DECLARE @d decimal(18, 4) = 5.5; SELECT @d % 0 AS v;", 8134, ""},
        {"DECLARE @d decimal(18, 4) = 5.5; SELECT @d % 2 AS v;", 0, "1.5"},
        {"DECLARE @d decimal(18, 4) = 7.5; SELECT @d / 2 AS v;", 0, "3.75"},
        {"DECLARE @d decimal(5, 2) = 999.99; SET @d = @d + 1; SELECT @d AS v;", 8115, "numeric to data type numeric"},
        {"SELECT CAST(99999999999999999999999999999999999999 AS decimal(38, 0)) + 1 AS v;", 8115, "numeric to data type numeric"},
        // Only a division that is reached fails.
        {"SELECT CASE WHEN 1 = 0 THEN 1 / 0 ELSE 2 END AS v;", 0, "2"},
        {"SELECT 1 / 0 AS v FROM dbo.tbEngineFixture AS f WHERE 1 = 0;", 0, "<no row>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto server = memoryServer();
        install(*server, c.body);
        const Outcome o = run(*server, QStringLiteral("STATION..nsc_A"));
        EXPECT_EQ(o.error.toStdString(), messageOf(c.error, c.text));
        EXPECT_EQ(o.statementOnly, c.error != 0);
        EXPECT_EQ(o.value.toStdString(), c.error ? "" : c.text);
    }
}

// The program's own statements were checked before: int arithmetic past its
// range is 8115, and the program sends no division.
TEST(ArithmeticErrors, TheProgramsStatementsKeepTheirChecks)
{
    auto server = memoryServer();
    server->execute(QStringLiteral("INSERT INTO STATION..tbEngineFixture (IDNum, Qty) VALUES ('1', 1)"));
    const Outcome overflow = run(*server, QStringLiteral("Select Qty + 2147483647 AS v From STATION..tbEngineFixture"));
    EXPECT_EQ(overflow.error.toStdString(), messageOf(8115, "expression to data type int"));
    EXPECT_TRUE(overflow.statementOnly);
    EXPECT_EQ(run(*server, QStringLiteral("Select Qty + 2147483646 AS v From STATION..tbEngineFixture")).value,
              QStringLiteral("2147483647"));
    EXPECT_EQ(run(*server, QStringLiteral("Select Qty % 0 AS v From STATION..tbEngineFixture")).error,
              QStringLiteral("The embedded server does not support the % operator."));
}

} // namespace
