#include "db/OdbcDrivers.h"
#include "db/OdbcLibrary.h"
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

namespace db {

QFunctionPointer odbcFunction(const char* name)
{
#ifdef Q_OS_WIN
    return QLibrary::resolve(QStringLiteral("odbc32"), name);
#else
    return QLibrary::resolve(QStringLiteral("odbc"), 2, name);
#endif
}

namespace {

// SQL Server 2012 and every later version speak TDS 7.4.
const QString kTdsVersion = QStringLiteral("7.4");
const QString kDefaultPort = QStringLiteral("1433");

// A value of a connection string, braced when it holds characters that would
// otherwise end it or start another attribute.
QString attributeValue(const QString& v)
{
    static const QRegularExpression special(QStringLiteral(R"([;{}=]|^\s|\s$)"));
    if (!special.match(v).hasMatch())
        return v;
    return QLatin1Char('{') + QString(v).replace(QLatin1Char('}'), QStringLiteral("}}")) + QLatin1Char('}');
}

QString attribute(const char* key, const QString& value)
{
    return QString::fromLatin1(key) + QLatin1Char('=') + attributeValue(value);
}

// "host", "host,port", "host\instance" (and "host\instance,port", where the
// port wins as it does for SQL Server's own clients).
struct ServerAddress {
    QString host;
    QString instance;
    QString port;
};

ServerAddress serverAddress(const QString& text)
{
    ServerAddress a;
    QString rest = text.trimmed();
    const qsizetype comma = rest.lastIndexOf(QLatin1Char(','));
    if (comma >= 0) {
        a.port = rest.mid(comma + 1).trimmed();
        rest = rest.left(comma).trimmed();
    }
    const qsizetype slash = rest.indexOf(QLatin1Char('\\'));
    a.host = slash < 0 ? rest : rest.left(slash).trimmed();
    if (slash >= 0)
        a.instance = rest.mid(slash + 1).trimmed();
    return a;
}

// The version in "ODBC Driver 18 for SQL Server"; 0 for none.
int driverVersion(const QString& name)
{
    static const QRegularExpression number(QStringLiteral(R"(\d+(?:\.\d+)?)"));
    const auto m = number.match(name);
    return m.hasMatch() ? int(m.captured().toDouble() * 100) : 0;
}

} // namespace

std::vector<OdbcDriverEntry> installedOdbcDrivers()
{
    const auto allocHandle = odbcFunction<decltype(&::SQLAllocHandle)>("SQLAllocHandle");
    const auto setEnvAttr = odbcFunction<decltype(&::SQLSetEnvAttr)>("SQLSetEnvAttr");
    const auto drivers = odbcFunction<decltype(&::SQLDrivers)>("SQLDrivers");
    const auto freeHandle = odbcFunction<decltype(&::SQLFreeHandle)>("SQLFreeHandle");
    std::vector<OdbcDriverEntry> out;
    if (!allocHandle || !setEnvAttr || !drivers || !freeHandle)
        return out;
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(allocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return out;
    setEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLCHAR name[512];
    SQLCHAR attributes[4096];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT attributesLength = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        std::memset(attributes, 0, sizeof attributes);
        if (!SQL_SUCCEEDED(drivers(env, direction, name, SQLSMALLINT(sizeof name), &nameLength, attributes,
                                   SQLSMALLINT(sizeof attributes), &attributesLength)))
            break;
        direction = SQL_FETCH_NEXT;
        OdbcDriverEntry entry;
        entry.name = QString::fromLocal8Bit(reinterpret_cast<const char*>(name));
        // "Key=value" pairs, each ended by a NUL, the list by another.
        const char* p = reinterpret_cast<const char*>(attributes);
        const char* end = p + sizeof attributes - 1;
        while (p < end && *p) {
            const QString pair = QString::fromLocal8Bit(p);
            if (pair.startsWith(QLatin1String("Driver="), Qt::CaseInsensitive))
                entry.library = pair.mid(7).trimmed();
            p += std::strlen(p) + 1;
        }
        out.push_back(std::move(entry));
    }
    freeHandle(SQL_HANDLE_ENV, env);
    return out;
}

OdbcDriverKind odbcDriverKind(const OdbcDriverEntry& driver)
{
    const QString file = QFileInfo(driver.library).fileName().toLower();
    if (file.contains(QLatin1String("tdsodbc")))
        return OdbcDriverKind::FreeTds;
    if (file.contains(QLatin1String("msodbcsql")) || file.contains(QLatin1String("sqlncli")) ||
        file.contains(QLatin1String("sqlsrv32")))
        return OdbcDriverKind::Microsoft;
    if (!file.isEmpty())
        return OdbcDriverKind::Other;
    if (driver.name.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive))
        return OdbcDriverKind::FreeTds;
    if (driver.name.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive))
        return OdbcDriverKind::Microsoft;
    return OdbcDriverKind::Other;
}

QStringList sqlServerDrivers(const std::vector<OdbcDriverEntry>& installed)
{
    std::vector<OdbcDriverEntry> microsoft;
    QStringList freeTds;
    for (const OdbcDriverEntry& d : installed) {
        switch (odbcDriverKind(d)) {
        case OdbcDriverKind::Microsoft:
            microsoft.push_back(d);
            break;
        case OdbcDriverKind::FreeTds:
            freeTds << d.name;
            break;
        case OdbcDriverKind::Other:
            break;
        }
    }
    std::stable_sort(microsoft.begin(), microsoft.end(),
                     [](const OdbcDriverEntry& a, const OdbcDriverEntry& b) {
                         return driverVersion(a.name) > driverVersion(b.name);
                     });
    QStringList out;
    for (const OdbcDriverEntry& d : microsoft)
        out << d.name;
    return out + freeTds;
}

QString odbcConnectionString(const OdbcSettings& s, OdbcDriverKind kind)
{
    QStringList parts;
    if (s.isDataSource) {
        parts << attribute("DSN", s.dataSourceOrServer);
    } else {
        parts << QStringLiteral("DRIVER={%1}")
                     .arg(QString(s.driverName).replace(QLatin1Char('}'), QStringLiteral("}}")));
        if (kind == OdbcDriverKind::FreeTds) {
            // FreeTDS takes the port apart and knows no SQL Server version by
            // itself; a named instance finds its port through the server.
            const ServerAddress a = serverAddress(s.dataSourceOrServer);
            const bool byInstance = !a.instance.isEmpty() && a.port.isEmpty();
            parts << attribute("SERVER", byInstance ? a.host + QLatin1Char('\\') + a.instance : a.host);
            if (!byInstance)
                parts << attribute("PORT", a.port.isEmpty() ? kDefaultPort : a.port);
            parts << attribute("TDS_Version", kTdsVersion);
            // FreeTDS checks a certificate only against the authorities
            // that freetds.conf names ("ca file"): it has nothing to trust.
            if (s.encryption != OdbcEncryption::DriverDefault)
                parts << attribute("Encryption", s.encryption == OdbcEncryption::Yes ? QStringLiteral("require")
                                                                                      : QStringLiteral("off"));
        } else {
            parts << attribute("SERVER", s.dataSourceOrServer.trimmed());
            if (s.encryption != OdbcEncryption::DriverDefault)
                parts << attribute("Encrypt", s.encryption == OdbcEncryption::Yes ? QStringLiteral("yes")
                                                                                   : QStringLiteral("no"));
            if (s.trustServerCertificate)
                parts << attribute("TrustServerCertificate", QStringLiteral("yes"));
        }
    }
    // No WSID: the driver sends the machine's name, which HOST_NAME() gives
    // the hospital's own tables and procedures, as the earlier program did.
    if (!s.database.isEmpty())
        parts << attribute("DATABASE", s.database);
    if (!s.userId.isEmpty())
        parts << attribute("UID", s.userId) << attribute("PWD", s.password);
    return parts.join(QLatin1Char(';'));
}

bool honoursTrustServerCertificate(OdbcDriverKind kind)
{
    return kind == OdbcDriverKind::Microsoft;
}

QString connectionFailedMessage(const QString& driverReason, OdbcDriverKind kind, bool dataSource)
{
    QString text = QStringLiteral("Connection failed: ") + driverReason;
    // OpenSSL's words (Microsoft's driver on Linux, FreeTDS) and Windows' own.
    static const QRegularExpression untrusted(
        QStringLiteral("certificate verify failed|certificate chain was issued by an authority that is not trusted"),
        QRegularExpression::CaseInsensitiveOption);
    if (!untrusted.match(driverReason).hasMatch())
        return text;
    if (dataSource)
        return text + QStringLiteral(
                   "\n\nThis workstation does not trust the server's certificate. Install the certificate of the "
                   "server, or of the authority that signed it, on this workstation (for FreeTDS: in the file that "
                   "\"ca file\" names in freetds.conf). Or set it in the data source: with Microsoft's ODBC driver, "
                   "TrustServerCertificate=yes, which keeps the connection encrypted but does not prove which server "
                   "answers; where the server does not require encryption, Encrypt=no (FreeTDS: Encryption=off).");
    if (kind == OdbcDriverKind::FreeTds)
        return text + QStringLiteral(
                   "\n\nThis workstation does not trust the server's certificate: FreeTDS checks it against the "
                   "authorities that \"ca file\" names in freetds.conf (\"system\": those installed on this "
                   "workstation). Add the certificate of the server, or of the authority that signed it, there; or, "
                   "where the server does not require encryption, choose \"Encryption: No\".");
    return text + QStringLiteral(
               "\n\nThis workstation does not trust the server's certificate (by default Microsoft's ODBC Driver 18 "
               "encrypts and checks it). Install the certificate of the server, or of the authority that signed it, "
               "on this workstation; or tick \"Trust the server's certificate\" in the sign-on, which keeps the "
               "connection encrypted but does not prove which server answers; or, where the server does not require "
               "encryption, choose \"Encryption: No\".");
}

} // namespace db
