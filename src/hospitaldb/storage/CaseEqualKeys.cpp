#include "hospitaldb/storage/CaseEqualKeys.h"
#include "hospitaldb/tsql/Conversions.h"
#include <sqlite3.h>
#include <algorithm>

namespace hospitaldb {

namespace {

// The rows of a query, each column as text (NULL as a null QString).
QList<QStringList> rowsOf(sqlite3* db, const std::string& sql)
{
    QList<QStringList> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return rows;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            row << (sqlite3_column_type(st, i) == SQLITE_NULL
                        ? QString()
                        : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
        rows << row;
    }
    sqlite3_finalize(st);
    return rows;
}

std::string quoted(const QString& name)
{
    return '"' + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toStdString() + '"';
}

std::string literal(const QString& value)
{
    return '\'' + QString(value).replace(QLatin1Char('\''), QStringLiteral("''")).toStdString() + '\'';
}

struct KeyColumn {
    QString name;
    QString collation;
};

// The key columns of an index, empty when one of them is an expression.
std::vector<KeyColumn> keyColumns(sqlite3* db, const std::string& schema, const QString& index)
{
    std::vector<KeyColumn> keys;
    for (const QStringList& c : rowsOf(db, "SELECT name, coll FROM pragma_index_xinfo(" + literal(index) + ", "
                                               + literal(QString::fromStdString(schema)) + ") WHERE key = 1 ORDER BY seqno")) {
        if (c[0].isNull())
            return {};
        keys.push_back({c[0], c[1]});
    }
    return keys;
}

} // namespace

std::vector<EqualKeys> caseEqualKeys(sqlite3* db, const std::vector<std::pair<QString, std::string>>& databases)
{
    std::vector<EqualKeys> found;
    for (const auto& [database, schema] : databases) {
        const QString schemaName = QString::fromStdString(schema);
        const auto indexes = rowsOf(db, "SELECT m.name, l.name FROM " + quoted(schemaName) + ".sqlite_master AS m, "
                                            "pragma_index_list(m.name, " + literal(schemaName) + ") AS l "
                                            "WHERE m.type = 'table' AND l.\"unique\" = 1 AND l.partial = 0 "
                                            "ORDER BY m.name, l.name");
        for (const QStringList& index : indexes) {
            const std::vector<KeyColumn> keys = keyColumns(db, schema, index[1]);
            if (keys.empty() || std::none_of(keys.begin(), keys.end(), [](const KeyColumn& k) {
                    return k.collation.compare(QLatin1String(tsql::kCollation), Qt::CaseInsensitive) == 0;
                }))
                continue;
            // Without the index, which may be out of order: the grouping
            // sorts under each column's collation anew.
            std::string grouped, notNull;
            for (const KeyColumn& k : keys) {
                grouped += (grouped.empty() ? "" : ", ") + quoted(k.name) + " COLLATE " + quoted(k.collation);
                notNull += (notNull.empty() ? "" : " AND ") + quoted(k.name) + " IS NOT NULL";
            }
            const std::string from = " FROM " + quoted(schemaName) + '.' + quoted(index[0]) + " NOT INDEXED ";
            for (const QStringList& key :
                 rowsOf(db, "SELECT " + grouped + from + "WHERE " + notNull + " GROUP BY " + grouped + " HAVING count(*) > 1")) {
                std::string same, stored;
                for (size_t i = 0; i < keys.size(); ++i) {
                    same += (i ? " AND " : "") + quoted(keys[i].name) + " = " + literal(key[int(i)]) + " COLLATE "
                            + quoted(keys[i].collation);
                    stored += (i ? ", " : "") + quoted(keys[i].name) + " COLLATE BINARY";
                }
                EqualKeys e{database, index[0], {}, rowsOf(db, "SELECT DISTINCT " + stored + from + "WHERE " + same
                                                                   + " ORDER BY " + stored)};
                for (const KeyColumn& k : keys)
                    e.columns << k.name;
                found.push_back(std::move(e));
            }
        }
    }
    return found;
}

QString caseEqualKeysMessage(const std::vector<EqualKeys>& found)
{
    constexpr size_t kShown = 10; // a message box, not a report
    QStringList lines;
    for (size_t i = 0; i < found.size() && i < kShown; ++i) {
        const EqualKeys& e = found[i];
        QStringList values;
        for (const QStringList& v : e.values) {
            QStringList parts;
            for (const QString& p : v)
                parts << QLatin1Char('"') + p + QLatin1Char('"');
            values << (parts.size() == 1 ? parts.front() : QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
        lines << QStringLiteral("- %1..%2 (%3): %4")
                     .arg(e.database, e.table, e.columns.join(QStringLiteral(", ")), values.join(QStringLiteral(" and ")));
    }
    if (found.size() > kShown)
        lines << QStringLiteral("- and %1 more").arg(found.size() - kShown);
    return QStringLiteral("The data folder holds keys that differ only in the case of a letter such as Š and š, which "
                          "SQL Server takes as the same key, and its indexes cannot be rebuilt for this version while it "
                          "does:\n%1\nNothing in the folder was changed. Have the hospital's IT staff give one row of "
                          "each pair another key (the earlier version of the program still opens the folder as it is), "
                          "then start the program again.")
        .arg(lines.join(QLatin1Char('\n')));
}

} // namespace hospitaldb
