// The last guard of the event loop: an error escaping a handler is shown in
// the error box, and the program goes on with its next event.
#include "controls/ErrorBox.h"
#include "controls/GuardedApplication.h"
#include "db/Error.h"
#include "support/MsgBoxScript.h"
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Qt's mouse delivery is built without the clean-ups an error needs on its way
// through it: the point list of the event copy it makes for each widget it
// tries (34 bytes) is lost when the error leaves the handler, and the
// sanitizer's unwinding stops inside Qt Core before any frame a suppression
// could name. The loss is Qt's, once per error; what Qt allocates while a
// failing click is delivered is left out of the leak check, and nothing else.
struct QtDeliveryLossesIgnored {
#if defined(__SANITIZE_ADDRESS__)
    QtDeliveryLossesIgnored() { __lsan_disable(); }
    ~QtDeliveryLossesIgnored() { __lsan_enable(); }
#endif
};

// A field whose key handler fails the way a database call does.
class FailingField : public QLineEdit {
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_F2)
            throw db::Error(QStringLiteral("Timeout expired"));
        QLineEdit::keyPressEvent(event);
    }
};

TEST(GuardedApplication, AnErrorOutOfAHandlerIsShownAndTheLoopGoesOn)
{
    ASSERT_TRUE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()));
    MsgBoxScript msgbox;
    FailingField field;
    msgbox.answer(vbOK).answer(vbOK);
    QKeyEvent direct(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    EXPECT_FALSE(QCoreApplication::sendEvent(&field, &direct));
    // Through the event loop itself, as a pasted or typed key comes.
    QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    QCoreApplication::processEvents();
    EXPECT_EQ(msgbox.texts(), QStringList(2, "Timeout expired\n\nPlease notify your IT department."));
    EXPECT_EQ(msgbox.last().title, "Notification");
    EXPECT_EQ(field.text(), "a") << "the next event is delivered";
    msgbox.expectAllUsed();
}

// A button whose press fails the way a database call does.
class FailingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void mousePressEvent(QMouseEvent*) override { throw db::Error(QStringLiteral("Timeout expired")); }
};

// A click on a shown window comes through the window system and Qt's mouse
// delivery, which makes its own copies of the event on the way: the error is
// shown all the same and the next click is delivered.
TEST(GuardedApplication, AnErrorOutOfAMouseHandlerOfAShownWindowIsShownAndTheNextClickComes)
{
    MsgBoxScript msgbox;
    msgbox.answer(vbOK).answer(vbOK);
    QWidget window;
    auto* failing = new FailingButton(QStringLiteral("Post"), &window);
    failing->setGeometry(10, 10, 80, 24);
    auto* working = new QPushButton(QStringLiteral("Close"), &window);
    working->setGeometry(100, 10, 80, 24);
    int clicks = 0;
    QObject::connect(working, &QPushButton::clicked, [&] { ++clicks; });
    window.resize(200, 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        QtDeliveryLossesIgnored failingClicks;
        QTest::mouseClick(failing, Qt::LeftButton);
        QTest::mouseClick(failing, Qt::LeftButton);
    }
    QTest::mouseClick(working, Qt::LeftButton);
    EXPECT_EQ(msgbox.texts(), QStringList(2, "Timeout expired\n\nPlease notify your IT department."));
    EXPECT_EQ(clicks, 1);
    msgbox.expectAllUsed();
}

// A pasted hidden character is refused by the server whichever window saves
// it: the nurse's to mend, so a notice without the IT line, however the error
// reaches the box (the last guard shows what escapes a handler through the
// same box). Any other error keeps the line.
TEST(GuardedApplication, ARefusalTheNurseMendsIsANoticeWithoutTheITLine)
{
    const QString refusal = "The text contains a hidden character (a null character, often brought in by pasting from "
                            "another program) that cannot be saved. Please type the text again.";
    MsgBoxScript msgbox;
    msgbox.answer(vbOK).answer(vbOK).answer(vbOK).answer(vbOK);
    EXPECT_FALSE(reportErrors([&] { throw db::Error(refusal); }));
    ShowErrorMessage(std::runtime_error(refusal.toStdString()));
    EXPECT_TRUE(ShowIfUsersToMend(db::Error(refusal)));
    EXPECT_FALSE(ShowIfUsersToMend(db::Error(QStringLiteral("Timeout expired"))));
    ShowErrorMessage(QStringLiteral("Timeout expired"));
    EXPECT_EQ(msgbox.texts(), (QStringList{refusal, refusal, refusal,
                                           "Timeout expired\n\nPlease notify your IT department."}));
    for (const ShownBox& box : msgbox.shown()) {
        EXPECT_EQ(box.title, "Notification");
        EXPECT_EQ(box.icon(), vbInformation);
    }
    msgbox.expectAllUsed();
}

} // namespace
