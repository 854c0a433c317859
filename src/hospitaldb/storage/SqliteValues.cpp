#include "hospitaldb/storage/SqliteValues.h"
#include "hospitaldb/tsql/Conversions.h"

#include <sqlite3.h>

#include <cmath>

namespace hospitaldb {

namespace {

bool isDigits(const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

int num(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// "yyyy-mm-dd hh:mm:ss.fff" exactly; an invalid QDateTime otherwise.
QDateTime fromCanonical(const char* p, int n)
{
    if (n != 23 || p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':' || p[19] != '.')
        return {};
    if (!isDigits(p, 4) || !isDigits(p + 5, 2) || !isDigits(p + 8, 2) || !isDigits(p + 11, 2) || !isDigits(p + 14, 2)
        || !isDigits(p + 17, 2) || !isDigits(p + 20, 3))
        return {};
    const QDate date(num(p, 4), num(p + 5, 2), num(p + 8, 2));
    const QTime time(num(p + 11, 2), num(p + 14, 2), num(p + 17, 2), num(p + 20, 3));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

} // namespace

db::ColumnType columnType(tsql::SqlType t)
{
    switch (t) {
    case tsql::SqlType::Text: return db::ColumnType::Text;
    case tsql::SqlType::Int: return db::ColumnType::Integer;
    case tsql::SqlType::Decimal: return db::ColumnType::Decimal;
    case tsql::SqlType::Bit: return db::ColumnType::Bit;
    case tsql::SqlType::DateTime: return db::ColumnType::DateTime;
    default: return db::ColumnType::Unknown;
    }
}

db::ColumnType columnTypeOfValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString: return db::ColumnType::Text;
    case QMetaType::LongLong: return db::ColumnType::Integer;
    case QMetaType::Double: return db::ColumnType::Decimal;
    case QMetaType::Bool: return db::ColumnType::Bit;
    case QMetaType::QDateTime: return db::ColumnType::DateTime;
    default: return db::ColumnType::Unknown;
    }
}

// A whole number that a qlonglong holds; the range is checked before any
// conversion, which is undefined for a larger value.
bool isWholeLongLong(double d)
{
    return std::fabs(d) < 9.2e18 && d == std::trunc(d);
}

// One result value, typed by what the column holds.
QVariant readValue(sqlite3_stmt* st, int i, tsql::SqlType type)
{
    const int storage = sqlite3_column_type(st, i);
    if (storage == SQLITE_NULL)
        return QVariant();
    auto textOf = [&] {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return std::string_view(p ? p : "", size_t(sqlite3_column_bytes(st, i)));
    };
    auto qtext = [&] {
        const std::string_view t = textOf();
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    };
    switch (type) {
    case tsql::SqlType::Text:
        return qtext();
    case tsql::SqlType::Int:
        if (storage == SQLITE_INTEGER)
            return qlonglong(sqlite3_column_int64(st, i));
        if (storage == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(st, i);
            // A fraction in an integer column is kept rather than silently cut.
            if (isWholeLongLong(d))
                return qlonglong(d);
            return d;
        }
        if (const auto v = tsql::parseNumber(textOf(), false); v && isWholeLongLong(*v))
            return qlonglong(*v);
        return qtext();
    case tsql::SqlType::Decimal:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return sqlite3_column_double(st, i);
        if (const auto v = tsql::parseNumber(textOf(), false))
            return *v;
        return qtext();
    case tsql::SqlType::Bit:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return sqlite3_column_double(st, i) != 0.0;
        {
            const QString t = qtext().trimmed();
            if (t.compare(u"true", Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(u"false", Qt::CaseInsensitive) == 0)
                return false;
            bool ok = false;
            const double d = t.toDouble(&ok);
            return ok ? QVariant(d != 0.0) : QVariant(qtext());
        }
    case tsql::SqlType::DateTime:
        if (storage == SQLITE_TEXT) {
            const std::string_view t = textOf();
            if (QDateTime dt = fromCanonical(t.data(), int(t.size())); dt.isValid())
                return dt;
            if (const auto c = tsql::parseDateTime(t))
                return fromCanonical(c->data(), int(c->size()));
            return qtext();
        }
        break;
    default:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, i);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default: {
        const std::string_view t = textOf();
        if (QDateTime dt = fromCanonical(t.data(), int(t.size())); dt.isValid())
            return dt;
        return qtext();
    }
    }
}

void bindValue(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    QByteArray text;
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(st, index, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        return;
    case QMetaType::QDateTime:
        text = v.toDateTime().toString(kCanonicalFormat).toUtf8();
        break;
    case QMetaType::QDate:
        text = v.toDate().startOfDay().toString(kCanonicalFormat).toUtf8();
        break;
    default:
        text = v.toString().toUtf8();
    }
    sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace hospitaldb
