// The connection against the embedded server: write-back of the counter
// rows, transactions, typed commands.
#include "DbFixture.h"
#include "db/Error.h"
#include "db/OdbcDriver.h"
#include "db/Sql.h"
#include "support/ErrorOf.h"

namespace {

const QString kRowNotLocated =
    QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read.");

} // namespace

class CounterRows : public DbTest {
protected:
    void SetUp() override
    {
        server->runScript(QStringLiteral("INSERT INTO station.tbCCUChargeSlip (Chargeslip, AssessNum) VALUES (57, 300);"
                                         "INSERT INTO billing.tbAssessmentNum (AssessmentNum) VALUES (9);"));
    }
};

TEST_F(CounterRows, TakeTheNumberAndWriteBackTheNext)
{
    const struct {
        const char* select;
        const char* column;
        long long before;
        const char* rawCheck;
        const char* after;
    } cases[] = {
        {"Select * from STATION..tbCCUChargeSlip", "Chargeslip", 57,
         "SELECT Chargeslip || '/' || AssessNum FROM station.tbCCUChargeSlip", "58/300"},
        {"Select * from STATION..tbCCUChargeSlip ", "AssessNum", 300,
         "SELECT Chargeslip || '/' || AssessNum FROM station.tbCCUChargeSlip", "58/301"},
        {"Select * from BILLING..tbAssessmentNum", "AssessmentNum", 9, "SELECT AssessmentNum FROM billing.tbAssessmentNum", "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        db::Recordset rs = conn.openForUpdate(QString::fromUtf8(c.select));
        ASSERT_FALSE(rs.eof());
        const db::Field counter = rs[QString::fromUtf8(c.column).toUpper()];
        EXPECT_EQ(counter.toLongLong(), c.before);
        rs.setValue(QString::fromUtf8(c.column), counter.toLongLong() + 1);
        EXPECT_EQ(counter.toLongLong(), c.before + 1); // the recordset shows the assigned value
        rs.update();
        rs.close();
        EXPECT_EQ(raw(QString::fromUtf8(c.rawCheck)).toString(), QString::fromUtf8(c.after));
    }
}

TEST_F(CounterRows, RowChangedByAnotherWorkstationIsNotOverwritten)
{
    db::Recordset rs = conn.openForUpdate(QStringLiteral("Select * from STATION..tbCCUChargeSlip"));
    conn.execute(QStringLiteral("Update Station..tbCCUChargeSlip Set ChargeSlip =1043;"));
    rs.setValue(QStringLiteral("Chargeslip"), rs[QStringLiteral("Chargeslip")].toLongLong() + 1);
    EXPECT_EQ(errorOf([&] { rs.update(); }), kRowNotLocated);
    EXPECT_EQ(raw(QStringLiteral("SELECT Chargeslip FROM station.tbCCUChargeSlip")).toLongLong(), 1043);
    rs.cancelUpdate();
    EXPECT_EQ(rs[QStringLiteral("Chargeslip")].toLongLong(), 57);
}

TEST_F(CounterRows, CancelledAssignmentWritesNothing)
{
    db::Recordset rs = conn.openForUpdate(QStringLiteral("Select * from BILLING..tbAssessmentNum"));
    rs.setValue(QStringLiteral("AssessmentNum"), 100);
    rs.cancelUpdate();
    rs.update();
    rs.close();
    EXPECT_EQ(raw(QStringLiteral("SELECT AssessmentNum FROM billing.tbAssessmentNum")).toLongLong(), 9);
}

TEST_F(DbTest, AddNewInsertsTheAssignedValues)
{
    db::Recordset rs = conn.openForUpdate(QStringLiteral("Select * from BILLING..tbAssessmentNum"));
    ASSERT_TRUE(rs.eof());
    rs.addNew();
    rs.setValue(QStringLiteral("assessmentnum"), QStringLiteral("1"));
    rs.update();
    EXPECT_EQ(rs[QStringLiteral("AssessmentNum")].toLongLong(), 1);
    EXPECT_EQ(raw(QStringLiteral("SELECT COUNT(*) || '/' || MAX(AssessmentNum) FROM billing.tbAssessmentNum")).toString(), "1/1");
}

TEST_F(DbTest, WriteBackFindsRowsByDatesToTheMillisecondAndByNulls)
{
    server->runScript(QStringLiteral(
        "INSERT INTO station.tbStationLogs (Idnum, Transdate, Remarks, UserID) VALUES ('1234', '2025-03-08 14:15:09.123', 'old', NULL);"
        "INSERT INTO station.tbStationLogs (Idnum, Transdate, Remarks, UserID) VALUES ('1234', '2025-03-08 14:15:09.124', 'old', NULL);"));
    db::Recordset rs = conn.openForUpdate(QStringLiteral("select * from STATION..tbStationLogs where Idnum = '1234'"));
    ASSERT_EQ(rs.recordCount(), 2);
    rs.setValue(QStringLiteral("Remarks"), QStringLiteral("it's new"));
    rs.update();
    EXPECT_EQ(raw(QStringLiteral("SELECT group_concat(Remarks, '|') FROM (SELECT Remarks FROM station.tbStationLogs ORDER BY Transdate)")).toString(),
              "it's new|old");
}

TEST_F(DbTest, OnlySelectStarOfOneTableCanBeWrittenBack)
{
    server->runScript(QStringLiteral("INSERT INTO billing.tbAssessmentNum (AssessmentNum) VALUES (9);"));
    db::Recordset rs = conn.openForUpdate(QStringLiteral("Select AssessmentNum from BILLING..tbAssessmentNum"));
    EXPECT_THROW(rs.setValue(QStringLiteral("AssessmentNum"), 10), db::Error);
    db::Recordset typed = conn.openForUpdate(QStringLiteral("Select * from BILLING..tbAssessmentNum"));
    EXPECT_THROW(typed.setValue(QStringLiteral("AssessmentNum"), QStringLiteral("ten")), db::Error);
    EXPECT_EQ(typed[QStringLiteral("AssessmentNum")].toLongLong(), 9);
}

class Transactions : public DbTest {
protected:
    const QString insertLog = QStringLiteral(
        "Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) "
        "Values('1234',GetDate(), 'UPDATE PRECAUTIONS: FALL RISK','E001',Host_Name(),'ER')");
    long long logCount() { return rawCount(QStringLiteral("station.tbStationLogs")); }
};

TEST_F(Transactions, RollbackLeavesNothingAndCommitKeepsAll)
{
    conn.beginTrans();
    EXPECT_TRUE(conn.inTransaction());
    conn.execute(insertLog);
    conn.execute(insertLog);
    // Reads inside the transaction see its own writes.
    EXPECT_EQ(conn.open(QStringLiteral("Select 1 from STATION..tbStationLogs where Idnum = '1234'")).recordCount(), 2);
    conn.rollbackTrans();
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(logCount(), 0);

    conn.beginTrans();
    conn.execute(insertLog);
    conn.commitTrans();
    EXPECT_EQ(logCount(), 1);
}

TEST_F(Transactions, FailingStatementThenRollbackLeavesNothing)
{
    server->runScript(QStringLiteral("INSERT INTO station.tbCCUChargeSlip (Chargeslip, AssessNum) VALUES (57, 300);"));
    conn.beginTrans();
    conn.execute(insertLog);
    conn.execute(QStringLiteral("Update Station..tbCCUChargeSlip Set ChargeSlip =58;"));
    server->failStatement(1, QStringLiteral("Disk full"));
    EXPECT_EQ(errorOf([&] { conn.execute(insertLog); }), "Disk full");
    // The transaction stays open until the program rolls it back.
    EXPECT_TRUE(conn.inTransaction());
    conn.rollbackTrans();
    EXPECT_EQ(logCount(), 0);
    EXPECT_EQ(raw(QStringLiteral("SELECT Chargeslip FROM station.tbCCUChargeSlip")).toLongLong(), 57);
}

TEST_F(DbTest, CommandBindsTypedParametersByPosition)
{
    std::vector<QVariant> received;
    server->registerProcedure(QStringLiteral("INVENTORY"), QStringLiteral("Pharma_Probe"),
                              {{QStringLiteral("@strID"), QStringLiteral("varchar(10)"), {}},
                               {QStringLiteral("@intQuantity"), QStringLiteral("float"), {}},
                               {QStringLiteral("@intQtyIssued"), QStringLiteral("int"), {}},
                               {QStringLiteral("@strNote"), QStringLiteral("varchar(50)"), {}}},
                              [&](hospitaldb::Server&, const std::vector<QVariant>& args) {
                                  received = args;
                                  return db::ResultSet{};
                              });
    conn.command(QStringLiteral("Inventory.dbo.Pharma_Probe"))
        .addParameter(QStringLiteral("@strID"), db::ParamType::VarChar, 10, QStringLiteral("CM0001"))
        .addParameter(QStringLiteral("@intQuantity"), db::ParamType::Double, 0, 2.5)
        .addParameter(QStringLiteral("@intQtyIssued"), db::ParamType::Integer, 0, 3)
        .addParameter(QStringLiteral("@strNote"), db::ParamType::VarChar, 50, QVariant())
        .execute();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0].toString(), "CM0001");
    EXPECT_DOUBLE_EQ(received[1].toDouble(), 2.5);
    EXPECT_EQ(received[2].toLongLong(), 3);
    EXPECT_TRUE(received[3].isNull());
}

TEST_F(DbTest, ClosedConnectionRefusesWork)
{
    conn.close();
    EXPECT_FALSE(conn.isOpen());
    EXPECT_EQ(errorOf([&] { conn.execute(QStringLiteral("select GETDATE() AS Tdate")); }),
              "Operation is not allowed when the object is closed.");
    EXPECT_THROW(conn.beginTrans(), db::Error);
}

TEST(OdbcDriver, RefusedConnectionRaisesAClearError)
{
    const struct {
        db::OdbcSettings settings;
    } cases[] = {
        {{.dataSourceOrServer = QStringLiteral("NoSuchNursingDataSource"), .database = QStringLiteral("STATION"),
          .userId = QStringLiteral("nurse"), .password = QStringLiteral("x;DSN=other"), .isDataSource = true}},
        {{.dataSourceOrServer = QStringLiteral("no-such-host.invalid"), .database = QStringLiteral("STATION"),
          .driverName = QStringLiteral("No Such ODBC Driver")}},
    };
    for (const auto& c : cases) {
        try {
            db::OdbcDriver driver(c.settings);
            ADD_FAILURE() << "connected to " << c.settings.dataSourceOrServer.toStdString();
        } catch (const db::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Connection failed: "))) << e.message().toStdString();
            EXPECT_GT(e.message().size(), QStringLiteral("Connection failed: ").size() + 10) << e.message().toStdString();
        }
    }
}
