// Post Charges rounds a line once, to the cent, after every rule that
// prices it: the cost rule, oxygen by pressure and the Stat/Holiday
// surcharge work on the unrounded figures. The figures are worked by hand
// with CashStatRate 30 (a surcharge of 30% of one unit's price, once a line):
//   1 x 0.125 + 0.0375 = 0.1625 -> 0.16 (rounded twice: 0.13 + 0.0375 -> 0.17)
//   3 x 0.125 + 0.0375 = 0.4125 -> 0.41 (0.38 + 0.0375 -> 0.42)
//   1 x 0.185 + 0.0555 = 0.2405 -> 0.24 (0.19 + 0.0555 -> 0.25)
//   cost 0.12: 1 x 0.12 + 0.108 = 0.228 -> 0.23; Stat + 0.036 = 0.264 -> 0.26 (0.23 + 0.036 -> 0.27)
//   cost 0.12: 2 x 0.12 + 0.108 = 0.348 -> 0.35
//   333 PSI at 10.01 per 100: 33.3333 -> 33.33; Stat + 3.003 = 36.3363 -> 36.34 (33.33 + 3.003 -> 36.33)
//   2/3 of a tank at 10.01: 0.6667 x 10.01 = 6.673667 -> 6.67; Stat + 3.003 = 9.676667 -> 9.68 (9.67)
#include "ChargesFixture.h"

#include "charges/CaptionButton.h"
#include "charges/frmPSIReading.h"

namespace {

class LineRoundedOnceTest : public ChargesFixture {
protected:
    void SetUp() override
    {
        ChargesFixture::SetUp();
        item("3001", "ALCOHOL SWAB", "21", 0.125, 0.12, 100);
        item("3002", "COTTON BALL", "21", 0.185, 0.12, 100);
        service("OX05", "OXYGEN, LARGE", "OX", 10.01);
    }
    // The reading dialog saves a tank that went from 2000 to 2000 - consumed.
    void reading(int consumed)
    {
        modal.once<frmPSIReading>([consumed](frmPSIReading& d) {
            d.txtTank->setText("T-5");
            QTest::keyClick(d.txtTank, Qt::Key_Return);
            d.txtInitialReading->setText("2000");
            d.txtLastReading->setText(QString::number(2000 - consumed));
            d.lblExit[1]->click();
        });
    }
};

TEST_F(LineRoundedOnceTest, EachRuleAndItsSurchargeRoundTheLineOnce)
{
    struct Case {
        const char* name;
        bool listCost;   // a type-9 admission priced at cost
        int stat;        // the Stat/Holiday answer; 0: not asked
        int psiConsumed; // an oxygen line: the pressure read; -1 answered No; 0 not oxygen
        const char* dept;
        const char* code;
        const char* typed;
        QStringList qtyPriceAmount;
    } cases[] = {
        {"Stat, 1 x 0.125", false, vbYes, 0, "CS", "3001", "1", {"1", "0.125", "0.16"}},
        {"Stat, 3 x 0.125", false, vbYes, 0, "CS", "3001", "3", {"3", "0.125", "0.41"}},
        {"Holiday, 1 x 0.185", false, vbYes, 0, "CS", "3002", "1", {"1", "0.185", "0.24"}},
        {"No, 3 x 0.125", false, vbNo, 0, "CS", "3001", "3", {"3", "0.125", "0.38"}},
        {"cost rule", true, 0, 0, "CS", "3001", "2", {"2", "0.12", "0.35"}},
        {"cost rule, Stat", true, vbYes, 0, "CS", "3001", "1", {"1", "0.12", "0.26"}},
        {"by pressure", false, 0, 333, "OX", "OX05", "1", {"333", "10.01", "33.33"}},
        {"by pressure, Stat", false, vbYes, 333, "OX", "OX05", "1", {"333", "10.01", "36.34"}},
        {"two thirds of a tank", false, 0, -1, "OX", "OX05", "2/3", {"0.6667", "10.01", "6.67"}},
        {"two thirds of a tank, Stat", false, vbYes, -1, "OX", "OX05", "2/3", {"0.6667", "10.01", "9.68"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting("isstat", c.stat ? 1 : 0);
        setting("isListCost", c.listCost ? 1 : 0);
        sqlite(QStringLiteral("UPDATE patient_data.tbPatient2 SET AdmissiontypeID = %1;").arg(c.listCost ? 9 : 1));
        delete window.data();
        open();
        line(c.dept, c.code);
        if (c.listCost)
            EXPECT_EQ(cells(1, 4, 6), (QStringList{"1", "0.12", "0.23"})) << "at the code: 0.12 + 0.108";
        if (c.psiConsumed != 0)
            msgbox.answer(c.psiConsumed > 0 ? vbYes : vbNo);
        if (c.psiConsumed > 0)
            reading(c.psiConsumed);
        if (c.stat)
            msgbox.answer(c.stat);
        enter(c.typed);
        EXPECT_EQ(cells(1, 4, 6), c.qtyPriceAmount);
        msgbox.expectAllUsed();
        msgbox.clear();
    }
}

} // namespace
