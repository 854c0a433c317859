// A table's hints as SQL Server reads them ("Table Hints (Transact-SQL)"), in
// the program's statements and in a procedure of the scripts alike: a list it
// refuses is refused with its message; a list it takes compiles in a
// procedure, and in the program's statements READPAST (alone or with
// READCOMMITTEDLOCK) runs while other hints stay refused as before.
#include "FakeCatalog.h"
#include "TsqlFixture.h"
#include "hospitaldb/tsql/Script.h"

namespace tsqltest {
namespace {

using namespace hospitaldb::tsql;

std::string scriptRefusal(const std::string& statement)
{
    ScriptContext ctx;
    ctx.catalog = &hospitalCatalog();
    ScriptObjects out;
    try {
        compileScript(":on error exit\nUSE STATION;\nGO\nCREATE OR ALTER PROCEDURE dbo.nsc_H @Field varchar(50) AS "
                      "BEGIN SET NOCOUNT ON; "
                          + statement + " END\nGO\n",
                      "h.sql", ctx, out);
    } catch (const Error& e) {
        const std::string prefix = "h.sql (STATION.nsc_H): ";
        const std::string m = e.what();
        return m.rfind(prefix, 0) == 0 ? m.substr(prefix.size()) : m;
    }
    return "";
}

enum class Place { From, Target };

struct HintCase {
    Place place;
    const char* hints;
    const char* error;     // SQL Server's refusal; nullptr where it takes the list
    bool programRuns;      // the program's statement runs (READPAST, with READCOMMITTEDLOCK or not)
};

constexpr const char* kConflict = "Conflicting locking hints specified.";
constexpr const char* kReadPastLevel =
    "You can only specify the READPAST lock in the READ COMMITTED or REPEATABLE READ isolation levels.";

const HintCase kCases[] = {
    {Place::From, "WITH (READPAST)", nullptr, true},
    {Place::From, "WITH (READPAST, READCOMMITTEDLOCK)", nullptr, true},
    {Place::From, "WITH (READCOMMITTEDLOCK READPAST)", nullptr, true},
    {Place::From, "(READPAST)", nullptr, true},
    {Place::From, "WITH (NOLOCK)", nullptr, false},
    {Place::From, "WITH (UPDLOCK, HOLDLOCK)", nullptr, false},
    {Place::From, "WITH (UPDLOCK, SERIALIZABLE)", nullptr, false},
    {Place::From, "WITH (ROWLOCK, UPDLOCK, READPAST)", nullptr, false},
    {Place::From, "(TABLOCK)", nullptr, false},
    // Empty entries and unknown names.
    {Place::From, "WITH (READPAST,, READCOMMITTEDLOCK)", "Incorrect syntax near ','.", false},
    {Place::From, "WITH (, READPAST)", "Incorrect syntax near ','.", false},
    {Place::From, "WITH (READPAST,)", "Incorrect syntax near ')'.", false},
    {Place::From, "WITH ()", "Incorrect syntax near ')'.", false},
    {Place::From, "WITH (UPDLOKC)",
     "\"UPDLOKC\" is not a recognized table hints option. If it is intended as a parameter to a table-valued "
     "function or to the CHANGETABLE function, ensure that your database compatibility mode is set to 90.",
     false},
    // One hint of each group at most; no lock beside a dirty read; READPAST
    // only where rows are read committed or repeatably.
    {Place::From, "WITH (HOLDLOCK, SERIALIZABLE)", kConflict, false},
    {Place::From, "WITH (NOLOCK, REPEATABLEREAD)", kConflict, false},
    {Place::From, "WITH (READUNCOMMITTED, NOLOCK)", kConflict, false},
    {Place::From, "WITH (READCOMMITTEDLOCK, ROWLOCK)", kConflict, false},
    {Place::From, "WITH (TABLOCK, TABLOCKX)", kConflict, false},
    {Place::From, "WITH (NOLOCK, UPDLOCK)", kConflict, false},
    {Place::From, "WITH (READPAST, HOLDLOCK)", kReadPastLevel, false},
    {Place::From, "WITH (NOLOCK, READPAST)", kReadPastLevel, false},
    // The old form takes one hint alone, of those allowed without WITH.
    {Place::From, "(NOLOCK, READPAST)",
     "Incorrect syntax near 'READPAST'. If this is intended as a part of a table hint, A WITH keyword and "
     "parenthesis are now required. See SQL Server Books Online for proper syntax.",
     false},
    {Place::From, "(HOLDLOCK)",
     "Incorrect syntax near 'HOLDLOCK'. If this is intended as a part of a table hint, A WITH keyword and "
     "parenthesis are now required. See SQL Server Books Online for proper syntax.",
     false},
    {Place::From, "WITH (INDEX(ix))", "The embedded server does not support the INDEX table hint.", false},
    // The table an UPDATE or DELETE writes.
    {Place::Target, "WITH (READPAST, READCOMMITTEDLOCK)", nullptr, true},
    {Place::Target, "WITH (ROWLOCK)", nullptr, false},
    {Place::Target, "WITH (READPAST,)", "Incorrect syntax near ')'.", false},
    {Place::Target, "WITH (NOLOCK)",
     "The NOLOCK and READUNCOMMITTED lock hints are not allowed for target tables of INSERT, UPDATE, DELETE or "
     "MERGE statements.",
     false},
};

class TableHints : public TsqlTest {};

TEST_F(TableHints, AreTakenOrRefusedAsSqlServerDoes)
{
    for (const HintCase& c : kCases) {
        const std::string h = c.hints;
        SCOPED_TRACE(h);
        const std::string refused = c.error ? c.error : "";
        // In a procedure of the scripts.
        if (c.place == Place::From) {
            EXPECT_EQ(scriptRefusal("SELECT s.Field FROM dbo.tbNurseSetup AS s " + h + " WHERE s.Field = @Field;"),
                      refused);
        } else {
            EXPECT_EQ(scriptRefusal("UPDATE dbo.tbNurseSetup " + h + " SET value = 'x' WHERE Field = @Field;"), refused);
            EXPECT_EQ(scriptRefusal("DELETE dbo.tbNurseSetup " + h + " WHERE Field = @Field;"), refused);
        }
        // In the program's statements, where hints other than READPAST were
        // refused all along, with the words the program has been given.
        exec("DELETE FROM station.tbCCUChargePrint");
        exec("INSERT INTO station.tbCCUChargePrint VALUES ('A', 1, 1), ('B', 2, 2)");
        if (c.place == Place::From) {
            const std::string select = "Select ItemID From STATION..tbCCUChargePrint " + h + " Where Amount > 1";
            EXPECT_EQ(errorOf(select), c.error        ? refused
                                       : c.programRuns ? ""
                                                       : "The embedded server does not support table hints.");
            if (c.programRuns)
                EXPECT_EQ(run(select).rows, (Rows{{"B"}}));
        } else {
            const std::string want = c.error ? refused : c.programRuns ? "" : "Incorrect syntax near 'WITH'.";
            EXPECT_EQ(errorOf("Update STATION..tbCCUChargePrint " + h + " Set Amount = 5 Where ItemID = 'A'"), want);
            EXPECT_EQ(errorOf("Delete STATION..tbCCUChargePrint " + h + " Where ItemID = 'B'"), want);
            if (c.programRuns)
                EXPECT_EQ(query("SELECT ItemID, Amount FROM station.tbCCUChargePrint"), (Rows{{"A", "5"}}));
        }
    }
}

} // namespace
} // namespace tsqltest
