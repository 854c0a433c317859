#include "medication/MedicationNumbers.h"

#include "db/Text.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

double number(const QString& text)
{
    return db::text::leadingNumber(text).value_or(0);
}

QString signedNumberText(double value)
{
    const QString text = db::text::displayNumber(value);
    return value < 0 ? text : QLatin1Char(' ') + text;
}

double availableQuantity(const QString& posted, const QString& administered)
{
    return db::text::displayNumber(number(posted) - number(administered)).toDouble();
}

std::optional<double> plainQuantity(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral(R"(^\s*(\d+(\.\d*)?|\.\d+)\s*$)"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    return db::text::leadingNumber(text).value_or(0); // too long for a double: infinite, too large
}

QString quantityTooLarge(double quantity, double amount)
{
    if (!db::text::fitsQuantityColumn(quantity))
        return QStringLiteral("The quantity is too large. A quantity must be less than 100000000000000.");
    if (!db::text::fitsMoneyColumn(amount))
        return QStringLiteral("The amount of this quantity is too large. Please enter a smaller quantity.");
    return QString();
}

QString patternNumber(double value, bool fixedDecimals, bool leadingZero)
{
    QString digits = db::text::fixedDecimal(value, 2);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    QString fraction = digits.section(QLatin1Char('.'), 1, 1);
    if (!fixedDecimals)
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    if (whole == QLatin1String("0") && !leadingZero)
        whole.clear();
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + fraction;
}

QString amountText(double value)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return db::text::fixedDecimal(value, 2, english);
}
