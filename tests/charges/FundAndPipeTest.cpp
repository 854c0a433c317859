// The patient's fund: the classification of bill lines, the five figures and
// the flag, and the view; piped oxygen switched on and off.
#include "ChargesFixture.h"

#include "charges/CaptionButton.h"
#include "charges/frmCdfViewing.h"
#include "charges/frmPipe.h"
#include "charges/modCDF.h"
#include "hospitaldb/Server.h"
#include "workspace/WorkspaceState.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

class FundTest : public ChargesFixture {
protected:
    void line(const QVariant& revenue, double amount, const QVariant& item = "X", const QVariant& drCr = QVariant(),
              const QVariant& lgrp = QVariant(), const QString& table = "BILLING..tbBillDailyBill")
    {
        insert(table, {{"IDNum", kIdNum}, {"RevenueID", revenue}, {"Amount", amount}, {"ItemID", item}, {"DrCr", drCr},
                       {"LGRP", lgrp}});
    }
    void fund(double amount) { insert("BILLING..tbParsCDFTransaction", {{"hospnum", kHospNum}, {"Amount", amount}}); }
    CdfFigures figures;
};

TEST_F(FundTest, ClassifiesEveryKindOfBillLine)
{
    struct Case {
        QVariant revenue, item, drCr, lgrp;
        double charge, deduction; // of an amount of 10
    } cases[] = {
        {"CP", "X", {}, {}, 0, 10},   {"X1", "X", {}, {}, 10, 0},  {"RA", "X", {}, {}, 10, 0},
        {"ph", "X", {}, {}, 10, 0},   {" cs ", "X", {}, {}, 10, 0}, {"RM", "X", {}, {}, 10, 0},
        {"X5", "X", {}, {}, 10, 0},   {"X6", "X", {}, {}, 10, 0},  {"KS", "X", {}, {}, 10, 0},
        {"CT", "X", {}, {}, 10, 0},   {"NU", "X", {}, {}, 10, 0},  {"lb", "X", {}, {}, 10, 0},
        {"PT", "X", {}, {}, 10, 0},   {"NE", "X", {}, {}, 10, 0},  {"EL", "X", {}, {}, 10, 0},
        {"PA", "X", {}, {}, 10, 0},   {"PN", "X", {}, {}, 10, 0},  {"SS", "SS2", {}, {}, 0, 10},
        {"SS", "SS9", {}, {}, 0, 0},  {"Z3", "X", {}, {}, 0, 10},  {"PY", "X", {}, {}, 0, 10},
        {"CD", "X", {}, {}, 0, 10},   {"PP", "X", {}, {}, 0, 10},  {"QF", "X", {}, {}, 0, 10},
        // DrCr P is no credit: the line counts as stored, and a P line of any other code is a charge.
        {"MD", "X", {}, {}, 10, 0},   {"", "ss4", "P", "D", 0, 10}, {"ZZ", "X", "P", "D", 10, 0},
        {"ZZ", "X", {}, "d", 0, 10},  {QVariant(), "X", {}, {}, 10, 0},
    };
    for (const Case& c : cases) {
        sqlite("DELETE FROM billing.tbBillDailyBill;");
        line("IC", 1000);
        line(c.revenue, 10, c.item, c.drCr, c.lgrp);
        ComputeCdf(kIdNum, kHospNum, figures);
        EXPECT_EQ(figures.HospBill, 1000 + c.charge - c.deduction) << c.revenue.toString().toStdString();
    }
}

TEST_F(FundTest, TheFiveFiguresAndTheFlag)
{
    line("IC", 1000);
    line("PY", -300);
    line("CP", -200);
    fund(500);
    fund(300);
    insert("BILLING..tbParsCDFTransaction", {{"hospnum", "OTHER"}, {"Amount", 999}});
    EXPECT_TRUE(ComputeCdf(kIdNum, kHospNum, figures));
    EXPECT_EQ(figures.HospBill, 500) << "1000 less 300 and 200";
    EXPECT_EQ(figures.TotalCDF, 800);
    EXPECT_EQ(figures.PaidCDF, -200);
    EXPECT_EQ(figures.CDFBalance, 1000);
    EXPECT_EQ(figures.NetHospBill, -100) << "bill - total - paid, as the billing office has it";
    fund(-100); // an application of the fund outside the bill
    ComputeCdf(kIdNum, kHospNum, figures);
    EXPECT_EQ(figures.PaidCDF, -300) << "away from zero, keeping the sign of the CP lines";
    sqlite("DELETE FROM billing.tbParsCDFTransaction;");
    EXPECT_FALSE(ComputeCdf(kIdNum, kHospNum, figures)) << "no fund";
    fund(200);
    sqlite("UPDATE billing.tbBillDailyBill SET Amount = 200 WHERE RevenueID = 'CP';");
    EXPECT_FALSE(ComputeCdf(kIdNum, kHospNum, figures)) << "a fund without a balance";
}

// A deduction counts its Amount as stored whether the billing office stored it
// with P or with C (a payment is no revoked charge); a charge stored with C is
// a credit and comes off the charges. Each line of 10.00 beside IC 1,000.00
// (P) and a payment PY 100.00 (C): a deduction leaves 1,000 - 110 = 890.00, a
// charge 1,010 - 100 = 910.00, or 990 - 100 = 890.00 stored as a credit.
TEST_F(FundTest, EveryDeductionCountsAlikeWhateverItsDrCr)
{
    struct Case {
        QVariant revenue, item, lgrp;
        double hospBillWithP, hospBillWithC; // the line stored with P, then with C
    } cases[] = {
        {"CP", "X", {}, 890, 890},  {"PY", "X", {}, 890, 890},  {"Z5", "X", {}, 890, 890},
        {"Z2", "X", {}, 890, 890},  {"CD", "X", {}, 890, 890},  {"PP", "X", {}, 890, 890},
        {"QF", "X", {}, 890, 890},  {"SS", "SS1", {}, 890, 890}, {"ZZ", "SS3", {}, 890, 890},
        {"ZZ", "X", "D", 910, 890}, // P makes it a charge; C leaves it to its LGRP, a deduction
        {"LB", "X", {}, 910, 890},  {"MD", "X", {}, 910, 890}, {"ZZ", "X", {}, 910, 890},
    };
    for (const Case& c : cases)
        for (const char* drCr : {"P", "C"}) {
            sqlite("DELETE FROM billing.tbBillDailyBill;");
            line("IC", 1000, "X", "P");
            line("PY", 100, "X", "C");
            line(c.revenue, 10, c.item, drCr, c.lgrp);
            ComputeCdf(kIdNum, kHospNum, figures);
            EXPECT_EQ(figures.HospBill, *drCr == 'P' ? c.hospBillWithP : c.hospBillWithC)
                << c.revenue.toString().toStdString() << " stored with " << drCr;
        }
}

// The billing office's own example: IC 1,000.00 (P), CP 200.00 (C) and PY
// 500.00 (C), a fund of 1,000.00. Bill 1,000 - (200 + 500) = 300.00; utilized
// 200.00; balance 800.00; net 300 - 1,000 - 200 = -900.00. Stored the other
// way round (CP with P, PY with P) the figures are the same.
TEST_F(FundTest, TheFundAndAPaymentStoredEitherWay)
{
    for (const char* drCr : {"C", "P"}) {
        sqlite("DELETE FROM billing.tbBillDailyBill; DELETE FROM billing.tbParsCDFTransaction;");
        line("IC", 1000, "X", "P");
        line("CP", 200, "X", drCr);
        line("PY", 500, "X", drCr);
        fund(1000);
        EXPECT_TRUE(ComputeCdf(kIdNum, kHospNum, figures));
        EXPECT_EQ(figures.HospBill, 300) << drCr;
        EXPECT_EQ(figures.PaidCDF, 200) << drCr;
        EXPECT_EQ(figures.CDFBalance, 800) << drCr;
        EXPECT_EQ(figures.NetHospBill, -900) << drCr;
    }
}

// The fund's own lines carry DrCr P: they start the utilized figure with the
// sign they were stored with.
TEST_F(FundTest, AFundLineStoredWithPCountsWithItsOwnSign)
{
    line("IC", 1000);
    line("CP", 200, "X", "P");
    fund(800);
    EXPECT_TRUE(ComputeCdf(kIdNum, kHospNum, figures));
    EXPECT_EQ(figures.HospBill, 800) << "1000 less the 200 of the fund";
    EXPECT_EQ(figures.PaidCDF, 200);
    EXPECT_EQ(figures.CDFBalance, 600);
}

// The same on a data folder, where the workstations keep the fund's figures.
class FundOnAFolderTest : public FundTest {
protected:
    bool onDataFolder() const override { return true; }
};

// A CP line is the fund's own: its Amount starts Utilized, whatever DrCr it
// carries (C marks no revocation there). 1,000.00 - 200.00 = 800.00 left of
// the fund; 800.00 - 1,000.00 - 200.00 = -400.00 net.
TEST_F(FundOnAFolderTest, AFundLineStoredWithCCountsItsAmount)
{
    line("IC", 1000);
    line("CP", 200, "X", "C");
    fund(1000);
    EXPECT_TRUE(ComputeCdf(kIdNum, kHospNum, figures));
    EXPECT_EQ(figures.HospBill, 800);
    EXPECT_EQ(figures.PaidCDF, 200);
    EXPECT_EQ(figures.CDFBalance, 800);
    EXPECT_EQ(figures.NetHospBill, -400);
}

// A fund of 0.30 used by CP lines of 0.10 and 0.20: nothing is left, so the
// flag is off, and the bill of 0.30 less them is 0.
TEST_F(FundOnAFolderTest, AFundUsedToTheCentLeavesNoBalance)
{
    line("IC", 0.30);
    line("CP", 0.10, "X", "P");
    line("CP", 0.20, "X", "P");
    fund(0.30);
    EXPECT_FALSE(ComputeCdf(kIdNum, kHospNum, figures));
    EXPECT_EQ(figures.CDFBalance, 0);
    EXPECT_EQ(figures.HospBill, 0);
    EXPECT_EQ(frmCdfViewing::amountText(figures.NetHospBill), "(0.60)");
}

TEST_F(FundTest, NullAmountsReadAsZeroAndVisitsReadTheOutPatientBill)
{
    insert("BILLING..tbBillDailyBill", {{"IDNum", kIdNum}, {"RevenueID", "IC"}, {"Amount", QVariant()}});
    line("LB", 400, "X", {}, {}, "BILLING..tbBillOPDailyOut");
    sqlite("UPDATE billing.tbBillOPDailyOut SET IDNum = '2510233B';");
    insert("BILLING..tbParsCDFTransaction", {{"hospnum", kHospNum}, {"Amount", QVariant()}});
    EXPECT_FALSE(ComputeCdf(kIdNum, kHospNum, figures));
    EXPECT_EQ(figures.HospBill, 0);
    ComputeCdf("2510233B", kHospNum, figures);
    EXPECT_EQ(figures.HospBill, 400);
}

TEST_F(FundTest, PostChargesEnablesCdfForItsOwnPatientAndAFailureLeavesItOff)
{
    line("IC", 1000);
    fund(500);
    Workspace.SelectedIDNum = "9999999"; // the patient list has moved on
    open();
    EXPECT_TRUE(window->cmdCDF->isEnabled());
    modal.once<frmCdfViewing>([](frmCdfViewing& v) {
        EXPECT_EQ(v.txtTotalCDF->text(), "500.00");
        EXPECT_EQ(v.txtNetHospBill->text(), "500.00");
        v.cmdClose->click();
    });
    window->cmdCDF->click();
    delete window.data();
    server().failWhenTextContains("sp_Pars_Get_UtilizedCDF", "Could not find stored procedure");
    ok();
    open();
    EXPECT_FALSE(window->cmdCDF->isEnabled());
    EXPECT_EQ(msgbox.texts(), QStringList{"Could not find stored procedure\n\nPlease notify your IT department."});
    resetWorkspaceState();
}

TEST_F(FundTest, TheViewShowsTwoDecimalsGroupedAndNegativesInParentheses)
{
    EXPECT_EQ(frmCdfViewing::amountText(1234.5), "1,234.50");
    EXPECT_EQ(frmCdfViewing::amountText(-1234.5), "(1,234.50)");
    EXPECT_EQ(frmCdfViewing::amountText(0), "0.00");
    EXPECT_EQ(frmCdfViewing::amountText(-0.001), "0.00") << "nothing, not (0.00)";
    EXPECT_EQ(frmCdfViewing::amountText(-5.55e-17), "0.00");
}

class PipeTest : public ChargesFixture {
protected:
    void SetUp() override
    {
        ChargesFixture::SetUp();
        Values v{{"OtherRevenueID", "OX01"}, {"OtherRevenue", "PIPED OXYGEN"}, {"OtherSectionID", "OX"},
                 {"IsOpenCLose", "1"}, {"RateA", 20}, {"Status", "A"}};
        insert("BUILD_FILE..tbCoOtherRevenue", v);
    }
};

TEST_F(PipeTest, SwitchingOnOpensARowFromTheServerTime)
{
    insert("STATION..tbOpenClosetank", {{"IDNum", kIdNum}, {"ItemID", "OX02"}, {"Status", 1}}); // a tank, not the pipe
    frmPipe d("OX01", "PIPED OXYGEN", kIdNum, kHospNum);
    EXPECT_EQ(d.txtTank->text(), "20");
    EXPECT_FALSE(d.Option1[1]->isEnabled());
    EXPECT_EQ(d.txtStart->text(), "03/08/2025 02:15:09 PM");
    EXPECT_TRUE(d.lblConsumed->text().isEmpty());
    d.Option1[0]->setChecked(true);
    d.lblSave->click();
    EXPECT_EQ(count("station.tbOpenClosetank", "Status = 1 AND ItemID = 'OX01' AND openingtime = '2025-03-08 14:15:09.000' "
                                               "AND IDNum = '" + kIdNum + "' AND HospNum = '" + kHospNum + "'"),
              1);
}

TEST_F(PipeTest, AnOpenRowShowsItsCostByTheHourAndSwitchesOff)
{
    server().setFixedClock(QDateTime(QDate(2025, 3, 8), QTime(11, 5)));
    insert("STATION..tbOpenClosetank", {{"IDNum", kIdNum}, {"ItemID", "OX01"}, {"Status", 1},
                                        {"openingtime", QDateTime(QDate(2025, 3, 8), QTime(8, 30))}});
    frmPipe d("OX01", "PIPED OXYGEN", kIdNum, kHospNum);
    EXPECT_EQ(d.lblConsumed->text(), "60") << "08:30 to 11:05 counts three hours at 20";
    EXPECT_FALSE(d.Option1[0]->isEnabled());
    d.Option1[1]->setChecked(true);
    d.lblSave->click();
    EXPECT_EQ(count("station.tbOpenClosetank", "Status = 0"), 1);
    EXPECT_EQ(frmPipe::hoursBetween(QDateTime(QDate(2025, 3, 8), QTime(10, 59)), QDateTime(QDate(2025, 3, 8), QTime(11, 1))), 1);
    EXPECT_EQ(frmPipe::hoursBetween(QDateTime(QDate(2025, 3, 8), QTime(10, 0)), QDateTime(QDate(2025, 3, 8), QTime(10, 59))), 0);
}

TEST_F(PipeTest, WithoutARateTheTotalStaysEmpty)
{
    sqlite("UPDATE build_file.tbCoOtherRevenue SET RateA = NULL WHERE OtherRevenueID = 'OX01';");
    insert("STATION..tbOpenClosetank", {{"IDNum", kIdNum}, {"ItemID", "OX01"}, {"Status", 1},
                                        {"openingtime", QDateTime(QDate(2025, 3, 8), QTime(8, 30))}});
    frmPipe d("OX01", "PIPED OXYGEN", kIdNum, kHospNum);
    EXPECT_TRUE(d.lblConsumed->text().isEmpty());
}

} // namespace
