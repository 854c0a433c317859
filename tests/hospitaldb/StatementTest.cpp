// T-SQL texts through the server: results, modifications, USE and unprefixed
// names, views across databases, procedure calls as text, fault injection.
#include "EngineFixture.h"

using namespace enginetest;
using hospitaldb::Server;

namespace {

const char* kEchoProcedure = R"(-- @IDNum varchar(15)
-- @Qty int
-- @Flag bit = 0
-- @Reason varchar(max) = ''
SELECT ?1 AS IDNum, ?2 AS Qty, ?3 AS Flag, ?4 AS Reason;
)";

} // namespace

TEST_F(EngineTest, QueriesAndModificationsRunAsTSql)
{
    db::ResultSet r = server->execute("INSERT INTO STATION..tbEngineFixture (IDNum, Qty, TransDate) VALUES ('1234', '15', GETDATE())");
    EXPECT_FALSE(r.hasRows);
    EXPECT_EQ(r.recordsAffected, 1);
    server->execute("Insert Into station..tbEngineFixture (IDNum, Qty) Values ('5678', '2')");

    r = server->execute("Update Station..tbEngineFixture Set Qty = 3 Where IDNum = '1234  '");
    EXPECT_EQ(r.recordsAffected, 1);

    r = server->execute("select IDNum, Qty, TransDate from STATION..tbEngineFixture where idnum = '1234'");
    ASSERT_TRUE(r.hasRows);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.columns[1].name, "Qty");
    EXPECT_EQ(r.columns[1].type, db::ColumnType::Integer);
    EXPECT_EQ(r.rows[0][1], QVariant(qlonglong(3)));
    EXPECT_EQ(r.rows[0][2], QVariant(QDateTime(QDate(2025, 3, 8), QTime(14, 15, 9))));

    r = server->execute("Select IDNum from STATION..tbEngineFixture where IDNum = 'none'");
    EXPECT_TRUE(r.hasRows) << "an empty result is still a result";
    EXPECT_TRUE(r.rows.empty());

    EXPECT_EQ(server->execute("DELETE STATION..tbEngineFixture").recordsAffected, 2);
    EXPECT_EQ(server->statementCount(), 6);
}

TEST_F(EngineTest, UseSwitchesTheDatabaseOfUnprefixedNames)
{
    server->runScript("INSERT INTO billing.tbEngineBill VALUES ('1234', 100)");
    server->registerSqlProcedure("STATION", "sp_EngineEcho", kEchoProcedure);
    // Signed on to STATION: unprefixed procedures resolve there.
    EXPECT_EQ(server->execute("sp_EngineEcho '1',2").rows.size(), 1u);

    EXPECT_EQ(errorOf([&] { server->execute("USE NOWHERE"); }),
              "Database 'NOWHERE' does not exist. Make sure that the name is entered correctly.");
    EXPECT_EQ(server->currentDatabase(), "STATION");

    server->execute("USE billing");
    EXPECT_EQ(server->currentDatabase(), "BILLING");
    const db::ResultSet r = server->execute("Select Amount from tbEngineBill");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], QVariant(100.0));
    EXPECT_NE(errorOf([&] { server->execute("sp_EngineEcho '1',2"); }), "") << "no such procedure in BILLING";
    EXPECT_EQ(server->execute("STATION..sp_EngineEcho '1',2").rows.size(), 1u);
}

TEST_F(EngineTest, ViewsReadAcrossDatabases)
{
    server->runScript("INSERT INTO billing.tbEngineBill VALUES ('1234', 100), ('5678', 50)");
    server->runScript("CREATE TEMP VIEW \"station$EngineBills\" AS SELECT IDNum, Amount FROM billing.tbEngineBill");
    db::ResultSet r = server->execute("STATION..EngineBills");
    ASSERT_EQ(r.columns.size(), 2u);
    EXPECT_EQ(r.columns[0].name, "IDNum");
    EXPECT_EQ(r.rows.size(), 2u);
    r = server->execute("select Amount from Station..engineBILLS where IDNum = '5678'");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0], QVariant(50.0));
}

TEST_F(EngineTest, CallTextBindsItsArguments)
{
    server->registerSqlProcedure("STATION", "sp_EngineEcho", kEchoProcedure);
    struct Case {
        const char* text;
        QVariant idnum, qty, flag, reason;
    };
    const std::vector<Case> cases{
        {"STATION..sp_EngineEcho '1234  ',' 250'", QString("1234  "), qlonglong(250), false, QString("")},
        {"STATION.. sp_EngineEcho  'A', 12.5, True, 'a, b: c`s';", QString("A"), qlonglong(12), true, QString("a, b: c`s")},
        {"Station.dbo.sp_engineecho Null,0,'False',NULL", QVariant(), qlonglong(0), false, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const db::ResultSet r = server->execute(c.text);
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0], c.idnum);
        EXPECT_EQ(r.rows[0][1], c.qty);
        EXPECT_EQ(r.rows[0][2].toBool(), c.flag.toBool());
        EXPECT_EQ(r.rows[0][3], c.reason);
    }
    EXPECT_EQ(errorOf([&] { server->execute("STATION..sp_EngineEcho '1','2',0,'x','extra'"); }),
              "Procedure or function 'sp_EngineEcho' has too many arguments specified.");
    EXPECT_EQ(errorOf([&] { server->execute("STATION..sp_EngineEcho '1'"); }),
              "Procedure or function 'sp_EngineEcho' expects parameter '@Qty', which was not supplied.");
    EXPECT_EQ(errorOf([&] { server->execute("STATION..sp_EngineEcho '1','1/2'"); }),
              "Error converting data type varchar to int.");
}

TEST_F(EngineTest, ParameterCountIsAnsweredFromTheCatalogue)
{
    server->registerSqlProcedure("STATION", "sp_EngineEcho", kEchoProcedure);
    server->execute("USE STATION");
    const db::ResultSet r = server->execute(
        "select COUNT(1) as ParamCount from information_schema.parameters where specific_name='sp_EngineEcho'");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.columns[0].name, "ParamCount");
    EXPECT_EQ(r.rows[0][0].toLongLong(), 4);
}

TEST_F(EngineTest, InjectedFaultsFailTheChosenStatementsAndChangeNothing)
{
    const QString insert = "INSERT INTO STATION..tbEngineFixture (IDNum) VALUES ('1234')";
    server->failStatement(2, "disk on fire");
    server->execute(insert);
    EXPECT_EQ(errorOf([&] { server->execute(insert); }), "disk on fire");
    server->execute(insert);
    EXPECT_EQ(rowsIn(*server, "station.tbEngineFixture"), 2);
    EXPECT_EQ(server->statementCount(), 3) << "a failed statement still counts";

    server->failWhenTextContains("TBENGINEFIXTURE");
    EXPECT_EQ(errorOf([&] { server->execute("delete station..tbEngineFixture"); }), "Injected fault");
    EXPECT_EQ(server->execute("select 1").rows.size(), 1u);
    server->clearFaults();
    server->execute("delete station..tbEngineFixture");
    EXPECT_EQ(rowsIn(*server, "station.tbEngineFixture"), 0);

    // A typed command is a statement too, matched by its procedure name.
    server->registerSqlProcedure("INVENTORY", "Pharma_EngineErase", "-- @strID varchar(10)\nDELETE FROM station.tbEngineFixture;");
    server->failWhenTextContains("Pharma_EngineErase", "refused");
    EXPECT_EQ(errorOf([&] { server->executeCommand("Inventory.dbo.Pharma_EngineErase", {{"@strID", db::ParamType::VarChar, 10, "x"}}); }),
              "refused");
}

TEST_F(EngineTest, ErrorInsideATransactionKeepsItOpenForTheClient)
{
    server->beginTransaction();
    server->execute("INSERT INTO STATION..tbEngineFixture (IDNum) VALUES ('1234')");
    EXPECT_NE(errorOf([&] { server->execute("INSERT INTO STATION..tbEngineStrict (Code) VALUES (NULL)"); }), "");
    EXPECT_TRUE(server->inTransaction());
    // The main window's polls keep running meanwhile and see the transaction's rows.
    EXPECT_EQ(server->execute("select IDNum from STATION..tbEngineFixture").rows.size(), 1u);
    server->rollback();
    EXPECT_EQ(rowsIn(*server, "station.tbEngineFixture"), 0);
}
