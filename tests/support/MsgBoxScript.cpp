#include "MsgBoxScript.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

namespace {

const char* buttonName(int answer)
{
    switch (answer) {
    case vbOK:
        return "vbOK";
    case vbCancel:
        return "vbCancel";
    case vbAbort:
        return "vbAbort";
    case vbRetry:
        return "vbRetry";
    case vbIgnore:
        return "vbIgnore";
    case vbYes:
        return "vbYes";
    case vbNo:
        return "vbNo";
    default:
        return "(not a button)";
    }
}

std::string describe(const QString& text, int buttons, const QString& title)
{
    return QStringLiteral("\"%1\" (buttons %2, title \"%3\")")
        .arg(text, QString::number(buttons), title)
        .toStdString();
}

} // namespace

void PrintTo(const ShownBox& box, std::ostream* os)
{
    *os << (box.input ? "InputBox " : "MsgBox ") << describe(box.text, box.buttons, box.title);
}

MsgBoxScript::MsgBoxScript()
{
    previousMsgBox_ =
        setMsgBoxHook([this](const QString& p, int b, const QString& t) { return onMsgBox(p, b, t); });
    previousInputBox_ = setInputBoxHook(
        [this](const QString& p, const QString& t, const QString& d) { return onInputBox(p, t, d); });
}

MsgBoxScript::~MsgBoxScript()
{
    setMsgBoxHook(std::move(previousMsgBox_));
    setInputBoxHook(std::move(previousInputBox_));
}

MsgBoxScript& MsgBoxScript::answer(int button, std::function<void()> whileShown)
{
    script_.push_back({false, button, {}, std::move(whileShown)});
    return *this;
}

MsgBoxScript& MsgBoxScript::answerInput(const QString& text)
{
    script_.push_back({true, 0, text});
    return *this;
}

QStringList MsgBoxScript::texts() const
{
    QStringList list;
    for (const ShownBox& b : shown_)
        list << b.text;
    return list;
}

const ShownBox& MsgBoxScript::last() const
{
    static const ShownBox none;
    if (shown_.empty()) {
        ADD_FAILURE() << "No message box was shown";
        return none;
    }
    return shown_.back();
}

void MsgBoxScript::expectAllUsed()
{
    if (!script_.empty())
        ADD_FAILURE() << script_.size()
                      << " scripted message-box answer(s) were never used; boxes shown: " << shown_.size();
    script_.clear();
}

void MsgBoxScript::clear()
{
    script_.clear();
    shown_.clear();
}

int MsgBoxScript::onMsgBox(const QString& prompt, int buttons, const QString& title)
{
    ShownBox box;
    box.text = prompt;
    box.buttons = buttons;
    box.title = title;
    box.answer = msgBoxEscapeAnswer(buttons);
    if (script_.empty() || script_.front().input) {
        ADD_FAILURE() << "Unexpected message box " << describe(prompt, buttons, title)
                      << (script_.empty() ? "" : " where an input box was scripted");
    } else {
        const int answer = script_.front().button;
        const std::function<void()> whileShown = std::move(script_.front().whileShown);
        script_.pop_front();
        if (whileShown)
            whileShown();
        const std::vector<int> offered = msgBoxButtons(buttons);
        if (std::find(offered.begin(), offered.end(), answer) == offered.end())
            ADD_FAILURE() << "Scripted answer " << buttonName(answer) << " is not a button of the box "
                          << describe(prompt, buttons, title);
        else
            box.answer = answer;
    }
    shown_.push_back(box);
    return box.answer;
}

QString MsgBoxScript::onInputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    ShownBox box;
    box.input = true;
    box.text = prompt;
    box.title = title;
    box.defaultText = defaultText;
    shown_.push_back(box);
    if (script_.empty() || !script_.front().input) {
        ADD_FAILURE() << "Unexpected input box " << describe(prompt, 0, title)
                      << (script_.empty() ? "" : " where a message box was scripted");
        return QString(QLatin1String(""));
    }
    const QString text = script_.front().text;
    script_.pop_front();
    return text;
}

void installUnscriptedBoxGuards()
{
    setMsgBoxHook([](const QString& prompt, int buttons, const QString& title) {
        ADD_FAILURE() << "Message box shown without a MsgBoxScript: " << describe(prompt, buttons, title);
        return msgBoxEscapeAnswer(buttons);
    });
    setInputBoxHook([](const QString& prompt, const QString& title, const QString&) {
        ADD_FAILURE() << "Input box shown without a MsgBoxScript: " << describe(prompt, 0, title);
        return QString(QLatin1String(""));
    });
}
