// The loads of the View Results tab for one admission of the large hospital:
// each of the middle tier's four result lists, the two reads of the tabular
// laboratory view and the heart station list, through the component and the
// statements the tab uses; and the verified-results window's four lists of
// the station and its printed mark. Each must come back well under what a person notices: counter
// `under_5ms` is 1 when the median read takes less than 5 ms.
#include "HospitalGenerator.h"
#include "TabLoads.h"

#include "components/ComponentConnection.h"
#include "components/clsResults.h"
#include "db/Error.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "results/ResultsStatements.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

using bench::readAll;

struct Results {
    std::shared_ptr<hospitaldb::Server> server;
    db::Connection connection;
    QString idNum; // the CCU patient in the ward with the most laboratory results
    QString heartIdNum; // the admission with the most heart station results
    QString queuedRequest; // a result of the CCU's queue
    std::unique_ptr<clsResults> results;
};

std::unique_ptr<Results> shared;
QString sharedError;

Results* setUp()
{
    if (shared || !sharedError.isEmpty())
        return shared.get();
    try {
        auto r = std::make_unique<Results>();
        r->server = bench::HospitalGenerator::open(bench::HospitalGenerator::folderFromArguments());
        r->connection = db::Connection(std::make_shared<hospitaldb::EmbeddedDriver>(r->server));
        const db::ResultSet pick = r->server->querySqlite(QStringLiteral(
            "SELECT p.IDNum FROM patient_data.tbPatient AS p JOIN laboratory.tbLabResult AS l ON l.IDNum = p.IDNum "
            "WHERE p.StationID = 'CCU' AND p.DischargeDate IS NULL GROUP BY p.IDNum ORDER BY count(*) DESC, p.IDNum LIMIT 1"));
        if (pick.rows.empty())
            throw db::Error(QStringLiteral("no CCU patient with laboratory results: regenerate the hospital"));
        r->idNum = pick.rows[0][0].toString();
        const db::ResultSet heart = r->server->querySqlite(QStringLiteral(
            "SELECT IDNum FROM station.tbNurseHSResult GROUP BY IDNum ORDER BY count(*) DESC, IDNum LIMIT 1"));
        const db::ResultSet queued = r->server->querySqlite(QStringLiteral(
            "SELECT RequestNum FROM station.tbNurseResultQueue WHERE StationID = 'CCU' AND RevenueID = 'XR' "
            "ORDER BY QueueID DESC LIMIT 1"));
        if (heart.rows.empty() || queued.rows.empty())
            throw db::Error(QStringLiteral("no heart station results or result queue: regenerate the hospital"));
        r->heartIdNum = heart.rows[0][0].toString();
        r->queuedRequest = queued.rows[0][0].toString();
        const db::Connection connection = r->connection;
        setComponentConnectionResolver([connection](const QString&, db::Connection& out) {
            out = connection;
            return true;
        });
        r->results = std::make_unique<clsResults>(QString());
        shared = std::move(r);
        qAddPostRoutine([] { shared.reset(); });
    } catch (const db::Error& e) {
        sharedError = e.message();
    } catch (const std::exception& e) {
        sharedError = QString::fromUtf8(e.what());
    }
    return shared.get();
}

void runRead(benchmark::State& state, const std::function<void(Results&)>& read)
{
    Results* r = setUp();
    if (!r) {
        state.SkipWithError(qPrintable(QStringLiteral("server: ") + sharedError));
        return;
    }
    bench::timeLoad(state, [&] { read(*r); }, 5);
}

const bool registered = [] {
    for (const char* kind : {"1", "2", "3", "4"})
        benchmark::RegisterBenchmark((std::string("results_kind_") + kind).c_str(), [kind](benchmark::State& st) {
            runRead(st, [kind](Results& r) {
                readAll(r.results->GetResults(r.connection.connectionString(), r.idNum, QString::fromLatin1(kind)));
            });
        })->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("results_lab_day_range", [](benchmark::State& st) {
        runRead(st, [](Results& r) { readAll(openLabResultDayRange(r.connection, r.idNum)); });
    })->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("results_lab_normal_values", [](benchmark::State& st) {
        runRead(st, [](Results& r) { readAll(openLabResultNormalValues(r.connection, r.idNum)); });
    })->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("results_heart_station", [](benchmark::State& st) {
        runRead(st, [](Results& r) { readAll(openHeartResults(r.connection, r.heartIdNum)); });
    })->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("autoprint_lab", [](benchmark::State& st) {
        runRead(st, [](Results& r) { readAll(openLabAutoPrint(r.connection, QStringLiteral("CCU"))); });
    })->UseManualTime()->Unit(benchmark::kMillisecond);
    for (const auto& [name, kind] : {std::pair{"autoprint_xray", RadiologyResultKind::Xray},
                                     {"autoprint_ct", RadiologyResultKind::CT},
                                     {"autoprint_ultrasound", RadiologyResultKind::Ultrasound}})
        benchmark::RegisterBenchmark(name, [kind = kind](benchmark::State& st) {
            runRead(st, [kind](Results& r) { readAll(openRadiologyAutoPrint(r.connection, QStringLiteral("CCU"), kind)); });
        })->UseManualTime()->Unit(benchmark::kMillisecond);
    // The mark of a result waiting to be printed: the row is put back
    // unprinted between two marks, outside the time taken.
    benchmark::RegisterBenchmark("autoprint_mark", [](benchmark::State& st) {
        Results* r = setUp();
        if (!r) {
            st.SkipWithError(qPrintable(QStringLiteral("server: ") + sharedError));
            return;
        }
        const QString unmark = QStringLiteral("UPDATE station.tbNurseResultQueue SET Printed = 0, PrintedDate = NULL "
                                              "WHERE RequestNum = '%1' AND RevenueID = 'XR'")
                                   .arg(r->queuedRequest);
        std::vector<double> samples;
        try {
            for (auto _ : st) {
                r->server->runScript(unmark);
                samples.push_back(bench::timed(
                    [&] { markResultPrinted(r->connection, r->queuedRequest, QStringLiteral("XR")); }));
                st.SetIterationTime(samples.back());
            }
            r->server->runScript(unmark);
        } catch (const db::Error& e) {
            st.SkipWithError(qPrintable(QStringLiteral("server: ") + e.message()));
            return;
        }
        const double m = bench::median(samples);
        st.counters["median_ms"] = m * 1e3;
        st.counters["under_5ms"] = m * 1e3 < 5 ? 1 : 0;
    })->UseManualTime()->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
