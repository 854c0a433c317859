#pragma once
// Runs the program's modal dialogs in a test: a handler registered for the
// window class (or object name) fills the dialog's controls and presses its
// buttons, so the dialog's own code runs and the caller reads its results as
// it would after exec(). A dialog without a handler fails the test and is
// returned as cancelled without being shown; one still open after its handler
// fails the test and is closed. A test never waits on a window.
#include "controls/Modal.h"
#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>

class ModalScript {
public:
    using Handler = std::function<void(QDialog&)>;

    ModalScript();  // takes over showModal
    ~ModalScript(); // gives it back
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Every showing of the window (class name such as "frmRemarks", or object name).
    ModalScript& on(const QString& window, Handler handler);
    // The next showing only; one-shot handlers run before the standing one.
    ModalScript& once(const QString& window, Handler handler);

    // Typed forms: modal.on<frmRemarks>([](frmRemarks& d) { ... }).
    template <class Window, class F> ModalScript& on(F f)
    {
        return on(QString::fromLatin1(Window::staticMetaObject.className()), typed<Window>(std::move(f)));
    }
    template <class Window, class F> ModalScript& once(F f)
    {
        return once(QString::fromLatin1(Window::staticMetaObject.className()), typed<Window>(std::move(f)));
    }

    // Class names of the dialogs shown, in order.
    const QStringList& shown() const { return shown_; }
    void expectAllUsed(); // fails when one-shot handlers were left over
    void clear();

private:
    template <class Window, class F> static Handler typed(F f)
    {
        return [f = std::move(f)](QDialog& d) { f(static_cast<Window&>(d)); };
    }
    int run(QDialog& dialog);

    std::map<QString, std::deque<Handler>> once_;
    std::map<QString, Handler> standing_;
    QStringList shown_;
    ModalHook previous_;
};

// Installed by the test program's main: a modal dialog shown outside a
// ModalScript fails the test that showed it.
void installUnscriptedModalGuard();
