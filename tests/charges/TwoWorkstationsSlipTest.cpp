// Two workstations on one data folder save and print charge slips at the same
// time: each slip prints its own staged lines, whatever the other stages or
// reprints between a save's commit and its print; two sessions of one machine
// (a terminal server), which SQL Server sees under one HOST_NAME(), as well as
// two machines.
#include "charges/ChargeSlips.h"
#include "charges/ChargesState.h"
#include "charges/ChargesStatements.h"
#include "components/Components.h"
#include "components/ReportEngine.h"
#include "components/frmReportViewer.h"
#include "db/Recordset.h"
#include "hospitaldb/Server.h"
#include "shell/modGlobals.h"
#include "support/DemoStationTest.h"
#include "support/OtherWorkstation.h"
#include "support/MsgBoxScript.h"
#include "support/ReportViewers.h"
#include "shell/settings.h"

#include <QApplication>
#include <QTextDocument>
#include <functional>

namespace {

class TwoWorkstationsSlipTest : public DemoStationTest, public ::testing::WithParamInterface<OtherProgram> {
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
    // The other program: on another machine, or in another session of this
    // one, where the server answers HOST_NAME() with this program's name and
    // only the program's own ID tells the two apart.
    OtherWorkstation otherProgram() const
    {
        if (GetParam() == OtherProgram::AnotherMachine)
            return OtherWorkstation(server().dataFolder(), workstationIdOf(GetParam()));
        db::Connection conn = connection();
        const QString host = conn.open(QStringLiteral("SELECT HOST_NAME()")).field(0).text();
        return OtherWorkstation(server().dataFolder(), host, workstationIdOf(GetParam()));
    }
    int staged(const QString& condition) const
    {
        db::Connection conn = connection();
        db::Recordset rs = conn.open("SELECT count(*) FROM STATION..tbCCUChargePrint WHERE " + condition);
        return rs.field(0).value().toInt();
    }
    static QString printed(const QString& number, bool preprinted = false)
    {
        ChargeSlipPrint slip;
        slip.number = number;
        ShowChargeSlip(slip, preprinted);
        return currentReport()->render()->html();
    }
};

TEST_P(TwoWorkstationsSlipTest, EachSlipPrintsOnlyItsOwnLines)
{
    OtherWorkstation other = otherProgram();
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
        // On the pre-printed form there, on blank paper here: each form reads
        // the lines of its own program.
        const QString theirSlip = printed(theirs, true);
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

// A save fails at a statement after taking the counter's row: its error box
// waits for the nurse while another workstation saves. The failed save is
// rolled back before the box shows, so the other takes the very number it
// had taken, without waiting on it (a wait would end in the time-out). The
// demo's counter stands at 1043 and C1043A is used: both take C1044A.
TEST_F(TwoWorkstationsSlipTest, WhileAFailedSavesBoxIsOpenAnotherWorkstationSaves)
{
    OtherWorkstation other(server().dataFolder());
    other.connection().setCommandTimeout(5);
    MsgBoxScript msgbox;
    QString ours, theirs;
    msgbox.answer(vbOK, [&] { other.acting([&] { theirs = save("9001", "MORPHINE (OTHER PATIENT)"); }); });
    server().failWhenTextContains("sp_CCU_SaveChargePrint", "String or binary data would be truncated.");
    Charges.SlipNumberTaken = false;
    EXPECT_FALSE(RunInTransaction(
        [&ours](db::Connection& c) {
            ours = AllocateChargeSlipNumber().value_or(QString());
            StageChargeLine(c, ours, "2001", "20", "2", "CS", "GAUZE PAD");
        },
        [](const std::exception& e) { ShowErrorMessage(e); }));
    server().clearFaults();
    EXPECT_EQ(msgbox.texts(),
              QStringList{"String or binary data would be truncated.\n\nPlease notify your IT department."});
    EXPECT_EQ(ours, "C1044A");
    EXPECT_EQ(theirs, "C1044A");
    EXPECT_EQ(staged("ChargeSlip = 'C1044A' and Description = 'MORPHINE (OTHER PATIENT)'"), 1);
    EXPECT_EQ(staged("Description = 'GAUZE PAD'"), 0);
}

// Two workstations reprint C9990A within the same seconds, each asking for
// the form between its restaging and its print, while the other restages,
// prints and releases the same number: every print, on either form, shows the
// whole slip, its two lines (85.00 + 650.00 = 735.00), and nothing stays
// staged.
TEST_P(TwoWorkstationsSlipTest, TwoWorkstationsReprintingOneSlipAtOnceEachPrintTheWholeSlip)
{
    OtherWorkstation other = otherProgram();
    db::Connection conn = connection();
    for (const auto& [item, amount] : {std::pair{"S0001", 85}, {"S0005", 650}})
        conn.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemId, RefNum, Quantity, "
                                    "Amount, LocationID, RevenueID, UserID, TransDate) VALUES ('00087215', '2510231', "
                                    "'%1', 'C9990A', 1, %2, '21', 'CS', 'NURSE1', '12/01/2026 08:00:00')")
                         .arg(QLatin1String(item))
                         .arg(amount));
    HospitalSettings.IsPrintChargeSlip = true;
    HospitalSettings.NurseNoPreprinted = false;
    MsgBoxScript msgbox;
    // The window's reprint: restaged, then the form asked (Yes: the
    // pre-printed form, No: blank paper), then shown and released;
    // `whileAsked` runs while the question waits.
    int form = vbNo;
    const auto reprint = [&msgbox, &form](const std::function<void()>& whileAsked) {
        RestageChargeSlip(sharedConnection(), QStringLiteral("C9990A"), QStringLiteral("2510231"));
        ChargeSlipPrint slip;
        slip.number = QStringLiteral("C9990A");
        slip.idNum = QStringLiteral("2510231");
        slip.reprint = true;
        msgbox.answer(form, whileAsked);
        PrintChargeSlip(slip);
        QTextDocument doc;
        doc.setHtml(currentReport()->render()->html());
        return doc.toPlainText().simplified();
    };
    // This workstation again, inside the other's work.
    const auto here = [this](const std::function<void()>& work) {
        clsCurrentuser* const acting = Components.CurrentUser;
        Components.CurrentUser = &nurse();
        work();
        Components.CurrentUser = acting;
    };
    const auto whole = [](const QString& text) {
        EXPECT_TRUE(text.contains(QLatin1String("IV CANNULA G20"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("INFUSION PUMP TUBING"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("TOTAL 735.00"))) << text.toStdString();
    };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        form = round % 2 ? vbYes : vbNo;
        // The other workstation's whole reprint while this one asks, twice
        // over; then this one's while the other asks.
        whole(reprint([&] {
            other.acting([&] { whole(reprint([&] {})); });
            other.acting([&] { whole(reprint([&] {})); });
        }));
        other.acting([&] { whole(reprint([&] { here([&] { whole(reprint([&] {})); }); })); });
    }
    EXPECT_EQ(staged(QStringLiteral("1 = 1")), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, TwoWorkstationsSlipTest, kOtherPrograms, otherProgramName);

} // namespace
