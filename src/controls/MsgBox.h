#pragma once
// The message box and the input box of the program, with the seam that lets a
// test answer them. Buttons, icon and default button are combined as the
// program always combined them: vbYesNo + vbQuestion + vbDefaultButton2.
#include <QString>
#include <functional>
#include <vector>

// Buttons.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbOKCancel = 1;
inline constexpr int vbAbortRetryIgnore = 2;
inline constexpr int vbYesNoCancel = 3;
inline constexpr int vbYesNo = 4;
inline constexpr int vbRetryCancel = 5;
// Icons.
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;
// Default button (the first one unless told otherwise).
inline constexpr int vbDefaultButton1 = 0;
inline constexpr int vbDefaultButton2 = 256;
inline constexpr int vbDefaultButton3 = 512;
// Parts of a combined value.
inline constexpr int vbButtonsMask = 0x7;
inline constexpr int vbIconMask = 0x70;
inline constexpr int vbDefaultButtonMask = 0x300;
// The button pressed.
inline constexpr int vbOK = 1;
inline constexpr int vbCancel = 2;
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

// The program's name, as the main window's caption begins with it.
inline constexpr char ProgramName[] = "Quorvix";
// The title of boxes shown without one: the program's name unless the
// program sets another.
QString programTitle();
void setProgramTitle(const QString& title);

// Shows `prompt` with the buttons and icon of `buttons` and returns the button
// pressed. A null title means the program's title; an empty one stays empty.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// A typed or pasted value as a message quotes it: without its control and
// direction characters (a line break or tab as a blank), whole when it is
// then short, else its first `shown` characters and "...", so that a paste
// leaves the message readable, the right way round, and its buttons on the
// screen.
QString quotedInMessage(const QString& typed, int shown = 40);

// Asks for one line of text; returns it, or "" when the user cancels.
QString InputBox(const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

// The buttons of a box in the order shown, e.g. {vbYes, vbNo} for vbYesNo.
std::vector<int> msgBoxButtons(int buttons);
// The answer of a box closed without choosing: Cancel where there is one,
// No for Yes/No, Abort for Abort/Retry/Ignore, OK for an OK box.
int msgBoxEscapeAnswer(int buttons);

// Seams for tests: while a hook is set, it answers instead of a window.
// The title it receives is already resolved (never null). Each setter returns
// the hook it replaces.
using MsgBoxHook = std::function<int(const QString& prompt, int buttons, const QString& title)>;
using InputBoxHook =
    std::function<QString(const QString& prompt, const QString& title, const QString& defaultText)>;
MsgBoxHook setMsgBoxHook(MsgBoxHook hook);
InputBoxHook setInputBoxHook(InputBoxHook hook);
