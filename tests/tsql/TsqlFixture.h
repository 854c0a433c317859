#pragma once
// An in-memory SQLite with the front end's run-time installed and the tables
// of the fake catalogue created: translate a text, run what comes out, look at
// the rows.
#include "FakeCatalog.h"
#include "hospitaldb/tsql/runtime/Runtime.h"
#include "hospitaldb/tsql/Translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct sqlite3;

namespace tsqltest {

using Rows = std::vector<std::vector<std::string>>; // NULL reads "<null>"

struct Result {
    std::vector<std::string> names;
    Rows rows;
    std::string sql; // what the front end emitted
};

class TsqlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Translates and runs one text; throws std::runtime_error (our message or SQLite's).
    Result run(const std::string& tsql, const std::string& currentDb = "STATION");
    // The message the text fails with; "" when it runs.
    std::string errorOf(const std::string& tsql, const std::string& currentDb = "STATION");
    void exec(const std::string& sqlite);     // raw SQLite (fixture rows)
    Rows query(const std::string& sqlite);    // raw SQLite read-back

    sqlite3* db = nullptr;
    std::string now = "2025-03-08 16:59:59.000";
    std::string host = "CCU-WS1";
    hospitaldb::tsql::RuntimeHooks hooks;
};

} // namespace tsqltest
