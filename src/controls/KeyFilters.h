#pragma once
// Keys as the windows handle them: a key-down with a key code and the shift
// state, then a key-press with the character typed, which a handler may
// change or drop (set it to 0). A window's handlers see a key before the
// handlers of the control that has the focus.
#include <QString>
#include <Qt>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

class QKeyEvent;
class QWidget;

// Key codes of the key-down stage.
inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyMenu = 18;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKeyF1 = 112; // F2 is 113 ... F12 is 123
inline constexpr int vbKeyF3 = 114;
inline constexpr int vbKeyF5 = 116;
inline constexpr int vbKeyF11 = 122;
// Shift state bits.
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// The key code of a key event (0 for a key without one).
int vbKeyCode(const QKeyEvent& event);
// The character a key event types (Enter 13, Backspace 8, Esc 27); 0 for a
// key that types nothing (arrows, function keys, Delete).
int vbKeyAscii(const QKeyEvent& event);
int vbShift(Qt::KeyboardModifiers modifiers);

// The key filter component the windows consult while the user types.
class KeyFilter {
public:
    // True for the digit keys: a last name refuses them.
    bool IsNumber(int keyAscii) const;
    // The key to use instead: a small letter becomes its capital, every other
    // key stays as it is.
    int AllUppers(int keyAscii) const;
};

// The program's two instances of the key filter. The filter keeps no state,
// so both exist for the whole run.
extern const KeyFilter KeyPressHelper;
extern const KeyFilter KeyPressHelper2;

// Numeric columns and boxes keep only the digits, "." and "/", Backspace and
// the null key; any other key comes back as 0 (dropped).
int numericKeyOnly(int keyAscii);

// Free texts go into statements between single quotes: every apostrophe
// becomes a back-quote.
QString backQuote(const QString& text);

// Handlers of `target` and every control inside it (in the same window).
// They live as long as the target.
using KeyPressHandler = std::function<void(int& keyAscii)>;
using KeyDownHandler = std::function<void(int& keyCode, int shift)>;
void onKeyPress(QWidget& target, KeyPressHandler handler);
// Setting the key code to 0 cancels a key that types nothing (a function or
// navigation key); a character key still reaches the key-press stage.
void onKeyDown(QWidget& target, KeyDownHandler handler);

// The apostrophe (39) cannot be typed anywhere in `window`.
void swallowApostrophe(QWidget& window);

// What a box takes of a paste (control characters, direction marks): see
// PrintableText.h.

// A multi-line box that feeds a column of `maxLength` characters: what is
// typed or pasted beyond it is not taken, so the server never refuses (or,
// on SQL Server through a parameter, silently cuts) the nurse's text.
void limitLength(QPlainTextEdit& box, int maxLength);

// Moves the focus on from `from` as the Tab key does: to the next control of
// its window in the tab order that is enabled, shown and takes Tab focus.
void moveFocusOn(QWidget& from);
// Enter on a push button of `window` that has the focus presses it, as Space
// does: a window that is no dialog does not give its buttons that key. The
// buttons are those of the window when called.
void enterPressesButtons(QWidget& window);
