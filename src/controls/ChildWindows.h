#pragma once
// The window that holds the program's child windows (the main window in the
// program, nothing in most tests). The layers below the main window show
// their child windows through it, never by naming it; without a host a child
// window shows on its own.
#include <QString>
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

class ChildWindowHost {
public:
    virtual ~ChildWindowHost() = default;
    // Parent of the dialogs the program opens.
    virtual QWidget* hostWindow() = 0;
    // Shows `form` as a child window and returns its frame.
    virtual QMdiSubWindow* showChild(QWidget* form) = 0;
    virtual QMdiArea* childArea() = 0;
    // A passing notice in the status bar.
    virtual void showNotice(const QString& text, int milliseconds) = 0;
};

// The installed host, or null.
ChildWindowHost* childWindowHost();
// Installs `host` (null removes it); returns the one it replaces.
ChildWindowHost* setChildWindowHost(ChildWindowHost* host);
// The host's window, or null: the parent for a dialog.
QWidget* hostWindow();

// Shows `form` maximised as a child window, or, without a host, on its own
// (deleted when closed). Brings it forward when it is already a child.
QMdiSubWindow* showChildMaximized(QWidget* form);

// Closes `form` with its frame when it is a child window, else the form itself.
// True when it closed.
bool closeWindow(QWidget& form);

// A window whose exit asks the nurse first asks it on every road out: its own
// exit button, Ctrl+F4, the Window menu's "Close", the title bar, Alt+F4 and
// the program's exit. The window's closeEvent lets the close go on only when
// mayClose() says so.
class ExitQuestion {
public:
    // `ask` puts the question (and whatever comes before it); true to leave.
    explicit ExitQuestion(std::function<bool()> ask) : ask_(std::move(ask)) {}
    // The window's own exit: asks; true when the nurse agreed, and the close
    // that follows goes through without asking again.
    bool ask();
    // For closeEvent: true when the window may close now.
    bool mayClose();

private:
    std::function<bool()> ask_;
    bool agreed_ = false;
};

// While one is held, windows close without their exit questions: the program
// unloads its windows at its end (the nurse has answered for each already,
// or the program is torn down).
class ClosingWithoutQuestions {
public:
    ClosingWithoutQuestions();
    ~ClosingWithoutQuestions();
    ClosingWithoutQuestions(const ClosingWithoutQuestions&) = delete;
    ClosingWithoutQuestions& operator=(const ClosingWithoutQuestions&) = delete;
};
bool closingWithoutQuestions();
