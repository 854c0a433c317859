// Times the request grid's look-up of a laboratory examination by the first
// letters of its name on the generated catalogue: one name that only one
// examination begins with (taken at once), and a prefix that dozens share,
// whose pick list is filled and its first entry taken. The nurse waits for
// each after pressing Enter; their medians must stay under 5 ms (counter
// `under_5ms`).
#include "WorkspaceBenches.h"

#include "../BenchSupport.h"

#include "components/CodeSearchDialog.h"
#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "controls/Modal.h"

#include <QDialog>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr double kTargetMs = 5;

void firstLetters(benchmark::State& state, clsCodeSearch& search, const QString& letters)
{
    std::vector<double> times;
    int listed = 0;
    int found = 0;
    // The pick list opens for a shared prefix: its first entry is taken.
    const ModalHook previous = setModalHook([&](QDialog& dialog) {
        if (auto* list = qobject_cast<CodeSearchDialog*>(&dialog)) {
            list->pickCurrent();
            ++listed;
        }
        return int(QDialog::Accepted);
    });
    for (auto _ : state) {
        bool ok = false;
        const double seconds =
            bench::timed([&] { ok = search.SearchListing(letters, clsCodeSearch::LabExamList); });
        found += ok;
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    setModalHook(previous);
    const double ms = bench::median(times) * 1e3;
    state.counters["median_ms"] = ms;
    state.counters["under_5ms"] = ms < kTargetMs ? 1 : 0;
    state.counters["found"] = found == int(times.size()) ? 1 : 0;
    state.counters["pick_lists"] = listed;
}

} // namespace

void registerCodeSearchBenchmarks(db::Connection connection)
{
    auto search = std::make_shared<clsCodeSearch>();
    search->Connection = connection;
    search->Initialize_Classes();
    const struct {
        const char* name;
        const char* letters;
    } cases[] = {{"lab_search_first_letters_one", "TROPONIN"},
                 {"lab_search_first_letters_list", "LABORATORY EXAM 1"}};
    for (const auto& c : cases) {
        const QString letters = QString::fromLatin1(c.letters);
        benchmark::RegisterBenchmark(c.name, [search, letters](benchmark::State& st) {
            firstLetters(st, *search, letters);
        })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    }
}
