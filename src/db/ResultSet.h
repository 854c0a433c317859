#pragma once
#include <QString>
#include <QVariant>
#include <vector>

namespace db {

// What a column holds, as far as the client cares. DateTime values arrive as
// QDateTime, Bit values as bool, Integer as qlonglong, Decimal as double.
enum class ColumnType { Unknown, Text, Integer, Decimal, Bit, DateTime };

struct Column {
    QString name; // as SQL Server names it: the alias, the column name, or "" for an unnamed expression
    ColumnType type = ColumnType::Unknown;
};

using Row = std::vector<QVariant>; // a null QVariant is SQL NULL

// A fully fetched result (client-side cursor): columns in select-list order.
struct ResultSet {
    std::vector<Column> columns;
    std::vector<Row> rows;
    long long recordsAffected = -1; // for INSERT/UPDATE/DELETE; -1 when not applicable
    bool hasRows = false;           // true when the statement produced a result set (even an empty one)
};

} // namespace db
