#pragma once
// What the nurse waits for: the program's own windows on the generated
// hospital, on Qt's offscreen platform, each timed from the command that opens
// it until the event loop has nothing left to do (its reads, its layout and
// its first paint). The nurse signs on through the real sign-on dialog and the
// main window's start-up; the windows open as their commands open them.
//
// A later window adds itself with one line in a file of this folder:
//
//     const bool registered = bench::benchWindow("my_dialog", "MyDialog");
//
// (its maker from the window catalogue), or with a maker of its own that
// receives the admission the workspace is open on.
#include <QString>
#include <functional>

class QWidget;

namespace bench {

// The admission the window benchmarks work on: the CCU patient in the ward
// with the longest stay.
struct BenchAdmission {
    QString hospNum;
    QString idNum;
    QString lastName;
};

// The groups of the window table, in its order.
enum class WindowGroup { StartUp, PatientList, Workspace, Tabs, Windows };

// One timed step. `prepare` runs before every timed run and `finish` after it,
// neither of them timed; `run` is timed together with the event loop's work
// that follows it until it is idle.
struct WindowStep {
    QString name;
    double targetMs = 50;
    WindowGroup group = WindowGroup::Windows;
    std::function<void(const BenchAdmission&)> prepare;
    std::function<void(const BenchAdmission&)> run;
    std::function<void()> finish;
};

// Adds a step to the window table (returns true, for static registration).
bool benchStep(WindowStep step);

// Times "open this window on this admission until idle": the workspace is open
// on the admission first (untimed); the window made by `open` is shown and the
// event loop run until idle; it is deleted afterwards (untimed).
bool benchWindow(const QString& name, std::function<QWidget*(const BenchAdmission&)> open,
                 double targetMs = 50);
// The same with the window's maker from the window catalogue.
bool benchWindow(const QString& name, const QString& cataloguedClass, double targetMs = 50);

// Runs the event loop until nothing is left to do: no event pending and no
// short timer of a window about to fire (the workspace loads its header on a
// 1 ms tick); the alert buttons' flashing and the polls do not count.
void untilIdle();

// The workspace open on the admission, opened from the patient list as the
// nurse opens it (a click and a double-click on its row) when it is not.
void ensureWorkspace(const BenchAdmission& admission);
// The patient list's row of the admission, the station's list refreshed when
// it does not show the admission.
int listRowOf(const BenchAdmission& admission);
// Closes the workspace (as its exit does once the nurse has confirmed).
void closeWorkspace();
// Closes every report viewer, as the nurse does once she has her slip: the
// next save opens its viewer beside the same windows, not beside every
// earlier slip.
void closeReportViewers();

// Answers a step's own question (a box with Yes/No or OK/Cancel buttons) with
// `answer`. A box that only informs (an error, a notice) fails the step: a
// save that stopped at an error must never be timed as a fast save.
int answerQuestion(const QString& prompt, int buttons, const QString& title, int answer);

// Registers the steps with Google Benchmark in the table's order; main() calls it.
void registerWindowBenchmarks(const QString& hospitalFolder);
// The table of medians against the targets, the start-up's own waits and the
// peak resident size; returns the number of targets missed.
int printWindowTable();
// Signs off and releases the program's windows before the program ends.
void closeStation();

} // namespace bench
