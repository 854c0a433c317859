#pragma once
// The ODBC drivers that reach SQL Server, and the connection string each one needs.
#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// Whether a connection by server name is encrypted. By default the driver
// decides: Microsoft's Driver 18 encrypts and checks the server's certificate,
// earlier drivers and FreeTDS encrypt only where the server asks for it.
enum class OdbcEncryption { DriverDefault, Yes, No };

// What the sign-on asks for a connection to the hospital's SQL Server.
struct OdbcSettings {
    QString dataSourceOrServer; // an ODBC data source name, or "host", "host,port" or "host\instance"
    QString database;
    QString userId;
    QString password;
    QString driverName; // used with a server name; empty: the first SQL Server driver installed
    bool isDataSource = false;
    int loginTimeout = 15; // seconds to wait for a server that does not answer
    // By server name only: a data source keeps its own settings.
    OdbcEncryption encryption = OdbcEncryption::DriverDefault;
    bool trustServerCertificate = false; // accept a certificate no authority of the workstation signed
};

// How a driver wants to be told where the server is.
enum class OdbcDriverKind { Microsoft, FreeTds, Other };

// A driver as the driver manager registers it.
struct OdbcDriverEntry {
    QString name;    // "FreeTDS"
    QString library; // its Driver= file, where the driver manager tells it
};

// The drivers the ODBC driver manager reports, in its order; empty when there
// is no driver manager on the machine.
std::vector<OdbcDriverEntry> installedOdbcDrivers();

// Known by its shared library first: a registration may carry any name.
OdbcDriverKind odbcDriverKind(const OdbcDriverEntry& driver);

// The drivers that speak to SQL Server: Microsoft's first (the newest version
// first), then FreeTDS; other drivers are left out.
QStringList sqlServerDrivers(const std::vector<OdbcDriverEntry>& installed);

// The connection string for `settings`, the driver being of `kind`.
QString odbcConnectionString(const OdbcSettings& settings, OdbcDriverKind kind);

// Whether a driver of `kind` takes "Trust the server's certificate"
// (TrustServerCertificate): Microsoft's drivers do; FreeTDS knows no such
// setting and checks a certificate only against the "ca file" of freetds.conf.
bool honoursTrustServerCertificate(OdbcDriverKind kind);

// What the sign-on shows when the connection is refused: the driver's reason
// after "Connection failed: ", and, where the reason is a server certificate
// the workstation does not trust, what IT can set with the driver of `kind`
// (by a data source, whose driver the sign-on does not know: with either).
QString connectionFailedMessage(const QString& driverReason, OdbcDriverKind kind, bool dataSource = false);

} // namespace db
