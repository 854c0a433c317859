// The key rules the windows rely on: the key filter's answers, the numeric
// and apostrophe rules, and handlers of a window coming before those of its boxes.
#include "controls/KeyFilters.h"
#include "support/QtPrinters.h"
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

TEST(KeyFilter, AnswersAsTheWindowsExpect)
{
    struct Case {
        int key;
        bool isNumber;
        int upper;
        int numeric;
    };
    const Case cases[] = {
        {'0', true, '0', '0'},  {'9', true, '9', '9'},  {'a', false, 'A', 0},   {'z', false, 'Z', 0},
        {'Q', false, 'Q', 0},   {'.', false, '.', '.'}, {'/', false, '/', '/'}, {'-', false, '-', 0},
        {',', false, ',', 0},   {' ', false, ' ', 0},   {'\'', false, '\'', 0}, {8, false, 8, 8},
        {13, false, 13, 0},     {0, false, 0, 0},       {0xF1, false, 0xD1, 0}, // n with tilde
        {0xDF, false, 0xDF, 0}, // sharp s has no one-letter capital
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(KeyPressHelper.IsNumber(c.key), c.isNumber);
        EXPECT_EQ(KeyPressHelper2.AllUppers(c.key), c.upper);
        EXPECT_EQ(numericKeyOnly(c.key), c.numeric);
    }
}

TEST(KeyFilter, BackQuoteReplacesEveryApostrophe)
{
    EXPECT_EQ(backQuote(QStringLiteral("O'BRIEN's 'note'")), QStringLiteral("O`BRIEN`s `note`"));
    EXPECT_EQ(backQuote(QStringLiteral("no quote")), QStringLiteral("no quote"));
}

TEST(KeyFilter, KeyCodesAndCharactersOfKeyEvents)
{
    struct Case {
        Qt::Key key;
        QString text;
        Qt::KeyboardModifiers modifiers;
        int code;
        int ascii;
    };
    const Case cases[] = {
        {Qt::Key_F3, {}, {}, 114, 0},
        {Qt::Key_F11, {}, {}, 122, 0},
        {Qt::Key_Return, QStringLiteral("\r"), {}, 13, 13},
        {Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier, 13, 13},
        {Qt::Key_A, QStringLiteral("a"), {}, 65, 'a'},
        {Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier, 65, 'A'},
        {Qt::Key_Apostrophe, QStringLiteral("'"), {}, 222, 39},
        {Qt::Key_Delete, QStringLiteral("\x7f"), {}, 46, 0},
        {Qt::Key_Home, {}, {}, 36, 0},
        {Qt::Key_Escape, QStringLiteral("\x1b"), {}, 27, 27},
        {Qt::Key_Backspace, QStringLiteral("\b"), {}, 8, 8},
        {Qt::Key_5, QStringLiteral("5"), Qt::KeypadModifier, 101, '5'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        const QKeyEvent e(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(vbKeyCode(e), c.code);
        EXPECT_EQ(vbKeyAscii(e), c.ascii);
    }
    EXPECT_EQ(vbShift(Qt::ShiftModifier | Qt::ControlModifier), vbShiftMask | vbCtrlMask);
}

TEST(KeyHandlers, TheApostropheCannotBeTypedAnywhereInTheWindow)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* name = new QLineEdit(&window);
    auto* notes = new QPlainTextEdit(&window);
    layout->addWidget(name);
    layout->addWidget(notes);
    swallowApostrophe(window);
    QLineEdit other; // another window keeps its apostrophes
    window.show();

    QTest::keyClicks(name, QStringLiteral("O'Brien"));
    QTest::keyClicks(notes, QStringLiteral("it's"));
    QTest::keyClicks(&other, QStringLiteral("it's"));
    EXPECT_EQ(name->text(), QStringLiteral("OBrien"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("its"));
    EXPECT_EQ(other.text(), QStringLiteral("it's"));
}

TEST(KeyHandlers, TheWindowSeesEachKeyBeforeTheBoxAndMayChangeIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* lastName = new QLineEdit(&window);
    auto* quantity = new QLineEdit(&window);
    layout->addWidget(lastName);
    layout->addWidget(quantity);
    QString seenByBox;
    // The boxes' handlers are set first; the window's still come first.
    onKeyPress(*lastName, [&](int& k) {
        seenByBox += QChar(k);
        k = KeyPressHelper.IsNumber(k) ? 0 : KeyPressHelper.AllUppers(k);
    });
    onKeyPress(*quantity, [](int& k) { k = numericKeyOnly(k); });
    swallowApostrophe(window);
    window.show();

    QTest::keyClicks(lastName, QStringLiteral("d'la7cruz"));
    QTest::keyClicks(quantity, QStringLiteral("1a-2,./5"));
    EXPECT_EQ(lastName->text(), QStringLiteral("DLACRUZ"));
    EXPECT_EQ(seenByBox, QStringLiteral("dla7cruz")); // never saw the apostrophe
    EXPECT_EQ(quantity->text(), QStringLiteral("12./5"));
}

TEST(KeyHandlers, KeyDownCancelsFunctionKeysAndAnEnterDroppedNeverReachesTheDefaultButton)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new QLineEdit(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    layout->addWidget(box);
    layout->addWidget(ok);
    int okClicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    QList<int> downs;
    onKeyDown(dialog, [&](int& code, int shift) {
        downs << code << shift;
        if (code == vbKeyF3)
            code = 0;
    });
    bool dropEnter = true;
    onKeyPress(*box, [&](int& k) {
        if (k == 13 && dropEnter)
            k = 0;
    });
    dialog.show();
    box->setFocus();

    QTest::keyClick(box, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Return);
    // Shift itself goes down first, as it does on the keyboard.
    EXPECT_EQ(downs, (QList<int>{vbKeyShift, vbShiftMask, vbKeyF3, vbShiftMask, vbKeyReturn, 0}));
    EXPECT_EQ(okClicks, 0);
    dropEnter = false;
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(okClicks, 1);
}

TEST(KeyHandlers, HandlersGoWithTheirWidget)
{
    int calls = 0;
    QLineEdit survivor;
    {
        QLineEdit box;
        onKeyPress(box, [&](int&) { ++calls; });
        QTest::keyClicks(&box, QStringLiteral("ab"));
    }
    QTest::keyClicks(&survivor, QStringLiteral("cd"));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(survivor.text(), QStringLiteral("cd"));
}
