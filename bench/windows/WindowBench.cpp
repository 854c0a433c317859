/*
 * Times each registered window step with Google Benchmark and prints the table of medians against
 * targets. Steps join a static list from other files' initialisers, and registerWindowBenchmarks
 * installs the modal and message-box hooks before registering each step to runStep. runStep gets
 * the signed-on station lazily, because station() starts the program once and finds the CCU
 * admission. It then times each run plus the event loop's work until idle, minus what untimed()
 * set aside, and appends the samples to results. Any dialog or box the hooks record in unexpected
 * fails that step.
 */
#include "WindowBench.h"

#include "../BenchSupport.h"
#include "../HospitalGenerator.h"
#include "../workspace/BenchNurse.h"

#include "app/mdiOrMenu.h"
#include "components/Components.h"
#include "components/SignOnDialog.h"
#include "components/clsCurrentuser.h"
#include "components/frmReportViewer.h"
#include "controls/ChildWindows.h"
#include "controls/FlexGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/WindowCatalog.h"
#include "db/Error.h"
#include "hospitaldb/Server.h"
#include "shell/frmSplash.h"
#include "workspace/frmFinal.h"
#include "workspace/frmSearch.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <vector>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

namespace bench {
namespace {

// A timer this much shorter is part of what a window does as it opens.
constexpr int kShortTimerMs = 50;

// One row of the table, filled across every call of runStep for the same name: samples are
// appended, never replaced.
struct Result {
    WindowGroup group;
    double targetMs;
    std::vector<double> samples;    // seconds
    std::vector<double> cpuSamples; // seconds of the process's CPU, all its threads
};

QString hospitalFolder;
// A function-local static, built on first use, so benchStep works from initialisers in other files
// that may run before this file's globals exist.
std::vector<WindowStep>& steps()
{
    static std::vector<WindowStep> all;
    return all;
}
// Names in the order they were first measured; printWindowTable regroups them by group.
std::vector<QString> runOrder;
std::map<QString, Result> results;

// What the start-up waits for by the program's own design, measured once.
struct StartUpWaits {
    double timerMs = 0;      // the main window's start-up timer
    double splashMs = 0;     // the splash window
    double mainWindowMs = 0; // the main window's first layout and paint, within the timer's wait
};
// Filled by answerModal and startProgram; timerMs stays 0 unless start_up_timer_and_splash ran,
// and then the table leaves the waits out.
StartUpWaits waits;

// The process's CPU time: on a machine shared with other work it tells how
// much of a wall-clock median was the program's own.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Adds up the CPU time of all the process's threads, e.g. 2 s and 500000000 ns give 2.5.
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Time the step being timed leaves out: work the program does while the
// nurse waits for its own timers anyway.
double untimedSeconds = 0, untimedCpuSeconds = 0;
// Runs work and adds its wall and CPU time to the totals runStep subtracts from the step being
// timed; runStep zeroes them just before each timed run. Returns the wall seconds for callers that
// also record them.
template <typename Work> double untimed(Work&& work)
{
    const double cpuBefore = cpuSeconds();
    const double seconds = timed(std::forward<Work>(work));
    untimedSeconds += seconds;
    untimedCpuSeconds += cpuSeconds() - cpuBefore;
    return seconds;
}

// ---- seams: sign-on, splash, and whatever else asks the nurse ----

QStringList unexpected; // boxes and modal windows no step should raise
// Set only by measureStartUpWaits. When false, the splash is accepted without showing and
// startProgram fires the start-up timer's handler itself.
bool realSplash = false;
// Started once Load has returned; answerModal reads it when the splash is asked for.
QElapsedTimer sinceLoad;

// The hook for every modal dialog. Sign-on is answered by choosing the folder, showing the dialog
// and letting its events run before the ID and code are typed, then clicking OK.
int answerModal(QDialog& dialog)
{
    if (auto* signOn = qobject_cast<SignOnDialog*>(&dialog)) {
        // The nurse chooses the hospital's folder, then types her ID and code.
        signOn->optDataFolder->setChecked(true);
        signOn->txtDataFolder->setText(QDir::toNativeSeparators(hospitalFolder));
        signOn->show();
        untilIdle();
        signOn->txtUserID->setText(kBenchNurse);
        signOn->txtAccessCode->setText(kBenchAccessCode);
        signOn->cmdOK->click();
        return signOn->result();
    }
    // timerMs is the time from the end of Load to the splash's request; exec then runs until the
    // splash's own timer closes it.
    if (qobject_cast<frmSplash*>(&dialog)) {
        if (!realSplash)
            return QDialog::Accepted;
        waits.timerMs = double(sinceLoad.nsecsElapsed()) / 1e6;
        QElapsedTimer shown;
        shown.start();
        const int result = dialog.exec(); // its own one-second timer closes it
        waits.splashMs = double(shown.nsecsElapsed()) / 1e6;
        return result;
    }
    // Any other modal window is rejected and recorded, which fails the step in runStep.
    unexpected << QStringLiteral("modal window %1").arg(QString::fromLatin1(dialog.metaObject()->className()));
    return QDialog::Rejected;
}

// Every message box is recorded as unexpected and answered with msgBoxEscapeAnswer's answer for
// its buttons.
int answerBox(const QString& prompt, int buttons, const QString& title)
{
    unexpected << QStringLiteral("message \"%1\" (%2)").arg(prompt, title);
    return msgBoxEscapeAnswer(buttons);
}

} // namespace

// The low three bits of buttons select the button set. Any set other than vbOKOnly gets the
// caller's answer; an OK-only box goes to answerBox and fails the step.
int answerQuestion(const QString& prompt, int buttons, const QString& title, int answer)
{
    if ((buttons & 7) != vbOKOnly)
        return answer;
    return answerBox(prompt, buttons, title);
}

namespace {

// True while any active timer under a top-level widget has an interval below 50 ms. A 1 ms tick
// counts, a 1000 ms poll does not, and timers outside those widgets are never seen.
bool shortTimerPending()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (const QTimer* t : top->findChildren<QTimer*>())
            if (t->isActive() && t->interval() < kShortTimerMs)
                return true;
    return false;
}

// ---- the signed-on station ----

struct Station {
    std::unique_ptr<mdiOrMenu> window;
    BenchAdmission admission;
};
// station() tries to build this once; after a failure stationError is set and later calls return
// null without trying again.
std::unique_ptr<Station> theStation;
QString stationError;

// Starts the program as main() does and signs the nurse on. Without the real
// start-up timer and splash, the patient list is shown as soon as the main
// window has settled on the screen, which it does within the timer's wait.
std::unique_ptr<mdiOrMenu> startProgram()
{
    // If Load fails, the texts of whatever boxes or dialogs it raised go into the error.
    auto window = std::make_unique<mdiOrMenu>();
    if (!window->Load())
        throw db::Error(QStringLiteral("the nurse could not sign on: %1").arg(unexpected.join(QStringLiteral("; "))));
    sinceLoad.start();
    // The showing and settling run under untimed(), so the sign-on step's time leaves out the main
    // window's first layout and paint.
    const double settled = untimed([&] {
        // As main() shows it: sized to the work area, then maximised.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
        // The server clock is the generated hospital's "now" from here on.
        if (hospitaldb::Server* server = Components.CurrentUser->embeddedServer())
            server->setFixedClock(HospitalGenerator::clock());
        if (!realSplash)
            untilIdle();
    });
    // With the real splash the loop blocks until the timer has run the splash and loaded the
    // patient list.
    if (realSplash) {
        while (!frmSearch::Loaded())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    } else {
        waits.mainWindowMs = settled * 1e3;
        // Stopped first so the handler, called directly here, does not run a second time from the
        // timer.
        window->Timer1->stop();
        window->Timer1_Timer();
    }
    untilIdle();
    return window;
}

// The undischarged CCU patient admitted earliest; IDNum breaks ties, so the same admission is
// chosen on every run. Values are trimmed because the list and workspace are matched against
// trimmed text.
BenchAdmission longestCcuStay()
{
    hospitaldb::Server* server = Components.CurrentUser->embeddedServer();
    const db::ResultSet r = server->querySqlite(QStringLiteral(
        "SELECT p.HospNum, p.IDNum, m.LastName FROM patient_data.tbPatient AS p "
        "JOIN patient_data.tbMaster AS m ON m.HospNum = p.HospNum "
        "WHERE p.StationID = 'CCU' AND p.DischargeDate IS NULL ORDER BY p.AdmissionDate, p.IDNum LIMIT 1"));
    if (r.rows.empty())
        throw db::Error(QStringLiteral("no patient at the CCU: regenerate the hospital"));
    return {r.rows[0][0].toString().trimmed(), r.rows[0][1].toString().trimmed(), r.rows[0][2].toString().trimmed()};
}

// Returns the one station, or null after a failure, building it on the first call.
Station* station()
{
    if (theStation || !stationError.isEmpty())
        return theStation.get();
    try {
        auto s = std::make_unique<Station>();
        s->window = startProgram();
        // The polls run on their own timers; their statements have benchmarks
        // of their own and their ticks would only blur these.
        for (QTimer* t : s->window->findChildren<QTimer*>())
            if (t != s->window->tmrStatusClock)
                t->stop();
        s->admission = longestCcuStay();
        theStation = std::move(s);
    } catch (const std::exception& e) {
        stationError = QString::fromUtf8(e.what());
        // A db::Error's own message replaces what() when the exception is one.
        if (const auto* d = dynamic_cast<const db::Error*>(&e))
            stationError = d->message();
    }
    return theStation.get();
}

// Deletes the widget, then delivers pending deferred deletes so they are not left to the next
// step's timed loop; a null pointer deletes nothing.
void deleteNow(QWidget* w)
{
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- timing ----

void runStep(benchmark::State& state, const WindowStep& step)
{
    BenchAdmission admission;
    // Start-up steps start the program themselves and need no station.
    if (step.group != WindowGroup::StartUp) {
        Station* s = station();
        if (!s) {
            state.SkipWithError(qPrintable(QStringLiteral("station: ") + stationError));
            return;
        }
        admission = s->admission;
    }
    std::vector<double> samples, cpuSamples;
    try {
        for (auto _ : state) {
            unexpected.clear();
            if (step.prepare)
                step.prepare(admission);
            // The loop runs until idle before the clock starts, so prepare's leftover events are
            // not timed.
            untilIdle();
            untimedSeconds = untimedCpuSeconds = 0;
            const double cpuBefore = cpuSeconds();
            const double seconds = timed([&] {
                step.run(admission);
                untilIdle();
            }) - untimedSeconds;
            const double cpu = cpuSeconds() - cpuBefore - untimedCpuSeconds;
            if (step.finish)
                step.finish();
            untilIdle();
            // An iteration that raised a box or dialog is dropped and ends the benchmark, along
            // with everything before it.
            if (!unexpected.isEmpty()) {
                state.SkipWithError(qPrintable(unexpected.join(QStringLiteral("; "))));
                break;
            }
            samples.push_back(seconds);
            cpuSamples.push_back(cpu);
            state.SetIterationTime(seconds);
        }
    } catch (const db::Error& e) {
        state.SkipWithError(qPrintable(e.message()));
        return;
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (samples.empty())
        return;
    const double ms = median(samples) * 1e3;
    state.counters["median_ms"] = ms;
    state.counters["target_ms"] = step.targetMs;
    // Met only when the median is strictly below the target: 49.9 ms against 50 is met, 50.0 is
    // missed.
    state.counters["met"] = ms < step.targetMs ? 1 : 0;
    Result& r = results[step.name];
    if (r.samples.empty())
        runOrder.push_back(step.name);
    r.group = step.group;
    r.targetMs = step.targetMs;
    r.samples.insert(r.samples.end(), samples.begin(), samples.end());
    r.cpuSamples.insert(r.cpuSamples.end(), cpuSamples.begin(), cpuSamples.end());
}

// Sign-on to the first usable patient list: the sign-on dialog (the nurse's
// typing not counted), the main window's start-up and the station's list.
std::unique_ptr<mdiOrMenu> signedOn;
// prepare closes the station so each run signs on from scratch; the next step of another group
// builds a new station on its first call.
const bool signOnRegistered = benchStep({QStringLiteral("sign_on_to_patient_list"), 50, WindowGroup::StartUp,
                                         [](const BenchAdmission&) { closeStation(); },
                                         [](const BenchAdmission&) { signedOn = startProgram(); },
                                         [] { signedOn.reset(); }});

// The start-up as the program runs it, its timer and splash included: the
// waits are measured here and reported beside the table.
void measureStartUpWaits(benchmark::State& state)
{
    // The station's program is released before the measured start-up begins.
    closeStation();
    for (auto _ : state) {
        realSplash = true;
        const double seconds = timed([] { startProgram().reset(); });
        realSplash = false;
        state.SetIterationTime(seconds);
    }
    state.counters["timer_ms"] = waits.timerMs;
    state.counters["splash_ms"] = waits.splashMs;
}

// Resident sizes from the kernel, in megabytes.
double statusMegabytes(const char* field)
{
    // A line such as "VmHWM:   123456 kB" becomes "123456" after the field and trimming, so 123456
    // / 1024 gives about 120.6 MB. It returns 0 when the file cannot be opened or the field is
    // absent.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

const char* groupName(WindowGroup g)
{
    switch (g) {
    case WindowGroup::StartUp: return "start-up";
    case WindowGroup::PatientList: return "patient list";
    case WindowGroup::Workspace: return "workspace";
    case WindowGroup::Tabs: return "workspace tabs";
    case WindowGroup::Windows: return "windows";
    }
    // Reached only for a value outside the enum.
    return "";
}

} // namespace

// Returns true so it can initialise a namespace-scope const bool, which runs the registration
// during static initialisation.
bool benchStep(WindowStep step)
{
    steps().push_back(std::move(step));
    return true;
}

bool benchWindow(const QString& name, std::function<QWidget*(const BenchAdmission&)> open, double targetMs)
{
    // Shared by the run and finish lambdas so finish deletes what run made. The QPointer turns
    // null if the window is gone, and then nothing is deleted.
    auto window = std::make_shared<QPointer<QWidget>>();
    return benchStep({name, targetMs, WindowGroup::Windows, ensureWorkspace,
                      [open, window](const BenchAdmission& a) {
                          *window = open(a);
                          if (*window)
                              (*window)->show();
                      },
                      [window] { deleteNow(window->data()); }});
}

bool benchWindow(const QString& name, const QString& cataloguedClass, double targetMs)
{
    return benchWindow(
        name, [cataloguedClass](const BenchAdmission&) { return makeCataloguedWindow(cataloguedClass); }, targetMs);
}

// Each pass sends posted events and processes whatever is ready without waiting. It returns only
// once nothing was processed and no short timer is pending, and otherwise it blocks for the next
// event, e.g. the timer's tick. After 5000 ms it returns regardless.
void untilIdle()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 5000) {
        QCoreApplication::sendPostedEvents();
        if (dispatcher->processEvents(QEventLoop::AllEvents))
            continue;
        if (!shortTimerPending())
            return;
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Row 0 is skipped as the grid's header; column 2 is matched against the trimmed ID. When the row
// is missing, the list is refreshed with empty search boxes and the first search type, then
// searched again, and it throws if the row is still absent.
int listRowOf(const BenchAdmission& admission)
{
    frmSearch& list = frmSearch::Show();
    auto find = [&] {
        const FlexGrid& g = *list.mshflexList;
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 2).trimmed() == admission.idNum)
                return r;
        return -1;
    };
    int row = find();
    if (row < 0) {
        for (QLineEdit* box : list.txtSearch)
            box->clear();
        list.optSearchType[0]->setChecked(true);
        list.Command1_Click();
        untilIdle();
        row = find();
    }
    if (row < 0)
        throw db::Error(QStringLiteral("the patient list does not show admission %1").arg(admission.idNum));
    return row;
}

// Nothing is done when the workspace already shows this admission; the double-click follows only
// when the click reports success.
void ensureWorkspace(const BenchAdmission& admission)
{
    if (frmFinal* w = frmFinal::Loaded(); w && w->isPatientLoaded() && w->txtId->text().trimmed() == admission.idNum)
        return;
    frmSearch& list = frmSearch::Show();
    list.mshflexList->setRow(listRowOf(admission));
    if (list.mshflexList_Click())
        list.mshflexList_DblClick();
    untilIdle();
}

// Viewers are collected first, and each one inside an MDI subwindow is deleted through that
// subwindow. The QPointers turn null for any widget an earlier delete already destroyed.
void closeReportViewers()
{
    std::vector<QPointer<QWidget>> viewers;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<frmReportViewer*>(w))
            viewers.emplace_back(qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w);
    for (const QPointer<QWidget>& w : viewers)
        delete w.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeWorkspace()
{
    frmFinal* w = frmFinal::Loaded();
    if (!w)
        return;
    // The timed runs leave nothing unsent: the nurse's exit question is not theirs to time.
    const ClosingWithoutQuestions unattended;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        sub->close();
    else
        w->close();
    if (frmSearch* list = frmSearch::Loaded())
        list->workspaceClosed();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The stable sort puts start-up steps first and keeps each group's steps in the order they were
// added. Start-up steps run exactly 10 iterations and the rest at least 0.5 s each; the waits
// benchmark runs last, once.
void registerWindowBenchmarks(const QString& folder)
{
    hospitalFolder = folder;
    setModalHook(answerModal);
    setMsgBoxHook(answerBox);
    std::stable_sort(steps().begin(), steps().end(),
                     [](const WindowStep& a, const WindowStep& b) { return a.group < b.group; });
    for (const WindowStep& step : steps()) {
        auto* b = benchmark::RegisterBenchmark(qPrintable(step.name),
                                               [step](benchmark::State& st) { runStep(st, step); });
        b->UseManualTime()->Unit(benchmark::kMillisecond);
        if (step.group == WindowGroup::StartUp)
            b->Iterations(10); // each opens the server anew
        else
            b->MinTime(0.5);
    }
    benchmark::RegisterBenchmark("start_up_timer_and_splash", measureStartUpWaits)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

// Returns 0 without printing when no step produced samples. The sort by group is repeated because
// runOrder follows the order of first measurement. A heading is printed at each change of group,
// and the 150 MB peak counts as one more target.
int printWindowTable()
{
    if (runOrder.empty())
        return 0;
    std::stable_sort(runOrder.begin(), runOrder.end(),
                     [](const QString& a, const QString& b) { return results[a].group < results[b].group; });
    std::printf("\n%-34s %10s %10s %10s\n", "window (median, until idle)", "median", "target", "cpu");
    int missed = 0;
    WindowGroup group = results[runOrder.front()].group;
    std::printf("-- %s\n", groupName(group));
    for (const QString& name : runOrder) {
        const Result& r = results[name];
        if (r.group != group) {
            group = r.group;
            std::printf("-- %s\n", groupName(group));
        }
        const double ms = median(r.samples) * 1e3;
        const bool met = ms < r.targetMs;
        missed += met ? 0 : 1;
        std::printf("%-34s %7.1f ms %5s%3.0f ms %7.1f ms  %s\n", qPrintable(name), ms, "< ", r.targetMs,
                    median(r.cpuSamples) * 1e3, met ? "met" : "MISSED");
    }
    if (waits.timerMs > 0)
        std::printf("the start-up's own waits, not in the sign-on above: start-up timer %.0f ms (the main window's\n"
                    "first layout and paint, %.0f ms, happen within it), splash %.0f ms\n",
                    waits.timerMs, waits.mainWindowMs, waits.splashMs);
    const double peak = statusMegabytes("VmHWM:");
    std::printf("peak resident size after every window: %.0f MB (now %.0f MB), target < 150 MB: %s\n", peak,
                statusMegabytes("VmRSS:"), peak < 150 ? "met" : "MISSED");
    missed += peak < 150 ? 0 : 1;
    std::printf("%d target(s) missed. Medians per opening on Qt's offscreen platform (1920 x 1080); cpu: the\n"
                "process's CPU time in the same runs, all threads.\n",
                missed);
    return missed;
}

// stationError is not cleared, so after a failure the station stays unavailable.
void closeStation()
{
    closeWorkspace();
    theStation.reset();
}

} // namespace bench
