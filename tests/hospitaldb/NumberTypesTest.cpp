// What a statement computes is typed as SQL Server types it: an expression
// with a float in it is float, worked out in binary and refused past a
// double's range; money and decimal keep the places of their result's type;
// SUM keeps the type of what it sums, every digit of it, and refuses a sum
// past it. Each on a data folder and in memory.
#include "EngineFixture.h"
#include "support/QtPrinters.h"

using namespace enginetest;
using hospitaldb::Server;

namespace {

const QString kFloatOverflow = QStringLiteral("Arithmetic overflow error converting expression to data type float.");

class NumberTypes : public FolderOrMemory {
protected:
    void SetUp() override
    {
        server = std::make_unique<Server>(options());
        server->runScript("CREATE TABLE station.tbEngineTypes (ID int, D182 \"decimal(18,2)\", D52 \"decimal(5,2)\", "
                          "D184 \"decimal(18,4)\", A3810 \"decimal(38,10)\", B3810 \"decimal(38,10)\", Cash money, "
                          "Small smallmoney, Qty int, Big bigint, Rate float, Name varchar(15) COLLATE TSQL, "
                          "Code char(5) COLLATE TSQL);");
    }

    // The one value a statement answers, or its error.
    QVariant answer(const QString& statement)
    {
        QVariant v;
        const QString error = errorOf([&] {
            const db::ResultSet r = server->execute(statement);
            v = r.rows.empty() || r.rows.front().empty() ? QVariant(QStringLiteral("<no row>")) : r.rows.front().front();
        });
        return error.isEmpty() ? v : QVariant(QStringLiteral("error: ") + error);
    }

    void run(const QString& statement) { server->execute(statement); }

    std::unique_ptr<Server> server;
};

INSTANTIATE_TEST_SUITE_P(, NumberTypes, ::testing::Bool(), folderOrMemoryName);

} // namespace

// A float result past a double's range, written to any column or read, is
// refused; nothing of the statement is stored.
TEST_P(NumberTypes, AFloatPastADoublesRangeIsRefused)
{
    const char* expressions[] = {"1e308 * 10", "1e200 * 1e200", "-1e308 - 1e308", "1e300 * 1e300"};
    const char* columns[] = {"D182", "Qty", "Rate", "Cash"};
    run("INSERT INTO STATION..tbEngineTypes (ID) VALUES (0)");
    for (const char* column : columns)
        for (const char* expression : expressions) {
            SCOPED_TRACE(std::string(column) + " = " + expression);
            EXPECT_EQ(errorOf([&] {
                          run(QStringLiteral("INSERT INTO STATION..tbEngineTypes (ID, %1) VALUES (1, %2)")
                                  .arg(QLatin1String(column), QLatin1String(expression)));
                      }),
                      kFloatOverflow);
            EXPECT_EQ(errorOf([&] {
                          run(QStringLiteral("UPDATE STATION..tbEngineTypes SET %1 = %2 WHERE ID = 0")
                                  .arg(QLatin1String(column), QLatin1String(expression)));
                      }),
                      kFloatOverflow);
        }
    EXPECT_EQ(answer("SELECT COUNT(*) FROM STATION..tbEngineTypes WHERE ID = 1").toInt(), 0);
    EXPECT_EQ(answer("SELECT COUNT(*) FROM STATION..tbEngineTypes WHERE D182 IS NULL AND Qty IS NULL AND Rate IS NULL "
                     "AND Cash IS NULL")
                  .toInt(),
              1);
    EXPECT_EQ(answer("SELECT 1e308 * 10"), QStringLiteral("error: ") + kFloatOverflow);
    run("INSERT INTO STATION..tbEngineTypes (ID, Rate) VALUES (2, 1e308)");
    run("INSERT INTO STATION..tbEngineTypes (ID, Rate) VALUES (2, 1e308)");
    EXPECT_EQ(answer("SELECT SUM(Rate) FROM STATION..tbEngineTypes WHERE ID = 2"), QStringLiteral("error: ") + kFloatOverflow);
    EXPECT_EQ(answer("SELECT 1e308 * 1").toDouble(), 1e308) << "the edge itself is a double";
}

// SUM keeps each value as its type holds it and gives its type's result:
// money's sixteen digits, a float's own double added as doubles, an int
// sum refused past int while a bigint one is not.
TEST_P(NumberTypes, SumsKeepTheirTypes)
{
    struct Case {
        const char* what;
        const char* rows; // VALUES of (ID, column)
        const char* column;
        QVariant sum; // or "error: ..."
    };
    const Case cases[] = {
        {"one money row of sixteen digits", "(1, 123456789012.3456)", "Cash", 123456789012.3456},
        {"a float of seventeen digits", "(2, 1.2345678901234568e17)", "Rate", 1.2345678901234568e17},
        // 0.333...33 (the double nearest a third) three times is 1 - 2^-54
        // exactly, which the last addition rounds to 1.
        {"three thirds as floats", "(3, 0.3333333333333333), (3, 0.3333333333333333), (3, 0.3333333333333333)",
         "Rate", 1.0},
        {"cents as money", "(4, 0.10), (4, 0.20), (4, -0.30)", "Cash", 0.0},
        {"int past int", "(5, 2147483647), (5, 1)", "Qty",
         QStringLiteral("error: Arithmetic overflow error converting expression to data type int.")},
        {"bigint past int", "(7, 2147483647), (7, 1)", "Big", 2147483648LL},
        {"decimal(38,10) of 1e-10 steps", "(8, 0.0000000001), (8, 0.0000000002)", "A3810", 0.0000000003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(QStringLiteral("INSERT INTO STATION..tbEngineTypes (ID, %1) VALUES %2").arg(QLatin1String(c.column), QLatin1String(c.rows)));
        const QVariant id = QString::fromLatin1(c.rows).mid(1, 1);
        const QVariant sum = answer(QStringLiteral("SELECT SUM(%1) FROM STATION..tbEngineTypes WHERE ID = %2")
                                        .arg(QLatin1String(c.column), id.toString()));
        if (c.sum.typeId() == QMetaType::QString)
            EXPECT_EQ(sum, c.sum);
        else
            EXPECT_EQ(sum.toDouble(), c.sum.toDouble()) << sum.toString().toStdString();
    }
    // A sum of sums and differences skips the rows where a term is NULL.
    run("INSERT INTO STATION..tbEngineTypes (ID, Cash, D182) VALUES (9, 0.10, 0.05), (9, NULL, 1), (9, 0.20, 0.15)");
    EXPECT_EQ(answer("SELECT SUM(Cash + 0.37 - D182) FROM STATION..tbEngineTypes WHERE ID = 9").toDouble(), 0.84);
    EXPECT_EQ(answer("SELECT SUM(0.01 - Cash) FROM STATION..tbEngineTypes WHERE ID = 9").toDouble(), -0.28);
    EXPECT_EQ(answer("SELECT SUM(D182 - 0.05) FROM STATION..tbEngineTypes WHERE ID = 9").toDouble(), 1.05);
}

// An expression with a float in it is float: worked out in binary, as SQL
// Server does, and compared as such. Without one it stays exact.
TEST_P(NumberTypes, FloatArithmeticIsFloat)
{
    run("INSERT INTO STATION..tbEngineTypes (ID, Cash, Rate) VALUES (1, 0.3, 0.1)");
    const double binary = 0.1 + 0.2; // 0.30000000000000004
    ASSERT_NE(binary, 0.3);
    EXPECT_EQ(answer("SELECT 1e-1 + 2e-1").toDouble(), binary);
    EXPECT_EQ(answer("SELECT CONVERT(money, 0.1) * 3e0").toDouble(), 0.1 * 3);
    EXPECT_EQ(answer("SELECT Rate * 3 FROM STATION..tbEngineTypes").toDouble(), 0.1 * 3);
    EXPECT_EQ(answer("SELECT COUNT(*) FROM STATION..tbEngineTypes WHERE Cash = 1e-1 + 2e-1").toInt(), 0);
    EXPECT_EQ(answer("SELECT COUNT(*) FROM STATION..tbEngineTypes WHERE Cash = 0.1 + 0.2").toInt(), 1);
    EXPECT_EQ(answer("SELECT 0.1 + 0.2").toDouble(), 0.3);
    // Written to money, a float is rounded to four places.
    run("UPDATE STATION..tbEngineTypes SET Cash = 1e-1 + 2e-1 WHERE ID = 1");
    EXPECT_EQ(answer("SELECT COUNT(*) FROM STATION..tbEngineTypes WHERE Cash = 0.3").toInt(), 1);
}

// A procedure body writing a parameter with trailing blanks past a column's
// length stores the column's length of it, as SQL Server does.
TEST_P(NumberTypes, TrailingBlanksPastAColumnAreCutWhereverTheyAreWritten)
{
    server->registerSqlProcedure("STATION", "sp_EngineTypes",
                                 "-- @ID int\n-- @Name varchar(30)\n"
                                 "INSERT INTO station.tbEngineTypes (ID, Name) VALUES (?1, ?2);\n"
                                 "UPDATE station.tbEngineTypes SET Code = 'X' WHERE ID = ?1;\n");
    server->registerSqlProcedure("STATION", "sp_EngineTypesRename",
                                 "-- @ID int\n-- @Name varchar(30)\n"
                                 "UPDATE station.tbEngineTypes SET Name = ?2 WHERE ID = ?1;\n");
    const QString pena = QStringLiteral("PENA") + QString(14, u' ');
    run(QStringLiteral("STATION..sp_EngineTypes 1, '%1'").arg(pena));
    run(QStringLiteral("STATION..sp_EngineTypes 2, 'CRUZ'"));
    run(QStringLiteral("STATION..sp_EngineTypesRename 2, '%1'").arg(QStringLiteral("DELA CRUZ") + QString(20, u' ')));
    EXPECT_EQ(answer("SELECT Name FROM STATION..tbEngineTypes WHERE ID = 1"), QStringLiteral("PENA") + QString(11, u' '));
    EXPECT_EQ(answer("SELECT Name FROM STATION..tbEngineTypes WHERE ID = 2"), QStringLiteral("DELA CRUZ      "));
    EXPECT_EQ(answer("SELECT COUNT(*) FROM STATION..tbEngineTypes WHERE Code = 'X'").toInt(), 2);
    EXPECT_EQ(errorOf([&] { run(QStringLiteral("STATION..sp_EngineTypes 3, '%1X'").arg(pena)); }),
              QStringLiteral("String or binary data would be truncated."));
    EXPECT_EQ(answer("SELECT COUNT(*) FROM STATION..tbEngineTypes").toInt(), 2);
}

// Older corners: SQL Server's message for each overflow, its refusal of a
// literal past 38 digits, its text of money and decimal values, char's
// padding, and a decimal product past 38 digits kept at six places.
TEST_P(NumberTypes, CornersAnswerAsSqlServerDoes)
{
    run("INSERT INTO STATION..tbEngineTypes (ID, Cash, D184, A3810, B3810, Code) "
        "VALUES (1, 1234.5678, 1.5, 1.0000000001, 3, 'AB')");
    const QString digits41 = QStringLiteral("12345678901234567890123456789012345678901");
    const QString digits377 = QStringLiteral("1") + QString(376, u'0');
    const auto outOfRange = [](const QString& n) {
        return QStringLiteral("error: The number '%1' is out of the range for numeric representation (maximum "
                              "precision 38).")
            .arg(n);
    };
    const struct {
        QString select;
        QVariant answer;
    } cases[] = {
        {QStringLiteral("SELECT ") + digits41, outOfRange(digits41)},
        {QStringLiteral("SELECT ") + digits377 + QStringLiteral(".5"), outOfRange(digits377 + QStringLiteral(".5"))},
        {QStringLiteral("SELECT 12345678901234567890123456789012345678"), 1.2345678901234568e37},
        {QStringLiteral("SELECT CONVERT(varchar, Cash) FROM STATION..tbEngineTypes"), QStringLiteral("1234.57")},
        {QStringLiteral("SELECT CONVERT(varchar(30), Cash, 1) FROM STATION..tbEngineTypes"), QStringLiteral("1,234.57")},
        {QStringLiteral("SELECT CONVERT(varchar(30), Cash, 2) FROM STATION..tbEngineTypes"), QStringLiteral("1234.5678")},
        {QStringLiteral("SELECT 'Total ' + CONVERT(varchar, -Cash) FROM STATION..tbEngineTypes"), QStringLiteral("Total -1234.57")},
        {QStringLiteral("SELECT CONVERT(varchar, D184) FROM STATION..tbEngineTypes"), QStringLiteral("1.5000")},
        {QStringLiteral("SELECT CONVERT(smallmoney, 214748.36475)"),
         QStringLiteral("error: Arithmetic overflow error converting numeric to data type smallmoney.")},
        {QStringLiteral("SELECT CONVERT(smallmoney, 214748.36465)"), 214748.3647},
        {QStringLiteral("SELECT CONVERT(smallmoney, Cash * 200) FROM STATION..tbEngineTypes"),
         QStringLiteral("error: Arithmetic overflow error converting money to data type smallmoney.")},
        {QStringLiteral("SELECT CONVERT(decimal, 2.5)"), 3},
        {QStringLiteral("SELECT CONVERT(char(5), 'AB') + '|'"), QStringLiteral("AB   |")},
        {QStringLiteral("SELECT Code + '|' FROM STATION..tbEngineTypes"), QStringLiteral("AB   |")},
        // decimal(38,10) x decimal(38,10) is decimal(38,6): 3.0000000003 to six places.
        {QStringLiteral("SELECT A3810 * B3810 FROM STATION..tbEngineTypes"), 3.0},
        // decimal(38,10) + decimal(38,10) keeps its ten places.
        {QStringLiteral("SELECT A3810 + B3810 FROM STATION..tbEngineTypes"), 4.0000000001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select.toStdString());
        const QVariant a = answer(c.select);
        if (c.answer.typeId() == QMetaType::QString)
            EXPECT_EQ(a.toString(), c.answer.toString());
        else
            EXPECT_EQ(a.toDouble(), c.answer.toDouble()) << a.toString().toStdString();
    }
    // 999.994 + 0.001 is 999.995, a numeric that rounds past decimal(5,2).
    for (const char* statement : {"INSERT INTO STATION..tbEngineTypes (ID, D52) VALUES (2, 999.994 + 0.001)",
                                  "UPDATE STATION..tbEngineTypes SET D52 = 999.994 + 0.001 WHERE ID = 1"})
        EXPECT_EQ(errorOf([&] { run(QString::fromLatin1(statement)); }),
                  QStringLiteral("Arithmetic overflow error converting numeric to data type numeric."))
            << statement;
    run("UPDATE STATION..tbEngineTypes SET D52 = 999.99 + 0.004 WHERE ID = 1");
    EXPECT_EQ(answer("SELECT D52 FROM STATION..tbEngineTypes WHERE ID = 1").toDouble(), 999.99);
}

// What the hospital's procedures write from the texts the program sends keeps
// its column's four places, rounded half away from zero as SQL Server rounds
// it: an amount of '14.60495' is 14.6050, a quantity of '1/3' 0.3333 and of
// '2/3' 0.6667; a credit of the amount is -14.6050.
TEST_P(NumberTypes, WhatAProcedureWritesKeepsItsColumnsPlaces)
{
    const struct {
        const char* call;
        const char* read; // quantity, amount of the row written
    } cases[] = {
        {"STATION..Nurse_AppendCharging '1234','A1','LBCBC','14.60495','1/3','03/08/2025 02:15:09 PM','LB','X','E001',"
         "'CBC','I','D','CCU-01','CCU','D001','C1046A','AR-LB','CRUZ, JUAN',''",
         "SELECT Quantity, Amount FROM billing.tbBillDailyBill WHERE IDNum = 'A1' AND Amount > 0"},
        {"STATION..Nurse_AppendCharging '1234','A1B','LBCBC','14.60495','1/3','03/08/2025 02:15:09 PM','LB','X','E001',"
         "'CBC','O','D','OPD/ER','CCU','D001','C1047A','AR-LB','CRUZ, JUAN',''",
         "SELECT Quantity, Amount FROM billing.tbBillOPDailyOut WHERE IDNum = 'A1B' AND Amount > 0"},
        {"STATION..Nurse_UpdateCharging '1234','A1','LBCBC','14.60495','0.33333','03/08/2025 03:00:00 PM','LB','E001',"
         "'I','C','CCU-01','C1046A','AR-LB','',''",
         "SELECT -Quantity, -Amount FROM billing.tbBillDailyBill WHERE IDNum = 'A1' AND Amount < 0"},
        {"STATION..sp_CCU_SaveChargePrint 'LBCBC','14.60495','1/3','LB','CBC'",
         "SELECT Quantity, Amount FROM station.tbCCUChargePrint"},
        {"STATION..sp_CCU_AssessmentEntry '1234','A1','SANTOS, MARIA','03/08/2025 02:15:09 PM','LBCBC','1/3','AS1',"
         "'14.60495','E001','LB','D001','CRUZ, JUAN','',''",
         "SELECT Quantity, Amount FROM station.tbCCUAssessment"},
        {"STATION..Nurse_AppendNurseLogBook '1234','A1','I','D0001','14.60495','1/3','BID',' ',"
         "'03/08/2025 02:15:09 PM','PH','D001',' ','E001','','PARACETAMOL','CCU','N','1','0','0','0',0,'CRUZ, JUAN',0,''",
         "SELECT Quantity, Amount FROM station.tbNurseLogBook"},
        {"STATION..sp_Nurse_SaveTranscriptionNote '1234','A1','I','10001','14.60495','0.33333','BID',' ',"
         "'03/08/2025 02:15:09 PM','PH','D001',' ','TNURSE','','ASPIRIN 80 MG','CCU','Y','0','AS41','CCU-01'",
         "SELECT Quantity, Amount FROM station.tbNurseTranscriptionNotes"},
        {"STATION..sp_Save_Oxygen_Monitoring 'A1','C1043A','OX01',2000,1750,'1/3','14.60495','T12','E001','CCU'",
         "SELECT Quantity, Amount FROM station.tbOxygenMonitoring"},
    };
    for (const auto& c : cases) {
        const QString call = QString::fromLatin1(c.call);
        SCOPED_TRACE(call.toStdString());
        run(call);
        const QString read = QString::fromLatin1(c.read);
        const db::ResultSet r = server->querySqlite(read);
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].toDouble(), 0.3333);
        EXPECT_EQ(r.rows[0][1].toDouble(), 14.605);
    }
    run("STATION..sp_CCU_SaveChargePrint 'LBCBC','0.00005','2/3','LB','CBC'");
    EXPECT_EQ(server->querySqlite("SELECT Quantity || '|' || Amount FROM station.tbCCUChargePrint "
                                  "ORDER BY rowid DESC LIMIT 1").rows.at(0).at(0).toString(),
              QStringLiteral("0.6667|0.0001"));
}

// int with int is int: one past 2 147 483 647 is refused with SQL Server's
// message, in a SELECT and in a write; int with a bigint is bigint.
TEST_P(NumberTypes, IntArithmeticPastIntIsRefused)
{
    const QString overflow = QStringLiteral("error: Arithmetic overflow error converting expression to data type int.");
    run("INSERT INTO STATION..tbEngineTypes (ID, Qty) VALUES (1, 2147483647)");
    run("INSERT INTO STATION..tbEngineTypes (ID, Qty) VALUES (2, -2147483647)");
    const struct {
        const char* select;
        QVariant answer;
    } cases[] = {
        {"SELECT Qty + 1 FROM STATION..tbEngineTypes WHERE ID = 1", overflow},
        {"SELECT Qty * 2 FROM STATION..tbEngineTypes WHERE ID = 1", overflow},
        {"SELECT Qty - 2 FROM STATION..tbEngineTypes WHERE ID = 2", overflow},
        {"SELECT Qty + Qty FROM STATION..tbEngineTypes WHERE ID = 1", overflow},
        {"SELECT Qty + 0 FROM STATION..tbEngineTypes WHERE ID = 1", 2147483647},
        {"SELECT Qty - 1 FROM STATION..tbEngineTypes WHERE ID = 2", -2147483648LL},
        {"SELECT CONVERT(bigint, Qty) + 1 FROM STATION..tbEngineTypes WHERE ID = 1", 2147483648LL},
        {"SELECT 2147483647 + 1", overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        const QVariant a = answer(QString::fromLatin1(c.select));
        if (c.answer.typeId() == QMetaType::QString)
            EXPECT_EQ(a.toString(), c.answer.toString());
        else
            EXPECT_EQ(a.toLongLong(), c.answer.toLongLong()) << a.toString().toStdString();
    }
    EXPECT_EQ(QStringLiteral("error: ") + errorOf([&] {
                  run("UPDATE STATION..tbEngineTypes SET Qty = Qty + 1 WHERE ID = 1");
              }),
              overflow);
    EXPECT_EQ(answer("SELECT Qty FROM STATION..tbEngineTypes WHERE ID = 1").toLongLong(), 2147483647);
}

// A char(n) value reads blank-padded to n, as SQL Server gives it; it still
// compares without its blanks.
TEST_P(NumberTypes, ACharValueReadsPaddedToItsLength)
{
    run("INSERT INTO STATION..tbEngineTypes (ID, Code, Name) VALUES (1, 'AB', 'AB')");
    EXPECT_EQ(answer("SELECT Code FROM STATION..tbEngineTypes").toString(), QStringLiteral("AB   "));
    EXPECT_EQ(answer("SELECT Name FROM STATION..tbEngineTypes").toString(), QStringLiteral("AB"));
    EXPECT_EQ(answer("SELECT t.Code FROM STATION..tbEngineTypes t WHERE t.Code = 'AB'").toString(),
              QStringLiteral("AB   "));
    EXPECT_EQ(answer("SELECT Name FROM STATION..tbEngineTypes WHERE Code = 'AB  '").toString(), QStringLiteral("AB"));
    EXPECT_EQ(server->execute("SELECT * FROM STATION..tbEngineTypes").rows.at(0).at(12).toString(),
              QStringLiteral("AB   "));
}
