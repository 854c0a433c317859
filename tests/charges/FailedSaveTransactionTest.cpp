// A Post Charges save or a reprint that fails: the transaction is rolled back
// before the box shows, and one chosen as a deadlock's victim runs once more
// before anyone is told.
#include "ChargesFixture.h"

#include "charges/ChargesStatements.h"
#include "components/clsCurrentuser.h"
#include "hospitaldb/Server.h"
#include "support/RecordingDriver.h"

#include <QPushButton>
#include <tuple>

namespace {

class FailedSaveTransactionTest : public ChargesFixture {
protected:
    void SetUp() override
    {
        ChargesFixture::SetUp();
        grantRights({3, 22});
        insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 57}, {"AssessNum", 1}});
        driver = std::make_shared<DeadlockingDriver>(*conn().driver());
        ASSERT_TRUE(user().signOn(db::Connection(driver), TestUserId, TestAccessCode));
        stay.attendingDoctorCode = "D001";
        open();
    }
    // Two pads of 10.00 from the CSR and a blood count of 700.00 (class E).
    void twoLines()
    {
        for (auto [row, cols] : {std::pair{1, QStringList{"CS", "2001", "GAUZE PAD", "2", "10", "20", "21", "AR-CS"}},
                                 {2, QStringList{"LB", "LBCBC", "LBCBC SERVICE", "1", "700", "700", "", "AR-LB"}}}) {
            if (grid().Rows() <= row + 1)
                grid().setRows(row + 2);
            for (int c = 0; c < cols.size(); ++c)
                grid().setTextMatrix(row, c + 1, cols[c]);
            grid().setTextMatrix(row, 10, grid().TextMatrix(row, 5));
        }
        msgbox.answer(vbYes);
        accessCode(TestUserId, TestAccessCode);
    }
    long long counter() { return select("SELECT Chargeslip FROM station.tbCCUChargeSlip").rows.at(0).at(0).toLongLong(); }
    QStringList column(const QString& query)
    {
        QStringList values;
        for (const auto& row : select(query).rows)
            values << row.at(0).toString();
        return values;
    }
    // The stay's two lines under C63A, and another stay's pad under the same number.
    void postedSlip()
    {
        for (auto [stayId, item, qty, amount] :
             {std::tuple{kIdNum, "2001", 2, 20}, {kIdNum, "2002", 1, 8}, {QStringLiteral("OTHER1"), "2001", 2, 20}})
            insert("INVENTORY..tbInvStockCard",
                   {{"HospNum", kHospNum}, {"IdNum", stayId}, {"ItemId", item}, {"RefNum", "C63A"}, {"Quantity", qty},
                    {"Amount", amount}, {"LocationID", "21"}, {"RevenueID", "CS"},
                    {"TransDate", QDateTime(QDate(2025, 3, 8), QTime(11, 0))}});
    }

    std::shared_ptr<DeadlockingDriver> driver;
};

const QString kDeadlockBox = QStringLiteral(
    "Transaction (Process ID 57) was deadlocked on lock resources with another process and has been chosen as the "
    "deadlock victim. Rerun the transaction.\n\nPlease notify your IT department.");

TEST_F(FailedSaveTransactionTest, AStatementThatFailsIsRolledBackBeforeTheBoxShows)
{
    twoLines();
    server().failWhenTextContains("Nurse_AppendCharging", "String or binary data would be truncated.");
    bool openWhileShown = true;
    long long counterWhileShown = 0;
    msgbox.answer(vbOK, [&] {
        openWhileShown = sharedConnection().inTransaction() || server().inTransaction();
        counterWhileShown = counter();
    });
    window->Command1[0]->click();
    EXPECT_EQ(msgbox.texts().last(), "String or binary data would be truncated.\n\nPlease notify your IT department.");
    EXPECT_FALSE(openWhileShown) << "the box held the transaction, and with it the counter's row";
    EXPECT_EQ(counterWhileShown, 57);
    EXPECT_EQ(count("billing.tbBillDailyBill") + count("inventory.tbInvStockCard"), 0);
}

// Without a counter row the save has nothing to post under: the nurse is
// told once the save has rolled back, not while it holds the counter table.
TEST_F(FailedSaveTransactionTest, WithoutACounterRowTheBoxShowsAfterTheRollback)
{
    sqlite("DELETE FROM station.tbCCUChargeSlip;");
    twoLines();
    bool openWhileShown = true;
    msgbox.answer(vbOK, [&] { openWhileShown = sharedConnection().inTransaction() || server().inTransaction(); });
    window->Command1[0]->click();
    EXPECT_EQ(msgbox.texts().last(), "No chargeslip sequence number set for CCU.");
    EXPECT_FALSE(openWhileShown) << "the box was shown inside the save's transaction";
    EXPECT_EQ(count("billing.tbBillDailyBill") + count("inventory.tbInvStockCard"), 0);
}

// The first save is chosen as the victim at any of its statements: run once
// more, it posts each line once under one number (the counter 57 -> 58) and
// no box shows; a second deadlock is told, after the rollback.
TEST_F(FailedSaveTransactionTest, ADeadlockVictimsSaveRunsOnceMore)
{
    for (const char* at : {"Select * from STATION..tbCCUChargeSlip", "Update STATION..tbCCUChargePrint",
                           "Nurse_AppendCharging"}) {
        SCOPED_TRACE(at);
        sqlite("DELETE FROM billing.tbBillDailyBill; DELETE FROM inventory.tbInvStockCard; "
               "UPDATE station.tbCCUChargeSlip SET Chargeslip = 57;");
        twoLines();
        driver->sent.clear();
        driver->deadlockOn(at);
        window->Command1[0]->click();
        EXPECT_FALSE(msgbox.texts().join('|').contains("deadlock")) << msgbox.texts().last().toStdString();
        EXPECT_EQ(driver->sent.count("ROLLBACK"), 1);
        EXPECT_EQ(column("SELECT Refnum || ' ' || ItemID FROM billing.tbBillDailyBill"), QStringList{"C57A LBCBC"});
        EXPECT_EQ(column("SELECT RefNum || ' ' || ItemId || ' ' || Quantity FROM inventory.tbInvStockCard"),
                  QStringList{"C57A 2001 2"});
        EXPECT_EQ(counter(), 58);
    }

    sqlite("DELETE FROM billing.tbBillDailyBill; DELETE FROM inventory.tbInvStockCard;");
    twoLines();
    driver->deadlockOn("Nurse_AppendCharging", 2);
    bool openWhileShown = true;
    msgbox.answer(vbOK, [&] { openWhileShown = sharedConnection().inTransaction() || server().inTransaction(); });
    window->Command1[0]->click();
    EXPECT_EQ(msgbox.texts().last(), kDeadlockBox);
    EXPECT_FALSE(openWhileShown);
    EXPECT_EQ(count("billing.tbBillDailyBill") + count("inventory.tbInvStockCard"), 0);
    EXPECT_EQ(counter(), 58);
}

// The reprint's restaging: run once more after a deadlock, it stages the
// stay's two lines (20.00 and 8.00) and not the other stay's pad; a restaging
// that fails leaves no transaction open, and the next save goes through.
TEST_F(FailedSaveTransactionTest, AReprintIsRestagedOnceMoreAfterADeadlockAndAFailedOneLeavesNothingOpen)
{
    postedSlip();
    const QString staged =
        "SELECT ItemID || ' ' || CAST(Amount AS INTEGER) || ' ' || ChargeSlip FROM station.tbCCUChargePrint ORDER BY rowid";
    driver->deadlockOn("Update STATION..tbCCUChargePrint");
    RestageChargeSlip(sharedConnection(), "C63A", kIdNum);
    EXPECT_EQ(column(staged), (QStringList{"2001 20 C63A", "2002 8 C63A"}));
    EXPECT_FALSE(sharedConnection().inTransaction());

    sqlite("DELETE FROM station.tbCCUChargePrint;");
    server().failWhenTextContains("sp_CCU_ReprintChargeSlip", "Lock request time out period exceeded.");
    EXPECT_THROW(RestageChargeSlip(sharedConnection(), "C63A", kIdNum), db::Error);
    EXPECT_FALSE(sharedConnection().inTransaction());
    EXPECT_FALSE(server().inTransaction());
    EXPECT_EQ(count("station.tbCCUChargePrint"), 0);
    server().clearFaults();
    twoLines();
    window->Command1[0]->click();
    EXPECT_EQ(column("SELECT Refnum FROM billing.tbBillDailyBill"), QStringList{"C57A"});
}

} // namespace
