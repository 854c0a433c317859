#pragma once
// A date box: the nurse types the date, with or without separators
// ("12/01/2026", "12/1/2026", "12012026" are all the first of December 2026),
// or picks it from the calendar under the box's arrow. What the box shows is
// what it gives: a text that is no date gives no date, never a guess.
#include <QDate>
#include <QLineEdit>

class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date the box shows; invalid when its text is not a date.
    QDate date() const { return parse(text()); }
    void setDate(const QDate& date);
    // The last day the calendar offers; a typed later day is the caller's to refuse.
    QDate maximumDate() const { return maximumDate_; }
    void setMaximumDate(const QDate& date) { maximumDate_ = date; }

    // Month, day and four-digit year, separated by "/", "-" or "." or
    // written as eight digits; an invalid date for anything else.
    static QDate parse(const QString& text);

    void showCalendar();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QDate maximumDate_;
};
