#include "controls/KeyFilters.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <vector>

const KeyFilter KeyPressHelper;
const KeyFilter KeyPressHelper2;

bool KeyFilter::IsNumber(int keyAscii) const
{
    return keyAscii >= '0' && keyAscii <= '9';
}

int KeyFilter::AllUppers(int keyAscii) const
{
    if (keyAscii <= 0 || keyAscii > 0xFFFF)
        return keyAscii;
    const QChar c{char16_t(keyAscii)};
    if (!c.isLower())
        return keyAscii;
    const QString upper = QString(c).toUpper();
    return upper.size() == 1 ? upper.at(0).unicode() : keyAscii;
}

int numericKeyOnly(int keyAscii)
{
    const bool keep = keyAscii == 0 || keyAscii == 8 || (keyAscii >= 46 && keyAscii <= 57);
    return keep ? keyAscii : 0;
}

QString backQuote(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1Char('`'));
    return s;
}

int vbShift(Qt::KeyboardModifiers modifiers)
{
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= vbShiftMask;
    if (modifiers & Qt::ControlModifier)
        s |= vbCtrlMask;
    if (modifiers & Qt::AltModifier)
        s |= vbAltMask;
    return s;
}

int vbKeyCode(const QKeyEvent& event)
{
    const int k = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return keypad ? 96 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_Asterisk:
        return keypad ? 106 : 0;
    case Qt::Key_Plus:
        return keypad ? 107 : 187;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    case Qt::Key_Period:
        return keypad ? 110 : 190;
    case Qt::Key_Slash:
        return keypad ? 111 : 191;
    case Qt::Key_Semicolon:
        return 186;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_QuoteLeft:
        return 192;
    case Qt::Key_BracketLeft:
        return 219;
    case Qt::Key_Backslash:
        return 220;
    case Qt::Key_BracketRight:
        return 221;
    case Qt::Key_Apostrophe:
        return 222;
    default:
        return 0;
    }
}

int vbKeyAscii(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).isSurrogate())
        return 0;
    return text.at(0).unicode();
}

namespace {

// The key a character is typed with, for a key event that carries it.
int qtKeyFor(int ascii)
{
    switch (ascii) {
    case 13:
        return Qt::Key_Return;
    case 8:
        return Qt::Key_Backspace;
    case 9:
        return Qt::Key_Tab;
    case 27:
        return Qt::Key_Escape;
    default:
        break;
    }
    if (ascii >= 'a' && ascii <= 'z')
        return Qt::Key_A + (ascii - 'a');
    if (ascii >= 0x20 && ascii < 0x7F)
        return ascii;
    if (ascii > 0xFF)
        return Qt::Key_unknown;
    return QChar(char16_t(ascii)).toUpper().unicode();
}

QString textFor(int ascii)
{
    return ascii == 13 ? QStringLiteral("\r") : QString(QChar(char16_t(ascii)));
}

// One filter on the application runs every key handler, so that a window's
// handlers come before those of the control inside it, whatever the order in
// which they were set.
class KeyDispatcher : public QObject {
public:
    struct Hook {
        QPointer<QWidget> target;
        KeyPressHandler press;
        KeyDownHandler down;
    };

    static KeyDispatcher& instance()
    {
        static KeyDispatcher* d = [] {
            auto* k = new KeyDispatcher(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(k);
            return k;
        }();
        return *d;
    }

    void add(Hook hook)
    {
        hooks_.erase(
            std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.target.isNull(); }),
            hooks_.end());
        hooks_.push_back(std::move(hook));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) {
            handled_ = nullptr; // a new key follows; the address of the last one may be reused
            return false;
        }
        if (type != QEvent::KeyPress || !watched->isWidgetType() || hooks_.empty())
            return false;
        // Our own replacement key, and a key travelling up to the parents of the
        // control that ignored it, were handled already.
        if (event == resending_ || event == handled_)
            return false;
        handled_ = event;
        return dispatch(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
    }

private:
    using QObject::QObject;

    bool dispatch(QWidget* receiver, QKeyEvent* key)
    {
        // Handlers of the receiver and its parents, outermost first.
        std::vector<const Hook*> chain;
        for (QWidget* w = receiver; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            for (auto it = hooks_.rbegin(); it != hooks_.rend(); ++it)
                if (it->target == w)
                    chain.insert(chain.begin(), &*it);
        }
        if (chain.empty())
            return false;
        // Handlers may remove hooks or the receiver; copy what they need.
        std::vector<Hook> run;
        for (const Hook* h : chain)
            run.push_back(*h);
        QPointer<QWidget> guard(receiver);

        int code = vbKeyCode(*key);
        const int shift = vbShift(key->modifiers());
        const int original = vbKeyAscii(*key);
        if (code != 0) {
            for (const Hook& h : run)
                if (h.down && code != 0 && !h.target.isNull())
                    h.down(code, shift);
            if (code == 0 && original == 0)
                return true;
        }
        // Selecting and copying type nothing: they reach the box past the
        // filters of what may be typed into it.
        if (original == 0 || key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy))
            return false;
        int ascii = original;
        for (const Hook& h : run)
            if (h.press && ascii != 0 && !h.target.isNull())
                h.press(ascii);
        if (ascii == original)
            return false;
        if (ascii != 0 && guard) {
            QKeyEvent replacement(QEvent::KeyPress, qtKeyFor(ascii), key->modifiers(), textFor(ascii),
                                  key->isAutoRepeat(), ushort(key->count()));
            resending_ = &replacement;
            QApplication::sendEvent(guard, &replacement);
            resending_ = nullptr;
        }
        key->accept();
        return true;
    }

    std::vector<Hook> hooks_;
    QEvent* handled_ = nullptr;
    QEvent* resending_ = nullptr;
};

} // namespace

void onKeyPress(QWidget& target, KeyPressHandler handler)
{
    KeyDispatcher::instance().add({&target, std::move(handler), {}});
}

void onKeyDown(QWidget& target, KeyDownHandler handler)
{
    KeyDispatcher::instance().add({&target, {}, std::move(handler)});
}

void swallowApostrophe(QWidget& window)
{
    onKeyPress(window, [](int& keyAscii) {
        if (keyAscii == '\'')
            keyAscii = 0;
    });
}

void moveFocusOn(QWidget& from)
{
    QWidget* window = from.window();
    for (QWidget* w = from.nextInFocusChain(); w && w != &from; w = w->nextInFocusChain()) {
        if (w->window() == window && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(window)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void limitLength(QPlainTextEdit& box, int maxLength)
{
    QObject::connect(&box, &QPlainTextEdit::textChanged, &box, [&box, maxLength] {
        const QString text = box.toPlainText();
        if (text.size() <= maxLength)
            return;
        // Keep the caret where the nurse was typing, the overflow dropped there.
        QTextCursor cursor = box.textCursor();
        const int at = cursor.position();
        const int excess = int(text.size()) - maxLength;
        const int from = qMax(0, at - excess);
        cursor.setPosition(from);
        cursor.setPosition(from + excess, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        box.setTextCursor(cursor);
    });
}

namespace {

// Enter on the button it watches presses the button.
class EnterPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void enterPressesButtons(QWidget& window)
{
    auto* filter = new EnterPresses(&window);
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->window() == &window)
            button->installEventFilter(filter);
}

