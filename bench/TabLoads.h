#pragma once
// What the benchmarks of the workspace tabs share: reading a result the way
// a tab fills its controls, and timing a tab's load.
#include "BenchSupport.h"

#include "db/Error.h"
#include "db/Recordset.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace bench {

// Reads every field of every row, as a tab fills its controls.
inline void readAll(db::Recordset rs)
{
    for (; !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.fieldCount(); ++i)
            benchmark::DoNotOptimize(rs.field(i).text());
}

// Times `load` once per iteration, after a first call that warms the
// server's translation cache: counter `median_ms`, and `under_<limit>ms`, 1
// when the median stays under `limitMs`. A db::Error skips the benchmark
// with the server's message.
template <typename Load> void timeLoad(benchmark::State& state, Load&& load, int limitMs)
{
    std::vector<double> samples;
    try {
        load();
        for (auto _ : state) {
            samples.push_back(timed(load));
            state.SetIterationTime(samples.back());
        }
    } catch (const db::Error& e) {
        state.SkipWithError(qPrintable(QStringLiteral("server: ") + e.message()));
        return;
    }
    const double m = median(samples);
    state.counters["median_ms"] = m * 1e3;
    state.counters["under_" + std::to_string(limitMs) + "ms"] = m * 1e3 < limitMs ? 1 : 0;
}

} // namespace bench
