#pragma once
#include "db/ResultSet.h"
#include <QDateTime>
#include <memory>

namespace db {

// One value of the current row, with its column's name. Cheap to copy.
class Field {
public:
    Field() = default;
    // `owner` keeps the column and value alive (the recordset's rows) for as
    // long as the field is held. A null `value` means there is no current
    // record: the name is known, reading the value raises db::Error.
    Field(const Column* column, const QVariant* value, std::shared_ptr<const void> owner = {})
        : column_(column), value_(value), owner_(std::move(owner)) {}

    QString name() const;
    ColumnType type() const;
    QVariant value() const;     // null QVariant for SQL NULL
    bool isNull() const;
    // The value as the program shows it: "" for NULL, datetimes as
    // "yyyy-MM-dd hh:mm:ss", bits as "True"/"False", numbers without
    // needless trailing zeros.
    QString text() const;
    QString trimmed() const { return text().trimmed(); }
    long long toLongLong() const; // 0 for NULL or text that is not a number
    int toInt() const { return int(toLongLong()); }
    double toDouble() const;      // 0 for NULL or text that is not a number
    bool toBool() const;          // any non-zero number is True; "True"/"1" too
    QDateTime toDateTime() const; // invalid for NULL

private:
    const Column* column_ = nullptr;
    const QVariant* value_ = nullptr;
    std::shared_ptr<const void> owner_;

    const QVariant& current() const;
};

} // namespace db
