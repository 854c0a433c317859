// Which drivers reach SQL Server, the connection string each one gets, and
// what a server that refuses or never answers gives back.
#include "LoopbackPort.h"
#include "OdbcEnvironment.h"
#include "support/ErrorOf.h"

#include "db/OdbcDriver.h"

#include <gtest/gtest.h>

namespace {

using db::OdbcDriverKind;
using db::OdbcSettings;

TEST(OdbcConnectionString, EachDriverGetsWhatItNeeds)
{
    const OdbcSettings base{.database = QStringLiteral("STATION"),
                            .userId = QStringLiteral("ccu"),
                            .password = QStringLiteral("secret")};
    const auto server = [&](const char* name, const char* driver) {
        OdbcSettings s = base;
        s.dataSourceOrServer = QString::fromUtf8(name);
        s.driverName = QString::fromUtf8(driver);
        return s;
    };
    const struct {
        OdbcSettings settings;
        OdbcDriverKind kind;
        const char* expected;
    } cases[] = {
        // Microsoft's driver reads "host,port" and "host\instance" itself.
        {server("sqlhis01", "ODBC Driver 18 for SQL Server"), OdbcDriverKind::Microsoft,
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=sqlhis01;DATABASE=STATION;UID=ccu;PWD=secret"},
        {server("sqlhis01,1533", "ODBC Driver 18 for SQL Server"), OdbcDriverKind::Microsoft,
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=sqlhis01,1533;DATABASE=STATION;UID=ccu;PWD=secret"},
        {server("sqlhis01\\NURSING", "ODBC Driver 18 for SQL Server"), OdbcDriverKind::Microsoft,
         "DRIVER={ODBC Driver 18 for SQL Server};"
         "SERVER=sqlhis01\\NURSING;DATABASE=STATION;UID=ccu;PWD=secret"},
        // FreeTDS: the port apart, SQL Server's protocol version.
        {server("sqlhis01", "FreeTDS"), OdbcDriverKind::FreeTds,
         "DRIVER={FreeTDS};SERVER=sqlhis01;PORT=1433;TDS_Version=7.4;DATABASE=STATION;UID=ccu;PWD=secret"},
        {server(" sqlhis01 , 1533 ", "FreeTDS"), OdbcDriverKind::FreeTds,
         "DRIVER={FreeTDS};SERVER=sqlhis01;PORT=1533;TDS_Version=7.4;DATABASE=STATION;UID=ccu;PWD=secret"},
        {server("sqlhis01,", "FreeTDS"), OdbcDriverKind::FreeTds,
         "DRIVER={FreeTDS};SERVER=sqlhis01;PORT=1433;TDS_Version=7.4;DATABASE=STATION;UID=ccu;PWD=secret"},
        // A named instance tells its port through the server: none is given.
        {server("sqlhis01\\NURSING", "FreeTDS"), OdbcDriverKind::FreeTds,
         "DRIVER={FreeTDS};SERVER=sqlhis01\\NURSING;TDS_Version=7.4;DATABASE=STATION;UID=ccu;PWD=secret"},
        {server("sqlhis01\\NURSING,1533", "FreeTDS"), OdbcDriverKind::FreeTds,
         "DRIVER={FreeTDS};SERVER=sqlhis01;PORT=1533;TDS_Version=7.4;DATABASE=STATION;UID=ccu;PWD=secret"},
        // Text that would start another attribute stays inside its own.
        {server("sqlhis01;UID=sa", "FreeTDS"), OdbcDriverKind::FreeTds,
         "DRIVER={FreeTDS};SERVER={sqlhis01;UID=sa};PORT=1433;TDS_Version=7.4;"
         "DATABASE=STATION;UID=ccu;PWD=secret"},
        {{.dataSourceOrServer = QStringLiteral("sqlhis01"),
          .password = QStringLiteral("x"),
          .driverName = QStringLiteral("FreeTDS")},
         OdbcDriverKind::FreeTds,
         "DRIVER={FreeTDS};SERVER=sqlhis01;PORT=1433;TDS_Version=7.4"},
        {server("sqlhis01", "Some {Other} Driver"), OdbcDriverKind::Other,
         "DRIVER={Some {Other}} Driver};SERVER=sqlhis01;DATABASE=STATION;UID=ccu;PWD=secret"},
        // A data source names its own driver and server.
        {{.dataSourceOrServer = QStringLiteral("NursingHIS"),
          .database = QStringLiteral("STATION"),
          .userId = QStringLiteral("ccu"),
          .password = QStringLiteral("p;w}d"),
          .driverName = QStringLiteral("FreeTDS"),
          .isDataSource = true},
         OdbcDriverKind::FreeTds,
         "DSN=NursingHIS;DATABASE=STATION;UID=ccu;PWD={p;w}}d}"},
        {{.dataSourceOrServer = QStringLiteral("NursingHIS;DRIVER={x}"), .isDataSource = true},
         OdbcDriverKind::Other,
         "DSN={NursingHIS;DRIVER={x}}}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::odbcConnectionString(c.settings, c.kind), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(OdbcConnectionString, EncryptionAndTrustAreSaidInEachDriversWords)
{
    using db::OdbcEncryption;
    const auto settings = [](const char* driver, OdbcEncryption encryption, bool trust, bool dataSource = false) {
        OdbcSettings s;
        s.dataSourceOrServer = dataSource ? QStringLiteral("NursingHIS") : QStringLiteral("sqlhis01");
        s.isDataSource = dataSource;
        s.driverName = QString::fromUtf8(driver);
        s.encryption = encryption;
        s.trustServerCertificate = trust;
        return s;
    };
    const char* ms18 = "ODBC Driver 18 for SQL Server";
    const struct {
        OdbcSettings settings;
        OdbcDriverKind kind;
        const char* expected;
    } cases[] = {
        {settings(ms18, OdbcEncryption::DriverDefault, false), OdbcDriverKind::Microsoft,
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=sqlhis01"},
        {settings(ms18, OdbcEncryption::Yes, true), OdbcDriverKind::Microsoft,
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=sqlhis01;Encrypt=yes;TrustServerCertificate=yes"},
        {settings(ms18, OdbcEncryption::Yes, false), OdbcDriverKind::Microsoft,
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=sqlhis01;Encrypt=yes"},
        {settings(ms18, OdbcEncryption::No, false), OdbcDriverKind::Microsoft,
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=sqlhis01;Encrypt=no"},
        {settings(ms18, OdbcEncryption::DriverDefault, true), OdbcDriverKind::Microsoft,
         "DRIVER={ODBC Driver 18 for SQL Server};SERVER=sqlhis01;TrustServerCertificate=yes"},
        // FreeTDS has its own word, and no certificate to trust unless freetds.conf names one.
        {settings("FreeTDS", OdbcEncryption::Yes, true), OdbcDriverKind::FreeTds,
         "DRIVER={FreeTDS};SERVER=sqlhis01;PORT=1433;TDS_Version=7.4;Encryption=require"},
        {settings("FreeTDS", OdbcEncryption::No, false), OdbcDriverKind::FreeTds,
         "DRIVER={FreeTDS};SERVER=sqlhis01;PORT=1433;TDS_Version=7.4;Encryption=off"},
        // A data source keeps the encryption it sets itself.
        {settings(ms18, OdbcEncryption::No, true, true), OdbcDriverKind::Other, "DSN=NursingHIS"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::odbcConnectionString(c.settings, c.kind), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(OdbcConnectionString, AnUntrustedCertificateIsExplainedWithWhatTheDriverTakes)
{
    // Driver 18 on Linux against a server with only its self-generated certificate.
    const QString untrusted = QStringLiteral(
        "[Microsoft][ODBC Driver 18 for SQL Server]SSL Provider: [error:0A000086:SSL routines::certificate verify "
        "failed:self-signed certificate] [Microsoft][ODBC Driver 18 for SQL Server]Client unable to establish "
        "connection");
    // FreeTDS with a "ca file" in freetds.conf that did not sign the server's certificate.
    const QString freeTds = QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source "
                                           "(error:0A000086:SSL routines::certificate verify failed)");
    const struct {
        const char* label;
        QString reason;
        db::OdbcDriverKind kind;
        bool dataSource;
        QStringList advice, never;
    } cases[] = {
        {"Microsoft's driver by server name", untrusted, db::OdbcDriverKind::Microsoft, false,
         {"Trust the server's certificate", "Encryption: No"}, {"ca file", "TrustServerCertificate=yes"}},
        // Windows says it in its own words.
        {"Microsoft's driver on Windows",
         QStringLiteral("[Microsoft][ODBC Driver 18 for SQL Server]SSL Provider: The certificate chain "
                        "was issued by an authority that is not trusted."),
         db::OdbcDriverKind::Microsoft, false, {"Trust the server's certificate"}, {"ca file"}},
        // FreeTDS takes no TrustServerCertificate: the box is not offered, nor named.
        {"FreeTDS by server name", freeTds, db::OdbcDriverKind::FreeTds, false,
         {"\"ca file\" names in freetds.conf", "Encryption: No"},
         {"Trust the server's certificate", "TrustServerCertificate"}},
        // A data source sets its own: what to write in it, for either driver.
        {"a data source", untrusted, db::OdbcDriverKind::Other, true,
         {"TrustServerCertificate=yes", "Encrypt=no", "Encryption=off", "\"ca file\""},
         {"Trust the server's certificate", "Encryption: No"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString text = db::connectionFailedMessage(c.reason, c.kind, c.dataSource);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Connection failed: ") + c.reason + QStringLiteral("\n\n")))
            << text.toStdString();
        for (const QString& advice : c.advice)
            EXPECT_TRUE(text.contains(advice)) << advice.toStdString() << " in " << text.toStdString();
        for (const QString& never : c.never)
            EXPECT_FALSE(text.contains(never)) << never.toStdString() << " in " << text.toStdString();
    }
    // Any other refusal is the driver's reason alone.
    const QString refused = QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source");
    EXPECT_EQ(db::connectionFailedMessage(refused, db::OdbcDriverKind::FreeTds),
              QStringLiteral("Connection failed: ") + refused);
}

TEST(OdbcDriverList, SqlServerDriversMicrosoftFirstThenFreeTds)
{
    const std::vector<db::OdbcDriverEntry> installed{
        {QStringLiteral("SQLite3"), QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so")},
        {QStringLiteral("FreeTDS"), QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")},
        {QStringLiteral("ODBC Driver 17 for SQL Server"),
         QStringLiteral("/opt/microsoft/msodbcsql17/lib64/libmsodbcsql-17.10.so.6.1")},
        {QStringLiteral("PostgreSQL Unicode"), QStringLiteral("psqlodbcw.so")},
        // A registration's name says less than its library.
        {QStringLiteral("SQL Server"), QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")},
        {QStringLiteral("ODBC Driver 18 for SQL Server"),
         QStringLiteral("/opt/microsoft/msodbcsql18/lib64/libmsodbcsql-18.3.so.3.1")},
        {QStringLiteral("FreeTDS for SQL Server"), QStringLiteral("/usr/lib/odbc/libsomethingelse.so")},
    };
    EXPECT_EQ(db::sqlServerDrivers(installed),
              (QStringList{"ODBC Driver 18 for SQL Server", "ODBC Driver 17 for SQL Server", "FreeTDS",
                           "SQL Server"}));
    // Without a library the name decides.
    EXPECT_EQ(db::odbcDriverKind({QStringLiteral("FreeTDS"), {}}), OdbcDriverKind::FreeTds);
    EXPECT_EQ(db::odbcDriverKind({QStringLiteral("ODBC Driver 18 for SQL Server"), {}}),
              OdbcDriverKind::Microsoft);
    EXPECT_EQ(db::odbcDriverKind({QStringLiteral("SQLite3"), {}}), OdbcDriverKind::Other);
}

TEST(OdbcDriverList, AsTheDriverManagerReportsThem)
{
    QStringList names;
    for (const db::OdbcDriverEntry& d : db::installedOdbcDrivers()) {
        names << d.name;
        if (d.name == odbctest::kMicrosoft18)
            EXPECT_TRUE(d.library.endsWith(QStringLiteral("/libmsodbcsql-18.so"))) << d.library.toStdString();
    }
    EXPECT_TRUE(names.contains(odbctest::kMicrosoft18));
    QStringList expected{odbctest::kMicrosoft18, odbctest::kMicrosoft17};
    if (odbctest::hasFreeTds())
        expected << odbctest::kFreeTdsDriver;
    EXPECT_EQ(db::sqlServerDrivers(db::installedOdbcDrivers()), expected);
}

TEST(OdbcDriverList, WithoutADriverNameTheFirstSqlServerDriverIsUsed)
{
    // Microsoft's newest driver comes first; its library is missing here.
    const QString error = errorOf([] { db::OdbcDriver({.dataSourceOrServer = QStringLiteral("sqlhis01")}); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Connection failed: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("libmsodbcsql-18.so"))) << error.toStdString();
}

TEST(FreeTds, RefusedOrSilentServerFailsWithFreeTdsOwnReason)
{
    SKIP_WITHOUT_FREETDS();
    const LoopbackPort closed(false);
    const LoopbackPort silent(true);
    ASSERT_NE(closed.port(), 0);
    ASSERT_NE(silent.port(), 0);
    const struct {
        QString server;
        const char* reason; // FreeTDS's words
    } cases[] = {
        {QStringLiteral("127.0.0.1,%1").arg(closed.port()), "Unable to connect"},
        {QStringLiteral("localhost,%1").arg(silent.port()), "Timeout expired"}, // within the log-in time-out
    };
    constexpr int timeout = 2;
    for (const auto& c : cases) {
        // FreeTDS's reason says what ended the attempt: a silent server is
        // left at the log-in time-out, which the test does not time itself.
        const QString error = errorOf([&] {
            db::OdbcDriver({.dataSourceOrServer = c.server,
                            .database = QStringLiteral("STATION"),
                            .userId = QStringLiteral("ccu"),
                            .password = QStringLiteral("x"),
                            .driverName = odbctest::kFreeTdsDriver,
                            .loginTimeout = timeout});
        });
        EXPECT_TRUE(error.startsWith(QStringLiteral("Connection failed: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.reason))) << error.toStdString();
    }
}

} // namespace
