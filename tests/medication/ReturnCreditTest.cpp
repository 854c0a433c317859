// What a return credits: what is left of the charge of its issue, never the
// unit amount rounded to the cent times the quantity. The figures are worked
// by hand from the issues each case writes.
#include "ReturnFixture.h"

#include "components/ReportEngine.h"
#include "components/frmReportMedicationsheet.h"
#include "controls/FlexGrid.h"
#include "medication/MedicationStatements.h"
#include "medication/ReturnCredit.h"
#include "medication/frmReturn.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

constexpr int kAmountCol = 6;

class ReturnCreditTest : public ReturnFixture {
protected:
    // An issue charged `amount` in all, as the pharmacy stored it.
    void issueCharged(const QString& stay, const QString& slip, const QString& item, double quantity, double amount)
    {
        insert("INVENTORY..tbInvStockCard", {{"HospNum", "H1"}, {"IdNum", stay}, {"ItemId", item},
                                              {"TransDate", QDateTime(QDate(2025, 3, 6), QTime(6, 0))},
                                              {"RefNum", slip}, {"Quantity", quantity}, {"QuantityIssued", quantity},
                                              {"Amount", amount}, {"UserID", "PHARM1"}, {"LocationID", "20"},
                                              {"RevenueID", "PH"}});
    }
    // Returns `quantity` of the item in one posting: the amount the window
    // showed on the line, and the slip's text (its viewer closed at once).
    std::pair<QString, QString> giveBack(const QString& slip, const QString& item, const QString& quantity)
    {
        frmReturn& w = open();
        line(slip, item, quantity);
        const QString shown = cell(1, kAmountCol);
        validate("NOT USED");
        QString printed;
        modal.once<frmReportMedicationsheet>([&printed](frmReportMedicationsheet& d) {
            QTextDocument doc;
            doc.setHtml(currentReport()->render()->html());
            printed = doc.toPlainText().simplified();
            d.reject();
        });
        w.cmdPrintSave->click();
        return {shown, printed};
    }
    // What the stay's issue of the item on the slip is charged now: its
    // issue less its returns, as the statement sums them (4 places).
    double charged(const QString& stay, const QString& slip, const QString& item)
    {
        return select(QStringLiteral("SELECT ROUND(SUM(Amount), 4) FROM inventory.tbInvStockCard "
                                     "WHERE IdNum = '%1' AND RefNum = '%2' AND ItemId = '%3'")
                          .arg(stay, slip, item))
            .rows[0][0]
            .toDouble();
    }
    QStringList credits(const QString& item)
    {
        QStringList out;
        for (const auto& row : select(QStringLiteral("SELECT Amount FROM inventory.tbInvStockCard WHERE TransType = "
                                                     "'C' AND ItemId = '%1' ORDER BY SequenceNumber")
                                          .arg(item))
                                   .rows)
            out << QString::number(row[0].toDouble());
        return out;
    }
};

// A whole return credits the issue's own charge, to the fourth place the
// bill keeps; the window and the slip show it to the cent.
TEST_F(ReturnCreditTest, AWholeReturnCreditsExactlyWhatWasCharged)
{
    const struct {
        const char* item;
        double quantity, charged;
        const char *credit, *shown;
    } cases[] = {
        {"D1", 100, 12.5, "-12.5", "12.50"},   // at 0.125; 0.13 x 100 would credit 13.00
        {"D2", 3, 10.005, "-10.005", "10.01"}, // at 3.335; 3.34 x 3 would credit 10.02
        {"D3", 3, 10, "-10", "10.00"},         // 3 for 10.00; 3.33 x 3 would credit 9.99
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        issueCharged("A1", "PH1", c.item, c.quantity, c.charged);
        const auto [shown, slip] = giveBack("PH1", c.item, QString::number(c.quantity));
        EXPECT_EQ(shown, c.shown) << "the window";
        EXPECT_EQ(credits(c.item), QStringList{c.credit});
        EXPECT_EQ(charged("A1", "PH1", c.item), 0) << "the stay owes nothing for it";
        EXPECT_EQ(count("BILLING..tbBillAdjustInfo", QStringLiteral("ItemID = '%1' AND ABS(ABS(Amount) - %2) < 0.00001")
                                                         .arg(c.item, QString::number(c.charged))),
                  1)
            << "the bill's adjustment";
        EXPECT_TRUE(slip.contains(QRegularExpression(QStringLiteral("Total -?") + c.shown + "(?![0-9])")))
            << slip.toStdString();
    }
}

// Partial returns never credit more than is left, and together they credit
// the charge: 1 of 3 for 10.00 credits 10.00 - 6.67 (what 2 cost) = 3.33; the
// other 2 then the 6.67 left. A line of another stay with the same item on
// the same slip is neither read nor touched.
TEST_F(ReturnCreditTest, PartialReturnsAddUpToTheChargeAndLeaveAnotherStaysLine)
{
    issueCharged("A1", "PH1", "D3", 3, 10);
    issueCharged("A9", "PH1", "D3", 3, 12);
    EXPECT_EQ(giveBack("PH1", "D3", "1").first, "3.33");
    EXPECT_EQ(charged("A1", "PH1", "D3"), 6.67);
    EXPECT_EQ(giveBack("PH1", "D3", "2").first, "6.67");
    EXPECT_EQ(credits("D3"), (QStringList{"-3.33", "-6.67"}));
    EXPECT_EQ(charged("A1", "PH1", "D3"), 0);
    EXPECT_EQ(charged("A9", "PH1", "D3"), 12);
    EXPECT_EQ(count("INVENTORY..tbInvStockCard", "IdNum = 'A9'"), 1);
}

// The credit follows the issue as it stands: what was administered stays
// charged at its share, an earlier return's credit is taken off, and nothing
// is credited beyond what is left however the issue was over-credited before.
TEST(ReturnCredit, WhatStaysChargedIsPricedToTheCent)
{
    const auto balance = [](double issued, double charged, double returned, double credited, double given) {
        IssueBalance b;
        b.issued = issued;
        b.issuedAmount = charged;
        b.returned = returned;
        b.returnedAmount = credited;
        b.administered = given;
        return b;
    };
    const struct {
        IssueBalance b;
        double quantity, credit;
    } cases[] = {
        {balance(3, 10, 0, 0, 0), 2, 6.67},      // 10.00 - 3.33 for the 1 that stays
        {balance(3, 10, 0, 0, 1), 2, 6.67},      // the administered 1 stays charged 3.33
        {balance(3, 10, 1, 3.33, 1), 1, 3.34},   // 6.67 left, 3.33 stays for the dose
        {balance(100, 12.5, 0, 0, 0), 50, 6.25}, // 12.50 - 6.25
        {balance(3, 10.005, 0, 0, 0), 1, 3.335}, // 10.005 - 6.67, to the money's 4 places
        {balance(100, 12.5, 50, 6.75, 0), 50, 5.75}, // an earlier return over-credited: only what is left
        {balance(100, 12.5, 99, 13, 0), 1, 0},   // credited beyond the charge: nothing more
        {balance(3, 10, 0, 0, 0), 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(returnCredit(c.b, c.quantity), c.credit)
            << c.b.issued << " " << c.b.issuedAmount << " " << c.b.returned << " " << c.b.returnedAmount << " "
            << c.b.administered << " / " << c.quantity;
}

} // namespace
