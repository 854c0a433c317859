// Two workstations on one data folder save and print charge slips at the same
// time: each slip prints its own staged lines, whatever the other stages or
// reprints between a save's commit and its print.
#include "charges/ChargeSlips.h"
#include "charges/ChargesState.h"
#include "charges/ChargesStatements.h"
#include "components/ReportEngine.h"
#include "components/frmReportViewer.h"
#include "db/Recordset.h"
#include "hospitaldb/Server.h"
#include "shell/modGlobals.h"
#include "support/DemoStationTest.h"
#include "support/OtherWorkstation.h"
#include "support/ReportViewers.h"

#include <QApplication>

namespace {

class TwoWorkstationsSlipTest : public DemoStationTest {
protected:
    void TearDown() override
    {
        deleteReportViewers();
        resetChargesState();
        DemoStationTest::TearDown();
    }
    // One save of a stock line under a fresh number, on the workstation acting.
    static QString save(const QString& code, const QString& description)
    {
        QString number;
        Charges.SlipNumberTaken = false;
        EXPECT_TRUE(RunInTransaction(
            [&](db::Connection& conn) {
                number = AllocateChargeSlipNumber().value_or(QString());
                StageChargeLine(conn, number, code, "20", "2", "CS", description);
            },
            [](const std::exception& e) { ADD_FAILURE() << e.what(); }));
        return number;
    }
    int staged(const QString& condition) const
    {
        db::Connection conn = connection();
        db::Recordset rs = conn.open("SELECT count(*) FROM STATION..tbCCUChargePrint WHERE " + condition);
        return rs.field(0).value().toInt();
    }
    static QString printed(const QString& number, bool reprint = false)
    {
        ChargeSlipPrint slip;
        slip.number = number;
        slip.reprint = reprint;
        ShowChargeSlip(slip, false);
        return currentReport()->render()->html();
    }
};

TEST_F(TwoWorkstationsSlipTest, EachSlipPrintsOnlyItsOwnLines)
{
    OtherWorkstation other(server().dataFolder());
    // A line an older client staged without a number: no slip prints it, the next number taken clears it.
    db::Connection conn = connection();
    RestageChargeSlip(conn, QStringLiteral("C1038A"), QStringLiteral("2510231"));
    conn.execute("INSERT INTO STATION..tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description) "
                               "VALUES ('2002', 35, 1, 'CS', 'OLD CLIENT LINE')");
    const QString mine = save("2001", "GAUZE PAD");
    QString theirs;
    other.acting([&] { theirs = save("9001", "MORPHINE (OTHER PATIENT)"); });
    ASSERT_NE(mine, theirs);
    EXPECT_EQ(staged("Isnull(ChargeSlip,'') = ''"), 0);

    other.acting([&] {
        const QString theirSlip = printed(theirs);
        EXPECT_TRUE(theirSlip.contains("MORPHINE (OTHER PATIENT)")) << theirSlip.toStdString();
        EXPECT_FALSE(theirSlip.contains("GAUZE PAD")) << theirSlip.toStdString();
        // A reprint there restages that slip alone.
        RestageChargeSlip(other.connection(), theirs, QStringLiteral("2510231"));
    });
    const QString slip = printed(mine);
    EXPECT_TRUE(slip.contains("GAUZE PAD")) << slip.toStdString();
    EXPECT_FALSE(slip.contains("MORPHINE")) << slip.toStdString();
    EXPECT_FALSE(slip.contains("OLD CLIENT LINE")) << slip.toStdString();

    // A shown slip leaves nothing staged behind; the other slips' lines stay until theirs are shown.
    EXPECT_EQ(staged("ChargeSlip = '" + mine + "'"), 0);
    EXPECT_EQ(staged("ChargeSlip = 'C1038A'"), 4);
    ChargeSlipPrint reprint;
    reprint.number = QStringLiteral("C1038A");
    reprint.idNum = QStringLiteral("2510231");
    reprint.reprint = true;
    ShowChargeSlip(reprint, true);
    EXPECT_EQ(staged(QStringLiteral("1 = 1")), 0);
}

} // namespace
