#pragma once
// Readable Qt values in GoogleTest failure messages.
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QDateTime& t, std::ostream* os)
{
    *os << (t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString()
                        : std::string("(invalid)"));
}

inline void PrintTo(const QVariant& v, std::ostream* os)
{
    if (v.isNull())
        *os << "NULL";
    else
        *os << v.typeName() << ' ' << '"' << v.toString().toStdString() << '"';
}
