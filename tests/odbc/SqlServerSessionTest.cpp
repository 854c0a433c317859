// What a connection to SQL Server sends before the program's first statement:
// the date order of the texts the program writes (03/08/2025 is the 8th of
// March), whatever the language of the login, whose default order a British
// or French login reads day first; XACT_ABORT OFF, whatever the server's user
// options, so that an error the station log may swallow inside a save ends
// only its statement; and what of the program's own ID the server sees. Sent through the driver manager to a
// driver that answers as SQL Server and records what it is given.
#include "OdbcEnvironment.h"
#include "support/ErrorOf.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/ErrorReach.h"
#include "db/OdbcDriver.h"
#include "db/WorkstationId.h"
#include "charges/ChargesStatements.h"
#include "medication/MedicationStatements.h"

#include <QFile>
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
        qunsetenv("RECORDING_ODBC_DIAGNOSTICS");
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

TEST_F(SqlServerSessionTest, TheSessionsSettingsComeBeforeTheProgramsFirstStatement)
{
    {
        db::Connection conn(connect());
        conn.execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = '03/08/2025' WHERE Field = 'X'"));
    }
    const QStringList all = sent();
    EXPECT_EQ(all.filter(QStringLiteral("DATEFORMAT"), Qt::CaseInsensitive).join(" | "), "SET DATEFORMAT mdy");
    EXPECT_EQ(all.filter(QStringLiteral("XACT_ABORT"), Qt::CaseInsensitive).join(" | "), "SET XACT_ABORT OFF");
    EXPECT_EQ(all.filter(QStringLiteral("LANGUAGE"), Qt::CaseInsensitive).join(" | "), "")
        << "nothing else of the login's language changes";
    const qsizetype first = all.indexOf(QStringLiteral("SELECT DB_NAME()"));
    const qsizetype program = all.indexOf(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = '03/08/2025' WHERE Field = 'X'"));
    for (const QString setting : {QStringLiteral("SET DATEFORMAT mdy"), QStringLiteral("SET XACT_ABORT OFF")}) {
        const qsizetype at = all.indexOf(setting);
        ASSERT_GE(at, 0) << setting.toStdString();
        EXPECT_LT(at, first) << setting.toStdString() << ": before even the connection's own look-up";
        EXPECT_LT(at, program) << setting.toStdString();
    }
}

// A server that refuses a setting gets no statement of the program's: the
// sign-on fails with the server's message, and nothing is written in the
// login's own date order or under its own XACT_ABORT.
TEST_F(SqlServerSessionTest, ARefusedSettingFailsTheSignOn)
{
    for (const char* setting : {"SET DATEFORMAT mdy", "SET XACT_ABORT OFF"}) {
        SCOPED_TRACE(setting);
        QFile::remove(log());
        qputenv("RECORDING_ODBC_REFUSE", setting);
        const QString error = errorOf([] { connect(); });
        EXPECT_TRUE(error.contains(QStringLiteral("The server refused: ") + QLatin1String(setting)))
            << error.toStdString();
        EXPECT_EQ(sent().filter(QStringLiteral("DB_NAME")).join(" | "), "");
    }
}

// SQL Server may follow a statement's error with more records ("The
// statement has been terminated.", a trigger's rollback): each reaches the
// error with its SQLSTATE and number, in the driver's order, and the checks
// of how far the error reached read them all.
TEST_F(SqlServerSessionTest, EveryDiagnosticRecordReachesTheError)
{
    const QString prefix = QStringLiteral("[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]");
    const QString duplicate = prefix + QStringLiteral("Violation of PRIMARY KEY constraint 'PK_tbStationLogs'.");
    const QString terminated = prefix + QStringLiteral("The statement has been terminated.");
    const QString triggerRolledBack = prefix + QStringLiteral("An error was raised during trigger execution. The batch "
                                                              "has been aborted and the user transaction, if any, has "
                                                              "been rolled back.");
    const struct {
        const char* what;
        QString listed;
        std::vector<db::Diagnostic> records;
        bool statementOnly;
    } cases[] = {
        {"a broken key, then the statement's end", "23000|2627|" + duplicate + "\n01000|3621|" + terminated,
         {{"23000", 2627, duplicate}, {"01000", 3621, terminated}}, true},
        {"a broken key, then a trigger's rollback", "23000|2627|" + duplicate + "\n25000|3616|" + triggerRolledBack,
         {{"23000", 2627, duplicate}, {"25000", 3616, triggerRolledBack}}, false},
    };
    db::Connection conn(connect());
    qputenv("RECORDING_ODBC_REFUSE", "tbStationLogs");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("RECORDING_ODBC_DIAGNOSTICS", c.listed.toUtf8());
        try {
            conn.execute(QStringLiteral("Insert Into STATION..tbStationLogs(Idnum) Values('A1')"));
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            ASSERT_EQ(e.diagnostics().size(), c.records.size());
            for (size_t i = 0; i < c.records.size(); ++i) {
                EXPECT_EQ(e.diagnostics()[i].state, c.records[i].state) << i;
                EXPECT_EQ(e.diagnostics()[i].nativeCode, c.records[i].nativeCode) << i;
                EXPECT_EQ(e.diagnostics()[i].message, c.records[i].message) << i;
            }
            EXPECT_EQ(e.nativeCode(), 2627);
            EXPECT_TRUE(e.message().startsWith(duplicate)) << "the nurse reads the server's words";
            EXPECT_EQ(db::endedOnlyItsStatement(e), c.statementOnly);
        }
    }
}

// The connection sends no workstation ID of its own: the driver gives SQL
// Server the machine's name, as the earlier program's did, and HOST_NAME()
// brings that into the hospital's own tables (the advance quantities, the
// station log), whose columns were sized for it. The program's own ID goes
// only into the charge-slip staging, as a value its tagging writes and its
// statements read, so that it holds beside any data source, where FreeTDS
// applies no WSID.
TEST_F(SqlServerSessionTest, OnlyTheSlipStagingCarriesTheProgramsOwnId)
{
    {
        db::Connection conn(connect());
        EXPECT_EQ(conn.workstationId(), db::programWorkstationId());
        conn.execute(advanceInsertStatement({"A1", "D2", "D2 tab ", "ml", "20", "15", "10"}, "NURSE1", "2"));
        StageChargeLine(conn, QStringLiteral("C1046A"), QStringLiteral("D0001"), QStringLiteral("33.5"),
                        QStringLiteral("1"), QStringLiteral("PH"), QStringLiteral("PARACETAMOL"));
        ReleaseStagedSlip(conn, QStringLiteral("C1046A"));
    }
    const QStringList all = sent();
    EXPECT_EQ(all.filter(QStringLiteral("CONNECT ")).join(" | "), "CONNECT DSN=NurseStationRecorded;UID=ccu;PWD=secret");
    EXPECT_EQ(all.filter(QStringLiteral("HOST_NAME()"), Qt::CaseInsensitive).join(" | "),
              "INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, PostedAmount, CurrentAmount, "
              "AmountAdministered, NurseID, Transdate, Hostname, TransNo) VALUES ('A1','D2','D2 tab ','ml','20','15',"
              "'10','NURSE1',GETDATE(),HOST_NAME(),'2')");
    const QString id = QLatin1Char('\'') + db::programWorkstationId() + QLatin1Char('\'');
    const QStringList staging = all.filter(QStringLiteral("tbCCUChargePrint"));
    // The tagging and the release.
    ASSERT_EQ(staging.size(), 2) << staging.join(QLatin1Char('\n')).toStdString();
    for (const QString& text : staging)
        EXPECT_TRUE(text.contains(QStringLiteral("HostName = ") + id)) << text.toStdString();
}

} // namespace
