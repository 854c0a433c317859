// The demo hospital's posted return (credit memo 100229 on charge slip PH2231
// of stay 2510231) as the return window reads it.
#include "db/Recordset.h"
#include "medication/MedicationStatements.h"
#include "support/DemoStationTest.h"

namespace {

class DemoReturnsTest : public DemoStationTest {};

TEST_F(DemoReturnsTest, TheReturnOfPH2231LeavesNothingOfTheIssue)
{
    db::Connection conn = connection();
    // Aspirin and atorvastatin: 4 issued, 3 given, 1 returned.
    for (const char* item : {"D0001", "D0004"}) {
        SCOPED_TRACE(item);
        const IssueBalance balance = readIssueBalance(conn, "2510231", "PH2231", "PH", item);
        EXPECT_EQ(balance.issued, 4);
        EXPECT_EQ(balance.returned, 1);
        EXPECT_EQ(balance.administered, 3);
        EXPECT_EQ(returnBeyondIssueMessage(balance, 1),
                  "Quantity returned is greater than what is left to return. Only 0 can be returned: 4 issued, 1 "
                  "returned, 3 administered.");
    }
    // "Qty. Issued" of the pick list: what is still with the patient.
    db::Recordset issued = conn.open("INVENTORY..nsc_Drug_ListIssued '2510231','20','PH2231'");
    QStringList rows;
    for (; !issued.eof(); issued.moveNext())
        rows << issued["ItemID"].text() + " " + QString::number(issued["Issued"].value().toDouble());
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"D0001 3", "D0002 4", "D0004 3", "D0007 6"}));
    // The memo credits both tablets: 3.50 and 48.00 taken off, as the window writes it.
    db::Recordset memo = conn.open("SELECT Quantity, Amount FROM INVENTORY..tbInvCMPrint WHERE RefNum = '100229' "
                                   "ORDER BY Amount");
    QStringList lines;
    for (; !memo.eof(); memo.moveNext())
        lines << QString::number(memo["Quantity"].value().toDouble()) + " " +
                     QString::number(memo["Amount"].value().toDouble());
    EXPECT_EQ(lines, (QStringList{"1 -48", "1 -3.5"}));
    db::Recordset card = conn.open("SELECT Sum(Quantity), Sum(Amount) FROM INVENTORY..tbInvStockCard "
                                   "WHERE CreditMemoNum = '100229'");
    EXPECT_EQ(card.field(0).value().toDouble(), -2);
    EXPECT_EQ(card.field(1).value().toDouble(), -51.5);
}

} // namespace
