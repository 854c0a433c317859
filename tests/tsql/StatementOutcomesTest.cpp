// Every statement text the program and the suite send to the embedded server,
// and a table of broken and refused texts reaching each error of the client's
// grammar, each with what the front end made of it when the table was
// written: the SQLite it emitted (with the result's columns) or the error it
// raised. A change to the front end must keep every outcome byte for byte.
#include "hospitaldb/Server.h"
#include "hospitaldb/tsql/Translator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using hospitaldb::tsql::Argument;
using hospitaldb::tsql::Catalog;
using hospitaldb::tsql::Translation;

struct Case {
    const char* database; // the current database
    const char* text;
    const char* outcome;
};

#include "StatementOutcomesTable.h"

const char* typeWord(hospitaldb::tsql::SqlType t)
{
    using hospitaldb::tsql::SqlType;
    switch (t) {
    case SqlType::Text: return "text";
    case SqlType::Int: return "int";
    case SqlType::Decimal: return "decimal";
    case SqlType::Bit: return "bit";
    case SqlType::DateTime: return "datetime";
    case SqlType::Null: return "null";
    default: return "unknown";
    }
}

std::string outcome(const std::string& text, const Catalog& catalog, const std::string& database)
{
    Translation t;
    try {
        t = hospitaldb::tsql::translate(text, catalog, database);
    } catch (const std::exception& e) {
        return std::string("error ") + e.what();
    }
    std::string out;
    switch (t.kind) {
    case Translation::Kind::Select:
        out = "select " + t.sqlite + " |";
        for (const auto& c : t.columns)
            out += " " + c.name + ":" + typeWord(c.type);
        return out;
    case Translation::Kind::Modify:
        return "modify " + t.sqlite;
    case Translation::Kind::Use:
        return "use " + t.database;
    case Translation::Kind::Call:
        out = "call " + t.database + "." + t.procedure + "(";
        for (const Argument& a : t.arguments) {
            static const char* kinds[] = {"text", "number", "null", "word"};
            out += std::string(kinds[int(a.kind)]) + ":" + a.text + ";";
        }
        return out + ")";
    }
    return out;
}

// The hospital as the server holds it, with the engine tests' own tables.
const hospitaldb::Server& hospitalServer()
{
    static const std::unique_ptr<hospitaldb::Server> server = [] {
        hospitaldb::ServerOptions o;
        o.inMemory = true;
        auto s = std::make_unique<hospitaldb::Server>(o);
        s->runScript(QStringLiteral(R"sql(
CREATE TABLE station.tbEngineFixture (
    IDNum varchar(15) COLLATE TSQL, Qty int, Amount money, Flag bit, TransDate datetime,
    Remarks "varchar(max)" COLLATE TSQL);
CREATE TABLE station.tbEngineStrict (Code varchar(10) COLLATE TSQL NOT NULL);
CREATE TABLE billing.tbEngineBill (IDNum varchar(15) COLLATE TSQL, Amount money);
)sql"));
        return s;
    }();
    return *server;
}


TEST(StatementOutcomes, EveryRecordedTextKeepsItsOutcome)
{
    int differing = 0;
    for (const Case& c : kCases) {
        const std::string got = outcome(c.text, hospitalServer().catalog(), c.database);
        if (got != c.outcome && ++differing <= 40)
            ADD_FAILURE() << "text: " << c.text << "\n  want: " << c.outcome << "\n  got:  " << got;
    }
    EXPECT_EQ(differing, 0);
}

// Parentheses, NOT and signs nest by recursion; the limit stands where it
// stood, whichever of them builds the depth.
TEST(StatementOutcomes, NestingLimitStaysWhereItWas)
{
    const auto repeated = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const auto parens = [&](int n) { return "SELECT " + repeated("(", n) + "1" + repeated(")", n); };
    const auto nots = [&](int n) { return "SELECT 1 WHERE " + repeated("NOT ", n) + "1 = 1"; };
    const auto minus = [&](int n) { return "SELECT " + repeated("- ", n) + "a"; };
    const auto mixed = [&](int n) { return "SELECT " + repeated("(- ", n) + "a" + repeated(")", n); };
    const Catalog& catalog = hospitalServer().catalog();
    const std::string tooDeep = "error The statement is nested too deeply.";
    struct Limit {
        std::function<std::string(int)> text;
        int deepest; // the deepest that still translates
    };
    for (const Limit& l : std::vector<Limit>{{parens, 65}, {nots, 197}, {minus, 197}, {mixed, 49}}) {
        EXPECT_NE(outcome(l.text(l.deepest), catalog, "STATION"), tooDeep) << l.text(l.deepest);
        EXPECT_EQ(outcome(l.text(l.deepest + 1), catalog, "STATION"), tooDeep) << l.text(l.deepest + 1);
    }
}

} // namespace
