// The administration and the going-home save lock their line in their own
// transaction before they read it again, so that on SQL Server a return or a
// revoke of the same line at another workstation waits for them; a lock that
// is refused saves nothing.
#include "MedicationFixture.h"
#include "support/ErrorOf.h"
#include "support/ImplicitTransactions.h"
#include "support/RecordingDriver.h"

#include "db/Connection.h"
#include "hospitaldb/Server.h"
#include "medication/MedicationStatements.h"
#include "medication/frmAdministeredMeds.h"
#include "workspace/frmFinal.h"

#include <functional>

namespace {

const QString kRefused = QStringLiteral(
    "Another workstation is saving this line now. Nothing was saved: please try again in a moment.");

class LineLockTest : public MedicationFixture {
protected:
    struct Save {
        const char* what;
        std::function<void(db::Connection&)> run;
        const char* reRead; // the statement that reads the line again
        std::function<QString()> written;
    };
    std::vector<Save> saves()
    {
        Administration a;
        a.idNum = QStringLiteral("A1");
        a.drugCode = QStringLiteral("d1 ");
        a.quantity = 2;
        a.requestNum = QStringLiteral("1");
        a.administered = QDateTime(QDate(2025, 3, 7), QTime(9, 0));
        a.userId = QStringLiteral("NURSE1");
        a.transRequestNum = QStringLiteral("1");
        a.chargeSlip = QStringLiteral("ph1");
        return {
            {"administration", [a](db::Connection& c) { saveAdministration(c, a, std::nullopt); },
             "INVENTORY..StockCardLines",
             [this] {
                 return select("SELECT QtyAdministered FROM station.tbNursePatientMedicines WHERE SequenceNumber = 1")
                     .rows[0][0]
                     .toString();
             }},
            {"going-home quantity",
             [](db::Connection& c) {
                 EXPECT_EQ(saveUnusedQuantity(c, QStringLiteral("A1"), QStringLiteral("D1"), 3, 1,
                                              QStringLiteral("PH1"), 10),
                           std::nullopt);
             },
             "sp_Nurse_GetPatientMedicines",
             [this] {
                 return select("SELECT IFNULL(QuantityRec, 0) FROM inventory.tbInvStockCard WHERE SequenceNumber = 1")
                     .rows[0][0]
                     .toString();
             }},
        };
    }
};

TEST_F(LineLockTest, EachSaveLocksItsLineInItsTransactionBeforeReadingItAgain)
{
    issue(1, "D1", 10);
    for (const Save& s : saves()) {
        SCOPED_TRACE(s.what);
        auto recorder = std::make_shared<TransactionRecordingDriver>(*conn().driver());
        db::Connection c(recorder);
        const QString before = s.written();
        s.run(c);
        EXPECT_NE(s.written(), before) << "the save went through";
        ASSERT_GE(recorder->sent.size(), 3);
        EXPECT_EQ(recorder->sent[0], "BEGIN");
        // One key for the line whatever case and blanks its codes came in.
        EXPECT_EQ(recorder->sent[1], "STATION..nsc_LockLine 'line|A1|PH1|D1'");
        EXPECT_TRUE(recorder->sent[2].contains(QString::fromLatin1(s.reRead))) << recorder->sent[2].toStdString();
        EXPECT_EQ(recorder->sent.back(), "COMMIT");
    }
}

// Where the transaction opens only at the save's first read or write of a
// table (Microsoft's drivers), the lock, sent before any, is still granted
// inside the save's transaction, and the commit ends it.
TEST_F(LineLockTest, EachSaveGetsItsLockWhereTheTransactionOpensAtTheFirstRead)
{
    issue(1, "D1", 10);
    db::Connection c = implicitTransactionConnection(conn());
    for (const Save& s : saves()) {
        SCOPED_TRACE(s.what);
        const QString before = s.written();
        EXPECT_EQ(errorOf([&] { s.run(c); }), QString());
        EXPECT_NE(s.written(), before) << "the save went through";
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(server().transactionCount(), 0) << "committed";
    }
}

// Another workstation holds the line: the lock procedure's own body turns
// what sp_getapplock answered into the refusal, and nothing is saved.
TEST_F(LineLockTest, ALockRefusedSavesNothingAndSaysWhy)
{
    issue(1, "D1", 10);
    const struct {
        int result;
        QString said;
    } outcomes[] = {
        {-1, kRefused},
        {-2, QStringLiteral("The server cancelled this save's wait for its line. Nothing was saved: please try again.")},
        {-3, QStringLiteral("This save and another workstation's were waiting for each other, and the server stopped "
                            "this one (a deadlock). Nothing was saved: please try again.")},
    };
    for (const auto& o : outcomes) {
        server().clearFaults();
        server().holdAppLockElsewhere(QStringLiteral("line|A1|PH1|D1"), o.result);
        for (const Save& s : saves()) {
            SCOPED_TRACE(std::string(s.what) + " " + std::to_string(o.result));
            const QString before = s.written();
            EXPECT_EQ(errorOf([&] { s.run(conn()); }), o.said);
            EXPECT_EQ(s.written(), before);
            EXPECT_FALSE(conn().inTransaction());
        }
    }
}

} // namespace
