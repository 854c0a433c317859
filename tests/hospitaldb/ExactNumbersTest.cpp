// Money and decimal values are added, subtracted, multiplied and compared
// exactly, as SQL Server does: a charge revoked in full stands at 0.00, not at
// a binary residue of 1e-15 that the revoke windows would take for money
// left. And what a statement writes is what SQL Server stores: the exact
// result rounded, a number past its type refused, trailing blanks past a text
// column's length cut. Each on a data folder and in memory.
#include "EngineFixture.h"
#include "support/QtPrinters.h"
#include <QTemporaryDir>
#include <random>

using namespace enginetest;
using hospitaldb::Server;

namespace {

class ExactNumbers : public FolderOrMemory {
protected:
    void SetUp() override
    {
        server = std::make_unique<Server>(options());
        server->runScript("CREATE TABLE station.tbEngineExact (ID int, D182 \"decimal(18,2)\", D52 \"decimal(5,2)\", "
                          "Cash money, Qty int, Flag bit, Name varchar(15) COLLATE TSQL);");
    }

    // A bill line of one charge: item `item` on slip C1A of admission A1.
    void post(int item, const QString& amount, const char* drCr)
    {
        server->execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, ItemID, Refnum, RevenueID, "
                                       "Amount, DrCr) VALUES ('A1', 'I%1', 'C1A', 'PH', %2, '%3')")
                            .arg(item)
                            .arg(amount, QString::fromLatin1(drCr)));
    }

    // What each reader of a charge's total answers: both verify procedures
    // and a client's SUM.
    std::vector<QVariant> totals(int item)
    {
        std::vector<QVariant> out;
        for (const char* verify : {"sp_VerifyCCU_Charges", "sp_VerifyNurse_Charges"}) {
            const db::ResultSet r =
                server->execute(QStringLiteral("STATION..%1 'A1','I%2','C1A','PH'").arg(QString::fromLatin1(verify)).arg(item));
            out.push_back(r.rows.empty() ? QVariant() : r.rows.at(0).at(0));
        }
        out.push_back(server
                          ->execute(QStringLiteral("Select SUM(Amount) "
                                                   "From BILLING..tbBillDailyBill Where IDNum = 'A1' And ItemID = 'I%1'")
                                        .arg(item))
                          .rows.at(0)
                          .at(0));
        return out;
    }

    QVariant stored(const QString& column, int id)
    {
        const db::ResultSet r =
            server->execute(QStringLiteral("SELECT %1 FROM STATION..tbEngineExact WHERE ID = %2").arg(column).arg(id));
        return r.rows.empty() ? QVariant(QStringLiteral("<no row>")) : r.rows.at(0).at(0);
    }

    std::unique_ptr<Server> server;
};

INSTANTIATE_TEST_SUITE_P(, ExactNumbers, ::testing::Bool(), folderOrMemoryName);

// Cents as SQL Server writes a money amount with two places.
QString money(long long cents)
{
    const long long a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? "-" : "").arg(a / 100).arg(a % 100, 2, 10, QChar(u'0'));
}

} // namespace

TEST_P(ExactNumbers, AChargeCreditedInFullStandsAtZero)
{
    struct Case {
        const char* what;
        std::vector<const char*> postings; // debits
        std::vector<const char*> credits;  // stored as negative credit lines
        double left;
    };
    const Case cases[] = {
        {"5 x 35.37 issued, 4 and 1 returned", {"176.85"}, {"141.48", "35.37"}, 0},
        {"0.10 and 0.20 posted, 0.30 credited", {"0.10", "0.20"}, {"0.30"}, 0},
        {"three thirds of 1.05 credited one by one", {"1.05"}, {"0.35", "0.35", "0.35"}, 0},
        {"0.10 and 0.20 posted, 0.10 credited", {"0.10", "0.20"}, {"0.10"}, 0.20},
        {"a credit past the posting", {"35.37"}, {"35.38"}, -0.01},
    };
    int item = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++item;
        for (const char* p : c.postings)
            post(item, p, "D");
        for (const char* p : c.credits)
            post(item, QStringLiteral("-") + p, "C");
        for (const QVariant& total : totals(item))
            EXPECT_EQ(total.toDouble(), c.left) << total.toString().toStdString();
    }
}

// Issues of random quantities at random prices, returned in one to three
// steps, some in full: every total is the one worked out here in cents.
TEST_P(ExactNumbers, RandomReturnsLeaveExactlyWhatWasNotReturned)
{
    std::mt19937 random(20250308);
    constexpr int kCharges = 300;
    std::vector<long long> leftCents(kCharges + 1);
    int returnedInFull = 0;
    server->beginTransaction();
    for (int item = 1; item <= kCharges; ++item) {
        const long long price = std::uniform_int_distribution<long long>(1, 99999)(random);
        const int quantity = std::uniform_int_distribution<int>(1, 12)(random);
        post(item, money(price * quantity), "D");
        int left = quantity;
        const int steps = std::uniform_int_distribution<int>(1, 3)(random);
        for (int step = 0; step < steps && left > 0; ++step) {
            const int back = step + 1 == steps && random() % 2 ? left : std::uniform_int_distribution<int>(1, left)(random);
            post(item, money(-price * back), "C");
            left -= back;
        }
        returnedInFull += left == 0;
        leftCents[size_t(item)] = price * left;
    }
    server->commit();
    ASSERT_GT(returnedInFull, kCharges / 4);

    int wrong = 0;
    for (int item = 1; item <= kCharges; ++item) {
        const double expected = double(leftCents[size_t(item)]) / 100; // the double nearest the amount
        for (const QVariant& total : totals(item))
            if (total.toDouble() != expected && ++wrong <= 5)
                ADD_FAILURE() << "charge " << item << ": " << total.toString().toStdString() << " instead of "
                              << money(leftCents[size_t(item)]).toStdString();
    }
    EXPECT_EQ(wrong, 0);
    // And the admission's whole bill at once.
    long long all = 0;
    for (long long cents : leftCents)
        all += cents;
    EXPECT_EQ(server
                  ->execute("Select SUM(Amount) From BILLING..tbBillDailyBill")
                  .rows.at(0)
                  .at(0)
                  .toDouble(),
              double(all) / 100);
}

// SQLite's sum keeps its kinds of result: whole numbers give a whole number,
// no rows give NULL (total() 0.0), and avg divides the exact sum.
TEST_P(ExactNumbers, SumsKeepTheirKindsOfResult)
{
    server->runScript("INSERT INTO station.tbEngineExact (ID, Qty, Cash) VALUES (1, 2, 0.1), (2, 3, 0.2), (3, NULL, NULL)");
    const db::ResultSet r = server->querySqlite(
        "SELECT sum(Qty), typeof(sum(Qty)), sum(Cash), total(Cash), avg(Cash), sum(Cash) = 0.3, "
        "(SELECT typeof(sum(Qty)) || ' ' || total(Qty) FROM station.tbEngineExact WHERE ID > 5), "
        "(SELECT group_concat(s, ' ') FROM (SELECT sum(Cash) OVER (ORDER BY ID ROWS 1 PRECEDING) AS s "
        "FROM station.tbEngineExact)) FROM station.tbEngineExact");
    ASSERT_EQ(r.rows.size(), 1u);
    const db::Row& row = r.rows[0];
    EXPECT_EQ(row[0].toLongLong(), 5);
    EXPECT_EQ(row[1].toString(), "integer");
    EXPECT_EQ(row[2].toDouble(), 0.3);
    EXPECT_EQ(row[3].toDouble(), 0.3);
    EXPECT_EQ(row[4].toDouble(), 0.15);
    EXPECT_EQ(row[5].toLongLong(), 1);
    EXPECT_EQ(row[6].toString(), "null 0.0");
    EXPECT_EQ(row[7].toString(), "0.1 0.3 0.2");
    // Five hundred groups summed at once, six tenths each.
    EXPECT_EQ(scalar(*server, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                              "SELECT count(*) FROM (SELECT i % 500 AS g, sum(0.1) AS s FROM n GROUP BY g) WHERE s = 0.6")
                  .toLongLong(),
              500);
}

// What SQL Server stores for a computed value, or its refusal.
TEST_P(ExactNumbers, ComputedValuesAreStoredAsSqlServerStoresThem)
{
    struct Case {
        const char* column;
        const char* value; // as the statement writes it
        QVariant stored;   // what reads back
        QString refused;   // or SQL Server's message
    };
    const QString kToInt = QStringLiteral("Arithmetic overflow error converting float to data type int.");
    const QString kPastFloat =
        QStringLiteral("The floating point value '1e400' is out of the range of computer representation (8 bytes).");
    const Case cases[] = {
        {"D182", "1.5 * 0.15", 0.23, {}},
        {"D182", "1.5 * 1.15", 1.73, {}},
        {"D182", "-1.5 * 1.15", -1.73, {}},
        {"D182", "3 * 0.115", 0.35, {}},
        {"Cash", "0.3333 * 7.5", 2.4998, {}},
        {"Cash", "0.10 + 0.20 - 0.30", 0.0, {}},
        {"Cash", "176.85 - 141.48 - 35.37", 0.0, {}},
        {"D182", "CONVERT(decimal(18,2), 1.5 * 0.15)", 0.23, {}},
        {"Cash", "CONVERT(money, 0.3333 * 7.5)", 2.4998, {}},
        // Money times money is money, four places: 1.0099 x 0.5 = 0.50495
        // is 0.5050, then 0.51 in two places. Times a decimal it is decimal,
        // exact: 0.50495, then 0.50.
        {"D182", "CONVERT(money, 1.0099) * CONVERT(money, 0.5)", 0.51, {}},
        {"D182", "-CONVERT(money, 1.0099) * CONVERT(money, 0.5)", -0.51, {}},
        {"D182", "CONVERT(money, 1.0099) * 0.5", 0.50, {}},
        {"Qty", "1e300", {}, kToInt},
        {"Qty", "-1e300", {}, kToInt},
        {"Qty", "CONVERT(int, 1e300)", {}, kToInt},
        {"Flag", "1e300", true, {}}, // any value but 0 is 1 to a bit
        {"D182", "1e300", {}, QStringLiteral("Arithmetic overflow error converting float to data type numeric.")},
        // Past a double's range the literal itself is refused, before any store.
        {"Qty", "1e400", {}, kPastFloat},
        {"Qty", "CONVERT(int, -1e400)", {}, kPastFloat},
        {"D182", "1e400", {}, kPastFloat},
        {"Name", "'PENA              '", QStringLiteral("PENA           "), {}},
        {"Name", "'PENA' + '              '", QStringLiteral("PENA           "), {}},
        {"Name", "'ÑIÑO            '", QStringLiteral("ÑIÑO           "), {}},
        {"Name", "'PENA           X'", {}, QStringLiteral("String or binary data would be truncated.")},
        {"Name", "'ABCDEFGHIJKLMNOP'", {}, QStringLiteral("String or binary data would be truncated.")},
    };
    int id = 0;
    for (const Case& c : cases) {
        for (const bool insert : {true, false}) {
            SCOPED_TRACE(std::string(insert ? "INSERT " : "UPDATE ") + c.column + " = " + c.value);
            ++id;
            if (!insert)
                server->execute(QStringLiteral("INSERT INTO STATION..tbEngineExact (ID) VALUES (%1)").arg(id));
            const QString statement =
                insert ? QStringLiteral("INSERT INTO STATION..tbEngineExact (ID, %1) VALUES (%2, %3)")
                             .arg(QString::fromLatin1(c.column))
                             .arg(id)
                             .arg(QString::fromUtf8(c.value))
                       : QStringLiteral("UPDATE STATION..tbEngineExact SET %1 = %3 WHERE ID = %2")
                             .arg(QString::fromLatin1(c.column))
                             .arg(id)
                             .arg(QString::fromUtf8(c.value));
            EXPECT_EQ(errorOf([&] { server->execute(statement); }), c.refused);
            if (c.refused.isEmpty())
                EXPECT_EQ(stored(c.column, id), c.stored);
            else if (insert)
                EXPECT_EQ(stored(c.column, id), QStringLiteral("<no row>")) << "nothing stored";
            else
                EXPECT_TRUE(stored(c.column, id).isNull()) << "nothing stored";
        }
    }
    // Money columns multiplied: the product read as money, and compared as money.
    server->execute("INSERT INTO STATION..tbEngineExact (ID, Cash, D182) VALUES (99, 1.0099, 0.5)");
    const db::ResultSet m = server->execute("Select Cash * Cash, Cash * D182, ISNULL(Cash, 0) * CONVERT(money, 0.5) "
                                            "From STATION..tbEngineExact Where ID = 99");
    EXPECT_EQ(m.rows.at(0).at(0).toDouble(), 1.0199); // 1.01989801
    EXPECT_EQ(m.rows.at(0).at(1).toDouble(), 0.50495);
    EXPECT_EQ(m.rows.at(0).at(2).toDouble(), 0.505);
    EXPECT_EQ(server->execute("Select COUNT(*) From STATION..tbEngineExact Where Cash * CONVERT(money, 0.5) = 0.505")
                  .rows.at(0)
                  .at(0)
                  .toLongLong(),
              1);
    // A computed value read without being stored, and compared.
    server->execute("INSERT INTO STATION..tbEngineExact (ID, Cash) VALUES (100, 0)");
    const db::ResultSet r = server->execute(
        "Select CONVERT(decimal(18,2), 1.5 * 1.15), 0.10 + 0.20 - Cash From STATION..tbEngineExact Where ID = 100");
    EXPECT_EQ(r.rows.at(0).at(0).toDouble(), 1.73);
    EXPECT_EQ(r.rows.at(0).at(1).toDouble(), 0.3);
    EXPECT_EQ(server->execute("Select COUNT(*) From STATION..tbEngineExact Where Cash + 0.10 + 0.20 = 0.30 And ID = 100")
                  .rows.at(0)
                  .at(0)
                  .toLongLong(),
              1);
}

// A float literal past a double's range is refused as the statement is read,
// whatever it stands in, and nothing of the statement runs; one below the
// least double is 0.
TEST_P(ExactNumbers, AFloatLiteralPastADoublesRangeIsRefusedWhereverItStands)
{
    server->execute("INSERT INTO STATION..tbEngineExact (ID, Qty) VALUES (1, 5)");
    const struct {
        const char* statement;
        const char* literal;
    } refused[] = {
        {"SELECT 1e400", "1e400"},
        {"Select -2.5E+308 * 10 AS Big", "2.5E+308"},
        {"UPDATE STATION..tbEngineExact SET Qty = 6 WHERE ID = 1 AND 1E309 > 0", "1E309"},
        {"STATION..sp_EngineExact 1e999", "1e999"},
    };
    server->registerSqlProcedure("STATION", "sp_EngineExact", "-- @Qty float\nUPDATE station.tbEngineExact SET Qty = 7;\n");
    for (const auto& r : refused)
        EXPECT_EQ(errorOf([&] { server->execute(QString::fromLatin1(r.statement)); }),
                  QStringLiteral("The floating point value '%1' is out of the range of computer representation (8 bytes).")
                      .arg(QString::fromLatin1(r.literal)))
            << r.statement;
    EXPECT_EQ(stored("Qty", 1).toInt(), 5) << "nothing ran";
    EXPECT_EQ(server->execute("SELECT 1e-400").rows.at(0).at(0).toDouble(), 0.0);
    EXPECT_EQ(server->execute("SELECT 1.7e308").rows.at(0).at(0).toDouble(), 1.7e308);
}

// A procedure's parameters: a text loses its blanks past the parameter's
// length; a decimal too large for its parameter is refused naming the
// number it was given, not the whole number it rounds to.
TEST_P(ExactNumbers, ParametersFitTheirTypesAsSqlServersDo)
{
    server->registerSqlProcedure("STATION", "sp_EngineExact",
                                 "-- @ID int\n-- @Name varchar(15)\n-- @D52 decimal(5,2)\n"
                                 "INSERT INTO station.tbEngineExact (ID, Name, D52) VALUES (?1, ?2, ?3);\n");
    server->execute("STATION..sp_EngineExact 1, 'PENA              ', 1.5");
    server->executeCommand("STATION..sp_EngineExact", {{"@ID", db::ParamType::Integer, 0, 2},
                                                       {"@Name", db::ParamType::VarChar, 15, "DELA CRUZ         "},
                                                       {"@D52", db::ParamType::Double, 0, 999.994}});
    EXPECT_EQ(stored("Name", 1), QStringLiteral("PENA           "));
    EXPECT_EQ(stored("Name", 2), QStringLiteral("DELA CRUZ      "));
    EXPECT_EQ(stored("D52", 2), 999.99);
    const QString kToNumeric = QStringLiteral("Arithmetic overflow error converting numeric to data type numeric.");
    EXPECT_EQ(errorOf([&] { server->execute("STATION..sp_EngineExact 3, 'A', 999.995"); }), kToNumeric);
    EXPECT_EQ(errorOf([&] {
                  server->executeCommand("STATION..sp_EngineExact", {{"@ID", db::ParamType::Integer, 0, 4},
                                                                    {"@Name", db::ParamType::VarChar, 15, "A"},
                                                                    {"@D52", db::ParamType::Double, 0, 999.995}});
              }),
              kToNumeric);
    EXPECT_EQ(errorOf([&] { server->execute("STATION..sp_EngineExact 5, 'A', 1000"); }),
              "Arithmetic overflow error converting int to data type numeric.");
    EXPECT_EQ(errorOf([&] { server->execute("STATION..sp_EngineExact 6, 'A', '999.995'"); }),
              "Arithmetic overflow error converting varchar to data type numeric.");
    EXPECT_EQ(rowsIn(*server, "station.tbEngineExact"), 2);
}
