#include "shell/accountchecks.h"
#include "shell/PatientStay.h"
#include "components/clsPatientSearch.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "hospitaldb/Server.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/DemoStationTest.h"
#include "support/StationTest.h"

namespace {

const QDateTime kYesterday(QDate(2025, 3, 7), QTime(16, 5, 9));
const QString kErrorTail = QStringLiteral("\n\nPlease notify your IT department.");

class AccountChecksTest : public StationTest {
protected:
    void admission(const QString& idNum, const QString& hospNum, const QVariant& billingDate = QVariant(),
                   const QVariant& account = QVariant(), const QVariant& account2 = QVariant())
    {
        insert("PATIENT_DATA..tbPatient", {{"IDNum", idNum},
                                           {"HospNum", hospNum},
                                           {"AccountNum", account},
                                           {"AccountNumII", account2},
                                           {"BillingDate", billingDate}});
    }
    void master(const QString& hospNum, const QVariant& birthDate, const QVariant& seniorFlag = QVariant())
    {
        insert("PATIENT_DATA..tbMaster", {{"HospNum", hospNum},
                                          {"LastName", "CRUZ"},
                                          {"BirthDate", birthDate},
                                          {"SeniorCitizen", seniorFlag}});
    }
    void stay(const QString& idNum, const Values& more)
    {
        Values values{{"IDNum", idNum}};
        values.insert(values.end(), more.begin(), more.end());
        insert("PATIENT_DATA..tbPatient2", values);
    }
};

// ---------------------------------------------------------------------------
// Closed account

TEST_F(AccountChecksTest, IsAccountClosedRereadsTheRecordOfThePatientType)
{
    admission("A1", "H1");
    insert("PATIENT_DATA..tbOutPatient", {{"IDnum", "V1B"}, {"HospNum", "H1"}, {"BillingDate", kYesterday}});
    clsPatientSearch search;
    ASSERT_TRUE(search.InitConnection(conn()));
    ASSERT_TRUE(search.ValidateAdmission("A1"));
    ASSERT_TRUE(search.PatientClass.clsOutPatient.OpenOutPatient("V1B", "H1"));
    Components.PatientSearch = &search;

    PatientStay admitted;
    admitted.idNum = "A1";
    admitted.hospNum = "H1";
    EXPECT_FALSE(IsAccountClosed(admitted));
    EXPECT_TRUE(msgbox.shown().empty());

    // Billing closes the account after the admission was loaded.
    sqlite("UPDATE patient_data.tbPatient SET BillingDate = '2025-03-08 10:00:00.000' WHERE IDNum = 'A1'");
    msgbox.answer(vbOK);
    EXPECT_TRUE(IsAccountClosed(admitted));
    EXPECT_EQ(msgbox.last().text, "The patient's account has already been closed. \r\n\r\n"
                                  "If you have transactions to make, please notify the Billing staff"
                                  " immediately for further instructions.");
    EXPECT_EQ(msgbox.last().buttons, vbOKOnly + vbExclamation);
    EXPECT_EQ(msgbox.last().title, "Notification");

    // A visit asks the out-patient record, whatever the program-wide type says.
    PatientStay visit;
    visit.idNum = "V1B";
    visit.hospNum = "H1";
    visit.patientType = "O";
    Shell.PatientType = "I";
    sqlite("UPDATE patient_data.tbOutPatient SET BillingDate = NULL");
    EXPECT_FALSE(IsAccountClosed(visit));
    sqlite("UPDATE patient_data.tbOutPatient SET BillingDate = '2025-03-08 10:00:00.000'");
    msgbox.answer(vbOK);
    EXPECT_TRUE(IsAccountClosed(visit));
    // The admission is asked again when the component was moved to the visit.
    Shell.PatientType = "O";
    msgbox.answer(vbOK);
    EXPECT_TRUE(IsAccountClosed(admitted));
    EXPECT_EQ(search.Admission.IDNumber.trimmed(), "A1");
}

// ---------------------------------------------------------------------------
// Clearance, cash basis, notices, late charges

TEST_F(AccountChecksTest, IsDepartmentClearedNeedsAClearanceDate)
{
    insert("STATION..tbNurseDepartmentClearance",
           {{"IDNum", "A1"}, {"RevenueID", "LB"}, {"ClearDate", kYesterday}});
    insert("STATION..tbNurseDepartmentClearance",
           {{"IDNum", "A1"}, {"RevenueID", "PH"}, {"ClearDate", QVariant()}});
    insert("STATION..tbNurseDepartmentClearance",
           {{"IDNum", "A1"}, {"RevenueID", "CCU"}, {"ClearDate", kYesterday}});

    EXPECT_TRUE(IsDepartmentCleared(" A1 ", " LB "));
    EXPECT_TRUE(IsDepartmentCleared("A1", "CCU"));
    EXPECT_FALSE(IsDepartmentCleared("A1", "PH")); // a row without a date
    EXPECT_FALSE(IsDepartmentCleared("A1", "CS"));
    EXPECT_FALSE(IsDepartmentCleared("A2", "LB"));
}

TEST_F(AccountChecksTest, IsCashBasisBlockedOnlyWhenTheStayIsOnCashBasisAndPostingIsNotAllowed)
{
    stay("A0", {{"OkeyCU", 0}});
    stay("A1", {{"OkeyCU", 1}});
    stay("AN", {{"OkeyCU", QVariant()}});

    EXPECT_TRUE(IsCashBasisBlocked(" A0 "));
    EXPECT_TRUE(IsCashBasisBlocked("AN")); // Null counts as cash basis
    EXPECT_FALSE(IsCashBasisBlocked("A1"));
    EXPECT_FALSE(IsCashBasisBlocked("V1B")); // no stay row

    HospitalSettings.IsAllowCCUPostChargesIfCashBasis = true;
    EXPECT_FALSE(IsCashBasisBlocked("A0"));
    EXPECT_FALSE(IsCashBasisBlocked("AN"));
}

TEST_F(AccountChecksTest, HasDischargeNoticeCountsSentAndPendingNoticesOnly)
{
    const std::pair<const char*, bool> cases[] = {
        {"F", true}, {"P", true}, {"S", false}, {"Y", false}, {"R", false}};
    int n = 0;
    for (const auto& [status, expected] : cases) {
        const QString idNum = QStringLiteral("A%1").arg(++n);
        insert("STATION..TBNURSEDISCHARGENOTICE", {{"IDNUM", idNum}, {"RECORDSTATUS", status}});
        EXPECT_EQ(HasDischargeNotice(" " + idNum + " "), expected) << status;
    }
    EXPECT_FALSE(HasDischargeNotice("A99"));
}

TEST_F(AccountChecksTest, IsReceivableUpdateReadsTheFlagOfAdmissionsAndVisits)
{
    insert("PATIENT_DATA..tbPatient", {{"IDNum", "A1"}, {"HospNum", "H1"}, {"IsReceivableUpdate", true}});
    insert("PATIENT_DATA..tbPatient", {{"IDNum", "A2"}, {"HospNum", "H1"}, {"IsReceivableUpdate", false}});
    insert("PATIENT_DATA..tbPatient",
           {{"IDNum", "A3"}, {"HospNum", "H1"}, {"IsReceivableUpdate", QVariant()}});
    insert("PATIENT_DATA..tbOutPatient", {{"IDnum", "V1B"}, {"HospNum", "H1"}, {"IsReceivableUpdate", true}});

    EXPECT_TRUE(IsReceivableUpdate(" A1 "));
    EXPECT_TRUE(IsReceivableUpdate("V1B"));
    EXPECT_FALSE(IsReceivableUpdate("A2"));
    EXPECT_FALSE(IsReceivableUpdate("A3"));
    EXPECT_FALSE(IsReceivableUpdate("A9")); // invoiced or unknown
}

// ---------------------------------------------------------------------------
// Request cancellation

class RequestClosedTest : public AccountChecksTest {
protected:
    void request(const QString& num, const QString& station, const QVariant& status)
    {
        insert("STATION..tbNurseCommunicationFile",
               {{"Requestnum", num},
                {"IDNum", "A1"},
                {"RevenueID", "LB"},
                {"ItemID", "CBC"},
                {"StationID", station},
                {"RecordStatus", status},
                {"RevokeBy", "NURSE2"},
                {"RevokeDate", QDateTime(QDate(2025, 3, 7), QTime(9, 5, 1))},
                {"ProcessBy", "LAB01"},
                {"ProcessDate", QDateTime(QDate(2025, 3, 7), QTime(16, 5, 9))}});
    }
};

TEST_F(RequestClosedTest, OwnRequestsCloseWhenRevokedOrProcessed)
{
    request("100", "CCU", "R");
    request("101", "ccu ", "X");
    request("102", "CCU", QVariant());
    request("103", "CCU", "P");

    msgbox.answer(vbOK).answer(vbOK);
    EXPECT_TRUE(IsRequestClosed(" 100 "));
    EXPECT_TRUE(IsRequestClosed("101"));
    ASSERT_EQ(msgbox.shown().size(), 2u);
    EXPECT_EQ(msgbox.shown()[0].text,
              "Item(s)/exam(s) requested has been revoked By: NURSE2 at 03/07/2025 09:05:01 AM");
    EXPECT_EQ(msgbox.shown()[1].text,
              "Item(s)/exam(s) requested has been processed By: LAB01 at 03/07/2025 04:05:09 PM");
    EXPECT_EQ(msgbox.last().buttons, vbOKOnly + vbInformation);
    EXPECT_EQ(msgbox.last().title, "Notification");

    EXPECT_FALSE(IsRequestClosed("102"));
    EXPECT_FALSE(IsRequestClosed("103"));
    EXPECT_FALSE(IsRequestClosed("999"));
    EXPECT_EQ(msgbox.shown().size(), 2u);
}

TEST_F(RequestClosedTest, AnotherStationsRequestIsClosedUnlessTheHospitalAllowsIt)
{
    request("200", "ACSU", QVariant());
    request("201", "ACSU", "X");

    msgbox.answer(vbOK);
    EXPECT_TRUE(IsRequestClosed("200"));
    EXPECT_EQ(msgbox.last().text, "You can't revoked item(s)/exam(s) requested from station: ACSU");

    HospitalSettings.IsAllowRoomTransferWithPendingRequest = true;
    EXPECT_FALSE(IsRequestClosed("200"));
    EXPECT_FALSE(IsRequestClosed("201"));
    EXPECT_EQ(msgbox.shown().size(), 1u);
}

// ---------------------------------------------------------------------------
// Unpaid assessments and medicines not yet administered

TEST_F(AccountChecksTest, HasUnpaidAssessmentsCountsPendingLinesOfTheDepartment)
{
    const auto line = [&](const QString& idNum, const QString& dept, const QVariant& status) {
        insert("STATION..tbCCUAssessment", {{"IDNum", idNum},
                                            {"RevenueID", dept},
                                            {"ItemID", "ICMO"},
                                            {"Amount", 1800},
                                            {"Status", status}});
    };
    line("A1", "IC", "Given");
    line("A1", "IC", "REVOKED");
    line("A1", "HS", "");
    EXPECT_FALSE(HasUnpaidAssessments("A1", "IC"));
    EXPECT_TRUE(HasUnpaidAssessments("A1", "HS"));

    line("A2", "IC", QVariant());
    EXPECT_TRUE(HasUnpaidAssessments("A2", "IC"));
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(AccountChecksTest, HasNotAdministeredMedsComparesIssuedWithAdministered)
{
    const auto medicine = [&](const QString& drug, double issued, double administered,
                              const QVariant& unused) {
        insert("STATION..tbNursePatientMedicines", {{"IDNum", "A1"},
                                                    {"DrugID", drug},
                                                    {"QtyIssued", issued},
                                                    {"QtyAdministered", administered},
                                                    {"QtyUnused", unused}});
    };
    medicine("D1", 6, 4, 0);
    medicine("D2", 6, 6, 0);
    medicine("D3", 6, 2, 4); // the rest set aside as unused
    medicine("D4", 2, 2, QVariant());
    medicine("D4", 3, 1, QVariant()); // a second issue of the same drug

    EXPECT_TRUE(HasNotAdministeredMeds("A1", "D1", 2));
    EXPECT_FALSE(HasNotAdministeredMeds("A1", "D2", 2));
    EXPECT_FALSE(HasNotAdministeredMeds("A1", "D3", 2));
    EXPECT_TRUE(HasNotAdministeredMeds("A1", "D4", 2));
    EXPECT_FALSE(HasNotAdministeredMeds("A1", "D9", 2)); // never issued
    EXPECT_FALSE(HasNotAdministeredMeds("A2", "D1", 2));
}

TEST_F(AccountChecksTest, WhatWentBackFromAnIssueIsNoLongerHeldByThePatient)
{
    // Four of D5 on slip PH5, one given, three returned or cancelled, stored
    // either way round; D6 on PH6 keeps one after its return of two.
    insert("STATION..tbNursePatientMedicines",
           {{"IDNum", "A1"}, {"DrugID", "D5"}, {"QtyIssued", 4}, {"QtyAdministered", 1}, {"RefNum", "PH5"}});
    insert("STATION..tbNursePatientMedicines",
           {{"IDNum", "A1"}, {"DrugID", "D6"}, {"QtyIssued", 4}, {"QtyAdministered", 1}, {"RefNum", "PH6"}});
    insert("INVENTORY..tbInvStockCard", {{"IdNum", "A1"}, {"ItemId", "D6"}, {"RefNum", "PH6"}, {"Quantity", -2},
                                          {"TransType", "C"}, {"RevenueID", "PC"}});
    const struct {
        double quantity;
        const char* kind;
    } credits[] = {{-3, "C"}, {3, "C"}, {-3, "D"}, {3, "D"}};
    for (const auto& c : credits) {
        SCOPED_TRACE(testing::Message() << c.quantity << c.kind);
        sqlite("DELETE FROM inventory.tbInvStockCard WHERE ItemId = 'D5';");
        insert("INVENTORY..tbInvStockCard", {{"IdNum", "A1"}, {"ItemId", "D5"}, {"RefNum", "PH5"},
                                              {"Quantity", c.quantity}, {"TransType", c.kind},
                                              {"RevenueID", std::string(c.kind) == "C" ? "PC" : "PH"}});
        EXPECT_FALSE(HasNotAdministeredMeds("A1", "D5", 2));
    }
    EXPECT_TRUE(HasNotAdministeredMeds("A1", "D6", 2));
}

// An unchecked gate must not let the action through.
TEST_F(AccountChecksTest, AFailedAssessmentOrMedicineCheckShowsTheErrorAndRefuses)
{
    server().failWhenTextContains("Check_", "Timeout expired");
    msgbox.answer(vbOK).answer(vbOK);

    EXPECT_TRUE(HasUnpaidAssessments("A1", "IC"));
    EXPECT_TRUE(HasNotAdministeredMeds("A1", "D1", 2));

    ASSERT_EQ(msgbox.shown().size(), 2u);
    for (const ShownBox& box : msgbox.shown()) {
        EXPECT_EQ(box.text, "Timeout expired" + kErrorTail);
        EXPECT_EQ(box.icon(), vbInformation);
        EXPECT_EQ(box.title, "Notification");
    }
}

// ---------------------------------------------------------------------------
// Facts of the stay

TEST_F(AccountChecksTest, HasMaintainedRoomOnlyWhileTheRoomIsKept)
{
    insert("STATION..tbNurseMaintainedRoom", {{"IDNum", "A1"}, {"OldRoomID", "3N-305"}, {"Station", "3N"}});
    insert("STATION..tbNurseMaintainedRoom",
           {{"IDNum", "A2"}, {"OldRoomID", "3N-301"}, {"ClosedDate", kYesterday}, {"ClosedBy", "NURSE1"}});

    EXPECT_TRUE(HasMaintainedRoom(" A1 "));
    EXPECT_FALSE(HasMaintainedRoom("A2"));
    EXPECT_FALSE(HasMaintainedRoom("A3"));
}

TEST_F(AccountChecksTest, AdmissionPackageOfStaysAndVisits)
{
    insert("BUILD_FILE..tbCoADmPackage", {{"PackageID", "PK02"}, {"Package", "PTCA PACKAGE"}});
    stay("A1", {{"PackageId", "PK02"}});
    stay("A2", {{"PackageId", "EX02"}}); // tagged, but not an admission package
    stay("A3", {{"PackageId", ""}});
    insert("PATIENT_DATA..tbOutPatient", {{"IDnum", "V1B"}, {"PackageID", "PK02"}});

    EXPECT_EQ(GetAdmissionPackage(" A1 ", " I "), "PTCA PACKAGE");
    EXPECT_EQ(GetAdmissionPackage("A2", "I"), "");
    EXPECT_EQ(GetAdmissionPackage("A9", "I"), "");
    EXPECT_EQ(GetAdmissionPackage("V1B", "O"), "PTCA PACKAGE");
    EXPECT_EQ(GetAdmissionPackage("V1B", "i"), "PTCA PACKAGE"); // anything but "I" is a visit
    EXPECT_EQ(GetAdmissionPackage("A1", "O"), "");

    EXPECT_TRUE(HasAdmissionPackage(QVariant(" A1 ")));
    EXPECT_TRUE(HasAdmissionPackage(QVariant("A2")));
    EXPECT_FALSE(HasAdmissionPackage(QVariant("A3")));
    EXPECT_FALSE(HasAdmissionPackage(QVariant("A9")));

    server().failWhenTextContains("PackageId", "Timeout expired");
    EXPECT_FALSE(HasAdmissionPackage(QVariant("A1"))); // silently
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(AccountChecksTest, IsPatientsMedReadsTheStayFlag)
{
    stay("A1", {{"PatientsMed", true}});
    stay("A2", {{"PatientsMed", QVariant()}});
    EXPECT_TRUE(IsPatientsMed(" A1 "));
    EXPECT_FALSE(IsPatientsMed("A2"));
    EXPECT_FALSE(IsPatientsMed("A3"));
}

TEST_F(AccountChecksTest, IsSeniorCitizenByFlagOrByAgeOnTheServerDay)
{
    master("H1", QDate(1965, 3, 8));       // 60 today
    master("H2", QDate(1965, 3, 9));       // 60 tomorrow
    master("H3", QDate(1990, 1, 1), true); // flagged by the hospital
    master("H4", QVariant());
    admission("A1", "H1");
    admission("A2", "H2");
    admission("A3", "H3");
    admission("A4", "H4");
    insert("PATIENT_DATA..tbOutPatient", {{"IDnum", "V1B"}, {"HospNum", "H1"}});

    EXPECT_TRUE(IsSeniorCitizen(" A1 "));
    EXPECT_FALSE(IsSeniorCitizen("A2"));
    EXPECT_TRUE(IsSeniorCitizen("A3"));
    EXPECT_FALSE(IsSeniorCitizen("A4"));
    EXPECT_TRUE(IsSeniorCitizen("V1B"));
    EXPECT_FALSE(IsSeniorCitizen("A9"));
}

TEST_F(AccountChecksTest, HasICRowLooksAtTheDepartmentColumnOfTheLines)
{
    FlexGrid grid;
    grid.setCols(4);
    grid.setRows(2);
    grid.setTextMatrix(0, 1, "IC"); // the heading row never counts
    EXPECT_FALSE(HasICRow(grid));

    grid.setRows(4);
    grid.setTextMatrix(1, 1, "LB");
    grid.setTextMatrix(2, 1, "ic");
    grid.setTextMatrix(3, 2, "IC");
    EXPECT_FALSE(HasICRow(grid));

    grid.setTextMatrix(3, 1, " IC ");
    EXPECT_TRUE(HasICRow(grid));
}

// ---------------------------------------------------------------------------
// Guarantor

TEST_F(AccountChecksTest, GetGuarantorJoinsTheFirstAndSecondAccount)
{
    insert("BUILD_FILE..TBCOCOMPANY", {{"ACCOUNTNUM", "C1"}, {"COMPANY", "GOLDEN SHIELD"}});
    insert("BUILD_FILE..TBCOCOMPANY", {{"ACCOUNTNUM", "C2"}, {"COMPANY", "MEDIGUARD"}});
    struct Case {
        QVariant first, second;
        const char* expected;
    };
    const Case cases[] = {
        {"H1", "H1", "PERSONAL/PERSONAL"},       {"H1", QVariant(), "PERSONAL"},
        {"C1", QVariant(), "GOLDEN SHIELD"},     {"C1", "", "GOLDEN SHIELD"},
        {"C1", "C2", "GOLDEN SHIELD/MEDIGUARD"}, {"C1", "H1", "GOLDEN SHIELD/PERSONAL"},
        {QVariant(), "C2", "/MEDIGUARD"},        {"C9", "C2", "/MEDIGUARD"}, // an unknown company has no name
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString idNum = QStringLiteral("A%1").arg(++n);
        admission(idNum, "H1", QVariant(), c.first, c.second);
        EXPECT_EQ(GetGuarantor(idNum), c.expected) << idNum.toStdString();
    }
    EXPECT_EQ(GetGuarantor("A99"), "");
}

TEST_F(AccountChecksTest, GetGuarantorKeepsWhatItCouldReadAndNeverRaises)
{
    insert("BUILD_FILE..TBCOCOMPANY", {{"ACCOUNTNUM", "C1"}, {"COMPANY", "GOLDEN SHIELD"}});
    admission("A1", "H1", QVariant(), "C1", "H1");

    server().failWhenTextContains("P.ACCOUNTNUMII", "Timeout expired");
    EXPECT_EQ(GetGuarantor("A1"), "GOLDEN SHIELD");
    server().clearFaults();
    server().failWhenTextContains("tbpatient", "Timeout expired");
    EXPECT_EQ(GetGuarantor("A1"), "");
    EXPECT_TRUE(msgbox.shown().empty());
}

// Typed values reach the server as values, never as SQL.
TEST_F(AccountChecksTest, ApostrophesInArgumentsAreSentSafely)
{
    admission("O'HARA", "H1", QVariant(), "H1");
    stay("O'HARA", {{"OkeyCU", 0}, {"PackageId", "PK1"}});
    insert("STATION..tbNurseDepartmentClearance",
           {{"IDNum", "O'HARA"}, {"RevenueID", "LB"}, {"ClearDate", kYesterday}});

    EXPECT_EQ(GetGuarantor("O'HARA"), "PERSONAL");
    EXPECT_TRUE(IsCashBasisBlocked("O'HARA"));
    EXPECT_TRUE(HasAdmissionPackage(QVariant("O'HARA")));
    EXPECT_TRUE(IsDepartmentCleared("O'HARA", "LB"));
    EXPECT_EQ(GetGuarantor("x' OR '1'='1"), "");
    EXPECT_FALSE(IsCashBasisBlocked("x' OR '1'='1"));
}

// ---------------------------------------------------------------------------
// The demo hospital as shipped: every gate can be met both ways.

class AccountChecksDemo : public DemoStationTest {};

TEST_F(AccountChecksDemo, EachGateAnswersBothWays)
{
    Shell.StationCode = "CCU";
    LoadSettings();
    MsgBoxScript msgbox;

    clsPatientSearch search;
    ASSERT_TRUE(search.InitConnection(connection()));
    Components.PatientSearch = &search;
    PatientStay open, billed;
    open.idNum = "2510231";
    billed.idNum = "2510243";
    EXPECT_FALSE(IsAccountClosed(open));
    msgbox.answer(vbOK);
    EXPECT_TRUE(IsAccountClosed(billed));

    EXPECT_TRUE(IsDepartmentCleared("2510243", "LB"));
    EXPECT_FALSE(IsDepartmentCleared("2510231", "LB"));
    EXPECT_TRUE(IsCashBasisBlocked("2510241"));
    EXPECT_FALSE(IsCashBasisBlocked("2510231"));
    EXPECT_TRUE(HasDischargeNotice("2510259"));
    EXPECT_FALSE(HasDischargeNotice("2510231"));
    EXPECT_TRUE(IsReceivableUpdate("2510215"));
    EXPECT_FALSE(IsReceivableUpdate("2510243"));

    msgbox.answer(vbOK);
    EXPECT_TRUE(IsRequestClosed("880190"));
    EXPECT_EQ(msgbox.last().text, "You can't revoked item(s)/exam(s) requested from station: ACSU");
    EXPECT_FALSE(IsRequestClosed("880109"));

    EXPECT_TRUE(HasUnpaidAssessments("2510241", "IC"));
    EXPECT_FALSE(HasUnpaidAssessments("2510231", "IC"));
    // Four of D0002 issued, three given; the aspirin's fourth tablet went back.
    EXPECT_TRUE(HasNotAdministeredMeds("2510231", "D0002", 2));
    EXPECT_FALSE(HasNotAdministeredMeds("2510231", "D0001", 2));
    EXPECT_FALSE(HasNotAdministeredMeds("2510231", "NOSUCH", 2));

    EXPECT_TRUE(HasMaintainedRoom("2510236"));
    EXPECT_FALSE(HasMaintainedRoom("2510231"));
    EXPECT_TRUE(HasAdmissionPackage(QVariant("2510238")));
    EXPECT_FALSE(HasAdmissionPackage(QVariant("2510231")));
    EXPECT_EQ(GetAdmissionPackage("2510238", "I"), "PERMANENT PACEMAKER PACKAGE");
    EXPECT_TRUE(IsPatientsMed("2510261"));
    EXPECT_FALSE(IsPatientsMed("2510231"));
    EXPECT_TRUE(IsSeniorCitizen("2510231"));
    EXPECT_FALSE(IsSeniorCitizen("2510241"));
    EXPECT_EQ(GetGuarantor("2510240"), "PACIFIC BAY SHIPPING LINES/MEDIGUARD HMO CORPORATION");
    EXPECT_EQ(GetGuarantor("2510231"), "PERSONAL");

    msgbox.expectAllUsed();
}

} // namespace
