// The SQL Server scripts as the embedded server reads them: what SQL Server
// 2016 refuses is refused with its message, and a procedure becomes steps of
// SQLite with its variables as parameters.
#include "FakeCatalog.h"
#include "hospitaldb/tsql/Script.h"

#include <gtest/gtest.h>

using namespace hospitaldb::tsql;
using tsqltest::hospitalCatalog;

namespace {

ScriptObjects compile(const std::string& body)
{
    ScriptContext ctx;
    ctx.catalog = &hospitalCatalog();
    ctx.signature = [](const std::string&, const std::string& name) -> std::optional<ProcedureSignature> {
        if (name == "sp_Two")
            return ProcedureSignature{{"@A", "@B"}, {false, true}};
        return std::nullopt;
    };
    ScriptObjects out;
    compileScript(":on error exit\nUSE STATION;\nGO\n" + body + "\nGO\n", "test.sql", ctx, out);
    return out;
}

std::string refusal(const std::string& body)
{
    try {
        compile(body);
    } catch (const Error& e) {
        return e.what();
    }
    return "(accepted)";
}

struct Refused {
    const char* body;
    const char* message;
};

class ScriptRefusals : public ::testing::TestWithParam<Refused> {};

TEST_P(ScriptRefusals, WithSqlServersMessage)
{
    const std::string proc = "CREATE OR ALTER PROCEDURE dbo.nsc_P @Field varchar(50) AS BEGIN SET NOCOUNT ON; ";
    const std::string got = refusal(proc + GetParam().body + " END");
    EXPECT_EQ(got, std::string("test.sql (STATION.nsc_P): ") + GetParam().message) << GetParam().body;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScriptRefusals,
    ::testing::Values(
        Refused{"SELECT STRING_AGG(s.value, ',') FROM dbo.tbNurseSetup AS s;",
                "'string_agg' is not a recognized built-in function name."},
        Refused{"SELECT TRIM(s.value) AS v FROM dbo.tbNurseSetup AS s;", "'trim' is not a recognized built-in function name."},
        Refused{"SELECT s.value FROM dbo.tbNurseSetup AS s ORDER BY s.value LIMIT 1;", "Incorrect syntax near 'LIMIT'."},
        Refused{"SELECT s.value || 'x' AS v FROM dbo.tbNurseSetup AS s;", "Incorrect syntax near '|'."},
        Refused{"SELECT MAX(0, 1) AS v;", "The max function requires 1 argument(s)."},
        Refused{"SELECT CAST(s.value AS TEXT) AS v FROM dbo.tbNurseSetup AS s;",
                "The text, ntext, and image data types are invalid in this version's objects: they cannot be compared or "
                "sorted. Use varchar(max)."},
        Refused{"SELECT s.Vaule FROM dbo.tbNurseSetup AS s;", "Invalid column name 'Vaule'."},
        Refused{"SELECT s.value FROM dbo.tbNurseSetup AS s WHERE s.Field = @Feild;",
                "Must declare the scalar variable \"@Feild\"."},
        Refused{"SELECT x.value FROM dbo.tbNurseSetup AS s;", "The multi-part identifier \"x.value\" could not be bound."},
        Refused{"SELECT t.value FROM dbo.tbNoSuchTable AS t;", "Invalid object name 'dbo.tbNoSuchTable'."},
        Refused{"EXEC dbo.sp_Two;", "Procedure or function 'sp_Two' expects parameter '@A', which was not supplied."},
        Refused{"EXEC dbo.sp_Two 1, 2, 3;", "Procedure or function sp_Two has too many arguments specified."},
        Refused{"EXEC dbo.sp_Two @C = 1;", "@C is not a parameter for procedure sp_Two."},
        Refused{"EXEC dbo.sp_Gone @Field;", "Could not find stored procedure 'dbo.sp_Gone'."},
        Refused{"DECLARE @Field int = 1;",
                "The variable name '@Field' has already been declared. Variable names must be unique within a query "
                "batch or stored procedure."},
        Refused{"INSERT INTO dbo.tbNurseSetup (Field, value) VALUES (@Field);",
                "There are more columns in the INSERT statement than values specified in the VALUES clause. The number "
                "of values in the VALUES clause must match the number of columns specified in the INSERT statement."},
        // What SQL Server refuses when it creates the procedure, not when it runs it.
        Refused{"SELECT s.Field, s.value, COUNT(*) AS n FROM dbo.tbNurseSetup AS s GROUP BY s.Field;",
                "Column 'dbo.tbNurseSetup.value' is invalid in the select list because it is not contained in either an "
                "aggregate function or the GROUP BY clause."},
        Refused{"SELECT UPPER(s.value) AS v, MAX(s.status) AS n FROM dbo.tbNurseSetup AS s;",
                "Column 'dbo.tbNurseSetup.value' is invalid in the select list because it is not contained in either an "
                "aggregate function or the GROUP BY clause."},
        Refused{"SELECT s.Field, COUNT(*) AS n FROM dbo.tbNurseSetup AS s GROUP BY s.Field ORDER BY s.value;",
                "Column \"dbo.tbNurseSetup.value\" is invalid in the ORDER BY clause because it is not contained in "
                "either an aggregate function or the GROUP BY clause."},
        Refused{"SELECT s.Field, COUNT(*) AS n FROM dbo.tbNurseSetup AS s GROUP BY s.Field HAVING s.value > '';",
                "Column 'dbo.tbNurseSetup.value' is invalid in the HAVING clause because it is not contained in "
                "either an aggregate function or the GROUP BY clause."},
        Refused{"SELECT s.Field, (SELECT COUNT(*) FROM dbo.tbNurseSetup AS t WHERE t.Field = s.value) AS n "
                "FROM dbo.tbNurseSetup AS s GROUP BY s.Field;",
                "Column 'dbo.tbNurseSetup.value' is invalid in the select list because it is not contained in either "
                "an aggregate function or the GROUP BY clause."},
        Refused{"SELECT x.Field FROM (SELECT s.Field FROM dbo.tbNurseSetup AS s ORDER BY s.Field) AS x;",
                "The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, and common table "
                "expressions, unless TOP, OFFSET or FOR XML is also specified."},
        Refused{"SELECT s.Field FROM dbo.tbNurseSetup AS s WHERE EXISTS (SELECT 1 AS one FROM dbo.tbNurseSetup AS t "
                "WHERE t.Field = s.Field ORDER BY t.value);",
                "The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, and common table "
                "expressions, unless TOP, OFFSET or FOR XML is also specified."},
        Refused{"SELECT DISTINCT s.Field FROM dbo.tbNurseSetup AS s ORDER BY s.value;",
                "ORDER BY items must appear in the select list if SELECT DISTINCT is specified."},
        Refused{"SELECT s.value AS Shown FROM dbo.tbNurseSetup AS s ORDER BY Shown + 'x';",
                "Invalid column name 'Shown'."},
        // Valid T-SQL that only the embedded server lacks.
        Refused{"SELECT CHARINDEX('/', @Field, 2) AS n;",
                "The embedded server does not support CHARINDEX with a start position."},
        Refused{"SELECT DATEDIFF(week, GETDATE(), GETDATE()) AS n;", "The embedded server does not support the datepart week."},
        Refused{"SELECT IIF(@Field = '', 1, 0) AS n;", "The embedded server does not support the function IIF."},
        Refused{"SELECT CONCAT(@Field, 'x') AS v;", "The embedded server does not support the function CONCAT."},
        Refused{"BEGIN TRY SELECT 1 AS one; END TRY BEGIN CATCH SELECT 2 AS two; END CATCH",
                "The embedded server does not support TRY...CATCH."},
        Refused{"DECLARE @n int = 0; SET @n += 1;", "The embedded server does not support the compound assignment +=."},
        Refused{"WHILE 1 = 1 BREAK;", "The embedded server does not support BREAK."},
        Refused{"WHILE 1 = 1 BEGIN CONTINUE; END", "The embedded server does not support CONTINUE."},
        Refused{"GOTO done;", "The embedded server does not support GOTO."},
        Refused{"done: SELECT @Field AS f;", "The embedded server does not support GOTO labels."},
        Refused{"DECLARE c CURSOR FOR SELECT s.Field FROM dbo.tbNurseSetup AS s;",
                "The embedded server does not support cursors."},
        Refused{"DECLARE c INSENSITIVE CURSOR FOR SELECT s.Field FROM dbo.tbNurseSetup AS s;",
                "The embedded server does not support cursors."},
        Refused{"FETCH NEXT FROM c;", "The embedded server does not support cursors."},
        Refused{"SELECT s.Field, s.value FROM dbo.tbNurseSetup AS s ORDER BY 3;",
                "The ORDER BY position number 3 is out of range of the number of items in the select list."},
        Refused{"SELECT s.Field FROM dbo.tbNurseSetup AS s ORDER BY 0;",
                "The ORDER BY position number 0 is out of range of the number of items in the select list."},
        Refused{"SELECT s.Field FROM dbo.tbNurseSetup AS s ORDER BY s.Field, 1.5;",
                "A constant expression was encountered in the ORDER BY list, position 2."},
        Refused{"BEGIN TRANSACTION; ROLLBACK TRANSACTION;",
                "The embedded server does not support ROLLBACK inside a procedure (raise the error with THROW or "
                "RAISERROR and let the caller that began the transaction roll it back)."},
        Refused{"BEGIN TRANSACTION Save1; COMMIT TRANSACTION Save1;",
                "The embedded server does not support named transactions."},
        Refused{"BEGIN TRANSACTION; SAVE TRANSACTION s1; COMMIT TRANSACTION;",
                "The embedded server does not support saved transactions (SAVE TRANSACTION)."},
        Refused{"DECLARE @t TABLE (n int);", "The embedded server does not support table variables."},
        Refused{"SELECT s.value FROM dbo.tbNurseSetup AS s ORDER BY s.value OFFSET 0 ROWS FETCH NEXT 1 ROWS ONLY;",
                "The embedded server does not support OFFSET ... FETCH clause."},
        Refused{"UPDATE dbo.tbNurseSetup SET status += 1 WHERE Field = @Field;",
                "The embedded server does not support the compound assignment +=."}));

// The same rules in a view: its ORDER BY needs a TOP.
TEST(Script, AViewOrderedWithoutTopIsRefused)
{
    EXPECT_EQ(refusal("CREATE OR ALTER VIEW dbo.nsc_V AS SELECT s.Field FROM dbo.tbNurseSetup AS s ORDER BY s.Field;"),
              "test.sql (STATION.nsc_V): The ORDER BY clause is invalid in views, inline functions, derived tables, "
              "subqueries, and common table expressions, unless TOP, OFFSET or FOR XML is also specified.");
    EXPECT_EQ(refusal("CREATE OR ALTER VIEW dbo.nsc_V AS SELECT TOP 1 s.Field FROM dbo.tbNurseSetup AS s ORDER BY s.Field;"),
              "(accepted)");
}

// Grouping, DISTINCT and ORDER BY in the forms SQL Server accepts; a block
// comment nests.
TEST(Script, GroupedAndOrderedFormsSqlServerAcceptsCompile)
{
    const std::string proc = "CREATE OR ALTER PROCEDURE dbo.nsc_P @Field varchar(50) AS BEGIN SET NOCOUNT ON; ";
    for (const char* body : {
             "SELECT UPPER(s.Field) AS f, COUNT(*) AS n FROM dbo.tbNurseSetup AS s GROUP BY UPPER(s.Field);",
             "SELECT s.Field, CASE WHEN s.Field = @Field THEN COUNT(s.status) ELSE 0 END AS n, MIN(s.value) AS v "
             "FROM dbo.tbNurseSetup AS s GROUP BY s.Field HAVING COUNT(*) > 1 ORDER BY MIN(s.value), s.Field;",
             "SELECT COUNT(*) AS n, @Field AS f FROM dbo.tbNurseSetup AS s;",
             "SELECT s.Field, (SELECT COUNT(*) FROM dbo.tbNurseSetup AS t WHERE t.Field = s.Field) AS n "
             "FROM dbo.tbNurseSetup AS s GROUP BY s.Field;",
             "SELECT DISTINCT s.Field, UPPER(s.value) AS v FROM dbo.tbNurseSetup AS s ORDER BY v, s.Field, 1;",
             "SELECT s.value AS Shown FROM dbo.tbNurseSetup AS s ORDER BY Shown, s.value + 'x';",
             "SELECT x.Field FROM (SELECT TOP 2 s.Field FROM dbo.tbNurseSetup AS s ORDER BY s.value) AS x;",
             "SELECT s.Field, COUNT(*) AS n FROM dbo.tbNurseSetup AS s GROUP BY s.Field "
             "HAVING MAX(s.value) > '' AND s.Field <> '' ORDER BY COUNT(*) DESC, n, s.Field;",
             "SELECT s.Field, (SELECT MAX(t.value) FROM dbo.tbNurseSetup AS t WHERE t.Field = s.Field AND "
             "t.value <> @Field) AS v FROM dbo.tbNurseSetup AS s GROUP BY s.Field;",
             "/* a /* nested */ comment */ SELECT s.Field FROM dbo.tbNurseSetup AS s;",
             "BEGIN TRANSACTION; UPDATE dbo.tbNurseSetup SET value = @Field WHERE Field = @Field; COMMIT TRANSACTION;",
             // ELSE, a reserved word, is no transaction's name.
             "BEGIN TRANSACTION; IF @Field = '' COMMIT ELSE COMMIT TRANSACTION",
             "BEGIN TRAN; IF @Field = '' COMMIT TRAN ELSE BEGIN COMMIT; END",
             "IF @Field = '' RETURN ELSE SELECT @Field AS f;"}) {
        EXPECT_EQ(refusal(proc + body + " END"), "(accepted)") << body;
    }
    EXPECT_NE(refusal(proc + "/* a /* b */ SELECT 1 AS one; END").find("Missing end comment mark '*/'."),
              std::string::npos)
        << "the inner comment's end does not close the outer one";
}

// A procedure's parameters and variables are bound by position; a value
// written to a column is fitted to it; IF, RAISERROR and EXEC become steps.
TEST(Script, AProcedureBecomesStepsOverItsVariables)
{
    const ScriptObjects out = compile(
        "CREATE OR ALTER PROCEDURE dbo.nsc_P @Field varchar(50), @Mode int = 1 AS\n"
        "BEGIN\n"
        "    SET NOCOUNT ON;\n"
        "    DECLARE @Left decimal(18, 4) = 2.5;\n"
        "    IF @Mode = 1\n"
        "        RAISERROR('Field %s is taken.', 16, 1, @Field);\n"
        "    ELSE\n"
        "        UPDATE dbo.tbNurseSetup SET value = @Field WHERE Field = @Field;\n"
        "    EXEC @Mode = sp_getapplock @Resource = @Field, @LockMode = 'Exclusive', @LockOwner = 'Transaction';\n"
        "    EXEC dbo.sp_Two @Field;\n"
        "    SELECT s.value AS Value, @Left AS LeftOver FROM dbo.tbNurseSetup AS s WHERE s.Field = @Field;\n"
        "END");
    ASSERT_EQ(out.procedures.size(), 1u);
    const CompiledProcedure& p = out.procedures[0];
    EXPECT_EQ(p.parameterCount, 2u);
    ASSERT_EQ(p.variables.size(), 3u);
    EXPECT_EQ(p.variables[1].defaultText.value_or(""), "1");
    EXPECT_TRUE(p.writes);
    ASSERT_EQ(p.steps.size(), 1u); // BEGIN ... END
    const std::vector<ProgramStep>& steps = p.steps[0].body;
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].body.at(0).kind, ProgramStep::Kind::Assign);
    EXPECT_EQ(steps[0].body.at(0).targets, std::vector<int>{2});
    const ProgramStep& cond = steps[1];
    EXPECT_EQ(cond.kind, ProgramStep::Kind::If);
    EXPECT_EQ(cond.sql, "SELECT CASE WHEN (?2 = 1) THEN 1 ELSE 0 END");
    EXPECT_TRUE(cond.body.at(0).raiseError);
    EXPECT_EQ(cond.elseBody.at(0).sql,
              "UPDATE \"station\".\"tbNurseSetup\" SET \"value\" = ?1 WHERE (\"tbNurseSetup\".\"Field\" = ?1 "
              "COLLATE TSQL)");
    EXPECT_TRUE(steps[2].appLock);
    EXPECT_EQ(steps[2].targets, std::vector<int>{1});
    EXPECT_EQ(steps[3].procedure, "sp_Two");
    EXPECT_EQ(steps[3].argumentNames, std::vector<std::string>{"@A"});
    const ProgramStep& query = steps[4];
    EXPECT_EQ(query.kind, ProgramStep::Kind::Query);
    ASSERT_EQ(query.columns.size(), 2u);
    EXPECT_EQ(query.columns[1].name, "LeftOver");
    EXPECT_EQ(declaredTypeOf(query.columns[1]), "decimal(18,4)");
}

} // namespace
