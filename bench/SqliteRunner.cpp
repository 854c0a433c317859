/*
 * Runs statements written by hand in SQLite on a connection it is given and turns each value into
 * a QVariant by the column's type, so the result can be set against the server's. prepareEach cuts
 * the SQL text into prepared statements. runPrepared binds, steps and resets each one, and the
 * last statement with columns is the one kept. runSqlite prepares and finalizes on every call,
 * while PreparedSqlite prepares once with SQLITE_PREPARE_PERSISTENT and runs the same statements
 * again. openPlainSqlite attaches a data folder's databases read only, and compareResults names
 * the first difference between two results.
 */
#include "SqliteRunner.h"
#include "hospitaldb/storage/DataFolder.h"
#include "hospitaldb/Server.h"
#include "hospitaldb/storage/SqliteValues.h"
#include "hospitaldb/tsql/runtime/Runtime.h"

#include <QDateTime>
#include <sqlite3.h>
#include <memory>
#include <stdexcept>

namespace bench {
namespace {

// Lowercased and matched by prefix for types that carry a size, so "varchar(20)" is Text and
// "decimal(10,2)" is Decimal. A null declaration, as for an expression or aggregate, gives
// Unknown.
db::ColumnType typeOfDeclaration(const char* declared)
{
    if (!declared)
        return db::ColumnType::Unknown;
    QByteArray t = QByteArray(declared).toLower();
    if (t.startsWith("varchar") || t.startsWith("char") || t.startsWith("nvarchar") || t.startsWith("nchar")
        || t.startsWith("text") || t.startsWith("ntext"))
        return db::ColumnType::Text;
    if (t == "bit")
        return db::ColumnType::Bit;
    if (t == "int" || t == "integer" || t == "smallint" || t == "tinyint" || t == "bigint")
        return db::ColumnType::Integer;
    if (t.startsWith("money") || t.startsWith("smallmoney") || t.startsWith("decimal") || t.startsWith("numeric")
        || t.startsWith("float") || t.startsWith("real"))
        return db::ColumnType::Decimal;
    if (t.startsWith("datetime") || t.startsWith("smalldatetime") || t == "date")
        return db::ColumnType::DateTime;
    return db::ColumnType::Unknown;
}

// Reads n decimal characters as a number, e.g. "08" gives 8; the caller checks the separators
// around them.
int digits(const unsigned char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

// The stored form "yyyy-mm-dd hh:mm:ss.fff" (the fraction optional).
QVariant dateTimeFromCanonical(const unsigned char* p, int n)
{
    // Needs at least 19 characters with separators at offsets 4, 7, 10, 13 and 16. Milliseconds
    // are read only when a '.' sits at offset 19 with three characters after it, so "yyyy-mm-dd
    // hh:mm:ss.250" gives 250 ms.
    if (n >= 19 && p[4] == '-' && p[7] == '-' && p[10] == ' ' && p[13] == ':' && p[16] == ':') {
        int ms = (n >= 23 && p[19] == '.') ? digits(p + 20, 3) : 0;
        return QDateTime(QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2)),
                         QTime(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2), ms));
    }
    // A bare ten-character date becomes that day at midnight.
    if (n == 10 && p[4] == '-' && p[7] == '-')
        return QDateTime(QDate(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2)), QTime(0, 0));
    // Any other layout comes back as the text unchanged.
    return QString::fromUtf8(reinterpret_cast<const char*>(p), n);
}

QVariant value(sqlite3_stmt* st, int i, db::ColumnType type)
{
    // A stored NULL is an empty QVariant whatever the column's type; otherwise the column type
    // chooses the conversion, and Unknown falls back to the storage class.
    int storage = sqlite3_column_type(st, i);
    if (storage == SQLITE_NULL)
        return {};
    switch (type) {
    case db::ColumnType::Text: {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
    }
    case db::ColumnType::Integer:
        return qlonglong(sqlite3_column_int64(st, i));
    case db::ColumnType::Decimal:
        return sqlite3_column_double(st, i);
    case db::ColumnType::Bit:
        return sqlite3_column_int64(st, i) != 0;
    case db::ColumnType::DateTime: {
        auto p = sqlite3_column_text(st, i);
        return dateTimeFromCanonical(p, sqlite3_column_bytes(st, i));
    }
    case db::ColumnType::Unknown:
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
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
    }
    }
}

} // namespace

namespace {

// Binds, steps to the end and resets one prepared statement; a statement with
// columns replaces `result`, one without reports the rows it changed.
void runPrepared(sqlite3* handle, sqlite3_stmt* st, const SqliteStatement& statement, db::ResultSet& result)
{
    // Binds only as far as both the parameters and the arguments reach: extra arguments are
    // ignored, and parameters with no argument stay unbound.
    int parameters = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= parameters && i <= int(statement.arguments.size()); ++i)
        hospitaldb::bindValue(st, i, statement.arguments[size_t(i - 1)]);

    int columns = sqlite3_column_count(st);
    std::vector<db::ColumnType> types(size_t(columns), db::ColumnType::Unknown);
    db::ResultSet current;
    if (columns > 0) {
        current.hasRows = true;
        current.columns.resize(size_t(columns));
        for (int i = 0; i < columns; ++i) {
            // A type given in the statement wins over the column's declared type.
            auto t = i < int(statement.types.size()) ? statement.types[size_t(i)] : db::ColumnType::Unknown;
            if (t == db::ColumnType::Unknown)
                t = typeOfDeclaration(sqlite3_column_decltype(st, i));
            types[size_t(i)] = t;
            current.columns[size_t(i)] = {QString::fromUtf8(sqlite3_column_name(st, i)), t};
        }
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        db::Row row;
        row.reserve(size_t(columns));
        for (int i = 0; i < columns; ++i)
            row.push_back(value(st, i, types[size_t(i)]));
        current.rows.push_back(std::move(row));
    }
    // Reset and cleared before the error check, so PreparedSqlite can run the statement again even
    // after a failed step.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(handle));
    // A statement with columns replaces the result. One without columns records its changed-row
    // count only while no earlier statement returned columns: SELECT then UPDATE keeps the
    // SELECT's rows, and UPDATE then UPDATE keeps the second count.
    if (columns > 0)
        result = std::move(current);
    else if (!result.hasRows)
        result.recordsAffected = sqlite3_changes(handle);
}

// Prepares the statements of `sql` in order, handing each to `use`.
template <typename Use>
void prepareEach(sqlite3* handle, const std::string& sql, unsigned flags, Use&& use)
{
    const char* tail = sql.c_str();
    const char* end = tail + sql.size();
    while (tail < end) {
        sqlite3_stmt* st = nullptr;
        // prepare moves tail to the start of the next statement; flags is 0 for one-off runs and
        // SQLITE_PREPARE_PERSISTENT for kept statements.
        if (sqlite3_prepare_v3(handle, tail, int(end - tail), flags, &st, &tail) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(handle));
        if (st)
            use(st); // null: blanks or a comment after the last statement
    }
}

} // namespace

sqlite3* openPlainSqlite(const QString& folder)
{
    sqlite3* db = nullptr;
    // The main database is an empty in-memory one; SQLITE_OPEN_URI lets the ATTACH below use file:
    // names with mode=ro.
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open a plain SQLite connection");
    // Registered under the server's collation name, so SQL that names it orders and compares text
    // through compareText, as the server's connection does.
    sqlite3_create_collation_v2(db, hospitaldb::tsql::kCollation, SQLITE_UTF8, nullptr,
                                [](void*, int na, const void* a, int nb, const void* b) {
                                    return hospitaldb::tsql::compareText(
                                        std::string_view(static_cast<const char*>(a), size_t(na)),
                                        std::string_view(static_cast<const char*>(b), size_t(nb)));
                                },
                                nullptr);
    // Each database is attached under its lowercased name, double-quoted.
    for (const QString& name : hospitaldb::databaseNames()) {
        const std::string attach = "ATTACH 'file:" + hospitaldb::databaseFile(folder, name).toStdString()
                                   + "?mode=ro' AS \"" + name.toLower().toStdString() + "\"";
        char* error = nullptr;
        // The error text is copied before it is freed, and the connection is closed, so nothing
        // stays open when the exception leaves.
        if (sqlite3_exec(db, attach.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "cannot attach";
            sqlite3_free(error);
            sqlite3_close(db);
            throw std::runtime_error(message);
        }
    }
    return db;
}

db::ResultSet runSqlite(sqlite3* handle, const SqliteStatement& statement)
{
    db::ResultSet result;
    prepareEach(handle, statement.sql, 0, [&](sqlite3_stmt* st) {
        // Finalized when the lambda returns, even when runPrepared throws.
        std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owned(st, &sqlite3_finalize);
        runPrepared(handle, st, statement, result);
    });
    return result;
}

PreparedSqlite::PreparedSqlite(sqlite3* handle, SqliteStatement statement)
    : handle_(handle), statement_(std::move(statement))
{
    // A constructor that throws runs no destructor, so statements prepared before the failure are
    // finalized here before rethrowing.
    try {
        prepareEach(handle_, statement_.sql, SQLITE_PREPARE_PERSISTENT,
                    [&](sqlite3_stmt* st) { prepared_.push_back(st); });
    } catch (...) {
        for (auto* st : prepared_)
            sqlite3_finalize(st);
        throw;
    }
}

// Copying is deleted, so each kept statement is finalized exactly once.
PreparedSqlite::~PreparedSqlite()
{
    for (auto* st : prepared_)
        sqlite3_finalize(st);
}

// The kept statements can run again because runPrepared resets and clears each one after stepping
// it.
db::ResultSet PreparedSqlite::run()
{
    db::ResultSet result;
    for (auto* st : prepared_)
        runPrepared(handle_, st, statement_, result);
    return result;
}

namespace {

// NULL, or the value followed by its QVariant type name in parentheses, so two values that print
// alike but differ in type can still be told apart.
QString show(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    return QStringLiteral("%1 (%2)").arg(v.toString(), QString::fromLatin1(v.typeName()));
}

// NULL equals only NULL. If either side is a double, both are compared within 1e-9. Int and
// LongLong are compared by value. Any other pair of differing types is unequal, so the text "1"
// differs from the integer 1.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::Double || b.typeId() == QMetaType::Double)
        return qAbs(a.toDouble() - b.toDouble()) < 1e-9;
    if (a.typeId() != b.typeId()) {
        // integers of different widths are the same value
        bool ai = a.typeId() == QMetaType::Int || a.typeId() == QMetaType::LongLong;
        bool bi = b.typeId() == QMetaType::Int || b.typeId() == QMetaType::LongLong;
        return ai && bi && a.toLongLong() == b.toLongLong();
    }
    return a == b;
}

} // namespace

// Checks run in order: row-returning or not, column count, exact column names, row count, then
// each cell row by row. The first mismatch is reported with 1-based row and column numbers; column
// types are never compared.
QString compareResults(const db::ResultSet& server, const db::ResultSet& handWritten)
{
    if (server.hasRows != handWritten.hasRows)
        return QStringLiteral("one returned rows, the other did not");
    if (server.columns.size() != handWritten.columns.size())
        return QStringLiteral("%1 columns against %2").arg(server.columns.size()).arg(handWritten.columns.size());
    for (size_t i = 0; i < server.columns.size(); ++i)
        if (server.columns[i].name != handWritten.columns[i].name)
            return QStringLiteral("column %1 named \"%2\" against \"%3\"")
                .arg(i + 1).arg(server.columns[i].name, handWritten.columns[i].name);
    if (server.rows.size() != handWritten.rows.size())
        return QStringLiteral("%1 rows against %2").arg(server.rows.size()).arg(handWritten.rows.size());
    for (size_t r = 0; r < server.rows.size(); ++r)
        for (size_t c = 0; c < server.columns.size(); ++c)
            if (!sameValue(server.rows[r][c], handWritten.rows[r][c]))
                return QStringLiteral("row %1 column %2: %3 against %4")
                    .arg(r + 1).arg(server.columns[c].name, show(server.rows[r][c]), show(handWritten.rows[r][c]));
    return {};
}

} // namespace bench
