// A line is priced in money to the cent where it is priced, so that every
// page's total is the sum of the lines printed above it and the stored bill
// agrees with the paper. The figures are worked by hand: 4/3 of a small tank
// at 20.00 is 1.3333 x 20 = 26.666, billed 26.67; 1/6 of a tank at 40.00 is
// 0.1667 x 40 = 6.668, billed 6.67; 1/3 of a small tank is 0.3333 x 20 =
// 6.666, billed 6.67. Summed as stored before, the pages printed 33.33 and
// 40.00 under lines that add to 33.34 and 40.01.
#include "ChargesFixture.h"

#include "charges/ChargesStatements.h"
#include "charges/frmCdfViewing.h"
#include "charges/CaptionButton.h"
#include "charges/frmPSIReading.h"
#include "charges/modCDF.h"
#include "components/ReportEngine.h"
#include "support/ReportViewers.h"
#include "workspace/WorkspaceState.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <cmath>

namespace {

// Every case runs on a data folder (the files workstations share) and in memory.
class PagesAddUpTest : public ChargesFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool onDataFolder() const override { return GetParam(); }
    void SetUp() override
    {
        ChargesFixture::SetUp();
        grantRights({3, 22});
        insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 57}, {"AssessNum", 1}});
        stay.attendingDoctorCode = "D001";
        service("OX04", "OXYGEN, PORTABLE", "OX", 20);
    }
    void TearDown() override
    {
        releaseCurrentReport();
        deleteReportViewers();
        resetWorkspaceState();
        ChargesFixture::TearDown();
    }
    // An oxygen line of `typed` tanks, answered No to the pressure reading,
    // on the window's current line.
    void oxygen(const QString& code, const QString& typed)
    {
        line("OX", code);
        msgbox.answer(vbNo);
        enter(typed);
    }
    // Saves the window's lines with the nurse's confirmation and access code.
    void save()
    {
        msgbox.answer(vbYes);
        accessCode(TestUserId, TestAccessCode);
        window->Command1[0]->click();
    }
    QString text(const QString& file, const ReportParams& params,
                 const std::vector<std::pair<QString, ReportParams>>& subreports = {})
    {
        OpenReport(reportPath(file), params);
        for (const auto& [name, values] : subreports)
            OpenSubreport(name, values);
        QTextDocument doc;
        doc.setHtml(currentReport()->render()->html());
        releaseCurrentReport();
        return doc.toPlainText().simplified();
    }
    // Every money figure printed after `label`, in order.
    static QStringList figuresAfter(const QString& text, const QString& label)
    {
        QStringList out;
        const QRegularExpression pattern(label + QStringLiteral(R"(\s+(-?[\d,]+\.\d\d)(?![\d]))"));
        for (auto it = pattern.globalMatch(text); it.hasNext();)
            out << it.next().captured(1);
        return out;
    }
    QString slip(const QString& number)
    {
        RestageChargeSlip(conn(), number, kIdNum);
        return text(QStringLiteral("Charge_Slip_New.RPT"),
                    {number, QStringLiteral("SANTOS, MARIA"), kHospNum, QStringLiteral("61 / F"),
                     QStringLiteral("MEMBER"), QStringLiteral("PERSONAL"), QStringLiteral("CCU-01"), kIdNum,
                     QStringLiteral("03/08/2025 08:00 AM"), QStringLiteral("03/08/2025 08:00 AM"),
                     QStringLiteral("CRUZ, JUAN"), QStringLiteral("REGULAR"), QStringLiteral("NURSE"),
                     QStringLiteral("(TNURSE) NURSE"), QStringLiteral("NURSE"), QStringLiteral("REPRINTED COPY"),
                     conn().workstationId()});
    }
    QString statement()
    {
        return text(QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT"),
                    {kIdNum, QStringLiteral("ADDRESS"), QStringLiteral("SANTOS, MARIA"), QString(), QString(),
                     QStringLiteral("PERSONAL"), kHospNum, QStringLiteral("03/05/2025"), QString(),
                     QStringLiteral("CCU-01"), 6500.0, QStringLiteral("10:15:00 AM"), QString(), QString(), QString(),
                     QStringLiteral("NURSE"), QStringLiteral("CRUZ, JUAN")},
                    {{QStringLiteral("HospitalBill"), {kIdNum}}, {QStringLiteral("MedicalFee"), {kIdNum}}});
    }
    QString ledger()
    {
        return text(QStringLiteral("Patient_Ledger.RPT"),
                    {QStringLiteral("TEST HOSPITAL"), QStringLiteral("ADDRESS"), QString(),
                     QStringLiteral("PATIENT'S ICU LEDGER"), QStringLiteral("SANTOS, MARIA"), QString(), QString(),
                     QStringLiteral("PERSONAL"), kIdNum, kHospNum, QStringLiteral("3/5/2025 10:15:00 AM"), QString(),
                     QStringLiteral("CCU-01"), kHospNum, kIdNum, QStringLiteral("OX")});
    }
    QStringList billed()
    {
        QStringList out;
        for (const auto& row : select("SELECT ItemID, Quantity, Amount FROM billing.tbBillDailyBill ORDER BY TransNum").rows)
            out << QStringLiteral("%1 %2 %3").arg(row[0].toString()).arg(row[1].toDouble()).arg(row[2].toDouble());
        return out;
    }
};

INSTANTIATE_TEST_SUITE_P(, PagesAddUpTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? std::string("OnAFolder") : std::string("InMemory");
});

TEST_P(PagesAddUpTest, TheSlipTheStatementTheLedgerAndTheFundAddUpTheLinesPrinted)
{
    open();
    oxygen("OX03", "4/3");
    EXPECT_EQ(cell(1, 6), "26.67") << "the grid shows what is billed";
    grid().setRow(2);
    grid().setCol(1);
    oxygen("OX02", "1/6");
    save();
    delete window.data();
    open();
    oxygen("OX04", "1/3");
    save();
    // The quantity stays as stored; the amount is the money printed.
    EXPECT_EQ(billed(), (QStringList{"OX03 1.3333 26.67", "OX02 0.1667 6.67", "OX04 0.3333 6.67"}));

    const QString first = slip(QStringLiteral("C57A"));
    EXPECT_EQ(figuresAfter(first, QStringLiteral("TOTAL")), QStringList{"33.34"}) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("26.67")) && first.contains(QStringLiteral("6.67"))) << first.toStdString();

    const QString account = statement();
    EXPECT_EQ(figuresAfter(account, QStringLiteral("Subtotal, [^0-9]*")), QStringList{"40.01"}) << account.toStdString();
    EXPECT_EQ(figuresAfter(account, QStringLiteral("TOTAL AMOUNT DUE")), QStringList{"40.01"});

    // Each line's running balance is the one above it plus its debit, and the
    // total is the sum of the debits printed: 6.67 + 26.67 + 6.67 = 40.01.
    const QString lines = ledger();
    const QRegularExpression row(QStringLiteral(R"((\d+\.\d\d) 0\.00 (\d+\.\d\d) TNURSE)"));
    QStringList debits, balances;
    long long cents = 0;
    for (auto it = row.globalMatch(lines); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        debits << m.captured(1);
        cents += std::llround(m.captured(1).toDouble() * 100);
        EXPECT_EQ(std::llround(m.captured(2).toDouble() * 100), cents) << lines.toStdString();
        balances << m.captured(2);
    }
    debits.sort();
    EXPECT_EQ(debits, (QStringList{"26.67", "6.67", "6.67"})) << lines.toStdString();
    EXPECT_EQ(balances.value(2), "40.01");
    EXPECT_EQ(figuresAfter(lines, QStringLiteral(R"(TOTAL \(3 line\(s\)\))")), QStringList{"40.01"}) << lines.toStdString();

    // The fund view and the billing office read the bill the statement sums.
    CdfFigures figures;
    ComputeCdf(kIdNum, kHospNum, figures);
    EXPECT_EQ(frmCdfViewing::amountText(figures.HospBill), "40.01");
}

// The medicines and supplies of the stock card are on the bill the fund view
// reads, as on the statement: a service LB 1,000.00 and a payment PY -100.00
// on the bill; on the card a medicine PH 250.50 and a supply CS 40.25 issued,
// and returned PC 50.10 (stored negative) and CC 10.05 (stored positive, a
// return all the same). 1,000.00 + 250.50 + 40.25 - 50.10 - 10.05 = 1,230.60
// charged, less 100.00 paid: 1,130.60, on the statement and in the view.
// Another stay's issue of 999.00 counts for neither. The visit's bill reads
// its own card lines alike: LB 400.00 + PH 30.00 - PC 5.00 = 425.00.
TEST_P(PagesAddUpTest, TheStatementAndTheFundCountTheMedicinesAndSuppliesOfTheCard)
{
    const auto card = [&](const QString& idNum, const char* revenue, double amount, const QVariant& transType) {
        insert("INVENTORY..tbInvStockCard",
               {{"HospNum", kHospNum}, {"IdNum", idNum}, {"ItemId", "2001"}, {"RefNum", "PH9"}, {"Quantity", 1},
                {"Amount", amount}, {"LocationID", "20"}, {"RevenueID", revenue}, {"TransType", transType},
                {"TransDate", QDateTime(QDate(2025, 3, 8), QTime(9, 0))}});
    };
    const auto bill = [&](const char* table, const QString& idNum, const char* revenue, double amount) {
        insert(table, {{"IDNum", idNum}, {"HospNum", kHospNum}, {"RevenueID", revenue}, {"ItemID", "X"},
                       {"Amount", amount}, {"Quantity", 1}, {"TransDate", QDateTime(QDate(2025, 3, 8), QTime(8, 0))}});
    };
    bill("BILLING..tbBillDailyBill", kIdNum, "LB", 1000);
    bill("BILLING..tbBillDailyBill", kIdNum, "PY", -100);
    card(kIdNum, "PH", 250.50, QVariant());
    card(kIdNum, "CS", 40.25, QVariant());
    card(kIdNum, "PC", -50.10, "C");
    card(kIdNum, "CC", 10.05, "C");
    card(QStringLiteral("2510299"), "PH", 999, QVariant());

    const QString account = statement();
    EXPECT_EQ(figuresAfter(account, QStringLiteral("TOTAL AMOUNT DUE")), QStringList{"1,130.60"}) << account.toStdString();
    CdfFigures figures;
    ComputeCdf(kIdNum, kHospNum, figures);
    EXPECT_EQ(frmCdfViewing::amountText(figures.HospBill), "1,130.60");

    const QString visit = QStringLiteral("2510233B");
    bill("BILLING..tbBillOPDailyOut", visit, "LB", 400);
    card(visit, "PH", 30, QVariant());
    card(visit, "PC", 5, "C");
    ComputeCdf(visit, kHospNum, figures);
    EXPECT_EQ(frmCdfViewing::amountText(figures.HospBill), "425.00");
}

// A Stat line is stored as the cents it prints, rounded once after its
// surcharge (CashStatRate 30, once a line): 3 x 0.125 + 0.0375 = 0.4125,
// billed 0.41; 333 PSI at 10.01 per 100 is 33.3333, + 3.003 = 36.3363,
// billed 36.34. The slip's total is their sum, 36.75. Rounded before the
// surcharge as well, they were stored as 0.42 and 36.33.
TEST_P(PagesAddUpTest, AStatLineIsStoredAsTheCentsItPrints)
{
    sqlite("UPDATE patient_data.tbHospitalInfo SET isstat = 1;");
    item("3001", "ALCOHOL SWAB", "21", 0.125, 0.12, 100);
    service("OX05", "OXYGEN, LARGE", "OX", 10.01);
    open();
    line("CS", "3001");
    msgbox.answer(vbYes);
    enter("3");
    grid().setRow(2);
    grid().setCol(1);
    line("OX", "OX05");
    msgbox.answer(vbYes).answer(vbYes);
    modal.once<frmPSIReading>([](frmPSIReading& d) {
        d.txtTank->setText("T-5");
        QTest::keyClick(d.txtTank, Qt::Key_Return);
        d.txtInitialReading->setText("2000");
        d.txtLastReading->setText("1667");
        d.lblExit[1]->click();
    });
    enter("1");
    ASSERT_EQ((QStringList{cell(1, 6), cell(2, 6)}), (QStringList{"0.41", "36.34"}));
    save();
    EXPECT_EQ(select("SELECT ItemID, Amount FROM inventory.tbInvStockCard").rows.size(), 1u);
    EXPECT_EQ(select("SELECT Amount FROM inventory.tbInvStockCard WHERE ItemID = '3001'").rows.at(0).at(0).toDouble(), 0.41);
    EXPECT_EQ(billed(), QStringList{"OX05 333 36.34"});

    const QString printed = slip(QStringLiteral("C57A"));
    EXPECT_EQ(figuresAfter(printed, QStringLiteral("TOTAL")), QStringList{"36.75"}) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral(" 0.41")) && printed.contains(QStringLiteral(" 36.34")))
        << printed.toStdString();
}

} // namespace
