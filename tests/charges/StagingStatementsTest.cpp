// What every statement the program sends on the charge-slip staging table
// asks for: READPAST with READCOMMITTEDLOCK (SQL Server refuses READPAST
// alone where the database has READ_COMMITTED_SNAPSHOT on), and the rows of
// this program by its own ID as a value, never by HOST_NAME(), which SQL
// Server answers with the machine's name. Sent to the embedded server, which
// runs them.
#include "charges/ChargeSlips.h"
#include "charges/ChargesState.h"
#include "charges/ChargesStatements.h"
#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "db/Recordset.h"
#include "shell/modGlobals.h"
#include "support/RecordingDriver.h"
#include "support/StationTest.h"

namespace {

class StagingStatementsTest : public StationTest {
protected:
    void TearDown() override
    {
        resetChargesState();
        StationTest::TearDown();
    }
    // A save of one line under the next number, as the windows save.
    static QString save()
    {
        QString number;
        Charges.SlipNumberTaken = false;
        EXPECT_TRUE(RunInTransaction(
            [&](db::Connection& c) {
                number = AllocateChargeSlipNumber().value_or(QString());
                StageChargeLine(c, number, "2001", "20", "2", "CS", "GAUZE PAD");
            },
            [](const std::exception& e) { ADD_FAILURE() << e.what(); }));
        return number;
    }
};

TEST_F(StagingStatementsTest, EachReadsPastLockedRowsUnderLocksAndByThisProgramsId)
{
    insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 57}, {"AssessNum", 1}});
    auto recorder = std::make_shared<RecordingDriver>(*conn().driver());
    ASSERT_TRUE(user().signOn(db::Connection(recorder), TestUserId, TestAccessCode));
    const QString id = sharedConnection().workstationId();
    ASSERT_FALSE(id.isEmpty());

    const QString number = save();
    EXPECT_EQ(number, "C57A");
    EXPECT_EQ(select("SELECT ChargeSlip || ' ' || HostName FROM station.tbCCUChargePrint").rows.at(0).at(0).toString(),
              "C57A " + id);
    RestageChargeSlip(sharedConnection(), number, QStringLiteral("2510233"));
    ReleaseChargeSlipStaging(number);

    const QStringList staging = recorder->sent.filter(QStringLiteral("tbCCUChargePrint"));
    // The save's clearing and tagging, the restaging's delete, tagging and
    // read, the release.
    ASSERT_EQ(staging.size(), 6) << staging.join(QLatin1Char('\n')).toStdString();
    for (const QString& text : staging) {
        EXPECT_TRUE(text.contains(QLatin1String("STATION..tbCCUChargePrint With (READPAST, READCOMMITTEDLOCK) ")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("HOST_NAME"), Qt::CaseInsensitive)) << text.toStdString();
    }
    EXPECT_EQ(staging.filter(QStringLiteral("HostName = '") + id + QLatin1Char('\'')).size(), 5)
        << "all but the save's clearing of its number, which is every program's";
}

// Lines staged before the upgrade carry the bare machine name, which no
// running program's ID is: no print shows them, and the save that takes their
// number clears them, while a line of another number stays for its own.
TEST_F(StagingStatementsTest, ASaveClearsTheLinesStagedUnderItsNumberBeforeTheUpgrade)
{
    insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 57}, {"AssessNum", 1}});
    for (const char* slip : {"C57A", "C56A"})
        insert("STATION..tbCCUChargePrint", {{"ItemID", "2002"}, {"Amount", 35}, {"Quantity", 1}, {"RevenueID", "CS"},
                                             {"Description", QStringLiteral("EARLIER %1").arg(slip)},
                                             {"ChargeSlip", QString::fromLatin1(slip)}, {"HostName", "CCU-WS1"}});
    EXPECT_EQ(save(), "C57A");
    const QString id = sharedConnection().workstationId();
    QStringList staged;
    for (const auto& row : select("SELECT ChargeSlip, Description, HostName FROM station.tbCCUChargePrint "
                                  "ORDER BY ChargeSlip, Description")
                               .rows)
        staged << row.at(0).toString() + ' ' + row.at(1).toString() + ' '
                      + (row.at(2).toString() == id ? QStringLiteral("(this program)") : row.at(2).toString());
    EXPECT_EQ(staged, (QStringList{"C56A EARLIER C56A CCU-WS1", "C57A GAUZE PAD (this program)"}));
}

} // namespace
