// A Receivable Update save chosen as a deadlock's victim after it took its
// charge-slip number, on a connection in manual-commit mode: the save runs
// once more and takes the number afresh, so the counter moves once and the
// next save gets (and prints) the next number.
#include "ReceivablesFixture.h"

#include "components/ReportDefinition.h"
#include "components/ReportEngine.h"
#include "components/clsCurrentuser.h"
#include "hospitaldb/Server.h"
#include "support/ManualCommitDeadlocks.h"

namespace {

class ReceivableDeadlockTest : public ReceivablesFixture {
protected:
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        sql("UPDATE PATIENT_DATA..tbHospitalInfo SET IsPrintChargeSlip = 1");
        sql("UPDATE STATION..tbCCUChargeSlip SET Chargeslip = 200");
        driver = std::make_shared<ManualCommitDeadlocks>(connection());
        ASSERT_TRUE(nurse().signOn(db::Connection(driver), "NURSE1", "nurse1"));
        open();
        choose("2510215");
    }
    void TearDown() override
    {
        releaseCurrentReport();
        ReceivablesFixture::TearDown();
    }
    void line(int row, const QStringList& cells)
    {
        if (grid().Rows() <= row)
            grid().setRows(row + 1);
        for (int c = 0; c < cells.size(); ++c)
            grid().setTextMatrix(row, c + 1, cells[c]);
    }
    void save()
    {
        msgbox.answer(vbYes);
        accessCode("NURSE1");
        window->Command1[0]->click();
    }
    QString counter() { return rows("SELECT Chargeslip FROM STATION..tbCCUChargeSlip").value(0); }
    // The slip's number, the first of its values.
    static QString printedNumber()
    {
        const std::shared_ptr<Report> report = currentReport();
        if (!report || report->definition().main.parameters.empty())
            return QString();
        return report->parameterValue(QString(), report->definition().main.parameters.front().name).toString();
    }

    std::shared_ptr<ManualCommitDeadlocks> driver;
};

TEST_F(ReceivableDeadlockTest, AVictimsSaveTakesItsNumberAfresh)
{
    // 2 gauze pads (150.00) from the supply room, then a day of cardiac
    // monitoring (1500.00), whose charge is where the server gives up.
    line(1, {"CS", "S0001", "GAUZE", "2", "75", "150", "21", ""});
    line(2, {"IC", "ICMO", "CARDIAC MONITORING, PER DAY", "1", "1500", "1500", "", "1310-IC-01"});
    driver->deadlockOn("Nurse_AppendCharging");
    save();
    EXPECT_EQ(driver->sent.count("ROLLBACK"), 1);
    EXPECT_EQ(rows("SELECT ItemId, Quantity, Amount FROM INVENTORY..tbInvStockCard WHERE RefNum = 'C200A'"),
              QStringList{"S0001|2|150"});
    EXPECT_EQ(rows("SELECT RevenueID, ItemID, Amount FROM BILLING..tbBillDailyBill WHERE Refnum = 'C200A'"),
              QStringList{"IC|ICMO|1500"});
    EXPECT_EQ(counter(), "201") << "moved once";
    EXPECT_EQ(printedNumber(), "C200A");

    line(1, {"IC", "ICMO", "CARDIAC MONITORING, PER DAY", "1", "1500", "1500", "", "1310-IC-01"});
    grid().setRows(3); // the entry's empty last line
    save();
    EXPECT_EQ(rows("SELECT ItemID FROM BILLING..tbBillDailyBill WHERE Refnum = 'C201A'"), QStringList{"ICMO"});
    EXPECT_EQ(counter(), "202");
    EXPECT_EQ(printedNumber(), "C201A");
    EXPECT_TRUE(msgbox.texts().filter("deadlock").isEmpty()) << msgbox.texts().join('|').toStdString();
}

} // namespace
