#include "controls/DateBox.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QWidgetAction>

namespace {

const QString DisplayFormat = QStringLiteral("MM/dd/yyyy");

} // namespace

DateBox::DateBox(QWidget* parent) : QLineEdit(parent)
{
    // Digits and separators only, never more than a written-out date.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/.\\-]{0,10}")), this));
    QAction* calendar = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendar->setObjectName(QStringLiteral("actCalendar"));
    calendar->setToolTip(tr("Calendar"));
    connect(calendar, &QAction::triggered, this, &DateBox::showCalendar);
}

QDate DateBox::parse(const QString& text)
{
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})([/.\\-])(\\d{1,2})\\2(\\d{4})$"));
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    const QString t = text.trimmed();
    QRegularExpressionMatch m = separated.match(t);
    if (m.hasMatch())
        return QDate(m.captured(4).toInt(), m.captured(1).toInt(), m.captured(3).toInt());
    m = digits.match(t);
    if (m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    return QDate();
}

void DateBox::setDate(const QDate& date)
{
    setText(date.isValid() ? date.toString(DisplayFormat) : QString());
}

void DateBox::showCalendar()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* calendar = new QCalendarWidget(menu);
    calendar->setObjectName(QStringLiteral("calendar"));
    if (maximumDate_.isValid())
        calendar->setMaximumDate(maximumDate_);
    const QDate shown = date();
    calendar->setSelectedDate(shown.isValid() ? shown : (maximumDate_.isValid() ? maximumDate_ : QDate::currentDate()));
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(calendar);
    menu->addAction(holder);
    connect(calendar, &QCalendarWidget::activated, menu, [this, menu](const QDate& picked) {
        setDate(picked);
        menu->close();
    });
    connect(calendar, &QCalendarWidget::clicked, menu, [this, menu](const QDate& picked) {
        setDate(picked);
        menu->close();
    });
    menu->popup(mapToGlobal(rect().bottomLeft()));
    calendar->setFocus();
}

void DateBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Entered from the keyboard or by the window, a new date is typed over the old one.
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A date typed without separators is shown as it will be used.
    const QDate d = date();
    if (d.isValid())
        setDate(d);
}
