// The windows the nurse waits for, timed on the generated hospital: see
// WindowBench.h. Prints Google Benchmark's lines, then the window table with
// the targets met or missed and the peak resident size.
#include "../HospitalGenerator.h"
#include "../workspace/BenchNurse.h"
#include "WindowBench.h"

#include "app/ProgramLook.h"
#include "app/Subsystems.h"
#include "app/mdiOrMenu.h"
#include "db/Error.h"
#include "db/LocalTimeZone.h"
#include "hospitaldb/Server.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The offscreen platform's remark on every dialog that sizes itself says
// nothing about the program.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char** argv)
{
    db::readLocalTimeZoneOnce(); // as the program does
    // The program's settings, application data and one-instance lock go to a
    // folder of the benchmark's own, never to the user's.
    QTemporaryDir home;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // A workstation's screen: the offscreen platform's own 800 x 800 is
        // narrower than the main window, which would be laid out twice.
        QFile screen(QDir(home.path()).filePath(QStringLiteral("screen.json")));
        if (screen.open(QIODevice::WriteOnly))
            screen.write(R"({"screens": [{"name": "Station", "x": 0, "y": 0, "width": 1920, "height": 1080,
                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
    }
    qInstallMessageHandler(quietPlatform);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nurse_bench_windows"));
    applyProgramLook();
    benchmark::Initialize(&argc, argv);

    bool regenerate = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--regenerate"))
            regenerate = true;
        else if (!arg.startsWith(QLatin1String("--hospital="))) {
            std::fprintf(stderr, "usage: %s [--hospital=DIR] [--regenerate] [Google Benchmark options]\n", argv[0]);
            return 2;
        }
    }
    const QString folder = bench::HospitalGenerator::folderFromArguments();
    try {
        bench::HospitalGenerator generator;
        generator.log = [](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); };
        generator.ensure(folder, regenerate);
        bench::addBenchNurse(*bench::HospitalGenerator::open(folder));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    mdiOrMenu::setInstanceLockPath(QDir(home.path()).filePath(QStringLiteral("nursestation.lock")));
    registerSubsystems();

    bench::registerWindowBenchmarks(folder);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::printWindowTable();
    bench::closeStation();
    return 0;
}
