// The message-box and modal-dialog seams: what production shows, and how the
// test scripts answer, record and fail.
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "support/ModalScript.h"
#include "support/MsgBoxScript.h"
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// A dialog with its own rule: OK refuses an empty name with a message box.
class TestPicker : public QDialog {
    Q_OBJECT
public:
    TestPicker()
    {
        auto* layout = new QVBoxLayout(this);
        txtName = new QLineEdit(this);
        cmdOK = new QPushButton(QStringLiteral("OK"), this);
        layout->addWidget(txtName);
        layout->addWidget(cmdOK);
        connect(cmdOK, &QPushButton::clicked, this, [this] {
            if (txtName->text().isEmpty()) {
                MsgBox(QStringLiteral("Please enter a name."), vbInformation, QStringLiteral("Notification"));
                return;
            }
            picked = txtName->text();
            accept();
        });
    }
    QLineEdit* txtName;
    QPushButton* cmdOK;
    QString picked;
};

TEST(MsgBoxScript, AnswersInOrderAndRecordsTextIconAndTitle)
{
    setProgramTitle(QStringLiteral("Coronary Care Unit"));
    MsgBoxScript script;
    script.answer(vbNo).answer(vbOK).answerInput(QStringLiteral("3"));

    EXPECT_EQ(MsgBox(QStringLiteral("Do you really want to exit?"), vbYesNo + vbQuestion + vbDefaultButton2,
                     QStringLiteral("Confirmation")),
              vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Invalid Password"), vbCritical), vbOK);
    EXPECT_EQ(InputBox(QStringLiteral("Number of copies"), QString(), QStringLiteral("1")),
              QStringLiteral("3"));

    ASSERT_EQ(script.shown().size(), 3u);
    const ShownBox& exit = script.shown()[0];
    EXPECT_EQ(exit.text, QStringLiteral("Do you really want to exit?"));
    EXPECT_EQ(exit.buttonSet(), vbYesNo);
    EXPECT_EQ(exit.icon(), vbQuestion);
    EXPECT_EQ(exit.defaultButton(), vbDefaultButton2);
    EXPECT_EQ(exit.title, QStringLiteral("Confirmation"));
    EXPECT_EQ(script.shown()[1].title, QStringLiteral("Coronary Care Unit")); // no title: the program's
    EXPECT_TRUE(script.shown()[2].input);
    EXPECT_EQ(script.shown()[2].defaultText, QStringLiteral("1"));
    EXPECT_EQ(script.unused(), 0u);
    setProgramTitle(QString());
}

TEST(MsgBoxScript, AnExplicitEmptyTitleStaysEmpty)
{
    MsgBoxScript script;
    script.answer(vbOK);
    MsgBox(QStringLiteral("x"), vbOKOnly, QStringLiteral(""));
    EXPECT_EQ(script.last().title, QString());
}

// Every way a script can be wrong fails the test and never waits.
TEST(MsgBoxScript, UnscriptedBoxFailsAndIsAnsweredAsClosed)
{
    const std::pair<int, int> cases[] = {{vbYesNo, vbNo},
                                         {vbOKCancel, vbCancel},
                                         {vbYesNoCancel, vbCancel},
                                         {vbOKOnly, vbOK},
                                         {vbAbortRetryIgnore, vbAbort}};
    for (auto [buttons, closed] : cases) {
        static int flags;
        static int answer;
        flags = buttons;
        EXPECT_NONFATAL_FAILURE(
            {
                MsgBoxScript script;
                answer = MsgBox(QStringLiteral("Save?"), flags);
            },
            "Unexpected message box \"Save?\"");
        EXPECT_EQ(answer, closed) << "buttons " << buttons;
    }
}

TEST(MsgBoxScript, MistakesInTheScriptFail)
{
    EXPECT_NONFATAL_FAILURE(
        {
            MsgBoxScript script;
            script.answer(vbYes);
            MsgBox(QStringLiteral("Saved."), vbInformation);
        },
        "vbYes is not a button of the box");
    EXPECT_NONFATAL_FAILURE(
        {
            MsgBoxScript script;
            script.answer(vbOK);
            InputBox(QStringLiteral("Copies"));
        },
        "where a message box was scripted");
    EXPECT_NONFATAL_FAILURE(
        {
            MsgBoxScript script;
            script.answer(vbYes).answer(vbNo);
            MsgBox(QStringLiteral("Save?"), vbYesNo);
            script.expectAllUsed();
        },
        "1 scripted message-box answer(s) were never used");
}

TEST(MsgBoxScript, BoxesOutsideAnyScriptFailTheTest)
{
    EXPECT_NONFATAL_FAILURE(MsgBox(QStringLiteral("Stray")), "Message box shown without a MsgBoxScript");
}

// The real box: buttons, icon, default button and the answer of the button pressed.
TEST(MsgBox, ShowsTheButtonsIconAndDefaultItWasAskedFor)
{
    struct Case {
        int flags;
        std::vector<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton press;
        int expected;
    };
    const Case cases[] = {
        {vbYesNo + vbQuestion + vbDefaultButton2,
         {QMessageBox::Yes, QMessageBox::No},
         QMessageBox::No,
         QMessageBox::Question,
         QMessageBox::No,
         vbNo},
        {vbOKOnly + vbCritical,
         {QMessageBox::Ok},
         QMessageBox::Ok,
         QMessageBox::Critical,
         QMessageBox::Ok,
         vbOK},
        {vbYesNoCancel + vbExclamation + vbDefaultButton3,
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         QMessageBox::Cancel,
         QMessageBox::Warning,
         QMessageBox::Yes,
         vbYes},
        {vbRetryCancel + vbInformation,
         {QMessageBox::Retry, QMessageBox::Cancel},
         QMessageBox::Retry,
         QMessageBox::Information,
         QMessageBox::Cancel,
         vbCancel},
    };
    const MsgBoxHook guard = setMsgBoxHook(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        QString shownText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shownText = box->text();
            std::vector<QMessageBox::StandardButton> buttons;
            for (QAbstractButton* b : box->buttons())
                buttons.push_back(box->standardButton(b));
            std::sort(buttons.begin(), buttons.end());
            std::vector<QMessageBox::StandardButton> expected = c.buttons;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(buttons, expected);
            EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton);
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirmation"));
            box->button(c.press)->click();
        });
        EXPECT_EQ(MsgBox(QStringLiteral("Line one\r\nLine two"), c.flags, QStringLiteral("Confirmation")),
                  c.expected);
        EXPECT_EQ(shownText, QStringLiteral("Line one\nLine two"));
    }
    setMsgBoxHook(guard);
}

TEST(ModalScript, TheHandlerDrivesTheDialogsOwnCode)
{
    MsgBoxScript boxes;
    ModalScript modal;
    boxes.answer(vbOK);
    modal.on<TestPicker>([](TestPicker& d) {
        d.cmdOK->click(); // refused: the dialog's own message, and it stays open
        EXPECT_TRUE(d.isVisible());
        QTest::keyClicks(d.txtName, QStringLiteral("ward 3"));
        d.cmdOK->click();
    });
    TestPicker picker;
    EXPECT_EQ(showModal(picker), QDialog::Accepted);
    EXPECT_EQ(picker.picked, QStringLiteral("ward 3"));
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Please enter a name.")});
    EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TestPicker")});
}

TEST(ModalScript, OneShotHandlersComeBeforeTheStandingOne)
{
    ModalScript modal;
    QStringList order;
    modal.on(QStringLiteral("TestPicker"), [&](QDialog& d) {
        order << QStringLiteral("standing");
        d.reject();
    });
    modal.once(QStringLiteral("picker2"), [&](QDialog& d) { // by object name
        order << QStringLiteral("once");
        d.accept();
    });
    TestPicker a;
    a.setObjectName(QStringLiteral("picker2"));
    EXPECT_EQ(showModal(a), QDialog::Accepted);
    EXPECT_EQ(showModal(a), QDialog::Rejected);
    EXPECT_EQ(order, (QStringList{QStringLiteral("once"), QStringLiteral("standing")}));
}

TEST(ModalScript, UnscriptedOrUnclosedDialogsFailWithoutBlocking)
{
    static int result = -1;
    static bool wasShown = true;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modal;
            TestPicker d;
            result = showModal(d);
            wasShown = d.isVisible();
        },
        "Unscripted modal dialog TestPicker");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(wasShown);

    static bool stillOpen = true;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modal;
            modal.on(QStringLiteral("TestPicker"), [](QDialog&) {});
            TestPicker d;
            result = showModal(d);
            stillOpen = d.isVisible();
        },
        "TestPicker was still open after its script");
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(stillOpen);

    EXPECT_NONFATAL_FAILURE(
        {
            ModalScript modal;
            modal.once(QStringLiteral("TestPicker"), [](QDialog& d) { d.accept(); });
            modal.expectAllUsed();
        },
        "1 scripted showing(s) of TestPicker never happened");
}

#include "DialogSeamsTest.moc"
