/*
 * Generates a large synthetic hospital into a data folder through the embedded server's own SQLite
 * connection, and reopens such a folder for the benchmarks. ensure builds a tag from the generator
 * number, the shape's counts and a hash of the schema resources, and compares it with a marker
 * file. It rebuilds only on a mismatch, working in a separate folder that is renamed into place at
 * the end. fill runs as one transaction: it lays out temporary tables of names, stations, items,
 * patients, stays and charge slips, then copies them into the real tables through Builder::insert.
 * Variety comes only from hashOf expressions of row numbers and the fixed clock, so one shape
 * yields the same rows every time.
 */
#include "HospitalGenerator.h"
#include <QCoreApplication>

#include "hospitaldb/Server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <sqlite3.h>
#include <stdexcept>
#include <utility>
#include <vector>

namespace bench {
namespace {

// Raise when the data the generator writes changes, so that old folders are
// made anew.
constexpr int kGeneratorVersion = 9;
// ensure writes versionTag into this file as the last step of a build and compares the whole text
// on its next call. A folder without the file, or with other text in it, is built again.
constexpr auto kVersionFile = "bench-generator.txt";

using Values = std::vector<std::pair<QString, QString>>; // column -> SQLite expression

struct TableColumn {
    QString name;
    QString type;
    bool notNull = false;
    bool hasDefault = false;
    bool rowid = false; // INTEGER PRIMARY KEY: numbered by SQLite
};

// A pseudo-random number in [0, mod) from an integer expression: the same
// row always gets the same value, and different salts are not correlated in
// any way a query could notice.
QString hashOf(const QString& var, int salt, int mod)
{
    // salt % 12 picks the multiplier and salt * 7919 + 13 the offset, so salts 1 and 13 share a
    // multiplier but not an offset. The inner % 1000003 keeps every value below 1000003, so a mod
    // above that would leave its top values unused; the callers here pass at most 1000000.
    static const long long multipliers[] = {2654435761LL, 2246822519LL, 3266489917LL, 668265263LL,
                                            374761393LL,  1597334677LL, 2869860233LL, 3812015801LL,
                                            1181783497LL, 2048144789LL, 1013904223LL, 1664525LL};
    long long m = multipliers[salt % 12];
    // Worked through, hashOf("n", 1, 600) gives the text "((((n) * 2246822519 + 7932) % 1000003) %
    // 600)". It is an SQL expression, not a number: SQLite evaluates it per row, so the value
    // depends only on that row's n and the salt.
    return QStringLiteral("((((%1) * %2 + %3) % 1000003) % %4)").arg(var).arg(m).arg(salt * 7919 + 13).arg(mod);
}

// Makes an SQL string literal by doubling each single quote, so it's becomes 'it''s'. The name
// lists pass through here because some of their entries hold an apostrophe or a space.
QString quoted(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// "('a'),('b'),..." numbered from 1 by their order (temp tables of names).
QString valuesList(const QStringList& items)
{
    QStringList rows;
    for (int i = 0; i < items.size(); ++i)
        rows << QStringLiteral("(%1,%2)").arg(i + 1).arg(quoted(items[i]));
    return rows.join(QLatin1Char(','));
}

// Turns an expression of Unix seconds into the 'YYYY-MM-DD HH:MM:SS.SSS' text used by every
// generated date; %f adds the milliseconds. A NULL expression gives NULL, which is how open stays
// end up with no DischargeDate.
QString canonical(const QString& secondsExpr)
{
    return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1, 'unixepoch')").arg(secondsExpr);
}

QString sequence(long long count)
{
    // The prefix of a recursive CTE g(n) that counts 1..count. It ends in a space so that it can
    // stand before an INSERT or a SELECT. The anchor row always exists, so a count of 0 or of 1
    // both give the single row n = 1.
    return QStringLiteral("WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < %1) ").arg(count);
}

// Sixty common surnames, keyed 1..60 in bench_last. They also serve as the patients' middle names
// and as the surnames of doctors, radiologists and employees.
const QStringList kLastNames = {
    "CRUZ", "SANTOS", "REYES", "GARCIA", "MENDOZA", "BAUTISTA", "OCAMPO", "RAMOS", "AQUINO", "CASTILLO",
    "DELA CRUZ", "VILLANUEVA", "FERNANDEZ", "TORRES", "GONZALES", "LOPEZ", "NAVARRO", "SANTIAGO",
    "DEL ROSARIO", "PASCUAL", "SALVADOR", "MERCADO", "AGUILAR", "FLORES", "RIVERA", "MORALES", "DIAZ",
    "CASTRO", "ROXAS", "TAN", "LIM", "GO", "SY", "CHUA", "ONG", "UY", "YAP", "DIMAGIBA", "MACARAEG",
    "PANGILINAN", "SORIANO", "DE LEON", "MANALO", "VALDEZ", "JAVIER", "ESPIRITU", "CORPUZ", "O'NEIL",
    "ABAD", "BERNARDO", "CABRERA", "DOMINGO", "ESTRADA", "FRANCISCO", "GUTIERREZ", "HERNANDEZ",
    "IGNACIO", "JIMENEZ", "LAUREL", "MAGSAYSAY"};
// Surnames are long-tailed: the common ones above go to three patients in ten
// (about one in two hundred each, as the commonest do in a real register);
// the rest have one of some 1 600 rarer names of a few dozen patients each.
QStringList rareLastNames()
{
    // Every head is joined to every tail, head first. Forty heads times forty tails give the 1 600
    // names of bench_rare, in head-major order.
    static const char* const heads[] = {"BA", "CA", "DA", "GA", "HI", "LA", "MA", "NA", "PA", "SA",
                                        "TA", "VI", "BU", "DU", "GU", "LU", "MU", "PU", "SU", "TO",
                                        "AL", "AN", "AR", "BE", "CO", "DE", "ES", "FE", "IL", "IN",
                                        "JO", "LE", "MO", "NO", "OR", "PE", "RE", "SO", "TE", "VE"};
    static const char* const tails[] = {"BANA", "CALAN", "DAYA", "GALIT", "LANGCO", "MALIG", "NAVAS", "PALMA",
                                        "QUINO", "RAGUDO", "SALES", "TAMAYO", "VALERA", "BALOG", "CANEDA",
                                        "DIZON", "GAMBOA", "LACSON", "MIRANDA", "NIEVES", "PADILLA", "RABE",
                                        "SIAPNO", "TOLEDO", "UMALI", "VERGARA", "YABUT", "ZAMORA", "BUENO",
                                        "CUETO", "DAVID", "GATUS", "LIWAG", "MANESE", "OBIAS", "PINEDA",
                                        "ROQUE", "SERRANO", "TUAZON", "VILLAR"};
    QStringList names;
    for (const char* head : heads)
        for (const char* tail : tails)
            names << QString::fromUtf8(head) + QString::fromUtf8(tail);
    return names;
}
// Fifty given names. tbMaster's Father and Mother columns look them up with k = p % 50 + 1, a
// fixed 50 rather than the list's size, so the list must keep at least fifty names or those
// lookups return NULL.
const QStringList kFirstNames = {
    "JUAN", "MARIA", "JOSE", "ANA", "PEDRO", "ROSA", "ANTONIO", "CARMEN", "MANUEL", "LUZ", "RAMON",
    "TERESITA", "EDUARDO", "ELENA", "FERNANDO", "GLORIA", "RICARDO", "NORMA", "ROBERTO", "LOURDES",
    "FRANCISCO", "CORAZON", "ERNESTO", "REMEDIOS", "ALFREDO", "VIRGINIA", "DANILO", "MILAGROS",
    "ROMEO", "JOSEFINA", "ARTURO", "ADELAIDA", "RODOLFO", "PRISCILLA", "MARIO", "ESPERANZA",
    "BENJAMIN", "CRISTINA", "CARLOS", "PATRICIA", "MIGUEL", "ISABEL", "RAFAEL", "VICTORIA",
    "GABRIEL", "ANGELICA", "JOHN PAUL", "MARY GRACE", "MARK ANTHONY", "KRISTINE"};
// Ten station codes; kStationShare beside them adds up to 100. Each admission's r1 in [0, 100)
// therefore falls into exactly one station's band. Shares that summed to less would leave some
// admissions with no band, and the inner join that builds bench_stay would drop them.
const QStringList kStations = {"CCU", "ACSU", "ICU", "MICU", "SICU", "MSW1", "MSW2", "SURG", "PEDIA", "OBGYN"};
// Share of admissions per station, in percent, in the order above.
const int kStationShare[] = {12, 6, 8, 6, 6, 18, 16, 14, 8, 6};

// A thin helper over the server's raw sqlite3 handle. It neither opens nor closes the connection
// and reports failures as std::runtime_error.
class Builder {
public:
    Builder(sqlite3* db, const std::function<void(const QString&)>& log) : db_(db), log_(log) {}

    // sqlite3_exec runs each statement in the text in turn, so one call can carry several. On the
    // first failure, the error string is freed and its message goes into the exception together
    // with the first 2 000 characters of the SQL.
    void exec(const QString& sql)
    {
        char* error = nullptr;
        QByteArray utf8 = sql.toUtf8();
        if (sqlite3_exec(db_, utf8.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            QString message = QString::fromUtf8(error ? error : "unknown error");
            sqlite3_free(error);
            throw std::runtime_error(QStringLiteral("%1\nin: %2").arg(message, sql.left(2000)).toStdString());
        }
    }

    // Prepares only the first statement of the text and returns the first column of its first row
    // as a 64-bit integer. A query with no row gives 0, so count(*) queries are the natural use.
    long long scalar(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, utf8.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        long long v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        return v;
    }

    std::vector<TableColumn> columns(const QString& schema, const QString& table)
    {
        std::vector<TableColumn> result;
        sqlite3_stmt* st = nullptr;
        QByteArray sql = QStringLiteral("PRAGMA %1.table_info(\"%2\")").arg(schema, table).toUtf8();
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        while (sqlite3_step(st) == SQLITE_ROW) {
            TableColumn c;
            c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            c.type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))).toLower();
            c.notNull = sqlite3_column_int(st, 3) != 0;
            c.hasDefault = sqlite3_column_type(st, 4) != SQLITE_NULL;
            // pk is 1 only for the first column of the primary key, and such a column is flagged
            // as the rowid only when its declared type is exactly integer.
            c.rowid = sqlite3_column_int(st, 5) == 1 && c.type == QLatin1String("integer");
            result.push_back(c);
        }
        sqlite3_finalize(st);
        // INTEGER PRIMARY KEY is a rowid only when it is the whole key
        int keyColumns = 0;
        for (auto& c : result)
            keyColumns += c.rowid ? 1 : 0;
        if (keyColumns > 1)
            for (auto& c : result)
                c.rowid = false;
        return result;
    }

    // INSERT INTO schema.table (the table's columns that `values` names)
    // <with> SELECT <their expressions> <from>. Columns the table has and
    // `values` does not name keep their default; NOT NULL ones without a
    // default get an empty value of their type. Names of `values` the table
    // lacks are reported, so that a schema change shows.
    void insert(const QString& schema, const QString& table, const QString& with, const QString& from,
                const Values& values)
    {
        // An empty column list means the table does not exist in this schema. The insert is logged
        // and skipped rather than thrown, so the fill goes on.
        auto cols = columns(schema, table);
        if (cols.empty()) {
            log_(QStringLiteral("  (no table %1.%2: skipped)").arg(schema, table));
            return;
        }
        QStringList names, exprs, missing;
        std::vector<bool> used(cols.size(), false);
        // Names match the table's columns without regard to case, and the table's own spelling
        // goes into the statement, quoted: "Hospnum" given for a column HospNum writes "HospNum".
        // names and exprs grow together, so entry i of one pairs with entry i of the other.
        for (const auto& [given, expr] : values) {
            // "?Name": a column only some of the tables filled alike have
            bool optional = given.startsWith(QLatin1Char('?'));
            QString name = optional ? given.mid(1) : given;
            size_t i = 0;
            while (i < cols.size() && cols[i].name.compare(name, Qt::CaseInsensitive) != 0)
                ++i;
            // A name the table lacks is left out of the statement. A plain name is also collected
            // for the log line below; a '?' name is not.
            if (i == cols.size()) {
                if (!optional)
                    missing << name;
                continue;
            }
            used[i] = true;
            names << QLatin1Char('"') + cols[i].name + QLatin1Char('"');
            exprs << expr;
        }
        // Each column that is left unnamed, is not the rowid, has no default and is NOT NULL gets
        // a filler from emptyValue, so the INSERT does not fail on the constraint. Nullable
        // columns are left to become NULL.
        for (size_t i = 0; i < cols.size(); ++i) {
            const auto& c = cols[i];
            if (used[i] || c.rowid || c.hasDefault)
                continue;
            if (!c.notNull)
                continue;
            names << QLatin1Char('"') + c.name + QLatin1Char('"');
            exprs << emptyValue(c.type);
        }
        if (!missing.isEmpty())
            log_(QStringLiteral("  %1.%2 has no column %3").arg(schema, table, missing.join(QLatin1String(", "))));
        // The statement is `with`, then INSERT INTO schema."table" (names) SELECT exprs, then
        // `from`. For tbCoDiet that is "WITH RECURSIVE g(n) AS (...) INSERT INTO
        // build_file."tbCoDiet" ("DietID",...) SELECT 'DT' || ... FROM g". The expressions are
        // evaluated against the rows of `from`, so they may name its columns.
        exec(QStringLiteral("%1INSERT INTO %2.\"%3\" (%4) SELECT %5 %6")
                 .arg(with, schema, table, names.join(QLatin1Char(',')), exprs.join(QLatin1Char(',')), from));
    }

    // Bulk loads go faster into a table without its indexes: drop them and
    // build them again once the rows are in.
    QStringList dropIndexes(const QString& schema, const QString& table)
    {
        // Collects each explicit index on the table from sqlite_master. Indexes with NULL sql,
        // which SQLite makes for UNIQUE and PRIMARY KEY constraints, are left alone. The table
        // name is bound as a parameter and matched without regard to case.
        QStringList create;
        sqlite3_stmt* st = nullptr;
        QByteArray sql = QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'index' AND sql IS NOT NULL"
                                        " AND tbl_name = ?1 COLLATE NOCASE")
                             .arg(schema).toUtf8();
        if (sqlite3_prepare_v2(db_, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        QByteArray t = table.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), -1, SQLITE_TRANSIENT);
        QStringList names;
        while (sqlite3_step(st) == SQLITE_ROW) {
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            // the stored text names the index without its schema
            static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(IF\\s+NOT\\s+EXISTS\\s+)?"),
                                                 QRegularExpression::CaseInsensitiveOption);
            auto m = head.match(text);
            // The stored text reads CREATE INDEX ix ON t(...). The schema is put before the index
            // name, giving CREATE INDEX patient_data.ix ON t(...), so the statement run later
            // makes the index in this attached schema, on its table there. Text that already
            // carries the schema is kept as it is.
            if (m.hasMatch() && !text.mid(m.capturedEnd()).startsWith(schema + QLatin1Char('.'), Qt::CaseInsensitive))
                text.insert(m.capturedEnd(), schema + QLatin1Char('.'));
            create << text;
        }
        // The drops run only after the scan of sqlite_master is finalized, so the scan never reads
        // the catalogue it is changing. The caller must run the returned CREATE texts once its
        // load is done; otherwise the table stays without its indexes.
        sqlite3_finalize(st);
        for (const auto& n : names)
            exec(QStringLiteral("DROP INDEX %1.\"%2\"").arg(schema, n));
        return create;
    }

private:
    static QString emptyValue(const QString& type)
    {
        if (type.startsWith(QLatin1String("datetime")) || type.startsWith(QLatin1String("smalldatetime")))
            return QStringLiteral("'1900-01-01 00:00:00.000'");
        if (type.contains(QLatin1String("char")) || type.contains(QLatin1String("text")))
            return QStringLiteral("''");
        return QStringLiteral("0");
    }

    sqlite3* db_;
    // A reference, not a copy, so the function object given to the constructor must outlive the
    // Builder; fill passes its own log member.
    const std::function<void(const QString&)>& log_;
};

} // namespace

HospitalGenerator::HospitalGenerator(HospitalShape shape) : shape_(shape) {}

// A fixed instant with no time zone. fill reads it as UTC to get the epoch seconds that all
// generated times count back from. open gives it to the server as its clock, so the server's now
// matches the data.
QDateTime HospitalGenerator::clock()
{
    return QDateTime(QDate(2025, 3, 8), QTime(14, 0, 0));
}

// The tag is three lines: "generator" with the version constant, "shape" with the shape's ten
// counts in a fixed order, and "schema" with the hex SHA-1 of each schema resource's path and
// bytes. Changing any count, the constant or a schema file changes the tag and so forces a
// rebuild.
QString HospitalGenerator::versionTag() const
{
    // The schema decides what a generated folder holds: a changed schema file
    // makes it stale.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList files;
    QDirIterator it(QStringLiteral(":/hospitaldb/schema"), QDir::Files);
    while (it.hasNext())
        files << it.next();
    // Sorted so that the hash does not depend on the order in which QDirIterator lists the
    // resources. A file that cannot be opened adds nothing to the hash.
    files.sort();
    for (const auto& f : files) {
        QFile file(f);
        if (file.open(QIODevice::ReadOnly)) {
            hash.addData(f.toUtf8());
            hash.addData(file.readAll());
        }
    }
    const auto& s = shape_;
    return QStringLiteral("generator %1\nshape %2 %3 %4 %5 %6 %7 %8 %9 %10 %11\nschema %12\n")
        .arg(kGeneratorVersion)
        .arg(s.patients).arg(s.admissions).arg(s.outpatientVisits).arg(s.doctors).arg(s.chargeSlips)
        .arg(s.dailyBillLines).arg(s.stockCardLines).arg(s.outpatientBillLines).arg(s.requestLines)
        .arg(s.logBookLines)
        .arg(QString::fromLatin1(hash.result().toHex()));
}

// Only opens the folder: it neither checks the marker nor generates anything, so ensure must
// already have built the folder. The server loads no demo data and runs on the fixed clock, so
// time-relative queries see the same now as the generated rows.
std::shared_ptr<hospitaldb::Server> HospitalGenerator::open(const QString& folder)
{
    hospitaldb::ServerOptions options;
    options.dataFolder = folder;
    options.loadDemo = false;
    options.hostName = QStringLiteral("BENCH");
    auto server = std::make_shared<hospitaldb::Server>(options);
    server->setFixedClock(clock());
    return server;
}

// The first argument starting with "--hospital=" wins, and mid(11) cuts those eleven characters,
// so "--hospital=/data/h/" gives "/data/h". Without such an argument, the folder is bench-hospital
// in the parent of the program's folder.
QString HospitalGenerator::folderFromArguments()
{
    for (const QString& arg : QCoreApplication::arguments())
        if (arg.startsWith(QLatin1String("--hospital=")))
            return QDir::cleanPath(arg.mid(11));
    return QDir::cleanPath(
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bench-hospital")));
}

// Returns true when it built the hospital, and false when the folder's marker already holds this
// tag and force is false. Each failure throws std::runtime_error.
bool HospitalGenerator::ensure(const QString& folder, bool force)
{
    const QString tag = versionTag();
    QFile marker(QDir(folder).filePath(QString::fromLatin1(kVersionFile)));
    // A missing folder or marker simply makes the open fail, which leads to a build.
    if (!force && marker.open(QIODevice::ReadOnly) && QString::fromUtf8(marker.readAll()) == tag)
        return false;
    marker.close();

    // Build beside the target and move it into place only when complete, so
    // that an interrupted run never leaves a folder that looks reusable.
    const QString work = folder + QStringLiteral(".partial");
    // A work folder left by an interrupted earlier build is cleared first, so no stale rows mix
    // with the new ones.
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work))
        throw std::runtime_error(QStringLiteral("cannot create %1").arg(work).toStdString());
    {
        hospitaldb::ServerOptions options;
        options.dataFolder = work;
        options.loadDemo = false;
        options.hostName = QStringLiteral("BENCH");
        hospitaldb::Server server(options);
        fill(server);
    }
    // The marker is the last thing written into the work folder, so a folder that has it holds a
    // finished build.
    QFile out(QDir(work).filePath(QString::fromLatin1(kVersionFile)));
    if (!out.open(QIODevice::WriteOnly) || out.write(tag.toUtf8()) < 0)
        throw std::runtime_error("cannot write the generator's version file");
    out.close();
    // The old folder is removed before the rename. If the rename then fails, the exception leaves
    // the build under its .partial name, and the next call sees no matching marker at the target
    // and builds again.
    QDir(folder).removeRecursively();
    if (!QDir().rename(work, folder))
        throw std::runtime_error(QStringLiteral("cannot move %1 to %2").arg(work, folder).toStdString());
    return true;
}

// Loads the whole hospital through the given server's connection; ensure calls it on a fresh work
// folder. Any failing statement throws out of the open transaction.
void HospitalGenerator::fill(hospitaldb::Server& server)
{
    // Works on the server's own connection, so the schemas named below must already be attached on
    // it.
    Builder b(server.handle(), log);
    const auto& s = shape_;
    QElapsedTimer total, step;
    total.start();
    // Logs the step's text with the seconds since the previous step, then restarts the step timer.
    auto done = [&](const QString& what) {
        log(QStringLiteral("%1 (%2 s)").arg(what).arg(step.elapsed() / 1000.0, 0, 'f', 1));
        step.restart();
    };
    step.start();

    const QStringList schemas = {"station", "patient_data", "billing", "inventory", "build_file",
                                 "medicare", "radiology", "laboratory", "hemodialysis", "schedule"};
    // Nothing else is using the new files: no journal, no syncs while loading.
    for (const auto& sc : schemas)
        b.exec(QStringLiteral("PRAGMA %1.journal_mode = OFF; PRAGMA %1.synchronous = OFF; PRAGMA %1.cache_size = -200000;").arg(sc));
    b.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));

    // The fixed clock read as UTC, in epoch seconds; every generated time is this now minus an
    // offset. span ignores leap days: 10 * 365 * 86400 = 315 360 000 seconds.
    const long long now = QDateTime(clock().date(), clock().time(), QTimeZone::utc()).toSecsSinceEpoch();
    const long long span = 10LL * 365 * 86400; // ten years of admissions

    // Everything up to the COMMIT at the end, the temp tables included, runs in this one
    // transaction.
    b.exec(QStringLiteral("BEGIN"));

    // ---- names, stations, catalogues (temp tables the big inserts join) ----
    b.exec(QStringLiteral("CREATE TEMP TABLE bench_last(k INTEGER PRIMARY KEY, v TEXT); INSERT INTO bench_last VALUES %1;")
               .arg(valuesList(kLastNames)));
    const QStringList rare = rareLastNames();
    b.exec(QStringLiteral("CREATE TEMP TABLE bench_rare(k INTEGER PRIMARY KEY, v TEXT); INSERT INTO bench_rare VALUES %1;")
               .arg(valuesList(rare)));
    b.exec(QStringLiteral("CREATE TEMP TABLE bench_first(k INTEGER PRIMARY KEY, v TEXT); INSERT INTO bench_first VALUES %1;")
               .arg(valuesList(kFirstNames)));
    {
        // Each station gets the band [lo, hi) of the running share total: CCU (0, 12), ACSU (12,
        // 18), ICU (18, 26), and so on up to OBGYN (94, 100).
        QStringList rows;
        int from = 0;
        for (int i = 0; i < kStations.size(); ++i) {
            rows << QStringLiteral("(%1,%2,%3,%4)").arg(i + 1).arg(quoted(kStations[i])).arg(from).arg(from + kStationShare[i]);
            from += kStationShare[i];
        }
        b.exec(QStringLiteral("CREATE TEMP TABLE bench_station(k INTEGER PRIMARY KEY, code TEXT, lo INT, hi INT);"
                              " INSERT INTO bench_station VALUES %1;").arg(rows.join(QLatin1Char(','))));
    }
    const int nLast = int(kLastNames.size()), nFirst = int(kFirstNames.size());

    // Exam and item catalogue: one list for every department, so that bill
    // lines and requests can pick a real code of the department they name.
    b.exec(QStringLiteral(
        "CREATE TEMP TABLE bench_exam(dept TEXT, k INT, code TEXT, name TEXT, section TEXT, price REAL, PRIMARY KEY (dept, k));"));
    // count is the number of items the department gets in bench_exam. The stock-card, request,
    // out-patient and reading inserts below repeat 3000, 1500, 400, 200, 100, 80 and 40 as moduli,
    // so those numbers must stay in step with this table.
    struct Dept { const char* code; const char* prefix; const char* name; int count; };
    const Dept depts[] = {{"LB", "L", "LABORATORY EXAM", 400}, {"XR", "X", "X-RAY", 200},     {"US", "U", "ULTRASOUND", 100},
                          {"CT", "C", "CT SCAN", 80},          {"HS", "H", "HEART STATION", 40}, {"NU", "N", "NUCLEAR SCAN", 30},
                          {"PT", "P", "PHYSICAL THERAPY", 40}, {"RT", "R", "RESPIRATORY THERAPY", 30}, {"AU", "A", "AUDIOMETRY", 12}, {"NE", "E", "NEUROLOGY", 20},
                          {"PH", "D", "MEDICINE", 3000},       {"CS", "S", "SUPPLY", 1500},      {"OX", "OX", "OXYGEN", 20},
                          {"IC", "IC", "STATION CHARGE", 60}};
    const QStringList labNames = {"COMPLETE BLOOD COUNT", "FASTING BLOOD SUGAR", "BLOOD UREA NITROGEN", "CREATININE",
                                  "URINALYSIS", "LIPID PROFILE", "ELECTROLYTES", "TROPONIN I", "CK-MB", "PROTHROMBIN TIME"};
    const QStringList labCodes = {"CBC", "FBS", "BUN", "CREA", "UA", "LIPD", "ELEC", "TROP", "CKMB", "PT"};
    for (const auto& d : depts) {
        // The code pads n with zeros to three digits after a one-letter prefix, two after a
        // two-letter prefix, and four for PH and CS. So n = 7 gives L007 in LB, OX07 in OX and
        // D0007 in PH. The digits must be enough for the count: substr keeps only the last ones,
        // so a larger n would repeat a code.
        QString code = QString::fromLatin1(d.prefix).size() == 1
                           ? QStringLiteral("'%1' || substr('0000000' || (n), -3)").arg(QLatin1String(d.prefix))
                           : QStringLiteral("'%1' || substr('0000000' || (n), -2)").arg(QLatin1String(d.prefix));
        if (QLatin1String(d.code) == QLatin1String("PH") || QLatin1String(d.code) == QLatin1String("CS"))
            code = QStringLiteral("'%1' || substr('0000000' || (n), -4)").arg(QLatin1String(d.prefix));
        // Each department gets n = 1..count. The price is 50 plus five times a hash in [0, 600),
        // so 50 to 3 045. The section follows n % 5: 0 HEM, 1 CHE, 2 MIC, 3 SER, 4 URI.
        b.exec(sequence(d.count) + QStringLiteral(
                   "INSERT INTO bench_exam SELECT '%1', n, %2, '%3 ' || n, "
                   "CASE n % 5 WHEN 0 THEN 'HEM' WHEN 1 THEN 'CHE' WHEN 2 THEN 'MIC' WHEN 3 THEN 'SER' ELSE 'URI' END, "
                   "50 + %4 * 5 FROM g")
                   .arg(QLatin1String(d.code), code, QLatin1String(d.name), hashOf(QStringLiteral("n"), 1, 600)));
    }
    // The first ten laboratory items take the codes and names of labCodes and labNames. The
    // morning panels below take exactly these items (e.k <= 10), and item 6 is the first
    // laboratory profile.
    for (int i = 0; i < labCodes.size(); ++i)
        b.exec(QStringLiteral("UPDATE bench_exam SET code = %1, name = %2 WHERE dept = 'LB' AND k = %3")
                   .arg(quoted(labCodes[i]), quoted(labNames[i])).arg(i + 1));
    // Departments are numbered by code in alphabetical order, from AU as 1 to XR as 14. items
    // holds each department's item count, and a slip's department is picked as r % nDepts + 1.
    b.exec(QStringLiteral("CREATE TEMP TABLE bench_dept(k INTEGER PRIMARY KEY, dept TEXT, items INT);"
                          " INSERT INTO bench_dept (dept, items) SELECT dept, count(*) FROM bench_exam GROUP BY dept ORDER BY dept;"));
    const int nDepts = int(b.scalar(QStringLiteral("SELECT count(*) FROM bench_dept")));

    // ---- patients and admissions ----
    b.exec(QStringLiteral("CREATE TEMP TABLE bench_pat AS ") + sequence(s.patients) + QStringLiteral(
               "SELECT n AS p, substr('0000000' || (n), -6) AS HospNum, "
               "CASE WHEN %6 < 30 THEN (SELECT v FROM bench_last WHERE k = %1 + 1) "
               "ELSE (SELECT v FROM bench_rare WHERE k = %7 + 1) END AS LastName, "
               "(SELECT v FROM bench_first WHERE k = %2 + 1) AS FirstName, "
               "(SELECT v FROM bench_last WHERE k = %3 + 1) AS MiddleName, "
               "CASE WHEN %4 < 52 THEN 'F' ELSE 'M' END AS Sex, "
               "%5 AS BirthDate FROM g")
               .arg(hashOf("n", 1, nLast), hashOf("n", 2, nFirst), hashOf("n", 3, nLast), hashOf("n", 4, 100),
                    canonical(QStringLiteral("%1 - (18 * 365 + %2) * 86400").arg(now).arg(hashOf("n", 5, 70 * 365))),
                    hashOf("n", 6, 100), hashOf("n", 7, int(rare.size()))));
    // bench_pat, made just above, has one row per patient. HospNum is p padded to six digits, so p
    // = 42 gives 000042. A hash under 30 picks a common surname and anything else a rare one. A
    // hash under 52 makes the patient female. The birth date lies 18 years plus up to 70 years'
    // worth of days before now. The unique index lets the joins on p find a patient by key.
    b.exec(QStringLiteral("CREATE UNIQUE INDEX temp.bench_pat_p ON bench_pat(p)"));

    // Admission i happens at an even pace over ten years and lasts one to
    // fourteen days; the stays that have not ended by `now` are the patients
    // in the wards today (some hundreds).
    b.exec(QStringLiteral("CREATE TEMP TABLE bench_adm AS ") + sequence(s.admissions) + QStringLiteral(
               "SELECT n AS i, CAST(1000000 + n AS TEXT) AS IDNum, "
               "((n * 7919) % %1) + 1 AS p, "
               "%2 - (%3 - n) * %4 - %5 AS AdmSecs, "
               "86400 * (1 + %6) + %7 AS Stay, "
               "%8 AS r1, %9 AS r2, %10 AS r3 FROM g")
               .arg(s.patients).arg(now).arg(s.admissions).arg(span / s.admissions)
               .arg(hashOf("n", 6, 3600), hashOf("n", 7, 13), hashOf("n", 8, 86400),
                    hashOf("n", 9, 100), hashOf("n", 10, 1000), hashOf("n", 11, 1000)));
    // bench_adm, just above, gives stay n the IDNum 1000000 + n and the patient (n * 7919) %
    // patients + 1, so patients recur across stays. Admission falls (admissions - n) steps of span
    // / admissions seconds before now, less up to an hour; with 1 000 admissions a step is 315 360
    // s. Stay is 1 to 13 days plus up to one more. Here r1 picks the station band. DisSecs stays
    // NULL when the stay would end after now, which marks the patients in the wards today.
    b.exec(QStringLiteral(
        "CREATE TEMP TABLE bench_stay AS SELECT a.i, a.IDNum, a.p, pt.HospNum, pt.LastName, pt.FirstName, pt.MiddleName, "
        "a.AdmSecs, CASE WHEN a.AdmSecs + a.Stay < %1 THEN a.AdmSecs + a.Stay END AS DisSecs, "
        "st.code AS Station, st.code || '-' || substr('0000000' || (a.r2 % 24 + 1), -2) AS RoomID, "
        "'D' || substr('0000000' || (a.r2 * 7 % %2 + 1), -4) AS Dr1, "
        "CASE WHEN a.r3 % 2 = 0 THEN 'D' || substr('0000000' || (a.r3 * 11 % %2 + 1), -4) ELSE '' END AS Dr2, "
        "CASE WHEN a.r3 % 5 = 1 THEN 'D' || substr('0000000' || (a.r3 * 13 % %2 + 1), -4) WHEN a.r3 % 5 = 2 THEN ' ' END AS Dr5, "
        "CASE WHEN a.r3 % 10 = 3 THEN 'D' || substr('0000000' || (a.r2 * 17 % %2 + 1), -4) WHEN a.r3 % 100 = 7 THEN 'X999' ELSE '' END AS Dr6, "
        "CASE WHEN a.r3 % 20 = 9 THEN 'D' || substr('0000000' || (a.r3 * 19 % %2 + 1), -4) END AS Dr7, "
        "CASE WHEN a.r2 % 3 = 0 THEN 'D' || substr('0000000' || (a.r2 * 23 % %2 + 1), -4) ELSE 'D' || substr('0000000' || (a.r2 * 7 % %2 + 1), -4) END AS AdmDr, "
        "CASE WHEN a.r2 % 10 < 3 THEN 'D' || substr('0000000' || (a.r2 * 29 % %2 + 1), -4) ELSE '' END AS RefDr, "
        "CASE WHEN a.r3 % 100 < 15 THEN 'C' || substr('0000000' || (a.r3 % 300 + 1), -4) ELSE pt.HospNum END AS AccountNum, "
        "a.r1, a.r2, a.r3 "
        "FROM bench_adm a JOIN bench_pat pt ON pt.p = a.p JOIN bench_station st ON a.r1 >= st.lo AND a.r1 < st.hi")
               .arg(now).arg(s.doctors));
    // Doctor codes in bench_stay are D plus four digits taken from r2 or r3 modulo the doctor
    // count, matching tbCoDoctor. Dr5 to Dr7 also take empty, single-space, NULL or X-coded
    // values. About 15 stays in 100 bill a company account C0001..C0300. bench_cur numbers the
    // open stays 1..nCurrent in stay order, so hashOf(..., nCurrent) + 1 always picks one of them.
    b.exec(QStringLiteral("CREATE UNIQUE INDEX temp.bench_stay_i ON bench_stay(i);"
                          "CREATE TEMP TABLE bench_cur(k INTEGER PRIMARY KEY, i INT);"
                          "INSERT INTO bench_cur (i) SELECT i FROM bench_stay WHERE DisSecs IS NULL ORDER BY i;"));
    const int nCurrent = int(b.scalar(QStringLiteral("SELECT count(*) FROM bench_cur")));
    done(QStringLiteral("admissions planned: %1 in the wards, %2 at the CCU")
             .arg(nCurrent)
             .arg(b.scalar(QStringLiteral("SELECT count(*) FROM bench_stay WHERE DisSecs IS NULL AND Station = 'CCU'"))));

    // Charge slips: one admission each (a tenth of them from the patients in
    // the wards today, who are charged most), at a time during the stay.
    b.exec(QStringLiteral("CREATE TEMP TABLE bench_slip AS ") + sequence(s.chargeSlips) + QStringLiteral(
               "SELECT n AS s, "
               "CASE WHEN n % 10 = 0 THEN (SELECT i FROM bench_cur WHERE k = %1 + 1) ELSE %2 + 1 END AS i, "
               "%3 AS r FROM g")
               .arg(hashOf("n", 1, nCurrent), hashOf("n", 2, s.admissions), hashOf("n", 3, 1000000)));
    // bench_slip, just above, sends slips whose n is a multiple of 10 to an open stay and the rest
    // to any stay. Here Refnum is C, then 100000 + s, then A; s = 23 gives C100023A. TransSecs
    // puts the slip r millionths of the way through the stay, with an open stay counting up to
    // now. d.k = r % nDepts + 1 gives the slip its department and that department's item count.
    b.exec(QStringLiteral(
        "CREATE TEMP TABLE bench_slip2 AS SELECT sl.s, st.*, 'C' || (100000 + sl.s) || 'A' AS Refnum, "
        "st.AdmSecs + sl.r * (IFNULL(st.DisSecs, %1) - st.AdmSecs) / 1000000 AS TransSecs, sl.r AS sr, "
        "d.dept, d.items FROM bench_slip sl JOIN bench_stay st ON st.i = sl.i JOIN bench_dept d ON d.k = sl.r % %2 + 1;"
        " CREATE UNIQUE INDEX temp.bench_slip2_s ON bench_slip2(s);")
               .arg(now).arg(nDepts));
    done(QStringLiteral("charge slips planned"));

    // ---- BUILD_FILE ----
    b.insert("build_file", "tbCoDoctor", sequence(s.doctors),
             "FROM g",
             {{"DoctorID", "'D' || substr('0000000' || (n), -4)"},
              {"Lastname", QStringLiteral("(SELECT v FROM bench_last WHERE k = %1 + 1)").arg(hashOf("n", 4, nLast))},
              {"Firstname", QStringLiteral("(SELECT v FROM bench_first WHERE k = %1 + 1)").arg(hashOf("n", 5, nFirst))},
              {"Middlename", QStringLiteral("CASE WHEN n % 9 = 0 THEN NULL ELSE (SELECT v FROM bench_last WHERE k = %1 + 1) END").arg(hashOf("n", 6, nLast))},
              {"Specialization", "CASE WHEN n % 3 = 0 THEN 'CARDIOLOGY' ELSE 'INTERNAL MEDICINE' END"},
              {"LicenseNo", "substr('0000000' || (n * 37), -7)"}, {"Status", "'A'"},
              {"RateA", "1500"}, {"RateB", "2000"}, {"RateC", "2500"}});
    // The doctors inserted just above are D0001 onward, the codes bench_stay draws. Here each
    // doctor gets three fee lines: (n - 1) / 3 + 1 gives D0001 for n = 1..3 and D0002 for n =
    // 4..6. By n % 3 a line is a consultation (1), a reader's fee (2, its apostrophe doubled
    // inside the SQL) or a professional fee (0). Every 17th amount is 0 and every 23rd line is
    // inactive.
    b.insert("build_file", "tbCoDoctorBill", sequence(s.doctors * 3), "FROM g",
             {{"DoctorID", "'D' || substr('0000000' || ((n - 1) / 3 + 1), -4)"},
              {"Description", "CASE n % 3 WHEN 0 THEN 'PROFESSIONAL FEE' WHEN 1 THEN 'CONSULTATION' ELSE 'READER''S FEE' END"},
              {"Amount", QStringLiteral("CASE WHEN n % 17 = 0 THEN 0 ELSE 500 + %1 * 50 END").arg(hashOf("n", 7, 100))},
              {"Status", "CASE WHEN n % 23 = 0 THEN 0 ELSE 1 END"}});
    struct Catalogue { const char* dept; const char* table; const char* key; const char* name; };
    // Ten exam departments, each with the catalogue table, key column and name column it fills
    // from bench_exam. Columns written with '?' exist in only some of these tables and are skipped
    // without a log line where they are absent.
    const Catalogue catalogues[] = {{"LB", "tbCoLabExam", "LabexamID", "LabExam"},     {"XR", "tbCoXrayExam", "XrayexamID", "XrayExam"},
                                    {"US", "tbCoUltraExam", "UltraExamID", "UltraExam"}, {"CT", "tbCoCTExam", "CtExamID", "CTExam"},
                                    {"HS", "tbCoHSExam", "HSExamID", "HSExam"},           {"NU", "tbCoNucExam", "NucExamID", "NuclearExam"},
                                    {"PT", "tbCoPTExam", "PTExamID", "PTExam"},           {"RT", "tbCoRTSExam", "RTSExamID", "RTSExam"},
                                    {"AU", "tbCoAudioExam", "AudioExamID", "AudioExam"},  {"NE", "tbCoNeuroExam", "NeuroExamID", "NeuroExam"}};
    for (const auto& c : catalogues) {
        Values v = {{c.key, "code"}, {c.name, "name"},
                    {"Status", "CASE WHEN k % 29 = 0 THEN 'I' ELSE 'A' END"},
                    {"Common", "CASE WHEN k % 4 = 0 THEN 'N' ELSE 'Y' END"},
                    {"?stat", "CASE WHEN k % 7 = 0 THEN 'Y' WHEN k % 7 = 1 THEN 'N' WHEN k % 7 = 2 THEN NULL ELSE '' END"},
                    {"?Isprocedure", "CASE WHEN k % 6 = 0 THEN 1 ELSE 0 END"},
                    {"?Openquantity", "CASE WHEN k % 4 = 0 THEN 1 ELSE NULL END"},
                    {"?MaxQty", "1 + k % 5"},
                    {"?SectionCode", "section"}, {"?Section", "CASE WHEN k % 2 = 0 THEN 'A' ELSE 'B' END"},
                    {"?FormType", "CASE WHEN k % 3 = 0 THEN char(65 + k % 13) END"}};
        // rate[4] is the letter after "Rate", so RateA costs price * 1.0, RateC price * 1.2 and
        // RateH price * 1.7, each rounded to cents.
        for (const char* rate : {"RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH"})
            v.push_back({rate, QStringLiteral("round(price * %1, 2)").arg(1.0 + (rate[4] - 'A') * 0.1)});
        b.insert("build_file", c.table, {}, QStringLiteral("FROM bench_exam WHERE dept = '%1'").arg(QLatin1String(c.dept)), v);
    }
    // Laboratory profiles (the lipid profile and every twentieth exam after it) of four
    // members each, and the specimens: blood or urine, a few exams taking stool as well.
    b.exec(QStringLiteral(
        "INSERT INTO build_file.tbCoLabProfile (ProfileID, MemberExamID) SELECT p.code, m.code FROM bench_exam p "
        "JOIN bench_exam m ON m.dept = 'LB' AND m.k BETWEEN p.k + 100 AND p.k + 103 WHERE p.dept = 'LB' AND p.k % 20 = 6;"
        " UPDATE build_file.tbCoLabExam SET IsProfile = 1 WHERE LabexamID IN (SELECT ProfileID FROM build_file.tbCoLabProfile);"
        " INSERT INTO build_file.tbCoLabExamSpecimen (LabexamID, SpecimenID) SELECT code, "
        "CASE section WHEN 'URI' THEN 'URN' ELSE 'BLD' END FROM bench_exam WHERE dept = 'LB';"
        " INSERT INTO build_file.tbCoLabExamSpecimen (LabexamID, SpecimenID) SELECT code, 'STL' FROM bench_exam "
        "WHERE dept = 'LB' AND k % 9 = 0;"));
    // In the profile rows written just before this, a profile is a laboratory item with k % 20 =
    // 6, and its members are items k + 100 to k + 103, so item 6 gets 106..109. Only 400
    // laboratory items exist, so from k = 306 on the members run past the list; those items get no
    // profile rows and no IsProfile flag. Here OX, IC and RT items become other revenues, which
    // gives RT items both a catalogue row and an other-revenue row.
    b.insert("build_file", "tbCoOtherRevenue", {}, "FROM bench_exam WHERE dept IN ('OX', 'IC', 'RT')",
             {{"OtherRevenueID", "code"}, {"OtherRevenue", "name"}, {"OtherSectionID", "dept"},
              {"IsOpenCLose", "CASE WHEN dept = 'OX' AND k % 4 = 0 THEN '1' ELSE '0' END"},
              {"RateA", "price"}, {"RateB", "price * 1.1"}, {"RateC", "price * 1.2"}, {"RateD", "price * 1.3"},
              {"RateE", "price * 1.4"}, {"RateF", "price * 1.5"}, {"RateG", "price * 1.6"}, {"RateH", "price * 1.7"}});
    // One revenue code per department, in bench_dept order. PH and CS name locations 20 and 21,
    // the two rows that tbInvLocation gets below.
    b.insert("build_file", "tbCoRevenueCode", {}, "FROM bench_dept",
             {{"RevenueID", "dept"}, {"LocationID", "CASE dept WHEN 'PH' THEN '20' WHEN 'CS' THEN '21' ELSE '' END"},
              {"Revenue", "dept || ' DEPARTMENT'"}, {"SortOrder", "k"},
              {"IsOtherDepartment", "CASE WHEN dept IN ('CT', 'HS', 'NU', 'PT', 'RT', 'AU', 'NE') THEN 1 ELSE 0 END"}});
    // Departments ordered through the request grid alone, without a catalogue of their own here.
    b.exec(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, Revenue, IsOtherDepartment, SortOrder) VALUES"
                          " ('MI', 'MAMMOGRAPHY', 1, 101), ('MR', 'MRI', 1, 102), ('WC', 'CENTRE FOR WOMEN', 1, 103)"));
    b.insert("build_file", "tbCoDiet", sequence(30), "FROM g",
             {{"DietID", "'DT' || substr('0000000' || (n), -2)"}, {"Diet", "'DIET ' || n"}, {"Remarks", "''"}});
    // C0001 to C0300: the accounts that bench_stay's company stays bill to.
    b.insert("build_file", "TBCOCOMPANY", sequence(300), "FROM g",
             {{"ACCOUNTNUM", "'C' || substr('0000000' || (n), -4)"}, {"COMPANY", "'COMPANY ' || n || ' INC.'"},
              {"CompanyType", "'C'"}, {"Status", "'A'"}});
    b.insert("build_file", "tbExecPackageCode", sequence(40), "FROM g",
             {{"PackageID", "'PK' || substr('0000000' || (n), -2)"}, {"Description", "'EXECUTIVE PACKAGE ' || n"}});
    b.insert("build_file", "tbCoADmPackage", sequence(40), "FROM g",
             {{"PackageID", "'PK' || substr('0000000' || (n), -2)"}, {"Package", "'ADMISSION PACKAGE ' || n"}, {"Amount", "25000 + n * 1000"}});
    // ICD-like codes built from n - 1: its thousands pick a letter, its tens modulo 100 give two
    // digits, and its units give the decimal. So n = 1 gives A00.0 and n = 1234 gives B23.3, and
    // the 12 000 codes run from A00.0 to L99.9 without a repeat.
    b.insert("build_file", "tbicddiagmain", sequence(12000), "FROM g",
             {{"code", "char(65 + (n - 1) / 1000 % 26) || substr('0000000' || ((n - 1) / 10 % 100), -2) || '.' || ((n - 1) % 10)"},
              {"Description", "'DIAGNOSIS ' || n"}});
    b.insert("build_file", "tbCoStation", {}, "FROM bench_station",
             {{"StationID", "code"}, {"Station", "code || ' STATION'"}, {"RevenueID", "code"}, {"Status", "'A'"}});
    b.insert("build_file", "tbCoLabSection", sequence(5), "FROM g",
             {{"SectionCode", "CASE n WHEN 1 THEN 'HEM' WHEN 2 THEN 'CHE' WHEN 3 THEN 'MIC' WHEN 4 THEN 'SER' ELSE 'URI' END"},
              {"Section", "CASE n WHEN 1 THEN 'HEMATOLOGY' WHEN 2 THEN 'BLOOD CHEMISTRY' WHEN 3 THEN 'MICBIOLOGY' WHEN 4 THEN 'SEROLOGY' ELSE 'CLINICAL MICROSCOPY' END"}});
    b.insert("build_file", "tbCoLabSpecimen", sequence(3), "FROM g",
             {{"SpecimenID", "CASE n WHEN 1 THEN 'BLD' WHEN 2 THEN 'URN' ELSE 'STL' END"},
              {"Specimen", "CASE n WHEN 1 THEN 'BLOOD' WHEN 2 THEN 'URINE' ELSE 'STOOL' END"}});
    // n % 4 * 2 + 4 gives 4, 6, 8 or 10 hours, and Frequency is 24 divided by that in integer
    // division: 6, 4, 3 or 2.
    b.insert("build_file", "tbCoDosage", sequence(40), "FROM g",
             {{"DosageID", "'DS' || substr('0000000' || (n), -2)"}, {"Dosage", "'EVERY ' || (n % 4 * 2 + 4) || ' HOURS'"}, {"Frequency", "24 / (n % 4 * 2 + 4)"}});
    // The station's report list: more reports than the list has pictures for.
    b.exec(QStringLiteral(
        "INSERT INTO station.tbNurse_ReportList (ReportType, ReportName, RecordStatus) VALUES"
        " ('0', 'Diet List', 1), ('1', 'Census Report', 1), ('2', 'Discharged Patients', 1),"
        " ('3', 'List of Requests and Orders', 1), ('4', 'Posted Medicines', 1), ('5', 'Posted Supplies', 1),"
        " ('6', 'Processed Requests', 1), ('7', 'Discharge Notice Status', 1), ('8', 'Income Report (Detailed)', 1),"
        " ('9', 'Income Report (Summary)', 1), ('1', 'Daily Census', 1), ('2', 'Discharges for the Day', 1),"
        " ('4', 'Posted Medicines (Old Form)', 0)"));
    b.insert("patient_data", "tbHospitalInfo", sequence(1), "FROM g",
             {{"Company", "'GENERAL HOSPITAL'"}, {"Address1", "'1 HOSPITAL DRIVE, QUEZON CITY'"}, {"PhoneNum", "'(02) 8123 4567'"},
              {"clientname", "'GEN'"}, {"IsShowAmount", "1"}, {"IsPrintChargeSlip", "1"}, {"isallowopenclosetank", "1"}, {"isstat", "1"},
              {"CashStatRate", "30"}});
    done(QStringLiteral("catalogues"));

    // ---- PATIENT_DATA ----
    b.insert("patient_data", "tbMaster", {}, "FROM bench_pat",
             {{"HospNum", "HospNum"}, {"LastName", "LastName"}, {"FirstName", "FirstName"}, {"MiddleName", "MiddleName"},
              {"Sex", "Sex"}, {"BirthDate", "BirthDate"}, {"CivilStatus", "CASE p % 3 WHEN 0 THEN 'S' WHEN 1 THEN 'M' ELSE 'W' END"},
              {"Address", "'#' || p || ' RIZAL ST., QUEZON CITY'"}, {"BloodType", "'O+'"}, {"Religion", "'ROMAN CATHOLIC'"},
              {"Nationality", "'FILIPINO'"}, {"BirthPlace", "'QUEZON CITY'"},
              {"Father", "(SELECT v FROM bench_first WHERE k = p % 50 + 1) || ' ' || LastName"},
              {"Mother", "CASE WHEN p % 6 = 0 THEN NULL ELSE (SELECT v FROM bench_first WHERE k = (p + 1) % 50 + 1) || ' ' || MiddleName END"}});
    // In tbMaster, just above, the father gets given name p % 50 + 1 with the patient's surname,
    // and the mother gets given name (p + 1) % 50 + 1 with the patient's middle name. Every sixth
    // patient's mother is NULL.
    b.insert("patient_data", "tbMaster2", {}, "FROM bench_pat",
             {{"Hospnum", "HospNum"}, {"Philhealth", "CASE WHEN p % 4 = 0 THEN NULL WHEN p % 4 = 1 THEN '0' ELSE '1' END"}});
    // Every tenth patient has allergy rows, and every twentieth also has a second allergy.
    b.insert("patient_data", "tbMasterAllergies", {}, "FROM bench_pat WHERE p % 10 = 0",
             {{"Hospnum", "HospNum"}, {"AllergyID1", "'F' || (p % 7 + 1)"}, {"AllergyID2", "CASE WHEN p % 20 = 0 THEN 'M1' END"},
              {"Others", "''"}});
    done(QStringLiteral("patients"));

    // Each big table follows the same order: drop its indexes, load it, then rerun the saved
    // CREATE INDEX texts. Later statements that read the table, such as the results below reading
    // tbNurseCommunicationFile, then have its indexes again.
    QStringList idx = b.dropIndexes("patient_data", "tbPatient");
    // Open stays get NULL DischargeDate and BillingDate, since canonical of NULL is NULL. A
    // discharged stay's billing date lies two hours before discharge. The five critical-care
    // stations get the 6 500 room rate and the others 2 500.
    b.insert("patient_data", "tbPatient", {}, "FROM bench_stay",
             {{"IDNum", "IDNum"}, {"HospNum", "HospNum"}, {"AccountNum", "AccountNum"},
              {"AccountNumII", "CASE WHEN r3 % 20 = 4 THEN 'C' || substr('0000000' || (r2 % 300 + 1), -4) END"},
              {"AttendingDr1", "Dr1"}, {"AttendingDr2", "Dr2"}, {"AttendingDr5", "Dr5"}, {"AttendingDr6", "Dr6"},
              {"AttendingDr7", "Dr7"}, {"AdmittingDr", "AdmDr"}, {"ReferringDr", "RefDr"},
              {"PharmaSeniorDiscounted", "CASE WHEN r2 % 5 = 0 THEN 1 ELSE 0 END"}, {"LateCharges", "0"},
              {"AdmissionDate", canonical("AdmSecs")}, {"DischargeDate", canonical("DisSecs")},
              {"BillingDate", QStringLiteral("CASE WHEN DisSecs IS NOT NULL THEN %1 END").arg(canonical("DisSecs - 7200"))},
              {"RoomID", "RoomID"}, {"RoomRate", "CASE WHEN Station IN ('CCU','ACSU','ICU','MICU','SICU') THEN 6500 ELSE 2500 END"},
              {"StationID", "Station"}, {"DischargeResult", "CASE WHEN DisSecs IS NOT NULL THEN 'IMPROVED' END"},
              {"DischargeDisposition", "CASE WHEN DisSecs IS NOT NULL THEN 'DISCHARGED' END"},
              {"DischargedBy", "CASE WHEN DisSecs IS NOT NULL THEN 'E' || substr('0000000' || (r1 % 200 + 1), -3) END"}});
    for (const auto& sql : idx)
        b.exec(sql);
    idx = b.dropIndexes("patient_data", "tbPatient2");
    // Per-stay flags, each a mix of 1, 0 and NULL driven by r1, r2 and r3. Every 25th stay has a
    // package from PK01 to PK40.
    b.insert("patient_data", "tbPatient2", {}, "FROM bench_stay",
             {{"IDNum", "IDNum"}, {"transplantID", "CASE WHEN r1 % 50 = 0 THEN '1' WHEN r1 % 3 = 0 THEN NULL ELSE '0' END"},
              {"dialysisID", "CASE WHEN r2 % 40 = 0 THEN '2' WHEN r2 % 40 = 1 THEN '1' ELSE '0' END"},
              {"VIP", "CASE WHEN r3 % 100 = 0 THEN 1 END"}, {"PackageId", "CASE WHEN r3 % 25 = 0 THEN 'PK' || substr('0000000' || (r2 % 40 + 1), -2) END"},
              {"OkeyCU", "CASE WHEN r1 % 10 < 7 THEN 1 WHEN r1 % 10 = 7 THEN NULL ELSE 0 END"},
              {"okeymri", "CASE WHEN r2 % 2 = 0 THEN 1 END"}, {"okeymammo", "0"}, {"PatientsMed", "CASE WHEN r3 % 30 = 0 THEN 1 END"},
              {"DietID", "'DT' || substr('0000000' || (r2 % 30 + 1), -2)"}, {"DietRemarks", "CASE WHEN r3 % 3 = 0 THEN 'LOW SALT, LOW FAT' ELSE '' END"},
              {"patientclass", "CASE WHEN r1 % 5 = 0 THEN 'S' ELSE 'P' END"}, {"AdmissiontypeID", "1 + r2 % 9"},
              {"OkeyLab", "1"}, {"OkeyXray", "1"}, {"OkeyUltra", "1"}, {"OkeyCT", "1"}, {"OkeyHS", "1"}, {"OkeyNU", "1"},
              {"OkeyPT", "1"}, {"OkeyRTS", "1"}, {"OkeyAU", "1"}, {"OkeyPH", "1"}, {"OkeyCS", "1"}});
    for (const auto& sql : idx)
        b.exec(sql);
    idx = b.dropIndexes("patient_data", "tbPatientHistory");
    // Final diagnoses exist only for discharged stays, as two lines joined by CR LF.
    b.insert("patient_data", "tbPatientHistory", {}, "FROM bench_stay",
             {{"IDNum", "IDNum"}, {"Precautions", "CASE WHEN r1 % 8 = 0 THEN 'FALL RISK' END"},
              {"ADMDiagnosis", "CASE r2 % 4 WHEN 0 THEN 'ACUTE MYOCARDIAL INFARCTION' WHEN 1 THEN 'UNSTABLE ANGINA' "
                               "WHEN 2 THEN 'CONGESTIVE HEART FAILURE' ELSE 'COMMUNITY-ACQUIRED PNEUMONIA' END"},
              {"ChiefComplaint", "'CHEST PAIN'"}, {"BriefHistory", "'Sudden onset of chest pain two hours prior to admission.'"},
              {"PhysicalExamination", "'Conscious, coherent, not in distress.'"},
              {"FinalDiagnosis", "CASE WHEN DisSecs IS NOT NULL THEN 'ACUTE MYOCARDIAL INFARCTION' || char(13, 10) || 'HYPERTENSION' END"},
              {"Height", "'1' || (50 + r3 % 40)"}, {"Weight", "'' || (45 + r2 % 50)"}});
    for (const auto& sql : idx)
        b.exec(sql);
    done(QStringLiteral("admissions"));

    // Visit n is IDnum 500000 + n followed by B, for patient (n * 104729) % patients + 1. Visits
    // are spaced evenly over the ten years and last two hours. The out-patient bill lines below
    // recompute the same patient from the visit number, so the two formulas must stay alike.
    b.insert("patient_data", "tbOutPatient", sequence(s.outpatientVisits),
             "FROM g JOIN bench_pat pt ON pt.p = ((g.n * 104729) % " + QString::number(s.patients) + ") + 1",
             {{"IDnum", "CAST(500000 + n AS TEXT) || 'B'"}, {"HospNum", "pt.HospNum"},
              {"PackageID", "CASE WHEN n % 40 = 0 THEN 'PK' || substr('0000000' || (n % 40 + 1), -2) END"}, {"LateCharges", "0"},
              {"AdmissionDate", canonical(QStringLiteral("%1 - (%2 - n) * %3").arg(now).arg(s.outpatientVisits).arg(span / s.outpatientVisits))},
              {"DischargeDate", canonical(QStringLiteral("%1 - (%2 - n) * %3 + 7200").arg(now).arg(s.outpatientVisits).arg(span / s.outpatientVisits))},
              {"StationID", "'OPD'"}, {"RateType", "CASE WHEN n % 5 = 0 THEN 'B' ELSE 'A' END"}, {"OkeyCU", "1"},
              {"AccountNum", "pt.HospNum"}, {"AttendingDr1", "'D' || substr('0000000' || (n % " + QString::number(s.doctors) + " + 1), -4)"}});
    // Twenty-four rooms per station, CCU-01 to CCU-24 and so on: the same IDs that bench_stay
    // gives from r2 % 24 + 1. Every fourth room is a private one-bed room.
    b.insert("patient_data", "tbRoom", {}, "FROM bench_station st JOIN (WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 24) SELECT n FROM g) r",
             {{"RoomID", "st.code || '-' || substr('0000000' || (r.n), -2)"}, {"StationID", "st.code"},
              {"RoomClassID", "CASE WHEN r.n % 4 = 0 THEN 'P' ELSE 'W' END"},
              {"RoomRate", "CASE WHEN st.code IN ('CCU','ACSU','ICU','MICU','SICU') THEN 6500 ELSE 2500 END"},
              {"Accommodation", "CASE WHEN r.n % 4 = 0 THEN 'PRIVATE' ELSE 'WARD' END"}, {"Beds", "CASE WHEN r.n % 4 = 0 THEN 1 ELSE 4 END"},
              {"Status", "'A'"}});
    done(QStringLiteral("out-patients and rooms"));

    // ---- BILLING: in-patient and out-patient bill lines ----
    // Every slip has three or four lines of one department.
    idx = b.dropIndexes("billing", "tbBillDailyBill");
    // Line n goes to slip (n - 1) % chargeSlips + 1, so lines are dealt over the slips in turn and
    // the first slips take the remainder. The item is a hash modulo the item count of the slip's
    // department. Quantity is 1 to 3, the amount is price times quantity, and the time is up to
    // ten minutes after the slip's. Every line is a debit.
    b.insert("billing", "tbBillDailyBill", sequence(s.dailyBillLines),
             QStringLiteral("FROM g JOIN bench_slip2 sl ON sl.s = (g.n - 1) % %1 + 1 "
                            "JOIN bench_exam e ON e.dept = sl.dept AND e.k = %2 % sl.items + 1")
                 .arg(s.chargeSlips).arg(hashOf("g.n", 1, 1000000)),
             {{"Refnum", "sl.Refnum"}, {"IDNum", "sl.IDNum"}, {"HospNum", "sl.HospNum"}, {"RevenueID", "e.dept"},
              {"ItemID", "e.code"}, {"Description", "e.name"}, {"Quantity", "1 + g.n % 3"},
              {"Amount", "e.price * (1 + g.n % 3)"}, {"TransDate", canonical("sl.TransSecs + g.n % 600")},
              {"UserID", "'E' || substr('0000000' || (sl.sr % 200 + 1), -3)"}, {"StationID", "sl.Station"}, {"RoomID", "sl.RoomID"},
              {"ARCode", "'AR' || e.dept"}, {"DoctorCode", "sl.Dr1"}, {"DoctorName", "''"}, {"DrCr", "'D'"}});
    for (const auto& sql : idx)
        b.exec(sql);
    done(QStringLiteral("in-patient bill lines"));

    idx = b.dropIndexes("billing", "tbBillOPDailyOut");
    b.insert("billing", "tbBillOPDailyOut", sequence(s.outpatientBillLines),
             QStringLiteral("FROM g JOIN bench_exam e ON e.dept = 'LB' AND e.k = %1 + 1").arg(hashOf("g.n", 2, 400)),
             {{"Refnum", "'O' || (200000 + (g.n - 1) / 3)"}, {"ChargeSlip", "'C' || (700000 + (g.n - 1) / 3) || 'A'"},
              {"IDNum", QStringLiteral("CAST(500000 + ((g.n - 1) / 3) % %1 + 1 AS TEXT) || 'B'").arg(s.outpatientVisits)},
              {"HospNum", QStringLiteral("substr('0000000' || (((((g.n - 1) / 3) % %1 + 1) * 104729) % %2 + 1), -6)").arg(s.outpatientVisits).arg(s.patients)},
              {"RevenueID", "e.dept"}, {"ItemID", "e.code"}, {"Description", "e.name"}, {"Quantity", "1"}, {"Amount", "e.price"},
              {"TransDate", canonical(QStringLiteral("%1 - (%2 - g.n) * %3").arg(now).arg(s.outpatientBillLines).arg(span / s.outpatientBillLines))},
              {"UserID", "'E' || substr('0000000' || (g.n % 200 + 1), -3)"}, {"DrCr", "'D'"}});
    for (const auto& sql : idx)
        b.exec(sql);
    // Fund movements of the first fifth of patients, chosen by (n * 37) % (patients / 5) + 1.
    // Every fourth is a 500 debit, and the movements run back from now 5 000 seconds apart.
    b.insert("billing", "tbParsCDFTransaction", sequence(50000), "FROM g",
             {{"hospnum", QStringLiteral("substr('0000000' || ((g.n * 37) % %1 + 1), -6)").arg(s.patients / 5)},
              {"Amount", "CASE WHEN g.n % 4 = 0 THEN -500 ELSE 1000 + g.n % 20 * 250 END"},
              {"TransDate", canonical(QStringLiteral("%1 - g.n * 5000").arg(now))}});
    // A single counter row starting at 20001. The claim slips after it go to every seventh
    // discharged CCU or ACSU stay, printed with status P, and to open ones whose r2 % 100 lies in
    // 8..13, left without a status; the discharge notices below clear that same band.
    b.insert("billing", "tbAssessmentNum", sequence(1), "FROM g", {{"AssessmentNum", "20001"}});
    // Claim slips: printed ones of past stays, and some that billing has just
    // prepared for today's patients cleared for discharge (not printed yet).
    b.insert("billing", "tbBillClaimSlip", {},
             "FROM bench_stay WHERE Station IN ('CCU','ACSU') AND ((DisSecs IS NOT NULL AND i % 7 = 0)"
             " OR (DisSecs IS NULL AND r2 % 100 >= 8 AND r2 % 100 < 14))",
             {{"IDNum", "IDNum"}, {"HospNum", "HospNum"},
              {"NurseID", "CASE WHEN DisSecs IS NOT NULL THEN 'E' || substr('0000000' || (r1 % 200 + 1), -3) END"},
              {"status", "CASE WHEN DisSecs IS NOT NULL THEN 'P' END"}, {"StationID", "Station"},
              {"PatientName", "LastName || ', ' || FirstName"},
              {"ClaimDate", canonical(QStringLiteral("IFNULL(DisSecs, %1 - 1800)").arg(now))}, {"Amount", "5000 + r2 % 1000 * 10"}});
    done(QStringLiteral("out-patient bill lines, patient fund, claim slips"));

    // ---- INVENTORY: stock card (pharmacy and supply issues on the same slips) ----
    b.insert("inventory", "tbInvItem", {}, "FROM bench_exam WHERE dept IN ('PH', 'CS')",
             {{"ItemID", "code"}, {"ItemName", "name"}, {"Description", "CASE WHEN dept = 'PH' THEN '500 MG TABLET' ELSE 'PIECE' END"},
              {"GenericID", "'G' || substr('0000000' || (k % 800 + 1), -4)"}, {"Inactive", "0"}, {"Unit", "CASE WHEN dept = 'PH' THEN 'TAB' ELSE 'PC' END"},
              {"IsDrug", "CASE WHEN dept = 'PH' THEN 1 ELSE 0 END"},
              {"SellingPriceIn", "price"}, {"SellingPriceOut", "price * 1.2"}, {"AverageCost", "price * 0.7"},
              {"HighAlert", "CASE WHEN k % 50 = 0 THEN 1 ELSE 0 END"}, {"Refrigerated", "CASE WHEN k % 80 = 0 THEN 1 ELSE 0 END"}});
    // The items just above are the pharmacy and supply entries of bench_exam, with every 50th
    // high-alert and every 80th refrigerated. Locations 20 and 21 come from 19 + n.
    b.insert("inventory", "tbInvLocation", sequence(2), "FROM g",
             {{"LocationID", "CAST(19 + n AS TEXT)"}, {"InventoryType", "CASE n WHEN 1 THEN 'P' ELSE 'C' END"},
              {"Location", "CASE n WHEN 1 THEN 'PHARMACY' ELSE 'CENTRAL SUPPLY' END"}, {"RevenueID", "CASE n WHEN 1 THEN 'PH' ELSE 'CS' END"}});
    // Line n takes slip (3n - 1) % chargeSlips + 1; with 9 slips, n = 1, 2, 3 give slips 3, 6, 9,
    // so when chargeSlips is a multiple of 3 only every third slip gets stock lines. When n % 3 =
    // 0 the line is a supply item, otherwise a medicine. Lines with n % 40 = 7 are returns (C)
    // with a credit memo and a received quantity. Other lines with n % 97 = 0 are type D, and the
    // rest are issues (I).
    idx = b.dropIndexes("inventory", "tbInvStockCard");
    b.insert("inventory", "tbInvStockCard", sequence(s.stockCardLines),
             QStringLiteral("FROM g JOIN bench_slip2 sl ON sl.s = (g.n * 3 - 1) % %1 + 1 "
                            "JOIN bench_exam e ON e.dept = CASE WHEN g.n % 3 = 0 THEN 'CS' ELSE 'PH' END "
                            "AND e.k = %2 % CASE WHEN g.n % 3 = 0 THEN 1500 ELSE 3000 END + 1")
                 .arg(s.chargeSlips).arg(hashOf("g.n", 3, 1000000)),
             {{"IdNum", "sl.IDNum"}, {"HospNum", "sl.HospNum"}, {"ItemId", "e.code"}, {"RefNum", "sl.Refnum"},
              {"PackageID", "CASE WHEN g.n % 50 = 0 THEN 'PK' || substr('0000000' || (g.n % 40 + 1), -2) END"},
              {"CreditMemoNum", "CASE WHEN g.n % 40 = 7 THEN 'CM' || substr('0000000' || (g.n / 40), -6) END"},
              {"QuantityRec", "CASE WHEN g.n % 40 = 7 THEN 1 END"}, {"HomeMeds", "CASE WHEN g.n % 40 = 7 THEN 1 END"},
              {"TransDate", canonical("sl.TransSecs + g.n % 900")}, {"Quantity", "1 + g.n % 10"},
              {"QuantityIssued", "1 + g.n % 10"}, {"Amount", "e.price"},
              {"UserID", "'E' || substr('0000000' || (g.n % 200 + 1), -3)"}, {"LocationID", "CASE e.dept WHEN 'PH' THEN '20' ELSE '21' END"},
              {"RoomID", "sl.RoomID"}, {"RevenueID", "e.dept"},
              {"TransType", "CASE WHEN g.n % 40 = 7 THEN 'C' WHEN g.n % 97 = 0 THEN 'D' ELSE 'I' END"},
              {"PatientType", "'I'"}, {"DoctorCode", "sl.Dr1"}});
    for (const auto& sql : idx)
        b.exec(sql);
    // On-hand stock per item at location 20 or 21, k % 500 units. The return requests that follow
    // come from each stock return, each line with SequenceNumber % 53 = 11, and about 3 in 13
    // CCU-room lines. A return has NULL RecordStatus; the others get R, P or NULL by
    // SequenceNumber % 3.
    b.insert("inventory", "tbInvOnHand", {}, "FROM bench_exam e JOIN bench_dept d ON d.dept = e.dept WHERE e.dept IN ('PH', 'CS')",
             {{"LocationID", "CASE e.dept WHEN 'PH' THEN '20' ELSE '21' END"}, {"ItemID", "e.code"}, {"OnHand", "e.k % 500"}});
    // Return requests: the pharmacy's record of every posted return, and
    // requests sent without posting, some still pending, the others revoked
    // by the station or processed by the pharmacy; the CCU, which returns
    // without posting, sends one for about every fourth line.
    b.insert("inventory", "TBPHARMACOMMUNICATION", {},
             "FROM inventory.tbInvStockCard WHERE TransType = 'C' OR SequenceNumber % 53 = 11"
             " OR (RoomID LIKE 'CCU%' AND SequenceNumber * 7919 % 13 < 3)",
             {{"HospNum", "HospNum"}, {"IDNum", "IdNum"}, {"RevenueID", "'PC'"}, {"ItemID", "ItemId"},
              {"QuantityIssued", "Quantity"}, {"QuantityReturned", "1"}, {"Amount", "Amount"}, {"ChargeSlip", "RefNum"},
              {"CreditMemo", "IFNULL(CreditMemoNum, 'CQ' || SequenceNumber)"}, {"UserID", "UserID"}, {"StationID", "'CCU'"},
              {"Reason", "''"}, {"RequestDate", "TransDate"},
              {"RecordStatus", "CASE WHEN TransType = 'C' THEN NULL WHEN SequenceNumber % 3 = 0 THEN 'R' "
                               "WHEN SequenceNumber % 3 = 1 THEN 'P' END"}});
    done(QStringLiteral("stock card, return requests"));

    // ---- STATION ----
    b.insert("station", "tbCCUChargeSlip", sequence(1), "FROM g",
             {{"Chargeslip", QString::number(100001 + s.chargeSlips)}, {"AssessNum", "30001"}});
    // The slip counter, just above, holds 100001 + chargeSlips, one past the highest slip used,
    // which is C(100000 + chargeSlips)A.
    idx = b.dropIndexes("station", "tbNurseCommunicationFile");
    // A line is processed an hour after it was asked for: today's latest
    // lines, and part of the older ones of patients still in, are open.
    const QString requested = QStringLiteral("(st.AdmSecs + %1 * (IFNULL(st.DisSecs, %2) - st.AdmSecs) / 1000)")
                                  .arg(hashOf("g.n", 7, 1000)).arg(now);
    // The request time falls a hash-chosen thousandth of the way through the stay, with an open
    // stay counting up to now. For an open stay, a line is open (NULL) when it was asked for in
    // the last hour or when n % 20 < 6, revoked (R) when n % 20 = 9, and processed (X) otherwise.
    // For a discharged stay every 31st line is revoked and the rest are processed. The same
    // expression is pasted into the date and user columns, so they agree with the status row by
    // row.
    const QString lineStatus = QStringLiteral(
        "(CASE WHEN st.DisSecs IS NULL THEN CASE WHEN %1 + 3600 > %2 OR g.n % 20 < 6 THEN NULL WHEN g.n % 20 = 9 THEN 'R' ELSE 'X' END "
        "WHEN g.n % 31 = 0 THEN 'R' ELSE 'X' END)").arg(requested).arg(now);
    // Request lines: a fifth of them from the patients in the wards today;
    // lines of discharged stays are processed or revoked, today's are partly open.
    b.insert("station", "tbNurseCommunicationFile", sequence(s.requestLines),
             QStringLiteral("FROM g JOIN bench_stay st ON st.i = CASE WHEN g.n % 5 = 0 THEN (SELECT i FROM bench_cur WHERE k = %1 + 1) ELSE %2 + 1 END "
                            "JOIN bench_exam e ON e.dept = CASE g.n % 10 WHEN 0 THEN 'XR' WHEN 1 THEN 'US' WHEN 2 THEN 'PH' WHEN 3 THEN 'PH' "
                            "WHEN 4 THEN 'CS' WHEN 5 THEN 'HS' ELSE 'LB' END AND e.k = %3 % CASE g.n % 10 WHEN 0 THEN 200 WHEN 1 THEN 100 "
                            "WHEN 2 THEN 3000 WHEN 3 THEN 3000 WHEN 4 THEN 1500 WHEN 5 THEN 40 ELSE 400 END + 1")
                 .arg(hashOf("g.n", 4, nCurrent), hashOf("g.n", 5, s.admissions), hashOf("g.n", 6, 1000000)),
             {{"Requestnum", "CAST(3000000 + g.n AS TEXT)"}, {"IDNum", "st.IDNum"}, {"HospNum", "st.HospNum"},
              {"RevenueID", "e.dept"}, {"ItemID", "e.code"},
              {"RecordStatus", lineStatus},
              {"RequestDate", canonical(requested)},
              {"Quantity", "1 + g.n % 3"}, {"Amount", "e.price"}, {"Description", "e.name"}, {"Remarks", "''"},
              {"Stat", "CASE WHEN g.n % 9 = 0 THEN 'Y' ELSE 'N' END"}, {"SectionID", "CASE WHEN e.dept = 'LB' THEN e.section END"},
              {"SpecimenID", "CASE WHEN e.dept = 'LB' THEN 'BLD' END"}, {"StationID", "st.Station"},
              {"UserID", "'E' || substr('0000000' || (g.n % 200 + 1), -3)"}, {"DoctorCode", "st.Dr1"}, {"DoctorName", "''"},
              {"ProcessDate", QStringLiteral("CASE WHEN %1 = 'X' THEN %2 END").arg(lineStatus, canonical(requested + QStringLiteral(" + 3600")))},
              {"ProcessBy", QStringLiteral("CASE WHEN %1 = 'X' THEN 'E' || substr('0000000' || (g.n % 150 + 1), -3) END").arg(lineStatus)},
              {"RevokeDate", QStringLiteral("CASE WHEN %1 = 'R' THEN %2 END").arg(lineStatus, canonical(requested + QStringLiteral(" + 600")))},
              {"RevokeBy", QStringLiteral("CASE WHEN %1 = 'R' THEN 'E' || substr('0000000' || (g.n % 200 + 1), -3) END").arg(lineStatus)},
              {"PatientType", "'I'"}});
    // A fifth of the request lines just loaded go to open stays. n % 10 picks the department: 0
    // XR, 1 US, 2 and 3 PH, 4 CS, 5 HS, 6 to 9 LB. Processed lines get a ProcessDate one hour
    // after the request, and revoked lines a RevokeDate ten minutes after it.
    for (const auto& sql : idx)
        b.exec(sql);
    idx = b.dropIndexes("station", "tbNurseLogBook");
    // Log-book line n takes slip (2n - 1) % chargeSlips + 1 and alternates a medicine code with a
    // laboratory code. It was requested half an hour before the slip.
    b.insert("station", "tbNurseLogBook", sequence(s.logBookLines),
             QStringLiteral("FROM g JOIN bench_slip2 sl ON sl.s = (g.n * 2 - 1) % %1 + 1").arg(s.chargeSlips),
             {{"IDNum", "sl.IDNum"}, {"HospNum", "sl.HospNum"}, {"RevenueID", "CASE WHEN g.n % 2 = 0 THEN 'PH' ELSE 'LB' END"},
              {"ItemID", "CASE WHEN g.n % 2 = 0 THEN 'D' || substr('0000000' || (g.n % 3000 + 1), -4) ELSE 'L' || substr('0000000' || (g.n % 400 + 1), -3) END"},
              {"ReferenceNum", "sl.Refnum"}, {"StationID", "sl.Station"}, {"RequestNum", "CAST(3000000 + g.n AS TEXT)"},
              {"Description", "''"}, {"Quantity", "1"}, {"Amount", "100 + g.n % 50 * 10"}, {"RequestDate", canonical("sl.TransSecs - 1800")},
              {"TransDate", canonical("sl.TransSecs")}, {"UserID", "'E' || substr('0000000' || (g.n % 200 + 1), -3)"}});
    for (const auto& sql : idx)
        b.exec(sql);
    done(QStringLiteral("request lines and log book"));

    // Verified results: every processed laboratory and imaging line has one,
    // printed long ago; those of the last quarter of an hour are not printed yet.
    const QString recent = QStringLiteral("c.ProcessDate > '%1'").arg(
        QDateTime(clock().date(), clock().time(), QTimeZone::utc()).addSecs(-15 * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    // The cutoff is written in the same form canonical produces, so comparing it with ProcessDate
    // as text orders by time. There is one queue row per processed LB, XR, US or CT request, and
    // rows from the last quarter-hour have Printed 0 and no PrintedDate.
    b.insert("station", "tbNurseResultQueue", {},
             "FROM station.tbNurseCommunicationFile AS c WHERE c.RecordStatus = 'X' AND c.RevenueID IN ('LB', 'XR', 'US', 'CT')",
             {{"RequestNum", "c.Requestnum"}, {"RevenueID", "c.RevenueID"}, {"StationID", "c.StationID"}, {"IDNum", "c.IDNum"},
              {"HospNum", "c.HospNum"}, {"ItemID", "c.ItemID"}, {"ExamName", "c.Description"}, {"ChargeSlip", "c.ReferenceNum"},
              {"ResultDate", "c.ProcessDate"},
              {"Radiologist", "CASE WHEN c.RevenueID <> 'LB' THEN 'DR. ' || c.DoctorCode END"},
              {"Printed", QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END").arg(recent)},
              {"PrintedDate", QStringLiteral("CASE WHEN %1 THEN NULL ELSE c.ProcessDate END").arg(recent)}});
    // The results behind the queue: one per processed laboratory line, a
    // reading per processed X-ray and ultrasound line and per CT charge, by
    // a dozen radiologists; the patients in the wards also have their daily
    // laboratory panels and an ultrasound on each of their first two days.
    b.insert("radiology", "tbRadiologist", sequence(12), "FROM g",
             {{"RadCode", "'R' || substr('00' || n, -2)"},
              {"Lastname", QStringLiteral("(SELECT v FROM bench_last WHERE k = %1 + 1)").arg(hashOf("n", 9, nLast))},
              {"Firstname", QStringLiteral("(SELECT v FROM bench_first WHERE k = %1 + 1)").arg(hashOf("n", 10, nFirst))},
              {"Middlename", "CASE WHEN n % 4 = 0 THEN NULL ELSE 'M' END"}});
    // The radiologists just above are R01 to R12, the codes that the readings below draw with
    // Requestnum % 12 + 1.
    idx = b.dropIndexes("laboratory", "tbLabResult");
    // One result per processed laboratory line. Requestnum is text made of digits, which SQLite
    // turns into an integer for the arithmetic: 3000009 gives RefNum C1000003A, and so does
    // 3000010. Every seventh result has no normal value.
    b.insert("laboratory", "tbLabResult", {},
             "FROM station.tbNurseCommunicationFile AS c WHERE c.RecordStatus = 'X' AND c.RevenueID = 'LB'",
             {{"RequestNum", "c.Requestnum"}, {"RefNum", "'C' || (c.Requestnum / 3) || 'A'"}, {"IDNum", "c.IDNum"},
              {"HospNum", "c.HospNum"}, {"LabexamID", "c.ItemID"}, {"SectionCode", "c.SectionID"}, {"Exam", "c.Description"},
              {"NormalValue", "CASE WHEN c.Requestnum % 7 = 0 THEN NULL ELSE '3.5-5.1' END"},
              {"Result", "printf('%.1f', 2.5 + c.Requestnum % 40 / 10.0)"}, {"Unit", "'mmol/L'"},
              {"ResultDate", "c.ProcessDate"}, {"Verified", "1"}, {"MedTech", "'E' || substr('00' || (c.Requestnum % 30), -3)"},
              {"StationID", "c.StationID"}});
    // A morning panel of ten examinations on every day of a stay still open.
    b.insert("laboratory", "tbLabResult", {},
             QStringLiteral("FROM bench_stay AS st "
                            "JOIN (WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d WHERE n < 13) SELECT n FROM d) AS d "
                            "JOIN bench_exam AS e ON e.dept = 'LB' AND e.k <= 10 "
                            "WHERE st.DisSecs IS NULL AND st.AdmSecs + d.n * 86400 + 3600 < %1").arg(now),
             {{"RequestNum", "'P' || st.i || '-' || d.n || '-' || e.k"}, {"RefNum", "'P' || st.i || '-' || d.n"},
              {"IDNum", "st.IDNum"}, {"HospNum", "st.HospNum"}, {"LabexamID", "e.code"}, {"SectionCode", "e.section"},
              {"Exam", "e.name"}, {"NormalValue", "CASE WHEN e.k = 5 THEN NULL ELSE '3.5-5.1' END"},
              {"Result", "printf('%.1f', 2.5 + (st.i + d.n * 7 + e.k) % 40 / 10.0)"}, {"Unit", "'mmol/L'"},
              {"ResultDate", canonical(QStringLiteral("st.AdmSecs + d.n * 86400 + 3600 + e.k * 60"))}, {"Verified", "1"},
              {"MedTech", "'E001'"}, {"StationID", "st.Station"}});
    // The morning panels just above give each open stay the ten named exams, a minute apart, on
    // each day d = 0..13 whose one-hour mark is already past now. A stay admitted 30 hours ago
    // gets days 0 and 1, which makes twenty rows.
    for (const auto& sql : idx)
        b.exec(sql);
    // The column map shared by the four reading inserts. Each FROM must be a subquery that exposes
    // Requestnum, IDNum, HospNum, ItemCode, Exam, ResultDate, TransDate and StationID. The
    // interpretation is stored as a short RTF text.
    const Values reading = {{"IDNum", "IDNum"}, {"HospNum", "HospNum"}, {"XrayNum", "'F' || Requestnum"},
                            {"Interpretation", "'{\\rtf1\\ansi ' || Exam || ':\\par No significant abnormality.\\par }'"},
                            {"Radiologist", "'DR. READER'"}, {"RadCode", "'R' || substr('00' || (Requestnum % 12 + 1), -2)"},
                            {"Verified", "1"}, {"Requestnum", "Requestnum"}, {"ItemCode", "ItemCode"}, {"RefNum", "Requestnum"},
                            {"ResultDate", "ResultDate"}, {"TransDate", "TransDate"}, {"StationID", "StationID"}};
    for (const auto& [table, dept] : {std::pair{"tbXRResult", "XR"}, {"tbUlResult", "US"}})
        b.insert("radiology", table, {},
                 QStringLiteral("FROM (SELECT c.Requestnum AS Requestnum, c.IDNum AS IDNum, c.HospNum AS HospNum, c.ItemID AS ItemCode, "
                                "c.Description AS Exam, c.ProcessDate AS ResultDate, c.RequestDate AS TransDate, c.StationID AS StationID "
                                "FROM station.tbNurseCommunicationFile AS c WHERE c.RecordStatus = 'X' AND c.RevenueID = '%1')")
                     .arg(QLatin1String(dept)),
                 reading);
    // Two more ultrasound readings per open stay, on days 0 and 1, once two hours of each day have
    // passed, numbered U<stay>-<day>.
    b.insert("radiology", "tbUlResult", {},
             QStringLiteral("FROM (SELECT 'U' || st.i || '-' || d.n AS Requestnum, st.IDNum AS IDNum, st.HospNum AS HospNum, "
                            "e.code AS ItemCode, e.name AS Exam, %1 AS ResultDate, %2 AS TransDate, st.Station AS StationID "
                            "FROM bench_stay AS st JOIN (SELECT 0 AS n UNION ALL SELECT 1) AS d "
                            "JOIN bench_exam AS e ON e.dept = 'US' AND e.k = (st.i + d.n) % 100 + 1 "
                            "WHERE st.DisSecs IS NULL AND st.AdmSecs + d.n * 86400 + 7200 < %3)")
                 .arg(canonical(QStringLiteral("st.AdmSecs + d.n * 86400 + 7200")),
                      canonical(QStringLiteral("st.AdmSecs + d.n * 86400 + 5400")))
                 .arg(now),
             reading);
    // One CT reading per CT slip, an hour and a half after the slip, for exam sl.sr % 80 + 1.
    b.insert("radiology", "tbCTResult", {},
             QStringLiteral("FROM (SELECT 'CT' || sl.s AS Requestnum, sl.IDNum AS IDNum, sl.HospNum AS HospNum, e.code AS ItemCode, "
                            "e.name AS Exam, %1 AS ResultDate, %2 AS TransDate, sl.Station AS StationID "
                            "FROM bench_slip2 AS sl JOIN bench_exam AS e ON e.dept = 'CT' AND e.k = sl.sr % 80 + 1 "
                            "WHERE sl.dept = 'CT')")
                 .arg(canonical(QStringLiteral("sl.TransSecs + 5400")), canonical(QStringLiteral("sl.TransSecs"))),
             reading);
    // A heart station result for every processed heart station line, its
    // report form by the examination.
    b.insert("station", "tbNurseHSResult", {},
             "FROM station.tbNurseCommunicationFile AS c WHERE c.RecordStatus = 'X' AND c.RevenueID = 'HS'",
             {{"RequestNum", "c.Requestnum"}, {"IDNum", "c.IDNum"}, {"HospNum", "c.HospNum"}, {"ExamID", "c.ItemID"},
              {"ExamName", "c.Description"}, {"TransDate", "c.RequestDate"}, {"ResultDate", "c.ProcessDate"},
              {"FormType", "substr('ABCDEFGHIJKLMN', c.Requestnum % 14 + 1, 1)"},
              {"AttendingDoctor", "'DR. ' || c.DoctorCode"}, {"Cardiologist", "'DR. READER'"},
              {"result", "'Within normal limits.'"}, {"interpret", "'Normal study.'"}});
    // In the heart-station results just above, FormType is the letter at position Requestnum % 14
    // + 1 of A..N, which spreads the fourteen forms over the results.
    done(QStringLiteral("results"));

    // Discharge instructions and medication sheets of the unit's past stays.
    b.insert("station", "tbNurseDischargeSheet", {}, "FROM bench_stay WHERE Station IN ('CCU','ACSU') AND DisSecs IS NOT NULL",
             {{"IDNum", "IDNum"}, {"Instructions", "'Rest at home for one week. Low-salt, low-fat diet.'"},
              {"Medications", "'Aspirin 80 mg once a day' || char(13, 10) || 'Atorvastatin 40 mg at bedtime'"},
              {"CheckUpTo", "'Dr. ' || Dr1"}, {"CheckUpInOn", "'1 week'"}, {"UserID", "'E' || substr('0000000' || (r1 % 200 + 1), -3)"},
              {"Changed", "0"}, {"TransDate", canonical("DisSecs - 3600")}});
    // Discharge sheets, just above, exist only for discharged CCU and ACSU stays. The notices that
    // follow go to those stays and to open stays with r2 % 100 under 20. RECORDSTATUS is Y when
    // discharged; otherwise it is F for 0..7, P for 8..13, S for 14..16 and R for 17..19. The
    // cleared columns are filled for discharged stays and for the 8..13 band, since AND binds
    // tighter than OR.
    done(QStringLiteral("result queue and discharge sheets"));

    // Discharge notices: every CCU and stroke-unit stay that ended has one
    // settled by billing; of today's patients some are sent, some cleared.
    b.insert("station", "TBNURSEDISCHARGENOTICE", {},
             "FROM bench_stay WHERE (Station IN ('CCU','ACSU') AND DisSecs IS NOT NULL) OR (DisSecs IS NULL AND r2 % 100 < 20)",
             {{"IDNUM", "IDNum"},
              {"RECORDSTATUS", "CASE WHEN DisSecs IS NOT NULL THEN 'Y' WHEN r2 % 100 < 8 THEN 'F' WHEN r2 % 100 < 14 THEN 'P' "
                               "WHEN r2 % 100 < 17 THEN 'S' ELSE 'R' END"},
              {"OrderedDate", canonical(QStringLiteral("IFNULL(DisSecs, %1) - 86400 + r3 * 60").arg(now))},
              {"BillUpTo", canonical(QStringLiteral("IFNULL(DisSecs, %1) - 3600").arg(now))},
              {"procedures", "'NONE'"}, {"FinalDiagnosis", "'ACUTE MYOCARDIAL INFARCTION'"},
              {"medicalfees", "Dr1 || ' - 15000'"}, {"Remarks", "''"},
              {"Noticedate", canonical(QStringLiteral("IFNULL(DisSecs, %1) - 80000 + r3 * 60").arg(now))},
              {"UserID", "'E' || substr('0000000' || (r1 % 200 + 1), -3)"}, {"PatientName", "LastName || ', ' || FirstName || ' ' || MiddleName"},
              {"PatientType", "'I'"}, {"AutoOrderTime", "0"},
              {"DateCleared", QStringLiteral("CASE WHEN DisSecs IS NOT NULL OR r2 % 100 >= 8 AND r2 % 100 < 14 THEN %1 END")
                                  .arg(canonical(QStringLiteral("IFNULL(DisSecs, %1) - 7200 - r3 * 20").arg(now)))},
              {"GoodUpTo", QStringLiteral("CASE WHEN DisSecs IS NOT NULL OR r2 % 100 >= 8 AND r2 % 100 < 14 THEN %1 END")
                               .arg(canonical(QStringLiteral("IFNULL(DisSecs, %1) - 3600 - r3 * 20").arg(now)))},
              {"ClearedBy", "CASE WHEN DisSecs IS NOT NULL OR r2 % 100 >= 8 AND r2 % 100 < 14 THEN 'B' || substr('0000000' || (r1 % 50 + 1), -3) END"}});
    // Oxygen tanks of CCU and ACSU stays: the open stays plus every fifth of the rest. A tank of
    // an open stay with r3 % 3 = 0 is still open, with Status 1 and no closing time.
    b.insert("station", "tbOpenClosetank", {}, "FROM bench_stay WHERE Station IN ('CCU','ACSU') AND (DisSecs IS NULL OR i % 5 = 0)",
             {{"IDNum", "IDNum"}, {"Refnum", "'C' || (90000 + i % 10000) || 'A'"},
              {"Status", "CASE WHEN DisSecs IS NULL AND r3 % 3 = 0 THEN 1 ELSE 0 END"},
              {"openingtime", canonical("AdmSecs + 600")},
              {"ClosingTime", QStringLiteral("CASE WHEN DisSecs IS NULL AND r3 % 3 = 0 THEN NULL ELSE %1 END").arg(canonical("AdmSecs + 86400"))},
              {"CloseBy", "CASE WHEN DisSecs IS NULL AND r3 % 3 = 0 THEN NULL ELSE 'E001' END"},
              {"StationID", "Station"}, {"HospNum", "HospNum"}, {"ItemID", "'OX01'"}, {"OpenBy", "'E001'"}});
    // Employees E001 to E400. Most user and nurse IDs above are drawn from E001 to E200.
    b.insert("station", "tbEmployee", sequence(400), "FROM g",
             {{"EmployeeID", "'E' || substr('0000000' || (n), -3)"},
              {"LastName", QStringLiteral("(SELECT v FROM bench_last WHERE k = %1 + 1)").arg(hashOf("n", 8, nLast))},
              {"FirstName", QStringLiteral("(SELECT v FROM bench_first WHERE k = %1 + 1)").arg(hashOf("n", 9, nFirst))},
              {"MiddleName", "''"}, {"Position", "CASE WHEN n % 10 = 0 THEN 'HEAD NURSE' ELSE 'STAFF NURSE' END"},
              {"DepartmentID", QStringLiteral("(SELECT code FROM bench_station WHERE k = n % %1 + 1)").arg(kStations.size())},
              {"Status", "'A'"}});
    done(QStringLiteral("station tables"));

    // The nursing record of every stay: a reading every six hours of its
    // first day, a note every twelve hours, and the station's profile of
    // every third stay.
    const QString everyStay = QStringLiteral(
        "FROM bench_stay st JOIN (WITH RECURSIVE g(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM g WHERE n < %1) SELECT n FROM g) r");
    // everyStay pairs every stay with r.n = 0..%1, so arg(3) gives four rows per stay and arg(1)
    // gives two.
    const QString nurse = QStringLiteral("'E' || substr('0000000' || ((st.i + r.n) % 200 + 1), -3)");
    idx = b.dropIndexes("station", "tbNurseVitalSigns");
    // Vital signs at 1800 + n * 21600 seconds after admission: half an hour, then 6.5, 12.5 and
    // 18.5 hours.
    b.insert("station", "tbNurseVitalSigns", {}, everyStay.arg(3),
             {{"IDNum", "st.IDNum"}, {"TransDate", canonical("st.AdmSecs + 1800 + r.n * 21600")},
              {"BloodPressure", "(110 + (st.r1 + r.n * 7) % 50) || '/' || (70 + (st.r2 + r.n) % 20)"},
              {"Temperature", "'36.' || ((st.r3 + r.n) % 10)"}, {"PulseRate", "'' || (60 + (st.r1 + r.n * 3) % 50)"},
              {"RespiratoryRate", "'' || (16 + (st.r2 + r.n) % 8)"}, {"UserID", nurse},
              {"EnteredDate", canonical("st.AdmSecs + 1800 + r.n * 21600")}});
    for (const auto& sql : idx)
        b.exec(sql);
    idx = b.dropIndexes("station", "tbNurseNotes");
    // Notes one hour and thirteen hours after admission, each entered five minutes later.
    b.insert("station", "tbNurseNotes", {}, everyStay.arg(1),
             {{"IDNum", "st.IDNum"}, {"TransDate", canonical("st.AdmSecs + 3600 + r.n * 43200")},
              {"Dayshift", "CASE r.n WHEN 0 THEN '6AM-2PM' ELSE '10PM-6AM' END"},
              {"Notes", "'Received patient conscious and coherent. Vital signs taken and recorded.' || char(13, 10) || "
                        "'Attending physician notified.'"},
              {"UserID", nurse}, {"StationID", "st.Station"}, {"EnteredDate", canonical("st.AdmSecs + 3900 + r.n * 43200")}});
    for (const auto& sql : idx)
        b.exec(sql);
    idx = b.dropIndexes("station", "tbNurseProfile");
    // Profiles for every third stay, saved two hours after admission.
    b.insert("station", "tbNurseProfile", {}, "FROM bench_stay WHERE i % 3 = 0",
             {{"Hospnum", "HospNum"}, {"IDNum", "IDNum"}, {"PH1", "'' || (r1 % 18 + 1)"}, {"PH2", "''"},
              {"FH1", "'' || (r2 % 8 + 1)"}, {"PSH1", "CASE WHEN r3 % 2 = 0 THEN '1' ELSE '' END"},
              {"BriefHistory", "'Hypertensive for years.'"}, {"PEskin", "'Warm, dry.'"}, {"PEthorax", "'Clear breath sounds.'"},
              {"PEneurological", "'Conscious, coherent.'"}, {"PEOthers", "''"}, {"Others", "''"},
              {"SaveDate", canonical("AdmSecs + 7200")}, {"UserID", "'E' || substr('0000000' || (r1 % 200 + 1), -3)"}});
    for (const auto& sql : idx)
        b.exec(sql);
    done(QStringLiteral("nursing record"));

    b.exec(QStringLiteral("COMMIT"));
    // The rollback journal and full syncs return only after COMMIT, because journal_mode cannot
    // change while the transaction is open.
    for (const auto& sc : schemas)
        b.exec(QStringLiteral("PRAGMA %1.journal_mode = DELETE; PRAGMA %1.synchronous = FULL;").arg(sc));
    log(QStringLiteral("hospital generated in %1 s").arg(total.elapsed() / 1000.0, 0, 'f', 1));
}

} // namespace bench
