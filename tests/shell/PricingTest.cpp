#include "shell/pricing.h"
#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "shell/globals.h"
#include "app/mdiOrMenu.h"
#include "support/DemoStationTest.h"
#include "support/StationTest.h"
#include <QLabel>

namespace {

const QString kErrorTail = QStringLiteral("\n\nPlease notify your IT department.");

class PricingTest : public StationTest {
protected:
    void room(const QString& id, const QVariant& roomClass)
    {
        insert("PATIENT_DATA..tbRoom", {{"RoomID", id}, {"RoomClassID", roomClass}});
    }
};

// ---------------------------------------------------------------------------
// Price class

TEST_F(PricingTest, GetRateClassFromSpecialCodePatientTypeAndRoom)
{
    room("CCU-01", "E");
    insert("PATIENT_DATA..tbPatient", {{"IDNum", "A0"}, {"HospNum", "H1"}, {"isSpecial", 0}});
    insert("PATIENT_DATA..tbPatient", {{"IDNum", "A1"}, {"HospNum", "H1"}, {"isSpecial", 1}});
    insert("PATIENT_DATA..tbPatient", {{"IDNum", "A5"}, {"HospNum", "H1"}, {"isSpecial", 5}});
    insert("PATIENT_DATA..tbPatient", {{"IDNum", "AN"}, {"HospNum", "H1"}, {"isSpecial", QVariant()}});
    insert("PATIENT_DATA..tbOutPatient", {{"IDnum", "V0B"}, {"HospNum", "H1"}, {"isSpecial", 0}});
    insert("PATIENT_DATA..tbOutPatient", {{"IDnum", "V9B"}, {"HospNum", "H1"}, {"isSpecial", 9}});

    struct Case {
        const char *idNum, *type, *room, *expected;
    };
    const Case cases[] = {
        {"A0", "I", "CCU-01", "E"},                                 // ordinary in-patient: the room's class
        {" A0 ", " I ", "CCU-01", "E"}, {"AN", "I", "CCU-01", "E"}, // no code: ordinary
        {"V0B", "O", "CCU-01", "A"},                                // ordinary out-patient, whatever the room
        {"V0B", " O", "CCU-01", "E"},                               // sent trimmed, but " O" is not "O"
        {"A1", "I", "CCU-01", "F"},     {"V9B", "O", "CCU-01", "F"},
        {"A5", "I", "CCU-01", "E"},                                 // another code: the room's class
        {"A0", "I", "NOROOM", ""},      {"A9", "I", "CCU-01", "A"}, // unknown to the station
        {"A0", "O", "CCU-01", "A"},                                 // the admission is not a visit
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRateClass(c.idNum, c.type, c.room), c.expected) << c.idNum << " '" << c.type << "'";
}

TEST_F(PricingTest, RoomAndVisitClassesReadNullAsEmpty)
{
    room("CCU-01", "E");
    room("CCU-02", QVariant());
    insert("PATIENT_DATA..tbOutPatient", {{"IDnum", "V1B"}, {"RateType", "B"}});
    insert("PATIENT_DATA..tbOutPatient", {{"IDnum", "V2B"}, {"RateType", QVariant()}});

    EXPECT_EQ(GetRoomClassification(" CCU-01 "), "E");
    EXPECT_EQ(GetRoomClassification("CCU-02"), "");
    EXPECT_EQ(GetRoomClassification("X"), "");
    EXPECT_EQ(GetOPDRateType(" V1B "), "B");
    EXPECT_EQ(GetOPDRateType("V2B"), "");
    EXPECT_EQ(GetOPDRateType("V9B"), "");
}

TEST_F(PricingTest, IsHMOPatientForPlanClassPAndShowsFailures)
{
    insert("RADIOLOGY..tbRadPatientClass", {{"IDNum", "A1"}, {"Class", "P"}});
    insert("RADIOLOGY..tbRadPatientClass", {{"IDNum", "A2"}, {"Class", "S"}});
    EXPECT_TRUE(IsHMOPatient(" A1 "));
    EXPECT_FALSE(IsHMOPatient("A2"));
    EXPECT_FALSE(IsHMOPatient("A3"));

    server().failWhenTextContains("Radiology_CheckIfHMO", "Timeout expired");
    msgbox.answer(vbOK);
    EXPECT_FALSE(IsHMOPatient("A1"));
    EXPECT_EQ(msgbox.last().text, "Timeout expired" + kErrorTail);
    EXPECT_EQ(msgbox.last().title, "Notification");
}

// ---------------------------------------------------------------------------
// Prices

TEST_F(PricingTest, GetPackageRateAsTheGridsTakeIt)
{
    insert("INVENTORY..tbInvPackage", {{"packageid", "IVSP"},
                                       {"RateA", 1500},
                                       {"RateB", 1250.5},
                                       {"RateC", 0},
                                       {"RateD", -12.5},
                                       {"RateE", QVariant()}});
    struct Case {
        const char *package, *rateClass, *expected;
    };
    const Case cases[] = {
        {"IVSP", "A", " 1500"}, {" IVSP ", " B ", " 1250.5"},
        {"IVSP", "C", " 0"},    {"IVSP", "D", "-12.5"},
        {"IVSP", "E", ""}, // no price set
        {"IVSP", "F", ""},      {"IVSP", "H", ""},
        {"IVSP", "a", ""},      {"IVSP", "", ""},
        {"NONE", "A", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPackageRate(c.package, c.rateClass), c.expected) << c.package << " " << c.rateClass;
}

TEST_F(PricingTest, DoctorRatesAndFees)
{
    insert("BUILD_FILE..tbCoDoctor",
           {{"DoctorID", "D1"}, {"RateA", 1500}, {"RateB", 1650}, {"RateH", QVariant()}});
    insert("BUILD_FILE..tbCoDoctorBill",
           {{"DoctorID", "D1"}, {"Description", "VISIT"}, {"Amount", 500}, {"Status", 1}});
    insert("BUILD_FILE..tbCoDoctorBill",
           {{"DoctorID", "D2"}, {"Description", "VISIT"}, {"Amount", 500}, {"Status", 0}});
    insert("BUILD_FILE..tbCoDoctorBill",
           {{"DoctorID", "D3"}, {"Description", "FREE"}, {"Amount", 0}, {"Status", 1}});

    EXPECT_DOUBLE_EQ(GetDoctorRate(" D1 ", " B "), 1650);
    EXPECT_DOUBLE_EQ(GetDoctorRate("D1", "A"), 1500);
    EXPECT_DOUBLE_EQ(GetDoctorRate("D1", "H"), 0); // not set
    EXPECT_DOUBLE_EQ(GetDoctorRate("D9", "A"), 0);

    EXPECT_TRUE(HasDoctorBill(" D1 "));
    EXPECT_FALSE(HasDoctorBill("D2"));
    EXPECT_FALSE(HasDoctorBill("D3"));
    EXPECT_FALSE(HasDoctorBill("D9"));
}

TEST_F(PricingTest, GetICURateOfTheItemOrZero)
{
    insert("STATION..tbNurseICURates", {{"RevenueID", "IC"}, {"ItemID", "ICMO"}, {"ICURate", 1800}});
    insert("STATION..tbNurseICURates", {{"RevenueID", "LB"}, {"ItemID", "ABG"}, {"ICURate", QVariant()}});
    EXPECT_DOUBLE_EQ(GetICURate("IC", "ICMO"), 1800);
    EXPECT_DOUBLE_EQ(GetICURate("LB", "ABG"), 0);
    EXPECT_DOUBLE_EQ(GetICURate("LB", "ICMO"), 0);
}

// ---------------------------------------------------------------------------
// Stock and receivable codes

TEST_F(PricingTest, InventoryTypeAndRevenueLocation)
{
    insert("INVENTORY..tbInvLocation", {{"LocationID", "21"}, {"InventoryType", "C"}});
    insert("INVENTORY..tbInvLocation", {{"LocationID", "20"}, {"InventoryType", QVariant()}});
    EXPECT_EQ(GetInventoryType(" 21 "), "C");
    EXPECT_EQ(GetInventoryType("20"), "");
    EXPECT_EQ(GetInventoryType("99"), "");

    insert("BUILD_FILE..tbCoRevenueCode", {{"RevenueID", "PH"}, {"LocationID", "20"}});
    insert("BUILD_FILE..tbCoRevenueCode", {{"RevenueID", "LB"}, {"LocationID", QVariant()}});
    EXPECT_TRUE(GetRevenueLocation(" PH "));
    EXPECT_EQ(Shell.RevenueLocationID, "20");
    EXPECT_FALSE(GetRevenueLocation("ZZ")); // unknown: the last location stays
    EXPECT_EQ(Shell.RevenueLocationID, "20");
    EXPECT_FALSE(GetRevenueLocation("LB"));
    EXPECT_EQ(Shell.RevenueLocationID, "");
}

TEST_F(PricingTest, GetDrugOnHandRoundsHalvesToEven)
{
    const std::pair<const char*, double> stock[] = {{"D1", 40}, {"D2", 2.5}, {"D3", 3.5}, {"D4", 0.4}};
    for (const auto& [item, onHand] : stock)
        insert("INVENTORY..tbInvOnHand", {{"LocationID", "20"}, {"ItemID", item}, {"OnHand", onHand}});
    EXPECT_EQ(GetDrugOnHand("20", "D1"), 40);
    EXPECT_EQ(GetDrugOnHand("20", "D2"), 2);
    EXPECT_EQ(GetDrugOnHand("20", "D3"), 4);
    EXPECT_EQ(GetDrugOnHand("20", "D4"), 0);
    EXPECT_EQ(GetDrugOnHand("21", "D1"), 0);

    // A stock system that answers without a figure: none on hand.
    server().registerSqlProcedure("INVENTORY", "Drug_Invent",
                                  "-- @LocationID varchar(10)\n-- @ItemID varchar(20)\nSELECT NULL AS OnHand;\n");
    EXPECT_EQ(GetDrugOnHand("20", "D1"), 0);
}

TEST_F(PricingTest, GetARCodeByDepartmentStationAndKind)
{
    insert("STATION..tbNurseARCodes",
           {{"RevenueID", "LB"}, {"StationID", "CCU"}, {"Kind", "1"}, {"ARCode", "1210-LB"}});
    insert("STATION..tbNurseARCodes",
           {{"RevenueID", "LB"}, {"StationID", "CCU"}, {"Kind", "2"}, {"ARCode", "1215-LB"}});
    insert("STATION..tbNurseARCodes",
           {{"RevenueID", "XR"}, {"StationID", "ERM"}, {"Kind", "1"}, {"ARCode", QVariant()}});
    EXPECT_EQ(GetARCode(" LB ", " CCU ", " 1 "), "1210-LB");
    EXPECT_EQ(GetARCode("LB", "CCU", "2"), "1215-LB");
    EXPECT_EQ(GetARCode("XR", "ERM", "1"), "");
    EXPECT_EQ(GetARCode("LB", "ICU", "3"), "");
}

// ---------------------------------------------------------------------------
// Numbers in use

TEST_F(PricingTest, IsReferenceUsedInAnyBillOrStockLine)
{
    insert("BILLING..tbBillDailyBill", {{"Refnum", "C101A"}});
    insert("BILLING..tbBillOPDailyOut", {{"Refnum", "C102A"}, {"ChargeSlip", "C103A"}});
    insert("INVENTORY..tbInvStockCard", {{"RefNum", "C104A"}});
    for (const char* used : {"C101A", "C102A", "C103A", " C104A "})
        EXPECT_TRUE(IsReferenceUsed(used)) << used;
    EXPECT_FALSE(IsReferenceUsed("C105A"));
}

TEST_F(PricingTest, IsCreditMemoUsedOnAStockLine)
{
    insert("INVENTORY..tbInvStockCard", {{"IdNum", "A1"}, {"CreditMemoNum", "100231"}});
    insert("INVENTORY..tbInvStockCard", {{"IdNum", "A1"}, {"CreditMemoNum", "100231"}});
    EXPECT_TRUE(IsCreditMemoUsed(" 100231 "));
    EXPECT_FALSE(IsCreditMemoUsed("100232"));
}

// ---------------------------------------------------------------------------
// Credit-memo print lines

TEST_F(PricingTest, AppendCreditMemoStoresALineAndEraseClearsTheMemo)
{
    const QString description = QString(80, QLatin1Char('A')) + QString(40, QLatin1Char('B'));
    AppendCreditMemo("NURSE1", "100231", description, 1.5, 37.25, "C1001A", 2, "A1");
    AppendCreditMemo("NURSE1", "100231", "SECOND", 1, 10, "C1001A", 1, "A1");
    AppendCreditMemo("NURSE1", "100232", "OTHER MEMO", 1, 10, "C1002A", 1, "A1");

    const db::ResultSet line =
        select("SELECT UserID, RefNum, Description, Quantity, Amount, ChargeSlip, QuantityIssued, IdNum "
               "FROM inventory.tbInvCMPrint WHERE Description LIKE 'AAA%'");
    ASSERT_EQ(line.rows.size(), 1u);
    const auto& r = line.rows.front();
    EXPECT_EQ(r[0].toString(), "NURSE1");
    EXPECT_EQ(r[1].toString(), "100231");
    EXPECT_EQ(r[2].toString(), description.left(90));
    EXPECT_DOUBLE_EQ(r[3].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(r[4].toDouble(), 37.25);
    EXPECT_EQ(r[5].toString(), "C1001A");
    EXPECT_EQ(r[6].toInt(), 2);
    EXPECT_EQ(r[7].toString(), "A1");

    EraseCreditMemo("HEAD1", "A1", "100231");
    EXPECT_EQ(count("INVENTORY..tbInvCMPrint"), 1);
    EXPECT_EQ(count("INVENTORY..tbInvCMPrint", "RefNum = '100232'"), 1);
}

// ---------------------------------------------------------------------------
// Next slip number and parameter count

TEST_F(PricingTest, RefreshNextChargeSlipShowsTheCounterInTheMainWindow)
{
    mdiOrMenu window;
    window.installAsHost();
    insert("STATION..tbCCUChargeSlip", {{"Chargeslip", 1043}, {"AssessNum", 215}});

    RefreshNextChargeSlip();
    EXPECT_EQ(window.lblChageSLip[1]->text(), "1043");

    sqlite("DELETE FROM station.tbCCUChargeSlip");
    RefreshNextChargeSlip();
    EXPECT_EQ(window.lblChageSLip[1]->text(), "1043"); // no row: unchanged
}

TEST_F(PricingTest, GetParamCountCountsInTheNamedDatabaseAndSwitchesBack)
{
    conn().execute("USE BUILD_FILE");
    const QString before = conn().currentDatabase();

    EXPECT_EQ(GetParamCount("STATION", "sp_Nurse_Save_CreditMemo_CommunicationFile"), 13);
    EXPECT_EQ(conn().currentDatabase(), before);
    EXPECT_EQ(GetParamCount("STATION", "no_such_procedure"), 0);
    EXPECT_EQ(conn().currentDatabase(), before);
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(PricingTest, GetParamCountShowsFailuresAndStillSwitchesBack)
{
    const QString before = conn().currentDatabase();
    msgbox.answer(vbOK).answer(vbOK);

    EXPECT_EQ(GetParamCount("NOWHERE", "sp_X"), 0);
    EXPECT_EQ(conn().currentDatabase(), before);

    server().failWhenTextContains("information_schema", "Timeout expired");
    EXPECT_EQ(GetParamCount("STATION", "sp_Nurse_Save_CreditMemo_CommunicationFile"), 0);
    EXPECT_EQ(conn().currentDatabase(), before);
    ASSERT_EQ(msgbox.shown().size(), 2u);
    EXPECT_EQ(msgbox.last().text, "Timeout expired" + kErrorTail);

    // A name that is not a database never reaches the server as SQL.
    msgbox.answer(vbOK);
    const long long statements = server().statementCount();
    EXPECT_EQ(GetParamCount("STATION; DELETE FROM tbCCUChargeSlip", "sp_X"), 0);
    EXPECT_EQ(server().statementCount(), statements);
}

// ---------------------------------------------------------------------------
// The demo hospital as shipped

class PricingDemo : public DemoStationTest {};

TEST_F(PricingDemo, LookUpsAnswerFromTheDemoHospital)
{
    Shell.StationCode = "CCU";
    MsgBoxScript msgbox;

    EXPECT_EQ(GetRateClass("2510231", "I", "CCU-01"), "E");
    EXPECT_EQ(GetRateClass("2510236", "I", "CCU-03"), "F");
    EXPECT_EQ(GetRateClass("2510601B", "O", ""), "A");
    EXPECT_EQ(GetRateClass("2510602B", "O", ""), "F");
    EXPECT_EQ(GetOPDRateType("2510604B"), "B");
    EXPECT_TRUE(IsHMOPatient("2510233"));
    EXPECT_FALSE(IsHMOPatient("2510231"));
    EXPECT_EQ(GetPackageRate("IVSP", "A"), " 280");
    EXPECT_DOUBLE_EQ(GetDoctorRate("D001", "B"), 1650);
    EXPECT_TRUE(HasDoctorBill("D001"));
    EXPECT_DOUBLE_EQ(GetICURate("IC", "ICMO"), 1800);
    EXPECT_EQ(GetInventoryType("21"), "C");
    EXPECT_TRUE(GetRevenueLocation("PH"));
    EXPECT_EQ(Shell.RevenueLocationID, "20");
    EXPECT_EQ(GetDrugOnHand("20", "D0036"), 2);
    EXPECT_EQ(GetDrugOnHand("20", "D0012"), 0);
    EXPECT_FALSE(GetARCode("LB", "CCU", "1").isEmpty());
    EXPECT_EQ(GetParamCount("STATION", "sp_Nurse_Save_CreditMemo_CommunicationFile"), 13);

    msgbox.expectAllUsed();
}

} // namespace
