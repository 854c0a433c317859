// What a connection to SQL Server sends before the program's first statement:
// the date order of the texts the program writes (03/08/2025 is the 8th of
// March), whatever the language of the login, whose default order a British
// or French login reads day first. Sent through the driver manager to a
// driver that answers as SQL Server and records what it is given.
#include "OdbcEnvironment.h"
#include "support/ErrorOf.h"

#include "db/Connection.h"
#include "db/OdbcDriver.h"
#include "db/WorkstationId.h"
#include "hospitaldb/Server.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SqlServerSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("RECORDING_ODBC_LOG", QFile::encodeName(log()));
    }
    void TearDown() override
    {
        qunsetenv("RECORDING_ODBC_LOG");
        qunsetenv("RECORDING_ODBC_REFUSE");
    }
    QString log() const { return folder.filePath(QStringLiteral("sent.log")); }
    QStringList sent() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static std::shared_ptr<db::OdbcDriver> connect()
    {
        db::OdbcSettings s;
        s.dataSourceOrServer = odbctest::kRecordingDataSource;
        s.isDataSource = true;
        s.userId = QStringLiteral("ccu");
        s.password = QStringLiteral("secret");
        return std::make_shared<db::OdbcDriver>(s);
    }

    QTemporaryDir folder;
};

TEST_F(SqlServerSessionTest, TheDateOrderIsSetBeforeTheProgramsFirstStatement)
{
    {
        db::Connection conn(connect());
        conn.execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = '03/08/2025' WHERE Field = 'X'"));
    }
    const QStringList all = sent();
    EXPECT_EQ(all.filter(QStringLiteral("DATEFORMAT"), Qt::CaseInsensitive).join(" | "), "SET DATEFORMAT mdy");
    EXPECT_EQ(all.filter(QStringLiteral("LANGUAGE"), Qt::CaseInsensitive).join(" | "), "")
        << "nothing else of the login's language changes";
    const qsizetype order = all.indexOf(QStringLiteral("SET DATEFORMAT mdy"));
    const qsizetype first = all.indexOf(QStringLiteral("SELECT DB_NAME()"));
    const qsizetype program = all.indexOf(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = '03/08/2025' WHERE Field = 'X'"));
    ASSERT_GE(order, 0);
    EXPECT_LT(order, first) << "before even the connection's own look-up";
    EXPECT_LT(order, program);
}

// A server that refuses the date order gets no statement of the program's:
// the sign-on fails with the server's message, and nothing is written in
// the login's own order.
TEST_F(SqlServerSessionTest, ARefusedDateOrderFailsTheSignOn)
{
    qputenv("RECORDING_ODBC_REFUSE", "DATEFORMAT");
    const QString error = errorOf([] { connect(); });
    EXPECT_TRUE(error.contains(QStringLiteral("The server refused: SET DATEFORMAT mdy"))) << error.toStdString();
    EXPECT_EQ(sent().filter(QStringLiteral("DB_NAME")).join(" | "), "");
}

// The connection gives SQL Server the program's own workstation ID (WSID, in
// Microsoft's drivers' and FreeTDS's words alike), which HOST_NAME() answers
// there: the ID the embedded server answers for this program too, so that the
// rows a program stages are its own on either server.
TEST_F(SqlServerSessionTest, TheConnectionSendsTheProgramsOwnWorkstationId)
{
    {
        db::Connection conn(connect());
    }
    const QString id = db::programWorkstationId();
    EXPECT_NE(id, QSysInfo::machineHostName()) << "a name the machine's other sessions share";
    EXPECT_EQ(sent().filter(QStringLiteral("CONNECT ")).join(" | "),
              QStringLiteral("CONNECT DSN=NurseStationRecorded;WSID=%1;UID=ccu;PWD=secret").arg(id));
    hospitaldb::ServerOptions options;
    options.inMemory = true;
    options.loadDemo = false;
    hospitaldb::Server embedded(options);
    EXPECT_EQ(embedded.execute(QStringLiteral("SELECT HOST_NAME() AS Host")).rows.at(0).at(0).toString(), id);
}

} // namespace
