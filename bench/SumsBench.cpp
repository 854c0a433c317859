// The exact SUM of money against plain SQLite's double sum, side by side in
// one run: 100 000 rows of random cents, summed as they are and as
// Amount + 0.37. The plain side is a connection of its own without any of the
// server's functions, so that its sum() is SQLite's own (on the server's
// connection the name is the server's exact sum). Target: at most 1.25 times
// the plain sum.
#include "BenchSupport.h"
#include "SqliteRunner.h"

#include "db/Error.h"
#include "hospitaldb/Server.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

using bench::median;
using bench::timed;

constexpr int kRows = 100000;

struct Rows {
    std::unique_ptr<hospitaldb::Server> server;
    sqlite3* plain = nullptr;
    long long cents = 0; // the exact sum of Amount, in cents
};

// The same random cents in the server's money column and in a REAL column
// of the plain connection.
Rows& rows()
{
    static Rows r = [] {
        Rows r;
        hospitaldb::ServerOptions o;
        o.inMemory = true;
        o.loadDemo = false;
        r.server = std::make_unique<hospitaldb::Server>(o);
        r.server->runScript("CREATE TABLE station.tbBenchSums (ID int, Amount money);");
        sqlite3_open(":memory:", &r.plain);
        sqlite3_exec(r.plain, "CREATE TABLE tbBenchSums (ID int, Amount REAL);", nullptr, nullptr, nullptr);
        std::mt19937 random(20250308);
        std::uniform_int_distribution<long long> amount(1, 9999999); // 0.01 .. 99 999.99
        for (int chunk = 0; chunk < kRows / 1000; ++chunk) {
            std::string values;
            for (int i = 0; i < 1000; ++i) {
                const long long c = amount(random);
                r.cents += c;
                values += (values.empty() ? "(" : ", (") + std::to_string(chunk * 1000 + i) + ", "
                          + std::to_string(c / 100) + '.' + (c % 100 < 10 ? "0" : "") + std::to_string(c % 100) + ')';
            }
            r.server->runScript(QString::fromStdString("INSERT INTO station.tbBenchSums (ID, Amount) VALUES " + values + ';'));
            sqlite3_exec(r.plain, ("INSERT INTO tbBenchSums (ID, Amount) VALUES " + values + ';').c_str(), nullptr,
                         nullptr, nullptr);
        }
        return r;
    }();
    return r;
}

void runSum(benchmark::State& state, const QString& tsql, const char* plainSql, double exact)
{
    Rows& r = rows();
    std::unique_ptr<bench::PreparedSqlite> plain;
    db::ResultSet a, b;
    if (!bench::setUpOrSkip(state, [&] {
            a = r.server->execute(tsql); // warms the translation cache
            plain = std::make_unique<bench::PreparedSqlite>(
                r.plain, bench::SqliteStatement{plainSql, {}, {db::ColumnType::Decimal}});
            b = plain->run();
        }))
        return;
    const double server = a.rows.at(0).at(0).toDouble(), binary = b.rows.at(0).at(0).toDouble();
    if (server != exact) {
        state.SkipWithError(qPrintable(QStringLiteral("the server's sum %1 is not the exact %2")
                                           .arg(server, 0, 'g', 17)
                                           .arg(exact, 0, 'g', 17)));
        return;
    }
    std::vector<double> ta, tb;
    bench::timeInTurns(
        state, [&] { benchmark::DoNotOptimize(r.server->execute(tsql)); },
        [&] { benchmark::DoNotOptimize(plain->run()); }, ta, tb);
    const double ma = median(ta), mb = median(tb);
    state.counters["tsql_us"] = ma * 1e6;
    state.counters["plain_sqlite_us"] = mb * 1e6;
    state.counters["ratio"] = mb > 0 ? ma / mb : 0;
    state.counters["within_1_25"] = mb > 0 && ma / mb <= 1.25 ? 1 : 0;
    // How far the double sum strays from the exact one, in cents.
    state.counters["plain_error_cents"] = std::fabs(binary - exact) * 100;
}

const bool registered = [] {
    benchmark::RegisterBenchmark("sum_money_100k",
                                 [](benchmark::State& st) {
                                     runSum(st, QStringLiteral("SELECT SUM(Amount) FROM STATION..tbBenchSums"),
                                            "SELECT sum(Amount) FROM tbBenchSums", double(rows().cents) / 100);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("sum_money_plus_literal_100k",
                                 [](benchmark::State& st) {
                                     runSum(st, QStringLiteral("SELECT SUM(Amount + 0.37) FROM STATION..tbBenchSums"),
                                            "SELECT sum(Amount + 0.37) FROM tbBenchSums",
                                            double(rows().cents + 37LL * kRows) / 100);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
