#pragma once
// The named steps of one nurse's action, each timed on every run: the total
// is what the nurse waits for, the steps say where it goes.
#include "../BenchSupport.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>

namespace bench {

class StepTimes {
public:
    explicit StepTimes(std::vector<std::string> names) : names_(std::move(names)), steps_(names_.size()) {}

    // Runs the steps in order, each timed; returns their total in seconds.
    double run(const std::vector<std::function<void()>>& work)
    {
        double total = 0;
        for (size_t i = 0; i < work.size() && i < steps_.size(); ++i) {
            const double seconds = timed(work[i]);
            steps_[i].push_back(seconds);
            total += seconds;
        }
        totals_.push_back(total);
        return total;
    }

    // The counters median_ms, under_<target>ms and <step>_us.
    void report(benchmark::State& state, double targetMs) const
    {
        const double ms = median(totals_) * 1e3;
        state.counters["median_ms"] = ms;
        state.counters["under_" + std::to_string(int(targetMs)) + "ms"] = ms < targetMs ? 1 : 0;
        for (size_t i = 0; i < names_.size(); ++i)
            state.counters[names_[i] + "_us"] = median(steps_[i]) * 1e6;
    }

private:
    std::vector<std::string> names_;
    std::vector<std::vector<double>> steps_;
    std::vector<double> totals_;
};

} // namespace bench
