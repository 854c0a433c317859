// Times the workspace's initialisation on the generated hospital: the report
// list and the eleven examination catalogues read afresh into the Send
// Requests tab and the seven department pick lists, the orders and profile
// grids laid out again. The nurse waits for it at every opening of a patient
// and after every save of requests; its median must stay under 50 ms
// (counter `under_50ms` is 1 when it does).
#include "../BenchSupport.h"
#include "../HospitalGenerator.h"
#include "WorkspaceBenches.h"
#include "BenchNurse.h"

#include "app/Subsystems.h"
#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "components/modEncryption.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/LocalTimeZone.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "shell/globals.h"
#include "workspace/frmFinal.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr double kTargetMs = 50;

using bench::median;
using bench::note;

int listed(const frmFinal& w)
{
    int entries = 0;
    for (const QListWidget* list : w.findChildren<QListWidget*>())
        entries += list->count();
    return entries;
}

void formInitialize(benchmark::State& state, frmFinal& w)
{
    std::vector<double> times;
    for (auto _ : state) {
        const double seconds = bench::timed([&] {
            w.Form_Initialize();
            QCoreApplication::processEvents(); // the lists lay their entries out
        });
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    const double ms = median(times) * 1e3;
    state.counters["median_ms"] = ms;
    state.counters["under_50ms"] = ms < kTargetMs ? 1 : 0;
    state.counters["entries"] = listed(w);
}

} // namespace

int main(int argc, char** argv)
{
    db::readLocalTimeZoneOnce(); // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QString folder = bench::HospitalGenerator::folderFromArguments();
    bool regenerate = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg.startsWith(QLatin1String("--hospital=")))
            folder = arg.mid(11);
        else if (arg == QLatin1String("--regenerate"))
            regenerate = true;
        else {
            std::fprintf(stderr, "usage: %s [--hospital=DIR] [--regenerate] [Google Benchmark options]\n",
                         argv[0]);
            return 2;
        }
    }
    folder = QDir::cleanPath(folder);

    std::shared_ptr<hospitaldb::Server> server;
    std::unique_ptr<clsCurrentuser> user;
    try {
        bench::HospitalGenerator generator;
        generator.log = note;
        if (generator.ensure(folder, regenerate))
            note(QStringLiteral("generated %1").arg(folder));
        server = bench::HospitalGenerator::open(folder);
        bench::addBenchNurse(*server);

        user = std::make_unique<clsCurrentuser>();
        user->PasswordDeptCode = QStringLiteral("CCU");
        if (!user->signOn(db::Connection(std::make_shared<hospitaldb::EmbeddedDriver>(server)), bench::kBenchNurse,
                          bench::kBenchAccessCode)) {
            note(QStringLiteral("error: the benchmark's nurse could not sign on"));
            return 1;
        }
    } catch (const db::Error& e) {
        note(QStringLiteral("error: ") + e.message());
        return 1;
    } catch (const std::exception& e) {
        note(QStringLiteral("error: ") + QString::fromUtf8(e.what()));
        return 1;
    }
    Components.CurrentUser = user.get();
    Shell.StationCode = QStringLiteral("CCU");
    registerSubsystems();

    frmFinal& w = frmFinal::Get();
    w.Timer1->stop(); // no patient: the header is not loaded
    w.show();
    QCoreApplication::processEvents();
    note(QStringLiteral("%1 catalogue entries listed").arg(listed(w)));

    benchmark::RegisterBenchmark("form_initialize", [&w](benchmark::State& st) { formInitialize(st, w); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    registerLabTickBenchmark(*server, bench::kBenchNurse);
    registerOtherDepartmentsBenchmark(*server);
    registerPharmacyLookUpBenchmark(*server);
    registerReturnPickBenchmarks(*server);
    registerCodeSearchBenchmarks(sharedConnection());
    registerSaveOrdersBenchmark(*server, w, bench::kBenchNurse);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    delete frmFinal::Loaded();
    Components.CurrentUser = nullptr;
    return 0;
}
