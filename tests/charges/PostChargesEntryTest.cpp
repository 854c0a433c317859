// The Post Charges window's entry grid: opening, the editor's placement and
// locks, adding and deleting lines, and Enter on each column with its
// look-ups, refusals and price rules.
#include "ChargesFixture.h"

#include "charges/CaptionButton.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmPSIReading.h"
#include "components/CodeSearchDialog.h"
#include "controls/MsgBox.h"
#include "support/EntryBoxLine.h"
#include "support/FeeTexts.h"
#include "support/LongEntryGrid.h"
#include "support/PasteByMenu.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

class PostChargesEntryTest : public ChargesFixture {};

TEST_F(PostChargesEntryTest, OpensOnItsOwnHeaderWithOneLineAndTheFirstPrompt)
{
    frmCharge& w = open();
    EXPECT_EQ(w.windowTitle(), "POST CHARGES");
    EXPECT_EQ(w.txtId->text(), kIdNum);
    EXPECT_EQ(w.lblDeptCode->text(), "CCU");
    ASSERT_EQ(w.lvwDepartments->topLevelItemCount(), 6);
    EXPECT_EQ(w.lvwDepartments->topLevelItem(1)->text(0), "PH");
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(grid().Cols(), 19);
    EXPECT_EQ(cell(1, 0), "1");
    EXPECT_TRUE(box().isVisible());
    EXPECT_EQ(grid().Col(), 1);
    EXPECT_EQ(w.lblMessage->text(), "Type the Charging Code..(See Department Codes for the list)");
    EXPECT_EQ(grid().ColWidth(5), 0) << "amounts hidden";
    EXPECT_FALSE(w.mshflexList->isEnabled());
    EXPECT_FALSE(w.cmdOption[0]->isEnabled());
    EXPECT_FALSE(w.cmdOption[1]->isEnabled());
    EXPECT_TRUE(w.lblNote->isVisible());
    EXPECT_FALSE(w.cmdCloseTank->isVisible());
    EXPECT_EQ(Shell.PatientType, "") << "the program-wide type is the patient list's to set";
}

TEST_F(PostChargesEntryTest, OpenedAgainForAnotherStayItDropsTheLinesTypedForTheFirst)
{
    open();
    enter("PH");
    enter("1001");
    ASSERT_EQ(cell(1, 2), "1001");
    SubsystemWindowInputs again;
    again.stay.idNum = "2510300B";
    again.stay.patientType = "O";
    again.headerBoxes = {{"txtId", "2510300B"}};
    window->applyInputs(again);
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ(Shell.PatientType, "") << "a visit's charges leave the program-wide type alone";
    enter("PH");
    enter("1001");
    window->applyInputs(again);
    EXPECT_EQ(cell(1, 2), "1001") << "the same stay keeps its lines";
}

TEST_F(PostChargesEntryTest, LongHeaderTextsShowFromTheirStartWithTheWholeTextAsTheirTip)
{
    frmCharge& w = open();
    w.show();
    const QString diet = "DIABETIC DIET, 1800 KCAL, LOW SALT, NO CONCENTRATED SWEETS";
    SubsystemWindowInputs again;
    again.headerBoxes = {{"txtId", kIdNum}, {"txtAdiet", diet}, {"txtDiagnosis", "NON-ST ELEVATION MYOCARDIAL INFARCTION"}};
    w.applyInputs(again);
    for (QLineEdit* box : {w.txtAdiet, w.txtDiagnosis}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->cursorPosition(), 0) << "the box shows the end of its text";
        EXPECT_EQ(box->toolTip(), box->text());
    }
}

TEST_F(PostChargesEntryTest, TankTrackingShowsTheLegendAndCloseTank)
{
    setting("isallowopenclosetank", 1);
    frmCharge& w = open();
    EXPECT_FALSE(w.lblNote->isVisible());
    EXPECT_TRUE(w.frOxLegend->isVisible());
    EXPECT_TRUE(w.cmdCloseTank->isVisible());
}

TEST_F(PostChargesEntryTest, AStockItemByCodeIsPricedAndItsQuantityAddsTheNextLine)
{
    open();
    line("PH", "1001");
    EXPECT_EQ(cells(1), (QStringList{"PH", "1001", "ASPIRIN", "1", "3.5", "3.5", "20", "AR-PH"}));
    EXPECT_EQ(cell(1, 10), "3.5");
    EXPECT_EQ(grid().Col(), 4) << "the description is locked";
    EXPECT_EQ(window->lblMessage->text(), "Type how many quantity to charge.");
    enter("3");
    EXPECT_EQ(cell(1, 6), "10.5");
    EXPECT_EQ(grid().Rows(), 3);
    EXPECT_EQ(cell(2, 0), "2");
    EXPECT_EQ(grid().Row(), 2);
    EXPECT_EQ(grid().Col(), 1);
}

TEST_F(PostChargesEntryTest, LettersOnAStockDepartmentOpenTheLocationsPickList)
{
    open();
    enter("CS");
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) {
        EXPECT_EQ(d.txtSearch->text(), "GAU");
        EXPECT_EQ(d.lstEntries->rowCount(), 1) << "only the location's items that match";
        d.pickCurrent();
    });
    enter("GAU");
    EXPECT_EQ(cells(1, 1, 3), (QStringList{"CS", "2001", "GAUZE PAD"}));
    modal.once<CodeSearchDialog>([](CodeSearchDialog& d) { d.reject(); });
    grid().setRow(2 - 1); // back on line 1's code
    grid().setCol(2);
    enter("0");
    EXPECT_EQ(cell(1, 2), "2001") << "nothing picked: the line stays";
}

TEST_F(PostChargesEntryTest, StockRefusalsLeaveTheLineAsItWas)
{
    setting("AllowZeroOnHand", 1);
    service("LBCRP", "C-REACTIVE PROTEIN", "LB", 400);
    open();
    struct Case {
        const char* dept;
        const char* code;
        const char* message; // none: the pick list is left without a pick
    } cases[] = {
        {"CS", "9999", "Code does not exist."},
        {"CS", "2002", "EMPTY SUPPLY has no stocks left. The system can't process the specified item."},
        {"LB", "POTA", "Code does not exist."},
        {"LB", "K", "Code does not exist."},
        {"LB", "C", nullptr},
    };
    for (const Case& c : cases) {
        grid().setCol(1);
        enter(c.dept);
        msgbox.clear();
        if (c.message)
            ok();
        else
            modal.once<CodeSearchDialog>([](CodeSearchDialog& d) { d.reject(); });
        enter(c.code);
        ASSERT_EQ(msgbox.texts(), c.message ? QStringList{c.message} : QStringList{}) << c.code;
        EXPECT_EQ(cell(1, 2), "");
        EXPECT_EQ(grid().Col(), 2);
    }
}

TEST_F(PostChargesEntryTest, TheSameItemOnAnotherLineIsRefusedButTheSameDoctorIsNot)
{
    setting("IsShowAmount", 1);
    insert("BUILD_FILE..tbCoDoctor", {{"DoctorID", "D003"}, {"Lastname", "LIM"}, {"Firstname", "ANA"}, {"RateE", 900}});
    open();
    line("PH", "1001");
    enter("1");
    ok();
    line("PH", "1001");
    EXPECT_EQ(msgbox.texts(), QStringList{"Can't charge the same Medicine/Supply."});
    EXPECT_EQ(cell(2, 3), "");
    EXPECT_EQ(cell(2, 2), "");
    grid().setCol(1);
    line("IC", "ICMO");
    enter("1");
    ok();
    line("IC", "ICMO");
    EXPECT_EQ(msgbox.texts().last(), "Can't charge the same service.");
    EXPECT_EQ(cell(3, 2), "");
    grid().setCol(1);
    line("MD", "D003");
    enter("1");
    line("MD", "D003");
    EXPECT_EQ(cells(4, 1, 6), (QStringList{"MD", "D003", "LIM, ANA", "1", "900", "900"}));
    EXPECT_EQ(msgbox.texts().size(), 2);
}

TEST_F(PostChargesEntryTest, ServicesArePricedByTheStaysRateClass)
{
    insert("RADIOLOGY..tbRadPatientClass", {{"IDNum", kIdNum}, {"Class", "P"}});
    insert("STATION..tbNurseICURates", {{"RevenueID", "LB"}, {"ItemID", "LBCBC"}, {"ICURate", 555}});
    struct Case {
        const char* parameter;
        const char* price;
    } cases[] = {{nullptr, "700"}, {"EnableCCUHMORate", "1000"}, {"CCUUseICURatePostCharge", "555"}};
    for (const Case& c : cases) {
        sqlite("DELETE FROM station.tbNurseSetup WHERE Field <> 'CCUOXTankItemCode';");
        if (c.parameter)
            setParameter(c.parameter, "1");
        open();
        line("LB", "LBCBC");
        EXPECT_EQ(cells(1, 1, 6), (QStringList{"LB", "LBCBC", "COMPLETE BLOOD COUNT", "1", c.price, c.price}))
            << (c.parameter ? c.parameter : "class E");
        EXPECT_EQ(cell(1, 8), "AR-LB");
        delete window.data();
    }
}

TEST_F(PostChargesEntryTest, AnUnpricedServiceIsClearedWhileAmountsAreHidden)
{
    sqlite("UPDATE build_file.tbCoOtherRevenue SET RateE = 0 WHERE OtherRevenueID = 'ICMO';");
    open();
    ok();
    line("IC", "ICMO");
    ASSERT_EQ(msgbox.texts(), QStringList{"Record(s) indicate that the amount of the item is zero. \r\n"
                                          "Please contact EDP for further assistance."});
    EXPECT_EQ(msgbox.last().icon(), vbCritical);
    EXPECT_EQ(cells(1, 1, 15).join(""), "");
    EXPECT_EQ(grid().Col(), 1);
}

TEST_F(PostChargesEntryTest, TypeNineAdmissionsPayCostPlusNineTenthsForSupplies)
{
    setting("isListCost", 1);
    sqlite("UPDATE patient_data.tbPatient2 SET AdmissiontypeID = 9;");
    open();
    line("CS", "2001");
    EXPECT_EQ(cells(1, 4, 6), (QStringList{"1", "10", "19"}));
    enter("3");
    EXPECT_EQ(cell(1, 6), "39") << "quantity step: q x p + p x 0.9";
}

TEST_F(PostChargesEntryTest, DoctorsFeesComeFromThePickerWhileAmountsAreHidden)
{
    open();
    modal.once<frmDoctorsFee>([](frmDoctorsFee& d) {
        EXPECT_EQ(d.lblDoctor->text(), "List of Professional Fees of CRUZ, JUAN");
        QTest::keyClick(d.mshFlexDoctorsFee, Qt::Key_Down);
        QTest::keyClick(d.mshFlexDoctorsFee, Qt::Key_Return);
    });
    line("MD", "D001");
    EXPECT_EQ(cells(1, 1, 6), (QStringList{"MD", "D001", "CRUZ, JUAN", "1", "500", "500"}));

    grid().setRow(1);
    grid().setCol(1);
    ok();
    line("MD", "D002");
    EXPECT_EQ(msgbox.texts(), QStringList{"No Record(s) found in the Doctor's Fee table. \r\nPlease contact EDP for "
                                          "further assistance."});
    EXPECT_EQ(cells(1, 1, 6).join(""), "");
    EXPECT_EQ(grid().Col(), 1);
}

TEST_F(PostChargesEntryTest, WithAmountsShownADoctorWithoutAScheduleIsPricedByRoomClass)
{
    setting("IsShowAmount", 1);
    sqlite("UPDATE build_file.tbCoDoctor SET RateE = 1200 WHERE DoctorID = 'D002';");
    open();
    line("MD", "D002");
    EXPECT_EQ(cells(1, 4, 6), (QStringList{"1", "1200", "1200"}));
}

TEST_F(PostChargesEntryTest, TheUnitPriceOfADoctorsLineMayOnlyRise)
{
    frmCharge& w = open();
    modal.on<frmDoctorsFee>([](frmDoctorsFee& d) { d.pick(); }); // CONSULT 800 comes first
    line("MD", "D001");
    enter("1");
    grid().setRow(1);
    grid().setCol(5);
    EXPECT_TRUE(box().isVisible()) << "the price of a doctor's line is open";
    ok();
    enter("700");
    EXPECT_EQ(msgbox.last().text, "Unit Price should be greater >= 800");
    EXPECT_EQ(msgbox.last().buttons, vbOKOnly);
    EXPECT_EQ(cell(1, 5), "800");
    for (const QString& tooLarge : {QString(20, QLatin1Char('9')), QString(5000, QLatin1Char('9'))}) {
        ok();
        enter(tooLarge);
        EXPECT_EQ(msgbox.last().text,
                  "The amount of CRUZ, JUAN is too large. Please enter a smaller quantity or price.")
            << tooLarge.size();
        EXPECT_EQ(cells(1, 5, 6), (QStringList{"800", "800"}));
    }
    // A fee that is no plain number is refused as such, before the minimum
    // could measure its leading digits, and is never charged at them.
    const QStringList unreadables = feesThatAreNoPlainNumber() << QStringLiteral("1000abc");
    for (const QString& unreadable : unreadables) {
        msgbox.clear();
        ok();
        enter(unreadable);
        EXPECT_EQ(msgbox.texts(), QStringList{feeIsNoNumber("CRUZ, JUAN")}) << unreadable.toStdString();
        EXPECT_EQ(cells(1, 5, 6), (QStringList{"800", "800"})) << unreadable.toStdString();
    }
    ok();
    enter("799.99");
    EXPECT_EQ(msgbox.last().text, "Unit Price should be greater >= 800");
    for (const auto& [fee, amount] : {std::pair{"1500.50", "1500.5"}, {"1500", "1500"}, {"950", "950"}}) {
        enter(fee);
        EXPECT_EQ(cells(1, 5, 6), (QStringList{fee, amount}));
    }
    // An empty fee is below the minimum, not a fee of unreadable digits: the
    // minimum's answer, and the price and the editor back at it.
    msgbox.clear();
    ok();
    enter("");
    EXPECT_EQ(msgbox.texts(), QStringList{"Unit Price should be greater >= 800"});
    EXPECT_EQ(cells(1, 5, 6), (QStringList{"800", "800"})) << "the 950 typed before is not charged";
    EXPECT_EQ(box().text(), "800");

    grid().setRow(2);
    grid().setCol(1);
    line("IC", "ICMO");
    grid().setCol(5);
    EXPECT_FALSE(box().isVisible()) << "no editor on a service's price";
    grid().setCol(6);
    EXPECT_EQ(w.lblMessage->text(), "Type the total amount to charge.");
    EXPECT_FALSE(box().isVisible());
}

TEST_F(PostChargesEntryTest, AFeeSetBackToItsMinimumChargesTheMinimumOnEveryUnit)
{
    open();
    modal.on<frmDoctorsFee>([](frmDoctorsFee& d) { d.pick(); }); // CONSULT 800
    line("MD", "D001");
    enter("2");
    grid().setRow(1);
    grid().setCol(5);
    enter("950");
    EXPECT_EQ(cells(1, 4, 6), (QStringList{"2", "950", "1900"}));
    for (const QString& refused : {QStringLiteral("700"), QString()}) {
        grid().setRow(1);
        grid().setCol(5);
        ok();
        enter(refused);
        EXPECT_EQ(msgbox.last().text, "Unit Price should be greater >= 800");
        // 2 x 800, not the 2 x 950 typed before.
        EXPECT_EQ(cells(1, 4, 6), (QStringList{"2", "800", "1600"})) << refused.toStdString();
    }
}

TEST_F(PostChargesEntryTest, QuantityRefusals)
{
    setting("AllowZeroOnHand", 1);
    open();
    line("CS", "2001");
    struct Case {
        QString typed;
        const char* message;
    } cases[] = {{"", "Quantity should be greater than zero."},
                 {"0", "Quantity should be greater than zero."},
                 {"2.5", "You are only allowed to enter whole number for quantity."},
                 {"99999999999999999999",
                  "The quantity of GAUZE PAD is too large. A quantity must be less than 100000000000000."},
                 // too long for any number is too large all the same, not zero
                 {QString(10000, QLatin1Char('9')),
                  "The quantity of GAUZE PAD is too large. A quantity must be less than 100000000000000."},
                 {"6", "Stock is not enough for the quantity entered. Remaining stock is: 5"}};
    for (const Case& c : cases) {
        msgbox.clear();
        grid().setCol(4);
        ok();
        enter(c.typed);
        EXPECT_EQ(msgbox.texts(), QStringList{c.message}) << c.typed.size();
        EXPECT_EQ(cell(1, 6), "10");
        EXPECT_EQ(grid().Rows(), 3) << "the looked-up line was complete already";
    }
    EXPECT_EQ(cell(1, 4), "") << "the refused stock quantity is emptied";
    grid().setCol(4);
    enter("5");
    EXPECT_EQ(cell(1, 6), "50");
}

// A quantity pasted from a spreadsheet is its first line; digits on both
// sides of a NUL are not joined into another number.
TEST_F(PostChargesEntryTest, APastedQuantityIsItsFirstLineAndNeverJoinsDigits)
{
    open();
    line("PH", "1001"); // ASPIRIN at 3.5
    for (const QString& pasted : {QString::fromUtf16(u"2\r\n"), QString::fromUtf16(u"2\n3")}) {
        grid().setRow(1);
        grid().setCol(4);
        box().clear();
        pasteByMenu(&box(), pasted); // the number keys alone pass the column's key filter
        EXPECT_EQ(box().text(), "2");
        QTest::keyClick(&box(), Qt::Key_Return);
        EXPECT_EQ(cells(1, 4, 6), (QStringList{"2", "3.5", "7"}));
    }
    grid().setRow(1);
    grid().setCol(4);
    box().clear();
    pasteByMenu(&box(), QStringLiteral("2") + QChar(0) + QStringLiteral("9"));
    EXPECT_EQ(box().text(), "2 9");
    ok();
    QTest::keyClick(&box(), Qt::Key_Return);
    EXPECT_EQ(msgbox.texts().last(), "You are only allowed to enter whole number for quantity.");
    EXPECT_EQ(cells(1, 4, 6), (QStringList{"2", "3.5", "7"})) << "never 29";
}

TEST_F(PostChargesEntryTest, TheStockCheckReadsTheLinesOwnItem)
{
    setting("AllowZeroOnHand", 1);
    open();
    line("CS", "2001");
    enter("1");
    line("PH", "1001"); // stock 100 looked up last
    grid().setRow(1);
    grid().setCol(4);
    ok();
    enter("6");
    EXPECT_EQ(msgbox.texts(), QStringList{"Stock is not enough for the quantity entered. Remaining stock is: 5"});
}

TEST_F(PostChargesEntryTest, ChangingTheDepartmentEmptiesTheLinesItem)
{
    open();
    line("PH", "1001");
    grid().setCol(1);
    enter("CS");
    EXPECT_EQ(cells(1, 1, 10), (QStringList{"CS", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(grid().Col(), 2);
    grid().setCol(1);
    ok();
    enter("XX");
    EXPECT_EQ(msgbox.texts(), QStringList{"Department code not exist."});
}

// Oxygen by pressure: the reading dialog's result priced by the hospital's rule.
struct OxygenCase {
    int computationType;
    const char* dialog; // "save" with 250 or 60 consumed, "close"
    double consumed;
    QString quantity, amount, psiFlag;
};

class OxygenTest : public ChargesFixture, public ::testing::WithParamInterface<OxygenCase> {};

TEST_P(OxygenTest, PricesTheLineFromThePressureConsumed)
{
    const OxygenCase& c = GetParam();
    setting("PSIOxygenComputationType", c.computationType);
    open();
    line("OX", "OX02");
    msgbox.answer(vbYes);
    modal.once<frmPSIReading>([&c](frmPSIReading& d) {
        EXPECT_EQ(d.lblCode->text(), " OX02");
        if (QLatin1String(c.dialog) == QLatin1String("close")) {
            d.lblExit[0]->click();
            return;
        }
        d.txtTank->setText("T-9");
        QTest::keyClick(d.txtTank, Qt::Key_Return);
        d.txtInitialReading->setText("2000");
        d.txtLastReading->setText(QString::number(2000 - c.consumed));
        d.lblExit[1]->click();
    });
    enter("7");
    EXPECT_EQ(msgbox.shown().front().text, "Is this a PSI Oxygen?");
    EXPECT_EQ(cell(1, 4), c.quantity);
    EXPECT_EQ(cell(1, 6), c.amount);
    EXPECT_EQ(cell(1, 11), c.psiFlag);
}

INSTANTIATE_TEST_SUITE_P(Rules, OxygenTest,
                         ::testing::Values(OxygenCase{0, "save", 250, "250", "100", "1"},
                                           OxygenCase{0, "save", 60, "60", "40", "1"},
                                           OxygenCase{0, "close", 0, "1", "40", "0"},
                                           OxygenCase{1, "save", 250, "250", "10000", "1"}));

// Oxygen answered No: the line's quantity is the text typed, and the amount
// its value at the price; a fraction of a tank, which would read as its
// leading number, and a fifth decimal place show as the value charged.
TEST_F(PostChargesEntryTest, OxygenAnsweredNoTakesTheTypedQuantityByItsValue)
{
    const struct {
        const char* typed;
        QStringList qtyPriceAmount;
    } cases[] = {
        {"02", {"02", "20", "40"}},         {"2.50", {"2.50", "20", "50"}},
        {"2", {"2", "20", "40"}},           {"1.25", {"1.25", "20", "25"}},
        {"1/2", {"0.5", "20", "10"}},       {"3/2", {"1.5", "20", "30"}},
        {"1/3", {"0.3333", "20", "6.67"}},  // the quantity keeps its four places, the amount is money
        {"0.33333", {"0.3333", "20", "6.67"}},
        // Zero is taken as typed and charges nothing; below zero is refused
        // (AnOxygenQuantityThatIsNoNumberOrBelowZeroIsRefused).
        {"0", {"0", "20", "0"}},           {"0/3", {"0", "20", "0"}},
        {"-0", {"-0", "20", "0"}},
    };
    open();
    line("OX", "OX03"); // OXYGEN, SMALL at 20
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        grid().setRow(1);
        grid().setCol(4);
        msgbox.answer(vbNo);
        enter(c.typed);
        EXPECT_EQ(cells(1, 4, 6), c.qtyPriceAmount);
        EXPECT_EQ(cell(1, 11), "0");
    }
}

TEST_F(PostChargesEntryTest, OxygenStatHolidayPricesTheQuantityStored)
{
    setting("isstat", 1); // CashStatRate 30
    open();
    line("OX", "OX03");
    msgbox.answer(vbNo).answer(vbYes);
    enter("1/2");
    EXPECT_EQ(cells(1, 4, 6), (QStringList{"0.5", "20", "16"})) << "0.5 x 20 + 20 x 30%";
}

// An oxygen line typed 0 is left at nothing, Stat/Holiday surcharge
// included: it is not complete, and the save asks for it to be corrected.
TEST_F(PostChargesEntryTest, AnOxygenLineTypedZeroChargesNothingEvenOnStat)
{
    setting("isstat", 1); // CashStatRate 30
    open();
    line("IC", "ICMO");
    msgbox.answer(vbNo);
    enter("1");
    line("OX", "OX03"); // OXYGEN, SMALL at 20
    msgbox.answer(vbNo).answer(vbYes);
    enter("0");
    EXPECT_EQ(cells(2, 4, 6), (QStringList{"0", "20", "0"})) << "never 20 x 30% for no oxygen";
    EXPECT_EQ(cell(2, 11), "0");
    EXPECT_FALSE(window->CompleteRow(2));
    EXPECT_EQ(Charges.StatHolidayAnswer, "Y");
    msgbox.answer(vbOK);
    window->Command1[0]->click();
    EXPECT_EQ(msgbox.last().text,
              "The price or amount of OXYGEN, SMALL is zero. Please correct or delete it before saving.");
    EXPECT_EQ(count("billing.tbBillDailyBill"), 0);
}

TEST_F(PostChargesEntryTest, AnOxygenQuantityThatIsNoNumberOrBelowZeroIsRefused)
{
    const struct {
        QString typed, message;
    } cases[] = {
        // Pasted: the quantity column's keys have no minus.
        {"-1/2", "Quantity should be greater than zero."},
        {"1/-2", "Quantity should be greater than zero."},
        {"-2", "Quantity should be greater than zero."},
        {"-0.0001", "Quantity should be greater than zero."},
        {"1/0",
         "The quantity of OXYGEN, SMALL is not a number. Please enter a number or a fraction such as 1/2."},
        {"1/2/3",
         "The quantity of OXYGEN, SMALL is not a number. Please enter a number or a fraction such as 1/2."},
        {"",
         "The quantity of OXYGEN, SMALL is not a number. Please enter a number or a fraction such as 1/2."},
        {QString(10000, QLatin1Char('9')),
         "The quantity of OXYGEN, SMALL is too large. A quantity must be less than 100000000000000."},
    };
    open();
    line("OX", "OX03");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.left(10).toStdString());
        msgbox.clear();
        grid().setRow(1);
        grid().setCol(4);
        msgbox.answer(vbNo).answer(vbOK);
        enter(c.typed);
        EXPECT_EQ(msgbox.texts(), (QStringList{"Is this a PSI Oxygen?", c.message}));
        EXPECT_EQ(cells(1, 4, 6), (QStringList{"1", "20", "20"})) << "the line as it was";
        EXPECT_FALSE(box().isVisible());
    }
}

TEST_F(PostChargesEntryTest, StatHolidayAddsTheSurchargeOnceToTheAmountAlreadyComputed)
{
    setting("isstat", 1);
    open();
    line("IC", "ICMO"); // class E: 1400
    msgbox.answer(vbYes);
    enter("2");
    EXPECT_EQ(cell(1, 6), "3220") << "2 x 1400 + 1400 x 30%";
    EXPECT_EQ(Charges.StatHolidayAnswer, "Y");
    line("OX", "OX02");
    msgbox.answer(vbYes).answer(vbNo);
    modal.once<frmPSIReading>([](frmPSIReading& d) {
        d.txtTank->setText("T-1");
        QTest::keyClick(d.txtTank, Qt::Key_Return);
        d.txtInitialReading->setText("500");
        d.txtLastReading->setText("250");
        d.lblExit[1]->click();
    });
    enter("1");
    EXPECT_EQ(cell(2, 6), "100") << "No keeps the amount of 250 PSI at 40 per 100";
    EXPECT_EQ(Charges.StatHolidayAnswer, "N");
}

TEST_F(PostChargesEntryTest, AnOpenTankRefusesASecondTankOnlyWhileTanksAreTracked)
{
    insert("STATION..tbOpenClosetank", {{"IDNum", kIdNum}, {"Refnum", "C100"}, {"Status", 1}});
    setting("isallowopenclosetank", 1);
    open();
    ok();
    line("OX", "OX02");
    EXPECT_EQ(msgbox.texts(), QStringList{"Sorry, patient still has an open oxygen tank."});
    EXPECT_EQ(cell(1, 2), "");
    delete window.data();
    setting("isallowopenclosetank", 0);
    open();
    line("OX", "OX02");
    EXPECT_EQ(cell(1, 2), "OX02");
}

TEST_F(PostChargesEntryTest, F3RemovesALineWithoutRenumberingAndKeepsTheFirst)
{
    open();
    for (const char* code : {"ICMO", "LBCBC"}) {
        enter(QString::fromLatin1(code) == "ICMO" ? "IC" : "LB");
        enter(code);
        enter("1");
    }
    ASSERT_EQ(grid().Rows(), 4);
    grid().setRow(2);
    QTest::keyClick(&box(), Qt::Key_F3);
    ASSERT_EQ(grid().Rows(), 3);
    EXPECT_EQ(cell(1, 0), "1");
    EXPECT_EQ(cell(2, 0), "3");
    line("PH", "1001");
    enter("1");
    EXPECT_EQ(cell(3, 0), "3");
    grid().setRow(1);
    QTest::keyClick(&box(), Qt::Key_F3);
    EXPECT_EQ(grid().Rows(), 4);
    EXPECT_EQ(cells(1, 1, 6).join(""), "");
}

// F3 empties line 1 and puts the editor on the last line: the current cell
// goes there too, so that the next charge is typed where the editor shows it.
TEST_F(PostChargesEntryTest, AfterF3WhatIsTypedGoesToTheLineTheEditorShows)
{
    open();
    line("IC", "ICMO");
    enter("1");
    line("LB", "LBCBC");
    enter("1");
    ASSERT_EQ(grid().Rows(), 4);
    const QStringList count = cells(2);
    grid().setRow(1);
    grid().setCol(1);
    QTest::keyClick(&box(), Qt::Key_F3);
    EXPECT_EQ(cellUnderEntryBox(grid(), box()), (EntryBoxCell{3, 1}));
    EXPECT_EQ(currentCell(grid()), (EntryBoxCell{3, 1}));
    enter("CS");
    EXPECT_EQ(cells(1).join(""), "");
    EXPECT_EQ(cells(2), count);
    EXPECT_EQ(cell(3, 1), "CS");
}

// Eleven charges and the view at its foot: removing a line shortens the grid
// and the view scrolls up by itself. The editor stays in sight over the line
// it is put on, with the keyboard, so that the next charge is typed there and
// Enter never reaches the Save button.
TEST_F(PostChargesEntryTest, PastTheViewF3AndDeleteLeaveTheEditorInSightWithTheKeyboard)
{
    open();
    OnScreen screen;
    activate(*window);
    ASSERT_TRUE(fillPastTheView(grid(), *window->entry, 11, "CS"));
    f3OnALineInView(grid(), box(), 11, "IC");
    ASSERT_TRUE(fillPastTheView(grid(), *window->entry, 11, "CS"));
    deleteALineInView(grid(), box(), *window->Command1[4], screen, 12, "IC");
    screen.expectAllUsed();
}

// Delete at every length, view and place: the next charge typed goes on a
// line of its own after the others; the line that moved up into the gap
// stays as it was.
TEST_F(PostChargesEntryTest, AfterDeleteTheNextChargeGoesOnALineOfItsOwn)
{
    open();
    for (const DeleteCase& c : deleteCases())
        deleteAndTypeTheNextCharge(*window, grid(), box(), *window->entry, *window->Command1[4], c,
                                   {"IC", "ICMO", "1"}, {"IC", "ICMO", "CARDIAC MONITORING", "1", "1400", "1400"});
}

TEST_F(PostChargesEntryTest, TheUsersScrollLeavesTheKeyboardInTheGrid)
{
    open();
    userScrollsKeepTheKeyboardInTheGrid(*window, grid(), box(), *window->entry);
}

TEST_F(PostChargesEntryTest, DuplicatesAreWholeKeysNotPiecesOfTheJoinedText)
{
    frmCharge& w = open();
    grid().setRows(4);
    auto put = [&](int r, const char* a, const char* b, const char* c) {
        grid().setTextMatrix(r, 1, a);
        grid().setTextMatrix(r, 2, b);
        grid().setTextMatrix(r, 3, c);
    };
    put(1, "LB", "CBC", "X");
    put(2, "LB", "CB", "CX");
    EXPECT_FALSE(w.HasDuplicateRows());
    put(3, "LB", "CBC", "X");
    EXPECT_TRUE(w.HasDuplicateRows());
}

TEST_F(PostChargesEntryTest, ThePriceStaysOpenOnADoctorsLineAfterAPressureReading)
{
    open();
    line("OX", "OX03");
    msgbox.answer(vbYes);
    modal.once<frmPSIReading>([](frmPSIReading& d) { d.lblExit[0]->click(); });
    enter("1");
    modal.once<frmDoctorsFee>([](frmDoctorsFee& d) { d.pick(); });
    line("MD", "D001");
    enter("1");
    grid().setRow(2);
    grid().setCol(5);
    enter("1000");
    EXPECT_EQ(cells(2, 5, 6), (QStringList{"1000", "1000"}));
}

TEST_F(PostChargesEntryTest, PackageLinesAreLockedAndShadedByTheParameters)
{
    setParameter("NoPackageItemExclude", "1");
    setParameter("HidePackageItemPrice", "1");
    frmCharge& w = open();
    grid().setRows(3);
    grid().setTextMatrix(1, 15, "PKG1");
    w.ShadePackageRows();
    EXPECT_EQ(grid().CellBackColor(1, 3), 0xC0C0FFu);
    EXPECT_EQ(grid().CellForeColor(1, 5), 0xC0C0FFu);
    EXPECT_EQ(grid().CellBackColor(2, 3), 0u);
    grid().setRow(2);
    grid().setRow(1);
    EXPECT_FALSE(box().isVisible());
    grid().setRow(2);
    EXPECT_TRUE(box().isVisible());
}

TEST_F(PostChargesEntryTest, TheApostropheCannotBeTyped)
{
    open();
    QTest::keyClicks(&box(), "i'c");
    EXPECT_EQ(box().text(), "IC");
}

} // namespace
