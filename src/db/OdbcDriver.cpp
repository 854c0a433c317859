#include "db/OdbcDriver.h"
#include "db/Error.h"
#include "db/OdbcDiagnostics.h"
#include "db/OdbcLibrary.h"
#include "db/OdbcResult.h"
#include <QAtomicInt>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>

namespace db {

namespace {

// What to give QODBC so that it hands the driver manager exactly
// `connectionString`: it passes a text naming DRIVER= or SERVER= as it
// stands, and puts "DSN=" before any other.
QString qodbcDatabaseName(const QString& connectionString)
{
    static const QRegularExpression verbatim(QStringLiteral("DRIVER=|SERVER="),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QLatin1String dsn("DSN=");
    if (verbatim.match(connectionString).hasMatch() || !connectionString.startsWith(dsn, Qt::CaseInsensitive))
        return connectionString;
    return connectionString.mid(dsn.size());
}

QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty())
        t = d;
    return t.isEmpty() ? QStringLiteral("Unknown database error") : t;
}

// The error of a statement that failed, with every diagnostic record of it.
Error statementError(const QSqlQuery& q)
{
    return odbcError(errorText(q.lastError()), q.lastError(), OdbcHandle::Statement, q.result()->handle());
}

// The error of a call on the connection itself (a transaction's begin or end).
Error connectionError(const QSqlDatabase& db)
{
    return odbcError(errorText(db.lastError()), db.lastError(), OdbcHandle::Connection, db.driver()->handle());
}

ColumnType columnType(QMetaType t)
{
    switch (t.id()) {
    case QMetaType::Bool:
        return ColumnType::Bit;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::UChar:
        return ColumnType::Integer;
    case QMetaType::Double: case QMetaType::Float:
        return ColumnType::Decimal;
    case QMetaType::QDateTime: case QMetaType::QDate: case QMetaType::QTime:
        return ColumnType::DateTime;
    case QMetaType::QString: case QMetaType::QByteArray:
        return ColumnType::Text;
    default:
        return ColumnType::Unknown;
    }
}

// The value in the form the rest of the program expects of its column type.
QVariant normalise(const QVariant& v, ColumnType type)
{
    if (v.isNull())
        return QVariant();
    switch (type) {
    case ColumnType::Bit: return v.toBool();
    case ColumnType::Integer: return v.toLongLong();
    case ColumnType::Decimal: return v.toDouble();
    case ColumnType::DateTime:
        if (v.metaType().id() == QMetaType::QDate)
            return v.toDate().startOfDay();
        return v.toDateTime();
    case ColumnType::Text: return v.toString();
    case ColumnType::Unknown: break;
    }
    return v;
}

QVariant boundValue(const Parameter& p)
{
    const bool null = !p.value.isValid() || p.value.isNull();
    switch (p.type) {
    case ParamType::VarChar:
        return null ? QVariant(QMetaType::fromType<QString>()) : QVariant(p.value.toString());
    case ParamType::Integer:
        return null ? QVariant(QMetaType::fromType<int>()) : QVariant(p.value.toInt());
    case ParamType::Double:
    case ParamType::Currency:
        return null ? QVariant(QMetaType::fromType<double>()) : QVariant(p.value.toDouble());
    case ParamType::DateTime:
        return null ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(p.value.toDateTime());
    case ParamType::Bit:
        return null ? QVariant(QMetaType::fromType<bool>()) : QVariant(p.value.toBool());
    }
    return p.value;
}

// SQL Server's query time-out is a statement attribute that QODBC does not
// expose; drivers that keep the older connection-level form take it there.
void applyQueryTimeout(QSqlDatabase& db, int seconds)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || h.metaType().sizeOf() != int(sizeof(void*)))
        return;
    void* hdbc = *static_cast<void* const*>(h.constData());
    if (!hdbc)
        return;
    using SetConnectAttr = short (*)(void*, int, void*, int);
#ifdef Q_OS_WIN
    static const auto fn = odbcFunction<SetConnectAttr>("SQLSetConnectAttrW");
#else
    static const auto fn = odbcFunction<SetConnectAttr>("SQLSetConnectAttr");
#endif
    constexpr int kQueryTimeout = 0; // SQL_QUERY_TIMEOUT / SQL_ATTR_QUERY_TIMEOUT
    if (fn)
        fn(hdbc, kQueryTimeout, reinterpret_cast<void*>(static_cast<quintptr>(seconds)), 0);
}

} // namespace

OdbcDriver::OdbcDriver(const OdbcSettings& s)
{
    static QAtomicInt counter;
    connectionName_ = QStringLiteral("nursestation-odbc-%1").arg(counter.fetchAndAddRelaxed(1) + 1);

    OdbcSettings settings = s;
    OdbcDriverKind kind = OdbcDriverKind::Other;
    if (!settings.isDataSource) {
        const std::vector<OdbcDriverEntry> installed = installedOdbcDrivers();
        if (settings.driverName.isEmpty())
            settings.driverName = sqlServerDrivers(installed).value(0);
        if (settings.driverName.isEmpty())
            throw Error(QStringLiteral("Connection failed: no ODBC driver for SQL Server is installed."));
        const auto entry = std::find_if(installed.begin(), installed.end(), [&](const OdbcDriverEntry& d) {
            return d.name.compare(settings.driverName, Qt::CaseInsensitive) == 0;
        });
        kind = odbcDriverKind(entry != installed.end() ? *entry : OdbcDriverEntry{settings.driverName, {}});
    }
    connectionString_ = odbcConnectionString(settings, kind);

    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        throw Error(QStringLiteral("Connection failed: the ODBC driver of Qt SQL (QODBC) is not installed."));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName_);
        db.setDatabaseName(qodbcDatabaseName(connectionString_));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(qMax(1, s.loginTimeout)));
        if (!db.open()) {
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName_);
            throw odbcError(connectionFailedMessage(errorText(e), kind, settings.isDataSource), e,
                            OdbcHandle::Connection, QVariant());
        }
        applyQueryTimeout(db, timeout_);
        // What the program assumes of its session, stated on SQL Server
        // whatever the login's language or the server's `user options`:
        // - the date order: the program writes dates as mm/dd/yyyy (and
        //   yyyy-mm-dd) texts; under a login whose language reads the day
        //   first, 03/08/2026 would be the 3rd of August (AM and PM are read
        //   alike in every language);
        // - XACT_ABORT OFF: a value too long or a broken key inside a save's
        //   transaction ends only its statement, as the station log relies on;
        //   ON, any such error rolls the whole transaction back.
        if (db.driver()->dbmsType() == QSqlDriver::MSSqlServer) {
            for (const QString& setting : {QStringLiteral("SET DATEFORMAT mdy"), QStringLiteral("SET XACT_ABORT OFF")}) {
                QSqlQuery q(db);
                if (q.exec(setting))
                    continue;
                const Error e = odbcError(connectionFailedMessage(errorText(q.lastError()), kind, settings.isDataSource),
                                          q.lastError(), OdbcHandle::Statement, q.result()->handle());
                q = QSqlQuery();
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(connectionName_);
                throw e;
            }
        }
    }
    refreshDatabase(s.database);
}

OdbcDriver::~OdbcDriver()
{
    close();
}

QSqlDatabase OdbcDriver::database() const
{
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.isValid() || !db.isOpen())
        throw Error(QStringLiteral("Operation is not allowed when the object is closed."));
    return db;
}

void OdbcDriver::refreshDatabase(const QString& fallback)
{
    currentDatabase_ = fallback;
    QSqlQuery q(database());
    if (q.exec(QStringLiteral("SELECT DB_NAME()")) && q.next())
        currentDatabase_ = q.value(0).toString();
}

ResultSet readOdbcResult(QSqlQuery& q)
{
    const auto raiseIfFailed = [&q] {
        if (q.lastError().isValid())
            throw statementError(q);
    };
    ResultSet r;
    r.recordsAffected = q.numRowsAffected();
    bool first = true;
    for (;;) {
        if (q.isSelect() && !r.hasRows) {
            // A procedure may report row counts before the rows it returns.
            r.hasRows = true;
            r.recordsAffected = -1;
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                r.columns.push_back(Column{rec.fieldName(i), columnType(rec.field(i).metaType())});
            while (q.next()) {
                Row row;
                row.reserve(r.columns.size());
                for (int i = 0; i < rec.count(); ++i)
                    row.push_back(normalise(q.value(i), r.columns[size_t(i)].type));
                r.rows.push_back(std::move(row));
            }
        } else if (q.isSelect()) {
            while (q.next()) {
            }
        } else if (first) {
            r.recordsAffected = q.numRowsAffected();
        }
        raiseIfFailed();
        first = false;
        if (!q.nextResult())
            break;
    }
    raiseIfFailed(); // the end of the results, or the error that ended them
    return r;
}

ResultSet OdbcDriver::execute(const QString& sql)
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.exec(sql))
        throw statementError(q);
    ResultSet r = readOdbcResult(q);
    static const QRegularExpression use(QStringLiteral(R"(^\s*use\s)"), QRegularExpression::CaseInsensitiveOption);
    if (use.match(sql).hasMatch())
        refreshDatabase(currentDatabase_);
    return r;
}

ResultSet OdbcDriver::executeCommand(const QString& procedure, const std::vector<Parameter>& params)
{
    QStringList marks;
    for (size_t i = 0; i < params.size(); ++i)
        marks << QStringLiteral("?");
    const QString text = params.empty() ? QStringLiteral("{call %1}").arg(procedure)
                                        : QStringLiteral("{call %1(%2)}").arg(procedure, marks.join(QLatin1Char(',')));
    QSqlQuery q(database());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!q.prepare(text))
        throw statementError(q);
    for (size_t i = 0; i < params.size(); ++i)
        q.bindValue(int(i), boundValue(params[i]));
    if (!q.exec())
        throw statementError(q);
    return readOdbcResult(q);
}

void OdbcDriver::beginTrans()
{
    if (inTrans_)
        throw Error(QStringLiteral("Cannot start more transactions on this session."));
    QSqlDatabase db = database();
    if (!db.transaction())
        throw connectionError(db);
    inTrans_ = true;
}

void OdbcDriver::commitTrans()
{
    if (!inTrans_)
        throw Error(QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    QSqlDatabase db = database();
    if (!db.commit())
        throw connectionError(db);
    inTrans_ = false;
}

void OdbcDriver::rollbackTrans()
{
    if (!inTrans_)
        throw Error(QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    QSqlDatabase db = database();
    inTrans_ = false;
    if (!db.rollback())
        throw connectionError(db);
}

bool OdbcDriver::inTransaction() const
{
    return inTrans_;
}

void OdbcDriver::setCommandTimeout(int seconds)
{
    timeout_ = seconds < 0 ? 0 : seconds;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (db.isValid() && db.isOpen())
        applyQueryTimeout(db, timeout_);
}

QString OdbcDriver::currentDatabase() const
{
    return currentDatabase_;
}

QString OdbcDriver::connectionString() const
{
    return connectionString_;
}

void OdbcDriver::close()
{
    if (connectionName_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isValid()) {
            if (inTrans_ && db.isOpen())
                db.rollback(); // an open transaction never commits by accident
            db.close();
        }
    }
    inTrans_ = false;
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
}

} // namespace db
