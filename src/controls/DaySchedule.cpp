#include "controls/DaySchedule.h"

#include <QMouseEvent>
#include <QPainter>

DaySchedule::DaySchedule(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    timeFont_ = font();
    roomFont_ = font();
    relayout();
}

void DaySchedule::clearRooms()
{
    rooms_.clear();
    relayout();
}

void DaySchedule::addRoom(const QString& name)
{
    rooms_ << name;
    relayout();
}

void DaySchedule::setDayStartTime(const QTime& start)
{
    dayStart_ = start;
    update();
}

void DaySchedule::setDayLength(int hours)
{
    dayLength_ = qBound(1, hours, 24);
    relayout();
}

void DaySchedule::setScheduleIncrement(int minutes)
{
    increment_ = qBound(1, minutes, 24 * 60);
    relayout();
}

void DaySchedule::clearEntries()
{
    entries_.clear();
    current_ = -1;
    update();
}

void DaySchedule::addEntry(const Entry& entry)
{
    entries_ << entry;
    update();
}

const DaySchedule::Entry* DaySchedule::currentEntry() const
{
    return current_ >= 0 && current_ < entries_.size() ? &entries_[current_] : nullptr;
}

void DaySchedule::pickEntry(int index)
{
    current_ = index >= 0 && index < entries_.size() ? index : -1;
    update();
    emit entryPicked(current_);
}

void DaySchedule::setTimeFont(const QFont& font)
{
    timeFont_ = font;
    update();
}

void DaySchedule::setRoomFont(const QFont& font)
{
    roomFont_ = font;
    update();
}

int DaySchedule::rowCount() const
{
    return (dayLength_ * 60 + increment_ - 1) / increment_;
}

QSize DaySchedule::sizeHint() const
{
    return {kTimeWidth + int(qMax<qsizetype>(1, rooms_.size())) * kColumnWidth + 1, (rowCount() + 1) * kRowHeight + 1};
}

void DaySchedule::relayout()
{
    setMinimumSize(sizeHint());
    updateGeometry();
    update();
}

QRect DaySchedule::entryRect(const Entry& entry) const
{
    const int column = int(rooms_.indexOf(entry.room));
    if (column < 0)
        return {};
    const int fromStart = dayStart_.secsTo(entry.start.time()) / 60;
    const int top = kRowHeight + fromStart * kRowHeight / increment_;
    const int height = qMax(kRowHeight / 2, entry.length * kRowHeight / increment_);
    return QRect(kTimeWidth + column * kColumnWidth + 2, top + 1, kColumnWidth - 4, height - 2);
}

void DaySchedule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int rows = rowCount();
    const int right = kTimeWidth + int(rooms_.size()) * kColumnWidth;
    // Room headings.
    painter.setFont(roomFont_);
    painter.fillRect(QRect(0, 0, right, kRowHeight), QColor(0xD4, 0xD0, 0xC8));
    for (int c = 0; c < rooms_.size(); ++c)
        painter.drawText(QRect(kTimeWidth + c * kColumnWidth, 0, kColumnWidth, kRowHeight),
                         Qt::AlignCenter | Qt::TextSingleLine, rooms_[c]);
    // Time rows: a time at each full hour, a line at each increment.
    painter.setFont(timeFont_);
    for (int r = 0; r <= rows; ++r) {
        const int y = kRowHeight + r * kRowHeight;
        painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        painter.drawLine(kTimeWidth, y, right, y);
        const QTime t = dayStart_.addSecs(r * increment_ * 60);
        if (r < rows && t.minute() == 0 && (r == 0 || dayStart_.addSecs((r - 1) * increment_ * 60).hour() != t.hour())) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, y, kTimeWidth - 4, kRowHeight), Qt::AlignRight | Qt::AlignVCenter,
                             t.toString(QStringLiteral("h:mm AP")));
        }
    }
    painter.setPen(QColor(0x80, 0x80, 0x80));
    for (int c = 0; c <= rooms_.size(); ++c)
        painter.drawLine(kTimeWidth + c * kColumnWidth, 0, kTimeWidth + c * kColumnWidth, kRowHeight * (rows + 1));
    // Entries.
    painter.setFont(font());
    for (int i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const QRect box = entryRect(e);
        if (box.isEmpty())
            continue;
        painter.fillRect(box, i == current_ ? QColor(0xFF, 0xE0, 0x90) : QColor(0xE8, 0xF0, 0xFF));
        painter.setPen(Qt::darkBlue);
        painter.drawRect(box);
        painter.setPen(Qt::black);
        const QString label = e.category.isEmpty() ? e.text : e.text + QStringLiteral(" [") + e.category + u']';
        painter.drawText(box.adjusted(3, 2, -3, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label);
    }
}

void DaySchedule::mousePressEvent(QMouseEvent* event)
{
    for (int i = int(entries_.size()) - 1; i >= 0; --i)
        if (entryRect(entries_[i]).contains(event->position().toPoint())) {
            pickEntry(i);
            return;
        }
    pickEntry(-1);
}
