#pragma once
// Small helpers that the benchmark programs share.
#include "db/Error.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

// A line on standard error, at once.
inline void note(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    std::fflush(stderr);
}

// The middle value (the mean of the two middle ones for an even count); 0 for none.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The seconds that f takes.
template <typename F> double timed(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs a benchmark's set-up; a failure skips the benchmark with its reason.
// False when it was skipped.
template <typename State, typename F> bool setUpOrSkip(State& state, F&& setUp)
{
    try {
        setUp();
        return true;
    } catch (const db::Error& e) {
        state.SkipWithError(qPrintable(QStringLiteral("server: ") + e.message()));
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    return false;
}

// Times `a` and `b` once in every iteration of `state`, in turns first, so that
// neither always runs on the caches the other warmed; the iteration's time is
// a's. The seconds of each run go to `ta` and `tb`.
template <typename State, typename A, typename B>
void timeInTurns(State& state, A&& a, B&& b, std::vector<double>& ta, std::vector<double>& tb)
{
    bool aFirst = true;
    for (auto _ : state) {
        if (aFirst) {
            ta.push_back(timed(a));
            tb.push_back(timed(b));
        } else {
            tb.push_back(timed(b));
            ta.push_back(timed(a));
        }
        aFirst = !aFirst;
        state.SetIterationTime(ta.back());
    }
}

} // namespace bench
