#include "support/StationTest.h"
#include "shell/globals.h"
#include "shell/otherinfo.h"
#include <QWidget>

namespace {

const QDateTime kYesterday(QDate(2025, 3, 7), QTime(9, 0, 0));

// ---------------------------------------------------------------------------
// Transplant/dialysis status and the workspace caption

class OtherInfoTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        insert("BUILD_FILE..tbExecPackageCode", {{"PackageID", "EX1"}, {"Description", " GOLD "}});
        insert("BUILD_FILE..tbCoADmPackage", {{"PackageID", "AP1"}, {"Package", "CARDIAC PACKAGE"}});
        patient("H1", QDate(1950, 1, 1), true);  // senior
        patient("H2", QDate(1990, 1, 1), false); // not
        stay("S1", "H1", "1", "2", true, "EX1");
        stay("V1", "H2", QVariant(), QVariant(), true, QVariant());
        stay("P1", "H2", "0", "1", false, "AP1");
        admission("N1", "H2"); // no stay-details row
    }
    void patient(const QString& hosp, const QDate& born, bool senior)
    {
        insert("PATIENT_DATA..tbMaster",
               {{"HospNum", hosp}, {"LastName", "X"}, {"BirthDate", born}, {"SeniorCitizen", senior}});
    }
    void admission(const QString& id, const QString& hosp)
    {
        insert("PATIENT_DATA..tbPatient", {{"IDNum", id}, {"HospNum", hosp}, {"AdmissionDate", kYesterday}});
    }
    void stay(const QString& id, const QString& hosp, const QVariant& transplant, const QVariant& dialysis, bool vip,
              const QVariant& package)
    {
        admission(id, hosp);
        insert("PATIENT_DATA..tbPatient2", {{"IDNum", id},
                                            {"transplantID", transplant},
                                            {"dialysisID", dialysis},
                                            {"VIP", vip},
                                            {"PackageId", package}});
    }
};

TEST_F(OtherInfoTest, CaptionCarriesEveryTagOfTheStay)
{
    EXPECT_EQ(LoadOtherInfo("S1"), "Executive Package Type : GOLD" + QString(10, ' ') +
                                       "( Patient is Tag As VIP PATIENT )" + " ( Patient is Senior Citizen )");
    EXPECT_EQ(Shell.TransplantCode, "1");
    EXPECT_EQ(Shell.DialysisCode, "2");
    EXPECT_EQ(Shell.TransplantText, "Transplant");
    EXPECT_EQ(Shell.DialysisText, "Post-Dialysis");

    EXPECT_EQ(LoadOtherInfo("P1"), "Clinical ProceduresExecutive Package Type : CARDIAC PACKAGE");
    EXPECT_EQ(Shell.TransplantText, "Non_Transplant");
    EXPECT_EQ(Shell.DialysisText, "Pre-Dialysis");
}

TEST_F(OtherInfoTest, EveryRunStartsFromTheUntaggedCaption)
{
    QWidget workspace;
    workspace.setWindowTitle(WorkspaceBaseCaption);
    const QString vipOnly = "Clinical Procedures" + QString(10, ' ') + "( Patient is Tag As VIP PATIENT )";
    LoadOtherInfo(workspace, "V1");
    EXPECT_EQ(workspace.windowTitle(), vipOnly);
    LoadOtherInfo(workspace, "V1"); // F5, or the remarks dialog's confirmation
    EXPECT_EQ(workspace.windowTitle(), vipOnly);
    EXPECT_EQ(Shell.TransplantCode, "0"); // Null codes read as "0"
    EXPECT_EQ(Shell.DialysisText, "None");
}

TEST_F(OtherInfoTest, StayWithoutDetailsDoesNotInheritThePreviousPatientsStatus)
{
    QWidget workspace;
    LoadOtherInfo(workspace, "S1");
    ASSERT_EQ(Shell.TransplantText, "Transplant");
    LoadOtherInfo(workspace, "N1");
    EXPECT_EQ(Shell.TransplantCode, "0");
    EXPECT_EQ(Shell.DialysisCode, "0");
    EXPECT_EQ(Shell.TransplantText, "Non_Transplant");
    EXPECT_EQ(Shell.DialysisText, "None");
    EXPECT_EQ(workspace.windowTitle(), "Clinical Procedures");
}

TEST_F(OtherInfoTest, AStayWithoutDetailsKeepsTheChoiceMadeForIt)
{
    // The remarks dialog stores the nurse's choice, then reads it back.
    LoadOtherInfo("N1");
    Shell.TransplantCode = "1";
    Shell.DialysisCode = "2";
    UpdateOtherInfo("N1"); // nowhere to store it
    LoadOtherInfo("N1 ");
    EXPECT_EQ(Shell.TransplantCode, "1");
    EXPECT_EQ(Shell.DialysisCode, "2");
    LoadOtherInfo("S1");
    LoadOtherInfo("N1"); // another stay came between
    EXPECT_EQ(Shell.TransplantCode, "0");
    EXPECT_EQ(Shell.DialysisCode, "0");
}

TEST_F(OtherInfoTest, UpdateOtherInfoStoresTheCodesOfThatStayOnly)
{
    Shell.TransplantCode = "1";
    Shell.DialysisCode = "1";
    UpdateOtherInfo("P1 ");
    UpdateOtherInfo("N1"); // no stay-details row: nothing is made up
    LoadOtherInfo("P1");
    EXPECT_EQ(Shell.TransplantText, "Transplant");
    EXPECT_EQ(Shell.DialysisText, "Pre-Dialysis");
    EXPECT_EQ(count("patient_data.tbPatient2", "IDNum = 'N1'"), 0);
    EXPECT_EQ(count("patient_data.tbPatient2", "IDNum = 'S1' AND transplantID = '1' AND dialysisID = '2'"), 1);

    Shell.TransplantCode = "'"; // a value is never SQL (and fits the char(1) column)
    EXPECT_NO_THROW(UpdateOtherInfo("P1"));
}

} // namespace
