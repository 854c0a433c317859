#pragma once
// What the benchmark programs share: the generated hospital's folder and the
// timing of single calls.
#include <QCoreApplication>
#include <QDir>
#include <QString>
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// The generated hospital: --hospital=DIR, else bench-hospital beside the
// folder of the program.
inline QString hospitalFolder()
{
    for (const QString& arg : QCoreApplication::arguments())
        if (arg.startsWith(QLatin1String("--hospital=")))
            return QDir::cleanPath(arg.mid(11));
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bench-hospital")));
}

// The median of the samples; 0 when there are none.
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Seconds one call of `f` takes.
template <typename F> double timed(F&& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace bench
