// Twips and colours as the windows are described.
#include "controls/TitleRoom.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "support/QtPrinters.h"
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

TEST(Twips, FifteenToAPixel)
{
    const std::pair<int, int> cases[] = {{0, 0},     {15, 1},     {7, 0},      {8, 1},
                                         {1440, 96}, {2505, 167}, {4155, 277}, {-30, -2}};
    for (auto [tw, px] : cases) {
        SCOPED_TRACE(tw);
        EXPECT_EQ(twips(tw), px);
    }
    EXPECT_EQ(toTwips(96), 1440);
    QWidget w;
    setTwipsGeometry(w, 150, 180, 585, 555);
    EXPECT_EQ(w.geometry(), QRect(10, 12, 39, 37));
}

TEST(VbColor, BlueGreenRedAndSystemColours)
{
    const QPalette p = QApplication::palette();
    const std::pair<quint32, QColor> cases[] = {
        {0x000000FFu, QColor(255, 0, 0)}, // red sits in the low byte
        {0x00FF0000u, QColor(0, 0, 255)},
        {0x00835936u, QColor(0x36, 0x59, 0x83)}, // the main window's background
        {0x00C0FFC0u, QColor(0xC0, 0xFF, 0xC0)},
        {0u, QColor(0, 0, 0)},
        {0x8000000Fu, p.color(QPalette::Button)}, // button face
        {0x80000008u, p.color(QPalette::Text)},   // window text
        {0x80000005u, p.color(QPalette::Base)},   // window background
        {0x8000000Du, p.color(QPalette::Active, QPalette::Highlight)},
        {0x80000017u, p.color(QPalette::ToolTipText)},
    };
    for (auto [value, colour] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(vbColor(value), colour);
    }
    EXPECT_TRUE(isSystemColor(0x80000012u));
    EXPECT_FALSE(isSystemColor(0x00FFFFFFu));
}

TEST(VbColor, ControlColoursLeaveDisabledTextGrey)
{
    QLineEdit box;
    const QColor disabledText = box.palette().color(QPalette::Disabled, QPalette::Text);
    setBackColor(box, 0x00FFFFC0u);
    setForeColor(box, 0x00FF0000u);
    EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Base), QColor(0xC0, 0xFF, 0xFF));
    EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(box.palette().color(QPalette::Inactive, QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(box.palette().color(QPalette::Disabled, QPalette::Text), disabledText);
}

TEST(TitleRoom, ADialogNarrowerThanItsTitleGrowsAndKeepsItsContentsInTheMiddle)
{
    QDialog dialog;
    dialog.setWindowTitle("Please Enter the Missing Information");
    dialog.setFixedSize(200, 100);
    auto* box = new QLineEdit(&dialog);
    box->setGeometry(20, 10, 160, 20);
    const int need = titleBarWidth(dialog);
    ASSERT_GT(need, 200);
    giveTitleRoom(dialog);
    EXPECT_EQ(dialog.width(), need);
    EXPECT_EQ(dialog.minimumWidth(), dialog.maximumWidth()); // still of a fixed size
    EXPECT_EQ(box->x(), 20 + (need - 200) / 2);
    giveTitleRoom(dialog); // wide enough now: nothing moves again
    EXPECT_EQ(box->x(), 20 + (need - 200) / 2);

    // Watched, a dialog gets its room as it shows.
    giveTitlesRoom();
    QDialog shown;
    shown.setWindowTitle("Height and Weight Entry");
    shown.setFixedSize(100, 50);
    shown.show();
    EXPECT_EQ(shown.width(), titleBarWidth(shown));
}

// The message box takes its own size as it shows, after the watch has seen
// it show, and again on each layout request: it keeps the room for its title.
TEST(TitleRoom, AQuestionKeepsTheRoomForItsTitleOnceShown)
{
    giveTitlesRoom();
    QMessageBox box(QMessageBox::Question, "Confirmation", "Is it Stat/Holiday?", QMessageBox::Yes | QMessageBox::No);
    const int need = titleBarWidth(box);
    box.show();
    QApplication::processEvents();
    EXPECT_GE(box.width(), need);
    QApplication::postEvent(&box, new QEvent(QEvent::LayoutRequest));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_GE(box.width(), need);
}
