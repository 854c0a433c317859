// What comes into a box: control characters and direction marks are dropped
// as they arrive, whichever way they come, in every kind of box, before the
// box's length limit and its window's handlers see the text.
#include "controls/PrintableText.h"
#include "support/PasteByMenu.h"
#include "support/QtPrinters.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// "X", RIGHT-TO-LEFT OVERRIDE, "D99", BEL, "Z" as a code box receives it.
const QString kCode = QString::fromUtf16(u"X\u202eD99\aZ");
// A temperature of 38.5 with the marks a copy from a report brings.
const QString kTemperature = QString::fromUtf16(u"\u202e38.5\ax");

class Boxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        code = new QLineEdit(&window);
        temperature = new QLineEdit(&window);
        temperature->setMaxLength(4);
        notes = new QPlainTextEdit(&window);
        remarks = new QTextEdit(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{code, temperature, notes, remarks})
            layout->addWidget(w);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static void pasteByKey(QWidget* box, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    static void drop(QWidget* target, const QString& text)
    {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(target->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropped(QPointF(target->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    }
    static void compose(QWidget* box, const QString& text)
    {
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QCoreApplication::sendEvent(box, &composed);
    }

    QWidget window;
    QLineEdit* code = nullptr;
    QLineEdit* temperature = nullptr;
    QPlainTextEdit* notes = nullptr;
    QTextEdit* remarks = nullptr;
};

TEST_F(Boxes, ALineBoxDropsThemHoweverTheyCome)
{
    const struct {
        const char* way;
        std::function<void(QLineEdit*, const QString&)> bring;
    } ways[] = {
        {"pasted with the keys", [](QLineEdit* b, const QString& t) { pasteByKey(b, t); }},
        {"pasted from the menu", [](QLineEdit* b, const QString& t) { pasteByMenu(b, t); }},
        {"dropped", [](QLineEdit* b, const QString& t) { drop(b, t); }},
        {"composed by an input method", [](QLineEdit* b, const QString& t) { compose(b, t); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        code->clear();
        temperature->clear();
        way.bring(code, kCode);
        EXPECT_EQ(code->text(), "XD99Z");
        // The length limit counts what is kept: four characters of "38.5x".
        way.bring(temperature, kTemperature);
        EXPECT_EQ(temperature->text(), "38.5");
    }
    // Typing, and the keys that type nothing, work as before.
    code->clear();
    code->setFocus();
    QTest::keyClicks(code, "AB");
    QTest::keyClick(code, Qt::Key_Backspace);
    EXPECT_EQ(code->text(), "A");
    // A clean paste is the box's own.
    pasteByKey(code, "C1");
    EXPECT_EQ(code->text(), "AC1");
}

TEST_F(Boxes, AMultiLineBoxKeepsItsLinesAndTabsAndUndoesThePasteWhole)
{
    const QString pasted = QString::fromUtf16(u"first\u202e line\a\tend\nsecond\u2067 line\x1b");
    const QString kept = QStringLiteral("first line\tend\nsecond line");
    pasteByKey(notes, pasted);
    EXPECT_EQ(notes->toPlainText(), kept);
    notes->undo();
    EXPECT_EQ(notes->toPlainText(), QString()) << "the marks came back with the undo";

    pasteByKey(remarks, pasted);
    EXPECT_EQ(remarks->toPlainText(), kept);
    remarks->clear();
    drop(remarks->viewport(), kCode);
    EXPECT_EQ(remarks->toPlainText(), "XD99Z");
    // A box that only shows keeps what it is given.
    remarks->setReadOnly(true);
    remarks->setPlainText(kCode);
    EXPECT_EQ(remarks->toPlainText(), kCode);
}

TEST(PrintableText, DropsControlAndFormatCharactersOnly)
{
    EXPECT_EQ(printableText(kCode), "XD99Z");
    EXPECT_EQ(printableText(QString::fromUtf16(u"3N\u2067-9\u200f99\u2069\u0085\u061c")), "3N-9 99");
    EXPECT_EQ(printableText(QString::fromUtf16(u"a\tb\nc")), "ab");
    EXPECT_EQ(printableText(QString::fromUtf16(u"a\tb\nc\a"), true), QString::fromUtf16(u"a\tb\nc"));
    // Letters of right-to-left scripts and joiners are text.
    EXPECT_EQ(printableText(QString::fromUtf16(u"\u05d0\u200d\u00e9")), QString::fromUtf16(u"\u05d0\u200d\u00e9"));
}

// A single-line box takes the first line of a paste, and digits on both
// sides of a control character stay apart: neither 23 nor 29 comes of them.
TEST(PrintableText, ALineBoxTakesTheFirstLineAndNeverJoinsDigitsAcrossAnInvisibleCharacter)
{
    const struct {
        QString pasted, kept;
    } cases[] = {
        {QString::fromUtf16(u"2\n3"), "2"},
        {QString::fromUtf16(u"2\r\n"), "2"}, // a spreadsheet's cell
        {QString::fromUtf16(u"12\r\n34\r\n"), "12"},
        {QString::fromUtf16(u"2\u20283"), "2"},
        {QStringLiteral("2") + QChar(0) + QStringLiteral("9"), "2 9"},
        {QString::fromUtf16(u"2\a\x1b"
                            u"9"),
         "2 9"},
        {QString::fromUtf16(u"2\t3"), "2 3"},
        {QString::fromUtf16(u"X9\aZ"), "X9Z"}, // no digits on both sides: dropped
        // Format characters (Cf) as well: direction marks, the byte-order
        // mark, a joiner between digits, a tag beyond the first plane.
        {QString::fromUtf16(u"8\u202e"
                            u"21"),
         "8 21"},
        {QString::fromUtf16(u"1\u200f\u200e"
                            u"2"),
         "1 2"},
        {QString::fromUtf16(u"1\u2066"
                            u"2\u2069"
                            u"3"),
         "1 2 3"},
        {QString::fromUtf16(u"1\ufeff"
                            u"2"),
         "1 2"},
        {QString::fromUtf16(u"1\u200d"
                            u"2"),
         "1 2"},
        {QString::fromUtf16(u"1\U000E0041"
                            u"2"),
         "1 2"},
        {QString::fromUtf16(u"\ufeff"
                            u"12\u202e"),
         "12"}, // at an end: dropped
        {QString::fromUtf16(u"AB\u00ad"
                            u"C"),
         "ABC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printableText(c.pasted), c.kept) << c.pasted.toStdString();
    // A multi-line box keeps its lines, and its digits apart too.
    EXPECT_EQ(printableText(QString::fromUtf16(u"2\n3"), true), QString::fromUtf16(u"2\n3"));
    EXPECT_EQ(printableText(QStringLiteral("2") + QChar(0) + QStringLiteral("9"), true), "2 9");
}

TEST_F(Boxes, APasteOfDigitsAcrossALineBreakOrNulIsNeverOneNumber)
{
    pasteByKey(code, QString::fromUtf16(u"2\n3"));
    EXPECT_EQ(code->text(), "2");
    code->clear();
    pasteByMenu(code, QStringLiteral("2") + QChar(0) + QStringLiteral("9"));
    EXPECT_EQ(code->text(), "2 9");
    pasteByKey(notes, QStringLiteral("BP 12") + QChar(0) + QStringLiteral("0/80\nPR 7\a2"));
    EXPECT_EQ(notes->toPlainText(), "BP 12 0/80\nPR 7 2");
    // A direction mark between digits, as a copy from a report brings it.
    code->clear();
    pasteByKey(code, QString::fromUtf16(u"8\u202e"
                                        u"21"));
    EXPECT_EQ(code->text(), "8 21");
    notes->clear();
    pasteByKey(notes, QString::fromUtf16(u"PR 7\u200f"
                                         u"2\nT 3\ufeff"
                                         u"8"));
    EXPECT_EQ(notes->toPlainText(), "PR 7 2\nT 3 8");
}

} // namespace
