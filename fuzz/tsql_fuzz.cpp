// libFuzzer target for the T-SQL front end: any text must either translate or
// raise tsql::Error, and whatever translates must be SQL that SQLite accepts
// and runs against the fake catalogue's tables. The date, number, LIKE and
// collation helpers get the same input.
#include "FakeCatalog.h"
#include "hospitaldb/tsql/Conversions.h"
#include "hospitaldb/tsql/runtime/Runtime.h"
#include "hospitaldb/tsql/Translator.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace hospitaldb::tsql;

namespace {

// Builds the in-memory database once, in a static initialiser, and every input after that reuses
// it.
sqlite3* database()
{
    static sqlite3* db = [] {
        // Static because registerRuntime receives its address; the fixed clock and name make
        // runtime functions answer the same for every input.
        static const RuntimeHooks hooks{[] { return std::string("2025-03-08 16:59:59.000"); },
                                        [] { return std::string("FUZZ"); }};
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        registerRuntime(d, &hooks);
        const tsqltest::FakeCatalog& cat = tsqltest::hospitalCatalog();
        // Any fixture statement that fails aborts the process at once, so a broken fixture shows
        // up as a crash before fuzzing starts.
        auto exec = [d](const std::string& sql) {
            char* err = nullptr;
            if (sqlite3_exec(d, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
                std::fprintf(stderr, "fixture failed: %s: %s\n", sql.c_str(), err ? err : "?");
                std::abort();
            }
        };
        // Each catalogue database is attached as its own in-memory schema under its lower-cased
        // name.
        for (const std::string& name : cat.databases) {
            std::string lower = name;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            exec("ATTACH ':memory:' AS " + lower);
        }
        for (const auto& t : cat.tables) {
            std::string cols;
            // Text columns take the TSQL collation, so comparisons in the emitted SQL go through
            // it.
            for (const auto& [col, type] : t.declared) {
                cols += (cols.empty() ? "\"" : ", \"") + col + "\" " + type;
                if (typeFromDeclaration(type) == SqlType::Text)
                    cols += " COLLATE TSQL";
            }
            std::string db = t.object->database;
            for (char& c : db)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // A view becomes a base table in its database plus a temporary view named "db$name"
            // that selects everything from that table.
            if (t.object->kind == ObjectInfo::Kind::View) {
                exec("CREATE TABLE " + db + ".\"base_" + t.object->name + "\" (" + cols + ")");
                exec("CREATE TEMP VIEW \"" + db + "$" + t.object->name + "\" AS SELECT * FROM " + db + ".\"base_"
                     + t.object->name + "\"");
            } else {
                exec("CREATE TABLE " + t.object->sqliteName + " (" + cols + ")");
                // A row in each table so that expressions are evaluated too.
                std::string values;
                // Builds one all-NULL row; three columns give "NULL, NULL, NULL".
                for (size_t i = 0; i < t.declared.size(); ++i)
                    values += i ? ", NULL" : "NULL";
                exec("INSERT INTO " + t.object->sqliteName + " VALUES (" + values + ")");
            }
        }
        exec("CREATE TEMP TABLE tsql_parameters (SPECIFIC_CATALOG, SPECIFIC_NAME, PARAMETER_NAME, "
             "ORDINAL_POSITION, DATA_TYPE)");
        // Runaway statements stop; the fuzzer looks for crashes, not slow SQL.
        sqlite3_progress_handler(d, 100000, [](void*) { return 1; }, nullptr);
        return d;
    }();
    return db;
}

// SQLite's own limits may refuse what is valid: deep nesting, huge statements.
bool isLimit(const char* msg)
{
    // Matches on substrings of SQLite's error message.
    return std::strstr(msg, "too deep") || std::strstr(msg, "stack overflow") || std::strstr(msg, "too many")
           || std::strstr(msg, "too big") || std::strstr(msg, "too large");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes are viewed in place, with no copy and no terminating NUL.
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    (void)parseDateTime(text);
    (void)parseNumber(text);
    // Splits the input into two halves to compare and match. For example, size 5 gives half 2: the
    // first 2 bytes against the last 3.
    const size_t half = size / 2;
    (void)compareText(text.substr(0, half), text.substr(half));
    (void)detail::likeMatch(text.substr(0, half), text.substr(half));
    if (auto canonical = parseDateTime(text)) {
        // What parses must come out canonical and parse back to itself.
        auto again = parseDateTime(*canonical);
        if (!again || *again != *canonical || !detail::splitCanonical(*canonical))
            std::abort();
    }

    Translation t;
    try {
        // A tsql::Error is a valid outcome, so the input ends there.
        t = translate(text, tsqltest::hospitalCatalog(), "STATION");
    } catch (const Error&) {
        return 0;
    }
    // Only SELECT and modifying statements are checked against SQLite.
    if (t.kind != Translation::Kind::Select && t.kind != Translation::Kind::Modify)
        return 0;
    sqlite3* db = database();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, t.sqlite.c_str(), static_cast<int>(t.sqlite.size()), &st, nullptr) != SQLITE_OK) {
        const char* msg = sqlite3_errmsg(db);
        if (isLimit(msg))
            return 0;
        std::fprintf(stderr, "emitted SQL does not prepare: %s\nT-SQL: %.*s\nSQLite: %s\n", msg,
                     static_cast<int>(size), reinterpret_cast<const char*>(data), t.sqlite.c_str());
        std::abort();
    }
    // The column count of a prepared SELECT must equal the number of column names the translation
    // reports.
    if (t.kind == Translation::Kind::Select && sqlite3_column_count(st) != static_cast<int>(t.columns.size())) {
        std::fprintf(stderr, "column count %d, names %zu\nT-SQL: %.*s\n", sqlite3_column_count(st), t.columns.size(),
                     static_cast<int>(size), reinterpret_cast<const char*>(data));
        std::abort();
    }
    // The savepoint rolls back whatever a modifying statement did, so every input sees the fixture
    // with its one NULL row.
    sqlite3_exec(db, "SAVEPOINT fuzz", nullptr, nullptr, nullptr);
    // Steps at most 100 rows, and step errors are not checked.
    for (int rows = 0; rows < 100 && sqlite3_step(st) == SQLITE_ROW; ++rows) {
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "ROLLBACK TO fuzz; RELEASE fuzz", nullptr, nullptr, nullptr);
    return 0;
}
