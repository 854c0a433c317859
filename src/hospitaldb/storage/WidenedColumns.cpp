#include "hospitaldb/storage/WidenedColumns.h"
#include <QRegularExpression>
#include <QString>
#include <map>
#include <unordered_map>
#include <sqlite3.h>

namespace hospitaldb {

namespace {

// "varchar(100)" -> ("varchar", 100); anything else -> ("", -1).
std::pair<QString, int> widthOf(const QString& type)
{
    static const QRegularExpression sized(QStringLiteral(R"(^\s*(n?(?:var)?char)\s*\(\s*(\d+)\s*\)\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = sized.match(type);
    if (!m.hasMatch())
        return {QString(), -1};
    return {m.captured(1).toLower(), m.captured(2).toInt()};
}

std::vector<std::vector<QString>> rows(sqlite3* db, const std::string& sql, int columns)
{
    std::vector<std::vector<QString>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QString> row;
        for (int i = 0; i < columns; ++i)
            row.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
        out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return out;
}

std::string quoted(const QString& name)
{
    return "\"" + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")).toStdString() + "\"";
}

} // namespace

std::string widenColumns(sqlite3* db, const std::string& schema, const std::vector<DeclaredColumn>& wanted)
{
    // "table.column" (lower case) -> the width this version declares, for
    // the (var)char columns only: looked up once per column of the file.
    std::unordered_map<QString, std::pair<QString, const DeclaredColumn*>> sized;
    for (const DeclaredColumn& c : wanted)
        if (const auto [kind, width] = widthOf(QString::fromStdString(c.type)); width >= 0)
            sized.emplace((QString::fromStdString(c.table) + QLatin1Char('.') + QString::fromStdString(c.name)).toLower(),
                          std::pair(kind, &c));
    // table (lower case) -> column (lower case) -> the wider type
    std::map<QString, std::map<QString, QString>> widen;
    const std::string sql = "SELECT m.name, c.name, c.type, lower(m.name) || '.' || lower(c.name) FROM \"" + schema
                            + "\".sqlite_master AS m, pragma_table_info(m.name, '" + schema
                            + "') AS c WHERE m.type = 'table'";
    std::map<QString, QString> tableNames; // lower case -> as the file spells it
    for (const auto& row : rows(db, sql, 4)) {
        const auto declared = sized.find(row[3]);
        if (declared == sized.end())
            continue;
        const auto [kind, width] = widthOf(row[2]);
        const auto [wantedKind, c] = declared->second;
        // Only ever wider, of the same kind: a narrower width would refuse stored rows.
        if (width >= 0 && wantedKind == kind && widthOf(QString::fromStdString(c->type)).second > width) {
            widen[row[0].toLower()][row[1].toLower()] = QString::fromStdString(c->type);
            tableNames[row[0].toLower()] = row[0];
        }
    }
    std::string out;
    for (const auto& [table, columns] : widen) {
        const QString name = tableNames[table];
        const auto defs = rows(db,
                               "SELECT type, sql FROM \"" + schema + "\".sqlite_master WHERE lower(tbl_name) = '"
                                   + table.toStdString() + "' AND sql IS NOT NULL ORDER BY type = 'table' DESC",
                               2);
        if (defs.empty() || defs.front()[0] != QLatin1String("table"))
            continue;
        QString create = defs.front()[1];
        for (const auto& [column, type] : columns) {
            // The column's name (bare, quoted or bracketed, after the comments
            // the file keeps) and its declared (var)char width.
            const QRegularExpression def(
                QStringLiteral(R"(([(,]\s*(?:(?:--[^\n]*\n|/\*[\s\S]*?\*/)\s*)*["`\[]?%1["`\]]?\s+)n?(?:var)?char\s*\(\s*\d+\s*\))")
                    .arg(QRegularExpression::escape(column)),
                QRegularExpression::CaseInsensitiveOption);
            create.replace(def, QStringLiteral("\\1") + type);
        }
        static const QRegularExpression head(QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(?:"[^"]+"|\[[^\]]+\]|`[^`]+`|\S+?)\s*\()"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QString fresh = QStringLiteral("nsc_widen_") + name;
        create.replace(head, QStringLiteral("CREATE TABLE \"%1\".%2 (")
                                 .arg(QString::fromStdString(schema), QString::fromStdString(quoted(fresh))));
        const std::string from = "\"" + schema + "\"." + quoted(name);
        out += create.toStdString() + ";\n";
        out += "INSERT INTO \"" + schema + "\"." + quoted(fresh) + " SELECT * FROM " + from + ";\n";
        out += "DROP TABLE " + from + ";\n";
        out += "ALTER TABLE \"" + schema + "\"." + quoted(fresh) + " RENAME TO " + quoted(name) + ";\n";
        // The table's indexes and triggers went with it: made again as they
        // were, in the same file.
        static const QRegularExpression object(
            QStringLiteral(R"(^(\s*CREATE\s+(?:UNIQUE\s+)?(?:INDEX|TRIGGER)\s+(?:IF\s+NOT\s+EXISTS\s+)?))"),
            QRegularExpression::CaseInsensitiveOption);
        for (size_t i = 1; i < defs.size(); ++i)
            out += QString(defs[i][1]).replace(object, QStringLiteral("\\1\"%1\".").arg(QString::fromStdString(schema)))
                       .toStdString()
                   + ";\n";
    }
    return out;
}

} // namespace hospitaldb
