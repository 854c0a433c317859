// A revoke locks its line in its own transaction before it reads what is left
// of it, so that on SQL Server two clerks revoking, or a clerk revoking while a
// nurse returns, credit the line once; a lock that is refused saves nothing.
#include "ChargesFixture.h"
#include "support/ImplicitTransactions.h"
#include "support/RecordingDriver.h"

#include "charges/PostedChargesList.h"
#include "components/clsCurrentuser.h"
#include "hospitaldb/Server.h"
#include "charges/ChargesStatements.h"

namespace {

class RevokeLockTest : public ChargesFixture {
protected:
    void SetUp() override
    {
        ChargesFixture::SetUp();
        recorder = std::make_shared<TransactionRecordingDriver>(*conn().driver());
        ASSERT_TRUE(user().signOn(db::Connection(recorder), TestUserId, TestAccessCode));
    }
    RevokeOutcome revoke(QStringList* sentBeforeTheRead, bool* written)
    {
        PickedLine picked;
        picked.idNum = QStringLiteral("2510233 ");
        picked.itemCode = QStringLiteral("d1");
        picked.chargeSlip = QStringLiteral("c000123a");
        picked.department = QStringLiteral("PH");
        picked.quantity = 2;
        picked.amount = 20;
        return SaveRevoke(
            [&](db::Connection&) {
                *sentBeforeTheRead = recorder->sent;
                return std::optional<LineLeft>(LineLeft{20, 2});
            },
            picked, [&](db::Connection&, const LineLeft&) { *written = true; });
    }
    db::Connection implicit; // the driver a recorder may wrap
    std::shared_ptr<TransactionRecordingDriver> recorder;
};

TEST_F(RevokeLockTest, TheLineIsLockedRightBeforeWhatIsLeftOfItIsRead)
{
    recorder->sent.clear();
    QStringList sent;
    bool written = false;
    EXPECT_EQ(revoke(&sent, &written), RevokeOutcome::Revoked);
    // Inside the transaction: on SQL Server a lock owned by a transaction
    // cannot be taken outside one.
    EXPECT_EQ(sent, (QStringList{"BEGIN", "STATION..nsc_LockLine 'line|2510233|C000123A|D1'"}));
    EXPECT_TRUE(written);
    EXPECT_EQ(recorder->sent.back(), "COMMIT");
}

// Where the transaction opens only at the first read or write of a table
// (Microsoft's drivers), the lock sent first still runs inside it.
TEST_F(RevokeLockTest, TheLockIsGrantedWhereTheTransactionOpensAtTheFirstRead)
{
    implicit = implicitTransactionConnection(conn());
    recorder = std::make_shared<TransactionRecordingDriver>(*implicit.driver());
    ASSERT_TRUE(user().signOn(db::Connection(recorder), TestUserId, TestAccessCode));
    recorder->sent.clear();
    QStringList sent;
    bool written = false;
    EXPECT_EQ(revoke(&sent, &written), RevokeOutcome::Revoked);
    EXPECT_EQ(sent, (QStringList{"BEGIN", "STATION..nsc_LockLine 'line|2510233|C000123A|D1'"}));
    EXPECT_TRUE(written);
    EXPECT_EQ(server().transactionCount(), 0) << "committed";
}

TEST_F(RevokeLockTest, ALockRefusedIsShownAndNothingIsReadOrWritten)
{
    const QString refused =
        QStringLiteral("Another workstation is saving this line now. Nothing was saved: please try again in a moment.");
    server().holdAppLockElsewhere(QStringLiteral("line|2510233|C000123A|D1"), -1); // timed out
    msgbox.answer(vbOK);
    recorder->sent.clear();
    QStringList sent{QStringLiteral("never read")};
    bool written = false;
    EXPECT_EQ(revoke(&sent, &written), RevokeOutcome::Failed);
    EXPECT_EQ(sent, QStringList{"never read"});
    EXPECT_FALSE(written);
    EXPECT_EQ(msgbox.last().text, refused + QStringLiteral("\n\nPlease notify your IT department."));
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(recorder->sent, (QStringList{"BEGIN", "STATION..nsc_LockLine 'line|2510233|C000123A|D1'", "ROLLBACK"}));
}

} // namespace
