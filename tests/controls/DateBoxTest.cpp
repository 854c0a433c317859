// The date box: dates typed with or without separators, nothing guessed from
// a text that is no date, the calendar under its arrow.
#include "controls/DateBox.h"
#include "support/QtPrinters.h"
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

TEST(DateBox, ReadsMonthDayAndYearWithOrWithoutSeparators)
{
    const std::pair<const char*, QDate> cases[] = {
        {"12/01/2026", QDate(2026, 12, 1)}, {"12012026", QDate(2026, 12, 1)}, {"12/1/2026", QDate(2026, 12, 1)},
        {"1/9/2025", QDate(2025, 1, 9)},    {"12-20-2026", QDate(2026, 12, 20)}, {"12.20.2026", QDate(2026, 12, 20)},
        {" 12202026 ", QDate(2026, 12, 20)}, {"02/29/2024", QDate(2024, 2, 29)},
        // No date: impossible days and months, unfinished or mixed texts.
        {"02/29/2025", QDate()}, {"13/01/2026", QDate()}, {"12/32/2026", QDate()}, {"00/10/2026", QDate()},
        {"1220202", QDate()},    {"12/01/26", QDate()},   {"12/01-2026", QDate()}, {"", QDate()},
        {"122020261", QDate()},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(DateBox::parse(QString::fromLatin1(text)), date) << text;
}

TEST(DateBox, KeepsOnlyWhatADateIsWrittenWithAndShowsTheDateItGives)
{
    DateBox box;
    box.setDate(QDate(2025, 3, 8));
    EXPECT_EQ(box.text(), "03/08/2025");
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&box, "12a01x2026");
    EXPECT_EQ(box.text(), "12012026");
    EXPECT_EQ(box.date(), QDate(2026, 12, 1));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&box, &out);
    EXPECT_EQ(box.text(), "12/01/2026");

    box.setText("02/30/2026"); // no date: left as typed for the nurse to correct
    QApplication::sendEvent(&box, &out);
    EXPECT_EQ(box.text(), "02/30/2026");
    EXPECT_FALSE(box.date().isValid());
}

TEST(DateBox, TheCalendarOffersNoDayAfterTheLastAndSetsThePickedOne)
{
    DateBox box;
    box.setMaximumDate(QDate(2025, 3, 8));
    box.setDate(QDate(2025, 3, 1));
    box.showCalendar();
    auto* calendar = box.findChild<QCalendarWidget*>("calendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->maximumDate(), QDate(2025, 3, 8));
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 3, 1));
    emit calendar->clicked(QDate(2025, 3, 5));
    EXPECT_EQ(box.text(), "03/05/2025");
    QApplication::processEvents();
    EXPECT_EQ(box.findChild<QMenu*>(), nullptr); // closed and gone
}
