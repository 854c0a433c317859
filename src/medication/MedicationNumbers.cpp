#include "medication/MedicationNumbers.h"

#include "db/Text.h"

#include <QLocale>
#include <QRegularExpression>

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
    return text.trimmed().toDouble();
}

QString amountText(double value)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(value, 'f', 2);
}
