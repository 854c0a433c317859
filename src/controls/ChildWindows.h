#pragma once
// The window that holds the program's child windows (the main window in the
// program, nothing in most tests). The layers below the main window show
// their child windows through it, never by naming it; without a host a child
// window shows on its own.
#include <QString>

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
