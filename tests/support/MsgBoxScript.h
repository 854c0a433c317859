#pragma once
// Answers the program's message boxes and input boxes in a test, in the order
// they come, and records every box shown so that a test asserts its exact
// text, icon and title. A box nobody scripted fails the test and is answered
// as if closed (Cancel / No / OK): a test never waits on a window.
#include "QtPrinters.h"
#include "controls/MsgBox.h"
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <iosfwd>
#include <vector>

struct ShownBox {
    bool input = false;  // an InputBox
    QString text;        // the prompt
    int buttons = 0;     // buttons + icon + default button, as passed
    QString title;       // as shown (the program's title when none was given)
    QString defaultText; // InputBox only
    int answer = 0;      // what the script answered (MsgBox)

    int icon() const { return buttons & vbIconMask; }
    int buttonSet() const { return buttons & vbButtonsMask; }
    int defaultButton() const { return buttons & vbDefaultButtonMask; }
};
void PrintTo(const ShownBox& box, std::ostream* os);

class MsgBoxScript {
public:
    MsgBoxScript();  // takes over MsgBox and InputBox
    ~MsgBoxScript(); // gives them back
    MsgBoxScript(const MsgBoxScript&) = delete;
    MsgBoxScript& operator=(const MsgBoxScript&) = delete;

    // The next message box is answered with `button` (vbYes, vbNo, vbOK...);
    // `whileShown` runs first, as if while the box waits (another
    // workstation's work meanwhile).
    MsgBoxScript& answer(int button, std::function<void()> whileShown = {});
    // The next input box returns `text`.
    MsgBoxScript& answerInput(const QString& text);

    const std::vector<ShownBox>& shown() const { return shown_; }
    QStringList texts() const;
    const ShownBox& last() const; // fails the test when none was shown
    size_t unused() const { return script_.size(); }

    // Fails the test when scripted answers were left over (a box that should
    // have come did not). The fixtures call it at the end of every test.
    void expectAllUsed();
    void clear(); // forgets answers and records

private:
    struct Answer {
        bool input = false;
        int button = 0;
        QString text;
        std::function<void()> whileShown;
    };
    int onMsgBox(const QString& prompt, int buttons, const QString& title);
    QString onInputBox(const QString& prompt, const QString& title, const QString& defaultText);

    std::deque<Answer> script_;
    std::vector<ShownBox> shown_;
    MsgBoxHook previousMsgBox_;
    InputBoxHook previousInputBox_;
};

// Installed by the test program's main for the whole run: any box shown
// outside a MsgBoxScript fails the test that showed it.
void installUnscriptedBoxGuards();
