// The return posting chosen as a deadlock's victim, on a connection in
// manual-commit mode: after SQL Server rolls the transaction back, whatever
// the posting sent next would land in a new transaction and be committed. The
// posting runs once more, takes one memo number, and writes each line once.
#include "ReturnFixture.h"

#include "components/clsCurrentuser.h"
#include "components/frmReportMedicationsheet.h"
#include "hospitaldb/Server.h"
#include "medication/frmReturn.h"
#include "shell/modGlobals.h"
#include "support/ManualCommitDeadlocks.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kDeadlock = QStringLiteral(
    "Transaction (Process ID 57) was deadlocked on lock resources with another process and has been chosen as the "
    "deadlock victim. Rerun the transaction.");

class ReturnDeadlockTest : public ReturnFixture {
protected:
    void SetUp() override
    {
        ReturnFixture::SetUp();
        driver = std::make_shared<ManualCommitDeadlocks>(conn());
        ASSERT_TRUE(user().signOn(db::Connection(driver), TestUserId, TestAccessCode));
        reconnectComponents();
        grantRights({1, 29});
        // 10 tablets of D1 at 4.00 and 6 of D2 at 3.50 on slip PH1.
        issue("PH1", "D1", 10, 4);
        issue("PH1", "D2", 6, 3.5);
    }
    // Returns 2 of D1 (8.00) and 1 of D2 (3.50) with a reason; the memo slip
    // that follows is closed at once.
    void postTwoLines()
    {
        frmReturn& w = open();
        line("PH1", "D1", "2");
        line("PH1", "D2", "1");
        validate("NOT USED");
        modal.once<frmReportMedicationsheet>([](frmReportMedicationsheet& d) { d.reject(); });
        w.cmdPrintSave->click();
    }
    QStringList column(const QString& sqlite)
    {
        QStringList values;
        for (const auto& row : select(sqlite).rows)
            values << row[0].toString();
        return values;
    }
    long long counter() { return select("SELECT CreditMemo FROM inventory.tbInvCounters").rows[0][0].toLongLong(); }
    // Every record of a return, as the stock card, the pharmacy, billing and
    // the memo's print lines hold them.
    QStringList written()
    {
        return column("SELECT 'card ' || ItemId || ' ' || CreditMemoNum || ' ' || Quantity || ' ' || Amount "
                      "FROM inventory.tbInvStockCard WHERE TransType = 'C'")
               + column("SELECT 'pharmacy ' || ItemID || ' ' || CreditMemo || ' ' || IFNULL(NULLIF(Reason, ''), '-') "
                        "FROM inventory.TBPHARMACOMMUNICATION")
               + column("SELECT 'billing ' || ItemID || ' ' || Refnum || ' ' || Amount FROM billing.tbBillAdjustInfo")
               + column("SELECT 'print ' || Description || ' ' || RefNum || ' ' || Amount FROM inventory.tbInvCMPrint "
                        "WHERE IdNum = 'A1' ORDER BY LineID");
    }

    std::shared_ptr<ManualCommitDeadlocks> driver;
};

// The posting asks whether the pharmacy's procedure takes the reason before
// its transaction begins: a failure of that question is shown while nothing
// is open, and the posting then goes with 12 values, whole, under one number.
TEST_F(ReturnDeadlockTest, AFailedParameterCountIsToldBeforeThePostingAndNothingIsHalfWritten)
{
    driver->deadlockOn("information_schema");
    bool openWhileShown = true;
    msgbox.answer(vbOK, [&] { openWhileShown = sharedConnection().inTransaction() || server().inTransaction(); });
    postTwoLines();
    EXPECT_EQ(msgbox.texts(), QStringList{errorBox(kDeadlock)});
    EXPECT_FALSE(openWhileShown) << "the box was shown inside the posting's transaction";
    EXPECT_EQ(written(), (QStringList{"card D1 100231 -2 -8", "card D2 100231 -1 -3.5", "pharmacy D1 100231 -",
                                      "pharmacy D2 100231 -", "billing D1 100231 8", "billing D2 100231 3.5",
                                      "print PARACETAMOL 500 mg tablet 100231 -8",
                                      "print ASPIRIN 80 mg tablet 100231 -3.5"}));
    EXPECT_EQ(counter(), 100232) << "past the one number taken";
    EXPECT_EQ(window().lblPatInfo[5]->text(), " 100232");
}

// Chosen as the victim anywhere inside the posting, the posting runs once
// more and nobody is told: each line once under 100231, the counter past it
// once, and the next return takes 100232.
TEST_F(ReturnDeadlockTest, AVictimsPostingRunsOnceMoreUnderOneNumber)
{
    for (const char* at : {"nsc_LockLine 'line|A1|PH1|D2'", "CommunicationFile 'H1','A1','PC','D2'",
                           "tbBillAdjustInfo 'A1','PC','D2'", "Set Remarks"}) {
        SCOPED_TRACE(at);
        sqlite("DELETE FROM inventory.tbInvStockCard WHERE TransType = 'C'; DELETE FROM inventory.TBPHARMACOMMUNICATION;"
               "DELETE FROM billing.tbBillAdjustInfo; DELETE FROM inventory.tbInvCMPrint;"
               "UPDATE inventory.tbInvCounters SET CreditMemo = 100231;");
        msgbox.clear();
        driver->sent.clear();
        driver->deadlockOn(at);
        postTwoLines();
        EXPECT_TRUE(msgbox.texts().isEmpty()) << msgbox.texts().join('|').toStdString();
        EXPECT_EQ(driver->sent.count("ROLLBACK"), 1);
        EXPECT_EQ(written(),
                  (QStringList{"card D1 100231 -2 -8", "card D2 100231 -1 -3.5", "pharmacy D1 100231 NOT USED",
                               "pharmacy D2 100231 NOT USED", "billing D1 100231 8", "billing D2 100231 3.5",
                               "print PARACETAMOL 500 mg tablet 100231 -8", "print ASPIRIN 80 mg tablet 100231 -3.5"}));
        EXPECT_EQ(counter(), 100232);
        EXPECT_EQ(window().lblPatInfo[5]->text(), " 100232");
    }

    // The next return takes the next number.
    issue("PH2", "D1", 4, 4);
    frmReturn& w = open();
    line("PH2", "D1", "1");
    validate("NOT USED");
    modal.once<frmReportMedicationsheet>([](frmReportMedicationsheet& d) { d.reject(); });
    w.cmdPrintSave->click();
    EXPECT_EQ(column("SELECT ItemId || ' ' || RefNum || ' ' || CreditMemoNum FROM inventory.tbInvStockCard "
                     "WHERE TransType = 'C' AND RefNum = 'PH2'"),
              QStringList{"D1 PH2 100232"});
    EXPECT_EQ(counter(), 100233);
}

} // namespace
