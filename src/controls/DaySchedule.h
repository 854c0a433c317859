#pragma once
// A read-only day view of rooms and timed entries: the rooms side by side as
// columns, one row per increment of the day from its start time, each entry
// a block in its room from its start for its length with its text and
// category. Clicking a block picks it (entryPicked with its index; a click
// beside every block picks none, -1). Day length is in hours, the increment
// and an entry's length in minutes.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTime>
#include <QWidget>

class DaySchedule : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QString key;
        QDate date;
        QString room;
        QDateTime start;
        int length = 0; // minutes
        QString text;
        QString category;
    };

    explicit DaySchedule(QWidget* parent = nullptr);

    void clearRooms();
    void addRoom(const QString& name);
    const QStringList& rooms() const { return rooms_; }

    void setDayStartTime(const QTime& start);
    QTime dayStartTime() const { return dayStart_; }
    void setDayLength(int hours);
    int dayLength() const { return dayLength_; }
    void setScheduleIncrement(int minutes);
    int scheduleIncrement() const { return increment_; }

    void clearEntries();
    void addEntry(const Entry& entry);
    const QList<Entry>& entries() const { return entries_; }

    // The entry picked last; null when none is (or it was cleared since).
    const Entry* currentEntry() const;
    // Picks entry `index` (-1: none) as a click on it does.
    void pickEntry(int index);

    // Fonts of the entries' texts, of the times and of the room headings.
    void setTimeFont(const QFont& font);
    void setRoomFont(const QFont& font);

    QSize sizeHint() const override;

signals:
    void entryPicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect entryRect(const Entry& entry) const;
    int rowCount() const;
    void relayout();

    QStringList rooms_;
    QList<Entry> entries_;
    QTime dayStart_{7, 0};
    int dayLength_ = 12;
    int increment_ = 6;
    int current_ = -1;
    QFont timeFont_;
    QFont roomFont_;

    static constexpr int kColumnWidth = 150;
    static constexpr int kRowHeight = 24;
    static constexpr int kTimeWidth = 90;
};
