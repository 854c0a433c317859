#include "components/PersonName.h"

QString personName(const QString& last, const QString& first, const QString& middle)
{
    const QString l = last.trimmed(), f = first.trimmed(), m = middle.trimmed();
    const QString given = f.isEmpty() ? m : m.isEmpty() ? f : f + QLatin1Char(' ') + m;
    if (l.isEmpty())
        return given;
    return given.isEmpty() ? l : l + QStringLiteral(", ") + given;
}
