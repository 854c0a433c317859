// The case-rate look-ups and the helpers the order's grids share.
#include "CaseRateFixture.h"
#include "controls/FlexGrid.h"
#include "discharge/CaseRateLookups.h"

namespace {

class CaseRateLookupsTest : public CaseRateFixture {};

TEST_F(CaseRateLookupsTest, TheTwoSharesOfAPackageByCaseRate)
{
    const struct {
        int amount, pf;
        QVariant hci, pfPercent, caseRatePercent;
        const char *hospital1, *fee1, *hospital2, *fee2;
    } cases[] = {
        {1000, 300, 70, 30, 50, "700", "300", "700", "300"},
        {1000, 300, 70, 30, 100, "700", "300", "700", "300"},
        {800, 240, 60, 40, 50, "560", "240", "480", "320"},
        {800, 240, QVariant(), 40, 50, "560", "240", "800", "320"}, // no hospital percentage: all of it
        {800, 240, 60, QVariant(), QVariant(), "560", "240", "560", "240"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString id = QStringLiteral("T%1").arg(++n);
        SCOPED_TRACE(id.toStdString());
        insert("MEDICARE..tbMedPackage", {{"PACKAGEID", id}, {"Amount", c.amount}, {"PF", c.pf},
                                          {"HCIPercentage", c.hci}, {"PFPercentage", c.pfPercent},
                                          {"caseratepercentage", c.caseRatePercent}});
        EXPECT_EQ(GetHospitalShare(id, 1), c.hospital1);
        EXPECT_EQ(GetProfessionalFee(id, 1), c.fee1);
        EXPECT_EQ(GetHospitalShare(id, 2), c.hospital2);
        EXPECT_EQ(GetProfessionalFee(id, 2), c.fee2);
    }
    EXPECT_EQ(GetHospitalShare("NONE", 1), "");
    EXPECT_EQ(GetProfessionalFee("NONE", 2), "");
}

TEST_F(CaseRateLookupsTest, LookUpsTakeCodesAsTheyStandAndQuoted)
{
    EXPECT_EQ(GetPackageByICD("A00.1"), "PK1");
    EXPECT_EQ(GetPackageByICD("  A00.1  "), ""); // leading blanks are part of the code
    EXPECT_EQ(GetPackageByICD("A00.1'"), "");    // an apostrophe cannot break the statement
    EXPECT_EQ(GetPackageName("PK3"), "Hypertension");
    EXPECT_TRUE(AllowsSecondCaseRate("PK1"));
    EXPECT_FALSE(AllowsSecondCaseRate("PK3"));
    EXPECT_EQ(GetCaseRateDescription("B00.2"), "Case rate text B");
    EXPECT_EQ(GetICDDescription("D00.4"), "MASTER D");
    EXPECT_TRUE(IsValidICDCode("D00.4"));
    EXPECT_FALSE(IsValidICDCode("Z99"));
    EXPECT_FALSE(HasMedicareActual("A1"));
    insert("STATION..tbPxICDRVS", {{"IDNUM", "A1"}, {"ICD", "O'B1"}, {"ICDDescription", "PATIENT'S OWN"}});
    EXPECT_EQ(GetPatientICDDescription("O'B1", "A1"), "PATIENT'S OWN");
}

TEST_F(CaseRateLookupsTest, SubDescriptionsComeFromTheInsurerOrFromTheParts)
{
    FlexGrid grid;
    insert("STATION..TBPHICSUBDESC", {{"CODE", "A00.1"}, {"SubDesc", "SECOND"}, {"Order", 2}});
    insert("STATION..TBPHICSUBDESC", {{"CODE", "A00.1"}, {"SubDesc", "FIRST"}, {"Order", 1}});
    EXPECT_TRUE(LoadSubDescriptions(grid, "IGNORED;TEXT", " A00.1 ", 34));
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(0, 0), "Description");
    EXPECT_EQ(grid.TextMatrix(1, 0), "FIRST");
    EXPECT_EQ(grid.TextMatrix(2, 0), "SECOND");

    EXPECT_TRUE(LoadSubDescriptions(grid, "ONE ; TWO;THREE ", "B00.2", 34));
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(1, 0), "ONE");
    EXPECT_EQ(grid.TextMatrix(2, 0), "TWO");
    EXPECT_EQ(grid.TextMatrix(3, 0), "THREE");

    EXPECT_FALSE(LoadSubDescriptions(grid, "ONLY", "B00.2", 34));
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), "");
    EXPECT_FALSE(LoadSubDescriptions(grid, "ONLY", "B00.2", 0));
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 0), "ONLY");
}

TEST_F(CaseRateLookupsTest, DigitKeyFilterKeepsDigitsAndBackspace)
{
    const struct {
        int key, kept;
    } cases[] = {{'7', '7'}, {'0', '0'}, {8, 8}, {0, 0}, {'.', 0}, {'-', 0}, {13, 0}, {'a', 0}};
    for (const auto& c : cases) {
        int key = c.key;
        DigitKeyFilter(key);
        EXPECT_EQ(key, c.kept) << c.key;
    }
}

TEST_F(CaseRateLookupsTest, AmountsShowWithSeparatorsAndReadBack)
{
    EXPECT_EQ(formatAmount(16000), "16,000");
    EXPECT_EQ(formatAmount(0), "");
    EXPECT_EQ(formatAmount(1234567.6), "1,234,568");
    EXPECT_EQ(amountOf("1,500"), 1500);
    EXPECT_EQ(amountOf(""), 0);
    EXPECT_EQ(amountOf("12abc"), 12);
}

} // namespace
