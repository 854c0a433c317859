// The announcement character: nothing before it is loaded, the balloon shows
// what it says in order, Stop and Hide silence it, a double click names it.
#include "controls/Announcer.h"
#include "support/QtPrinters.h"
#include <QLabel>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

TEST(Announcer, DoesNothingUntilLoaded)
{
    Announcer a;
    a.Show();
    a.Speak(QStringLiteral("Hello"));
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(a.balloonText(), QString());
}

TEST(Announcer, ShowsWhatItSaysInTurnAndStops)
{
    QWidget main;
    main.resize(800, 600);
    main.show();
    Announcer a(&main);
    a.Load(QStringLiteral("genie"));
    a.Show();
    a.setLanguageID(1033);
    a.Play(QStringLiteral("announce"));
    a.Speak(QStringLiteral("There are available patients ready to be discharge!"));
    a.Speak(QStringLiteral(" Double click me to view the list!"));
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(a.hasVoice()); // tests never talk
    EXPECT_EQ(a.balloonText(), QStringLiteral("There are available patients ready to be discharge!"));
    EXPECT_EQ(a.pending(), QStringList{QStringLiteral(" Double click me to view the list!")});

    a.Stop();
    EXPECT_EQ(a.balloonText(), QString());
    EXPECT_TRUE(a.pending().isEmpty());
    a.Hide();
    EXPECT_FALSE(a.isVisible());
}

TEST(Announcer, TheNextSentenceFollowsOnItsOwn)
{
    Announcer a;
    a.Load(QStringLiteral("genie"));
    a.Speak(QStringLiteral("first"));
    a.Speak(QStringLiteral("second"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.balloonText() == QStringLiteral("second"); }, 6000));
    EXPECT_TRUE(a.pending().isEmpty());
    a.Speak(QStringLiteral("third")); // waits for "second" to have its time
    EXPECT_EQ(a.balloonText(), QStringLiteral("second"));
    EXPECT_EQ(a.pending(), QStringList{QStringLiteral("third")});
}

TEST(Announcer, RepeatedRemindersDoNotPileUpWithoutEnd)
{
    Announcer a;
    a.Load(QStringLiteral("genie"));
    for (int i = 0; i < 100; ++i)
        a.Speak(QString::number(i));
    EXPECT_EQ(a.balloonText(), QStringLiteral("0"));
    EXPECT_LE(a.pending().size(), 16);
    EXPECT_EQ(a.pending().back(), QStringLiteral("99")); // the newest is kept
}

TEST(Announcer, ADoubleClickNamesTheCharacter)
{
    Announcer a;
    a.Load(QStringLiteral("genie"));
    a.Show();
    QStringList clicked;
    QObject::connect(&a, &Announcer::DblClick, [&](const QString& id) { clicked << id; });
    QTest::mouseDClick(&a, Qt::LeftButton, {}, a.rect().center());
    EXPECT_EQ(clicked, QStringList{QStringLiteral("genie")});
}

// The character in the main window's toolbar, announcing a discharge.
class AnnouncerInAStrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        main.resize(1000, 600);
        strip = new QWidget(&main);
        strip->setGeometry(0, 0, 800, 56);
        main.show();
        a = new Announcer(strip);
        a->Load(QStringLiteral("genie"));
        a->Show();
        a->Speak(QStringLiteral("There are available patients ready to be discharge!"));
        a->Speak(QStringLiteral(" Double click me to view the list!"));
    }
    QWidget main;
    QWidget* strip = nullptr;
    Announcer* a = nullptr;
};

TEST_F(AnnouncerInAStrip, StandsAtTheRightEndOfItsStripAndFollowsIt)
{
    EXPECT_TRUE(a->isVisible());
    EXPECT_TRUE(strip->rect().contains(a->geometry()));
    EXPECT_GE(a->geometry().right(), 790);
    strip->resize(1000, 56);
    EXPECT_TRUE(strip->rect().contains(a->geometry()));
    EXPECT_GE(a->geometry().right(), 990);
    // The whole sentence shows in the balloon.
    const QLabel* balloon = a->findChild<QLabel*>(QStringLiteral("lblBalloon"));
    ASSERT_NE(balloon, nullptr);
    EXPECT_LE(balloon->heightForWidth(balloon->width()), balloon->height());
}

TEST_F(AnnouncerInAStrip, TheBalloonIsDismissedAndTheNextSentenceBringsItBack)
{
    const int withBalloon = a->width();
    a->cmdDismiss->click();
    EXPECT_FALSE(a->balloonShown());
    EXPECT_EQ(a->balloonText(), QString());
    EXPECT_TRUE(a->pending().isEmpty());
    EXPECT_TRUE(a->isVisible()); // the figure stays, a double click away from the list
    EXPECT_LT(a->width(), withBalloon);
    EXPECT_GE(a->geometry().right(), 790);

    a->Speak(QStringLiteral("There are available patients ready to be discharge!"));
    EXPECT_TRUE(a->balloonShown());
    EXPECT_EQ(a->width(), withBalloon);
}
