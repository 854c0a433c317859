#pragma once
// Answers the program's message boxes and modal dialogs as a nurse does on
// screen: the real box or dialog runs its own event loop, and the answer is
// given from inside that loop. Whatever the program left queued (a window's
// hand-back, a deferred close) runs while the box is up, as on a desktop.
// While one is alive it takes over from the test's MsgBoxScript and
// ModalScript; a box or dialog nobody scripted fails the test and is answered
// as if closed, without being shown. When a box closes, the window that was
// active before it is activated again, as a window manager does.
#include "controls/Modal.h"
#include "controls/MsgBox.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>

class OnScreen {
public:
    OnScreen();
    ~OnScreen();
    OnScreen(const OnScreen&) = delete;
    OnScreen& operator=(const OnScreen&) = delete;

    // The next message box is answered by pressing `button` (vbYes, vbNo...).
    OnScreen& answer(int button);
    // The next showing of the dialog class `Window` runs `f` inside its loop.
    template <class Window, class F> OnScreen& dialog(F f)
    {
        dialogs_[QString::fromLatin1(Window::staticMetaObject.className())].push_back(
            [f = std::move(f)](QDialog& d) { f(static_cast<Window&>(d)); });
        return *this;
    }

    // The texts of the boxes shown and the class names of the dialogs, in order.
    const QStringList& boxes() const { return boxes_; }
    const QStringList& dialogsShown() const { return dialogsShown_; }
    void clear();
    // Fails when scripted answers or dialogs were left over.
    void expectAllUsed();

private:
    int onBox(const QString& prompt, int buttons, const QString& title);
    int onDialog(QDialog& dialog);

    std::deque<int> answers_;
    std::map<QString, std::deque<std::function<void(QDialog&)>>> dialogs_;
    QStringList boxes_;
    QStringList dialogsShown_;
    MsgBoxHook previousBox_;
    ModalHook previousDialog_;
};
