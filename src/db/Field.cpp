#include "db/Field.h"
#include "db/Error.h"
#include "db/Text.h"
#include <cmath>
#include <limits>

namespace db {

namespace {

const QString& noCurrentRecord()
{
    static const QString text = QStringLiteral(
        "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");
    return text;
}

bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloatType(int id)
{
    return id == QMetaType::Double || id == QMetaType::Float;
}

// Rounds as VB's CLng does (half to even), clamped to the range.
long long toWhole(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r >= 9.2e18)
        return std::numeric_limits<long long>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(r);
}

// The number a text value stands for: "True" is 1, otherwise its leading
// number (0 without one).
double textNumber(const QString& s)
{
    if (s.trimmed().compare(u"True", Qt::CaseInsensitive) == 0)
        return 1;
    return text::leadingNumber(s).value_or(0);
}

} // namespace

const QVariant& Field::current() const
{
    if (!value_)
        throw Error(noCurrentRecord());
    return *value_;
}

QString Field::name() const
{
    return column_ ? column_->name : QString();
}

ColumnType Field::type() const
{
    return column_ ? column_->type : ColumnType::Unknown;
}

QVariant Field::value() const
{
    return current();
}

bool Field::isNull() const
{
    return current().isNull();
}

QString Field::text() const
{
    const QVariant& v = current();
    if (v.isNull())
        return QString();
    const int id = v.metaType().id();
    const ColumnType ct = type();
    if (id == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (ct == ColumnType::Bit && (isIntegerType(id) || isFloatType(id)))
        return v.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (id == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (id == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (isFloatType(id))
        return text::displayNumber(v.toDouble());
    if (isIntegerType(id))
        return v.toString();
    if (ct == ColumnType::DateTime && id == QMetaType::QString) {
        const QDateTime dt = text::parseDateTime(v.toString());
        if (dt.isValid())
            return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    return v.toString();
}

long long Field::toLongLong() const
{
    const QVariant& v = current();
    if (v.isNull())
        return 0;
    const int id = v.metaType().id();
    if (id == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isIntegerType(id))
        return v.toLongLong();
    if (isFloatType(id))
        return toWhole(v.toDouble());
    if (id == QMetaType::QString || id == QMetaType::QByteArray)
        return toWhole(textNumber(v.toString()));
    return 0;
}

double Field::toDouble() const
{
    const QVariant& v = current();
    if (v.isNull())
        return 0;
    const int id = v.metaType().id();
    if (id == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isIntegerType(id) || isFloatType(id))
        return v.toDouble();
    if (id == QMetaType::QString || id == QMetaType::QByteArray)
        return textNumber(v.toString());
    return 0;
}

bool Field::toBool() const
{
    const QVariant& v = current();
    if (v.isNull())
        return false;
    const int id = v.metaType().id();
    if (id == QMetaType::Bool)
        return v.toBool();
    if (isIntegerType(id))
        return v.toLongLong() != 0;
    if (isFloatType(id))
        return v.toDouble() != 0;
    if (id == QMetaType::QString || id == QMetaType::QByteArray) {
        const QString t = v.toString().trimmed();
        if (t.compare(u"True", Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(u"False", Qt::CaseInsensitive) == 0)
            return false;
        return text::leadingNumber(t).value_or(0) != 0;
    }
    return false;
}

QDateTime Field::toDateTime() const
{
    const QVariant& v = current();
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return text::parseDateTime(v.toString());
    default:
        return {};
    }
}

} // namespace db
