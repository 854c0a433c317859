// What a parameter or a variable keeps of the value it is given, as SQL Server
// keeps it: a text longer than its declared type is cut to it without an
// error (char pads), a date keeps no time of day, a number is rounded or
// refused by its type; a column still refuses a text too long for it.
#include "EngineFixture.h"
#include "hospitaldb/tsql/Script.h"

using namespace enginetest;

namespace {

void install(hospitaldb::Server& server, const std::string& script)
{
    hospitaldb::tsql::ScriptContext ctx;
    ctx.catalog = &server.catalog();
    hospitaldb::tsql::ScriptObjects out;
    hospitaldb::tsql::compileScript(":on error exit\nUSE STATION;\nGO\n" + script + "\nGO\n", "t.sql", ctx, out);
    for (const hospitaldb::tsql::CompiledProcedure& p : out.procedures)
        server.registerCompiledProcedure(std::make_shared<const hospitaldb::tsql::CompiledProcedure>(p));
}

// The value is shown between brackets, so that a char's padding shows.
TEST(AssignmentWidths, ParametersAndVariablesKeepWhatTheirTypeHolds)
{
    const struct {
        const char* what;
        const char* type;
        const char* argument; // as the client writes it in the call
        QString kept;         // '[' + value + ']', or the error
    } cases[] = {
        {"a charge slip one character too long", "varchar(5)", "'C1038A'", "[C1038]"},
        {"a text that fits stays whole", "varchar(6)", "'C1038A'", "[C1038A]"},
        {"trailing blanks past the length", "varchar(3)", "'ABC   '", "[ABC]"},
        {"char pads to its length", "char(4)", "'AB'", "[AB  ]"},
        {"char cuts too", "char(2)", "'ABCD'", "[AB]"},
        {"nvarchar counts characters, not bytes", "nvarchar(3)", "N'ÑAÑEZ'", "[ÑAÑ]"},
        {"a number given to a text", "varchar(2)", "12", "[12]"},
        {"varchar(max) keeps everything", "varchar(max)", "'ABCDEFGHIJ'", "[ABCDEFGHIJ]"},
        {"a date keeps no time of day", "date", "'03/08/2025 02:30:00 PM'", "[2025-03-08 00:00:00.000]"},
        {"a datetime keeps it", "datetime", "'03/08/2025 02:30:00 PM'", "[2025-03-08 14:30:00.000]"},
        {"int drops the fraction", "int", "123.456", "[123]"},
        {"decimal rounds to its scale", "decimal(5, 2)", "12.345", "[12.35]"},
        {"int refuses what it cannot hold", "int", "2147483648",
         "Arithmetic overflow error converting numeric to data type int."},
        {"decimal refuses what its precision cannot hold", "decimal(5, 2)", "1234.5",
         "Arithmetic overflow error converting numeric to data type numeric."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto server = memoryServer();
        const std::string type = c.type;
        // A date is shown through datetime, as SQL Server converts both alike.
        const bool date = type.rfind("date", 0) == 0;
        auto shown = [&](const std::string& v) {
            return "'[' + " + (date ? "CONVERT(varchar(23), CAST(" + v + " AS datetime), 121)" : "CONVERT(varchar(40), " + v + ")") +
                   " + ']'";
        };
        // The parameter, and a variable given the parameter's value and the
        // same text again by SET: each must keep the same.
        install(*server, "CREATE OR ALTER PROCEDURE dbo.nsc_W @P " + type + " AS BEGIN SET NOCOUNT ON; DECLARE @V " +
                             type + " = @P; DECLARE @S " + type + "; SET @S = " + c.argument +
                             "; SELECT " + shown("@P") + " AS P, " + shown("@V") + " AS V, " + shown("@S") +
                             " AS S; END");
        QString error;
        db::ResultSet r;
        try {
            r = server->execute(QStringLiteral("STATION..nsc_W ") + QString::fromUtf8(c.argument));
        } catch (const db::Error& e) {
            error = e.message();
        }
        if (!error.isEmpty()) {
            EXPECT_EQ(error, c.kept);
            continue;
        }
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toString(), c.kept) << "the parameter";
        EXPECT_EQ(r.rows[0][1].toString(), c.kept) << "a variable given the parameter";
        EXPECT_EQ(r.rows[0][2].toString(), c.kept) << "a variable SET to the same";
    }
}

// A too-short parameter empties a list: the cut value no longer finds its rows.
TEST(AssignmentWidths, ACutParameterFindsOnlyWhatItsCutValueFinds)
{
    auto server = memoryServer();
    server->execute(QStringLiteral("INSERT INTO STATION..tbEngineStrict (Code) VALUES ('C1038A')"));
    install(*server, "CREATE OR ALTER PROCEDURE dbo.nsc_Find @Short varchar(5), @Whole varchar(20) AS BEGIN "
                     "SET NOCOUNT ON; SELECT (SELECT COUNT(*) FROM dbo.tbEngineStrict WHERE Code = @Short) AS Short, "
                     "(SELECT COUNT(*) FROM dbo.tbEngineStrict WHERE Code = @Whole) AS Whole; END");
    const db::ResultSet r = server->execute(QStringLiteral("STATION..nsc_Find 'C1038A', 'C1038A'"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toInt(), 0);
    EXPECT_EQ(r.rows[0][1].toInt(), 1);
}

// A column is not a variable: what is too long for it is refused, not cut,
// from a procedure's variable of a wider type as from the client.
TEST(AssignmentWidths, AColumnStillRefusesATextTooLongForIt)
{
    auto server = memoryServer();
    install(*server, "CREATE OR ALTER PROCEDURE dbo.nsc_Put @Code varchar(20) AS BEGIN SET NOCOUNT ON; "
                     "INSERT INTO dbo.tbEngineStrict (Code) VALUES (@Code); END");
    EXPECT_EQ(errorOf([&] { server->execute(QStringLiteral("STATION..nsc_Put '12345678901'")); }),
              "String or binary data would be truncated.");
    EXPECT_EQ(errorOf([&] {
                  server->execute(QStringLiteral("INSERT INTO STATION..tbEngineStrict (Code) VALUES ('12345678901')"));
              }),
              "String or binary data would be truncated.");
    EXPECT_EQ(rowsIn(*server, QStringLiteral("station.tbEngineStrict")), 0);
    server->execute(QStringLiteral("STATION..nsc_Put '1234567890'"));
    EXPECT_EQ(rowsIn(*server, QStringLiteral("station.tbEngineStrict")), 1);
}

} // namespace
