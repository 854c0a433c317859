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

} // namespace
