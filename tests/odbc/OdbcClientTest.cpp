// The client layer over a real driver manager and a real ODBC driver: Debian's
// SQLite ODBC driver behind Qt's QODBC, the road the program takes to SQL
// Server. The statements are ones that SQL Server and SQLite both accept.
#include "OdbcEnvironment.h"
#include "support/ErrorOf.h"
#include "support/MsgBoxScript.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/OdbcDriver.h"
#include "db/Sql.h"
#include "shell/modGlobals.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using odbctest::kSqliteDriver;

class SqliteOdbcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SQLITE_ODBC();
        ASSERT_TRUE(folder.isValid());
        conn = connect();
        conn.execute(
            QStringLiteral("CREATE TABLE tbPatientProbe (Id INT NOT NULL PRIMARY KEY, Name VARCHAR(60) NULL, "
                           "Balance DECIMAL(12,2) NULL, Admitted DATETIME NULL, Note TEXT NULL)"));
    }

    // Another workstation's connection to the same database.
    db::Connection connect()
    {
        db::OdbcSettings s;
        s.driverName = kSqliteDriver;
        s.database = folder.filePath(QStringLiteral("ward.db"));
        return db::Connection(std::make_shared<db::OdbcDriver>(s));
    }

    long long count(db::Connection& c, const QString& table = QStringLiteral("tbPatientProbe"))
    {
        return c.open(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table)[QStringLiteral("n")].toLongLong();
    }

    QTemporaryDir folder;
    db::Connection conn;
};

TEST_F(SqliteOdbcTest, RecordsetReadsEveryKindOfValue)
{
    const QString unicode = QStringLiteral("Pe\u00f1afrancia \u00d1o\u00f1o \u2014 \u60a3\u8005 O'Hara");
    const QString longNote = QString(10000, QLatin1Char('x')).replace(5000, 3, QStringLiteral("a'b"));
    conn.execute(QStringLiteral(
                     "INSERT INTO tbPatientProbe (Id, Name, Balance, Admitted, Note) VALUES (1, %1, 1234.56, "
                     "'2025-03-08 14:15:09', %2)")
                     .arg(sql::quote(unicode), sql::quote(longNote)));
    conn.execute(QStringLiteral(
        "INSERT INTO tbPatientProbe (Id, Name, Balance, Admitted, Note) VALUES (2, NULL, NULL, NULL, NULL)"));
    conn.execute(QStringLiteral("INSERT INTO tbPatientProbe (Id, Name, Balance) VALUES (3, 'Cruz', -0.5)"));

    db::Recordset rs =
        conn.open(QStringLiteral("SELECT Id, Name, Balance, Admitted, Note FROM tbPatientProbe ORDER BY Id"));
    ASSERT_EQ(rs.recordCount(), 3);
    ASSERT_EQ(rs.fieldCount(), 5);
    EXPECT_EQ(rs.field(1).name(), QStringLiteral("Name"));
    EXPECT_EQ(rs[QStringLiteral("id")].value(), QVariant(1LL));
    EXPECT_EQ(rs[QStringLiteral("NAME")].text(), unicode);
    EXPECT_EQ(rs[QStringLiteral("Balance")].value(), QVariant(1234.56));
    EXPECT_EQ(rs[QStringLiteral("admitted")].value(),
              QVariant(QDateTime(QDate(2025, 3, 8), QTime(14, 15, 9))));
    EXPECT_EQ(rs[QStringLiteral("Note")].text(), longNote);

    rs.moveNext();
    for (const char* column : {"Name", "Balance", "Admitted", "Note"})
        EXPECT_TRUE(rs[QString::fromLatin1(column)].value().isNull()) << column;
    rs.moveNext();
    EXPECT_DOUBLE_EQ(rs[QStringLiteral("Balance")].toDouble(), -0.5);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    rs.moveFirst();
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs[QStringLiteral("Id")].toInt(), 1);

    db::Recordset none = conn.open(QStringLiteral("SELECT Id FROM tbPatientProbe WHERE Id = 99"));
    EXPECT_TRUE(none.eof());
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_EQ(none.fieldCount(), 1);
}

TEST_F(SqliteOdbcTest, ExecuteReportsTheRowsItChanged)
{
    const struct {
        const char* sql;
        long long affected;
        long long rowsAfter;
    } steps[] = {
        {"INSERT INTO tbPatientProbe (Id, Name) VALUES (1, 'Cruz'), (2, 'Reyes'), (3, 'Lim')", 3, 3},
        {"UPDATE tbPatientProbe SET Balance = 10 WHERE Id >= 2", 2, 3},
        {"UPDATE tbPatientProbe SET Balance = 10 WHERE Id = 99", 0, 3},
        {"DELETE FROM tbPatientProbe WHERE Balance = 10", 2, 1},
        {"DELETE FROM tbPatientProbe WHERE Id = 99", 0, 1},
    };
    for (const auto& step : steps) {
        long long affected = -2;
        const db::Recordset rs = conn.execute(QString::fromLatin1(step.sql), &affected);
        EXPECT_EQ(affected, step.affected) << step.sql;
        EXPECT_FALSE(rs.isOpen()) << step.sql; // no rows to read
        EXPECT_EQ(count(conn), step.rowsAfter) << step.sql;
    }
    EXPECT_EQ(conn.open(QStringLiteral("SELECT Name FROM tbPatientProbe"))[QStringLiteral("Name")].text(),
              QStringLiteral("Cruz"));
}

TEST_F(SqliteOdbcTest, TransactionsCommitAndRollBack)
{
    db::Connection other = connect();
    const auto insert = [&](int id) {
        conn.execute(QStringLiteral("INSERT INTO tbPatientProbe (Id, Name) VALUES (%1, 'Cruz')").arg(id));
    };

    conn.beginTrans();
    EXPECT_TRUE(conn.inTransaction());
    insert(1);
    insert(2);
    conn.rollbackTrans();
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(count(conn), 0);
    EXPECT_EQ(count(other), 0);

    // A server error inside the transaction, then the caller rolls back.
    conn.beginTrans();
    insert(1);
    const QString error = errorOf([&] { insert(1); }); // the same key twice
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(conn.inTransaction());
    conn.rollbackTrans();
    EXPECT_EQ(count(conn), 0);
    EXPECT_EQ(count(other), 0);

    conn.beginTrans();
    insert(3);
    conn.commitTrans();
    EXPECT_EQ(count(other), 1);

    // Outside a transaction every statement stands on its own again.
    insert(4);
    EXPECT_EQ(count(other), 2);
    EXPECT_FALSE(errorOf([&] { conn.commitTrans(); }).isEmpty());
}

class CounterRowTest : public SqliteOdbcTest {
protected:
    void SetUp() override
    {
        SqliteOdbcTest::SetUp();
        if (IsSkipped())
            return;
        conn.execute(QStringLiteral("CREATE TABLE tbChargeSlipCounter (Station VARCHAR(10) NOT NULL, "
                                    "Chargeslip VARCHAR(20) NULL, NextNo INT NULL)"));
        conn.execute(QStringLiteral("INSERT INTO tbChargeSlipCounter (Station, Chargeslip, NextNo) VALUES "
                                    "('CCU', 'CS000123', 124), ('ICU', 'IS000001', 2)"));
    }
    db::Recordset counter(db::Connection& c, const char* station)
    {
        return c.openForUpdate(QStringLiteral("select * from tbChargeSlipCounter where Station = '%1'")
                                   .arg(QLatin1String(station)));
    }
};

TEST_F(CounterRowTest, AssignedFieldsAreWrittenBack)
{
    db::Recordset rs = counter(conn, "CCU");
    ASSERT_FALSE(rs.eof());
    rs.setValue(QStringLiteral("chargeslip"), QStringLiteral("CS000124"));
    rs.setValue(QStringLiteral("NextNo"), rs[QStringLiteral("NextNo")].toInt() + 1);
    rs.update();

    db::Connection other = connect();
    db::Recordset now =
        other.open(QStringLiteral("SELECT Chargeslip, NextNo FROM tbChargeSlipCounter ORDER BY Station"));
    EXPECT_EQ(now[QStringLiteral("Chargeslip")].text(), QStringLiteral("CS000124"));
    EXPECT_EQ(now[QStringLiteral("NextNo")].toInt(), 125);
    now.moveNext();
    EXPECT_EQ(now[QStringLiteral("Chargeslip")].text(),
              QStringLiteral("IS000001")); // the other row is untouched
}

TEST_F(CounterRowTest, RowChangedByAnotherConnectionIsNotOverwritten)
{
    db::Recordset rs = counter(conn, "CCU");
    db::Connection other = connect();
    long long affected = 0;
    other.execute(
        QStringLiteral("UPDATE tbChargeSlipCounter SET Chargeslip = 'CS000124' WHERE Station = 'CCU'"),
        &affected);
    ASSERT_EQ(affected, 1);

    rs.setValue(QStringLiteral("Chargeslip"), QStringLiteral("CS000124"));
    EXPECT_EQ(
        errorOf([&] { rs.update(); }),
        "Row cannot be located for updating. Some values may have been changed since it was last read.");
    EXPECT_EQ(count(conn, QStringLiteral("tbChargeSlipCounter WHERE Chargeslip = 'CS000124'")), 1);
}

TEST_F(SqliteOdbcTest, ServerErrorReachesTheUserWhole)
{
    // A long message with an apostrophe and letters beyond ASCII: nothing may be cut or garbled.
    // (The SQLite driver itself cuts its messages at 512 bytes.)
    const QString table =
        QStringLiteral("tbNo'Such_\u00d1\u00f1_") + QString(400, QLatin1Char('w')) + QStringLiteral("_end");
    const QString message = errorOf([&] { conn.open(QStringLiteral("SELECT * FROM [%1]").arg(table)); });
    EXPECT_TRUE(message.contains(QStringLiteral("no such table: ") + table)) << message.toStdString();

    MsgBoxScript msgbox;
    msgbox.answer(vbOK);
    try {
        conn.open(QStringLiteral("SELECT * FROM [%1]").arg(table));
    } catch (const db::Error& e) {
        ShowErrorMessage(e);
        // The driver's own record of it, read whole as well.
        ASSERT_EQ(e.diagnostics().size(), 1u);
        EXPECT_EQ(e.diagnostics().front().state.size(), 5);
        EXPECT_TRUE(e.diagnostics().front().message.contains(QStringLiteral("no such table: ") + table))
            << e.diagnostics().front().message.toStdString();
    }
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.last().text, message + QStringLiteral("\n\nPlease notify your IT department."));
    msgbox.expectAllUsed();
}

TEST(SqliteOdbc, DataSourceByName)
{
    SKIP_WITHOUT_SQLITE_ODBC();
    QFile::remove(odbctest::dataSourceDatabase());
    // A log-on whose text looks like another attribute must not change what is asked for.
    for (const QString& password : {QString(), QStringLiteral("x;SERVER=elsewhere")}) {
        db::OdbcSettings s;
        s.dataSourceOrServer = odbctest::kDataSource;
        s.isDataSource = true;
        s.userId = QStringLiteral("nurse");
        s.password = password;
        db::Connection viaDsn(std::make_shared<db::OdbcDriver>(s));
        EXPECT_TRUE(viaDsn.connectionString().startsWith(QStringLiteral("DSN=NurseStationTest;")));
        viaDsn.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS tbProbe (Id INT)"));
        viaDsn.execute(QStringLiteral("INSERT INTO tbProbe (Id) VALUES (7)"));
    }
    // Both went to the data source's own database.
    db::OdbcSettings file;
    file.driverName = kSqliteDriver;
    file.database = odbctest::dataSourceDatabase();
    db::Connection direct(std::make_shared<db::OdbcDriver>(file));
    EXPECT_EQ(direct.open(QStringLiteral("SELECT COUNT(*) AS n FROM tbProbe"))[QStringLiteral("n")].toInt(),
              2);
}

} // namespace
