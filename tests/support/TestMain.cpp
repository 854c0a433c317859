// Entry point of every test program: the program's own application object,
// offscreen, so that windows can be created and driven without a display. A
// message box or a modal dialog that no script answers fails its test instead
// of waiting for a click, and the announcer stays silent.
#include "ModalScript.h"
#include "MsgBoxScript.h"
#include "app/Subsystems.h"
#include "controls/Announcer.h"
#include "controls/DialogRules.h"
#include "controls/GuardedApplication.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Leaks of the libraries, not the program's, which the leak check of the
// sanitizer build would count against the tests: QPdfView's constructor
// registers a gesture recognizer and starts a render thread that Qt never
// frees, and the SQLite ODBC driver keeps what it allocates on connecting.
// Qt's libraries are built without the clean-ups an error needs on its way
// through them: when an error escapes a handler to the program's last guard,
// the guarded pointers Qt's event delivery held on the way keep their count
// block (16 bytes each), which the object's end no longer frees. Out of a
// mouse handler of a shown window the same holds for the copy of the event
// that the delivery makes for each widget it tries: its point data, taken
// apart from the window system's event, is never freed.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QScroller::grabGesture\n"
           "leak:QPdfPageRenderer::setRenderMode\n"
           "leak:libsqlite3odbc.so\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QMutableEventPoint::detach\n";
}
#endif

int main(int argc, char** argv)
{
    // Each test process keeps its application data and settings (the demo
    // hospital's default folder, the spool, the remembered sign-on) in a
    // folder of its own: test programs running side by side never share them.
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    }
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nursestation-tests"));
    installDialogRules(); // before any window's key handlers, which see a key first
    installUnscriptedBoxGuards();
    installUnscriptedModalGuard();
    Announcer::setVoiceAllowed(false);
    registerSubsystems();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
