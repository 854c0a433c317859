#include "shell/quantityvalue.h"

#include "db/Text.h"

#include <QStringList>
#include <cmath>

QString quantityValueText(const QString& typed)
{
    const QStringList parts = typed.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 2)
        return typed;
    bool okTop = false, okBottom = false;
    // Each side as SQL Server's decimal(18, 4) takes it, then their quotient.
    const auto fourPlaces = [](double v) { return std::round(v * 10000.0) / 10000.0; };
    const double top = fourPlaces(parts[0].trimmed().toDouble(&okTop));
    const double bottom = fourPlaces(parts[1].trimmed().toDouble(&okBottom));
    if (!okTop || !okBottom || bottom == 0)
        return typed;
    return db::text::displayNumber(fourPlaces(top / bottom));
}
