// The texts the shared gates and look-ups send, byte for byte. The hospital's
// SQL Server runs its own procedure bodies, not ours: the embedded server
// cannot notice an argument out of order or a value trimmed where it must not
// be, so these tests read what goes over the connection.
#include "components/clsCurrentuser.h"
#include "controls/FlexGrid.h"
#include "shell/accountchecks.h"
#include "shell/actinguser.h"
#include "shell/examchecks.h"
#include "shell/globals.h"
#include "components/modEncryption.h"
#include "shell/modGlobals.h"
#include "shell/otherinfo.h"
#include "shell/pricing.h"
#include "shell/rights.h"
#include "shell/usersearch.h"
#include "support/RecordingDriver.h"
#include "support/StationTest.h"

#include <QRadioButton>
#include <functional>

namespace {

struct Case {
    const char* name;
    std::function<void()> call;
    QStringList expected;
};

class StatementTextsTest : public StationTest {
protected:
    void SetUp() override
    {
        StationTest::SetUp();
        recorder = std::make_shared<RecordingDriver>(*conn().driver());
        ASSERT_TRUE(user().signOn(db::Connection(recorder), TestUserId, TestAccessCode));
    }

    QStringList sentBy(const std::function<void()>& call)
    {
        recorder->sent.clear();
        call();
        return recorder->sent;
    }

    void check(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(sentBy(c.call), c.expected);
        }
    }

    std::shared_ptr<RecordingDriver> recorder;
};

// Blanks around the values show which arguments go trimmed and which as given.
const QString kId = QStringLiteral(" 2500123 ");

TEST_F(StatementTextsTest, AccountAndClearanceChecks)
{
    check({
        {"IsDepartmentCleared", [] { IsDepartmentCleared(kId, QStringLiteral(" LB ")); },
         {"STATION..sp_Nurse_Check_ClearedDepartment '2500123','LB'"}},
        {"IsCashBasisBlocked", [] { IsCashBasisBlocked(kId); },
         {"Select Isnull(OkeyCU,0) as OKeyCU from Patient_data..tbPatient2 where IDNum ='2500123'"}},
        {"HasDischargeNotice", [] { HasDischargeNotice(kId); },
         {"SELECT TOP 1 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '2500123' AND (RECORDSTATUS = 'F' OR "
          "RECORDSTATUS = 'P') "}},
        {"IsReceivableUpdate", [] { IsReceivableUpdate(kId); },
         {"PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate '2500123'"}},
        {"IsRequestClosed", [] { IsRequestClosed(QStringLiteral(" LB0001 ")); },
         {"STATION..sp_Nurse_Check_Request 'LB0001'"}},
        {"HasUnpaidAssessments", [] { HasUnpaidAssessments(kId, QStringLiteral("IC")); },
         {"STATION..Check_UnpaidAssessments ' 2500123 ','IC'"}},
        {"HasNotAdministeredMeds", [] { HasNotAdministeredMeds(kId, QStringLiteral(" PAR500 "), 2); },
         {"STATION..Check_NotAdministeredMeds ' 2500123 ',' PAR500 ','2'"}},
        {"HasMaintainedRoom", [] { HasMaintainedRoom(kId); },
         {"STATION..sp_Nurse_Check_Maintained_Room '2500123'"}},
        {"HasAdmissionPackage", [] { HasAdmissionPackage(QVariant(kId)); },
         {"SELECT 1 FROM Patient_Data..tbPatient2 WHERE IDNum = '2500123' and isnull(PackageId,'') <> ''"}},
        {"GetAdmissionPackage, in-patient", [] { GetAdmissionPackage(kId, QStringLiteral(" I ")); },
         {"Select A.*,Isnull(B.Package,'') AS Package from Patient_data..tbPatient2 A Left Outer Join "
          "Build_file..tbCoADmPackage B On A.PackageID = B.PackageID Where A.IDnum ='2500123'"}},
        {"GetAdmissionPackage, out-patient", [] { GetAdmissionPackage(kId, QStringLiteral("O")); },
         {"Select A.*,Isnull(B.Package,'') AS Package from Patient_data..tbOutPatient A Left Outer Join "
          "Build_file..tbCoADmPackage B On A.PackageID = B.PackageID Where A.IDnum ='2500123'"}},
        {"IsPatientsMed", [] { IsPatientsMed(kId); },
         {"Select Isnull(PatientsMed,0) as PatientsMed from Patient_data..tbPatient2 where IDNum ='2500123'"}},
        {"IsSeniorCitizen", [] { IsSeniorCitizen(kId); },
         {"Station..sp_Nurse_Check_Patient_IsSeniorCitizen '2500123'"}},
        {"GetGuarantor", [] { GetGuarantor(kId); },
         {"Select isnull(HospNum,'') as HospNum,isnull(P.AccountNum,'') as AccountNum, ISNULL(C.COMPANY,'') as "
          "CompanyName  From PATIENT_DATA..tbpatient P  LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = "
          "P.ACCOUNTNUM  Where Idnum = ' 2500123 '",
          "Select isnull(HospNum,'') as HospNum,isnull(AccountNumII,'') as AccountNum, ISNULL(C.COMPANY,'') as "
          "CompanyName  From PATIENT_DATA..tbpatient P  LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = "
          "P.ACCOUNTNUMII  Where Idnum = ' 2500123 '"}},
    });
}

TEST_F(StatementTextsTest, PricingAndInventoryLookups)
{
    check({
        {"GetRateClass", [] { GetRateClass(kId, QStringLiteral(" I "), QStringLiteral("301")); },
         {"STATION..sp_Nurse_Get_PatientType '2500123','I'"}},
        {"GetRoomClassification", [] { GetRoomClassification(QStringLiteral(" 301 ")); },
         {"STATION..sp_Nurse_Get_RoomClassification '301'"}},
        {"GetOPDRateType", [] { GetOPDRateType(kId); }, {"PATIENT_DATA..sp_Get_OPD_Classification '2500123'"}},
        {"IsHMOPatient", [] { IsHMOPatient(kId); }, {"RADIOLOGY..Radiology_CheckIfHMO '2500123'"}},
        {"GetPackageRate", [] { GetPackageRate(QStringLiteral(" PK01 "), QStringLiteral("A")); },
         {"Select * from INVENTORY..tbInvPackage where packageid ='PK01'"}},
        {"GetDoctorRate", [] { GetDoctorRate(QStringLiteral(" D042 "), QStringLiteral(" B ")); },
         {"STATION..sp_Nurse_Get_Doctors_Rate 'D042','B'"}},
        {"HasDoctorBill", [] { HasDoctorBill(QStringLiteral(" D042 ")); },
         {"Select * from BUILD_FILE..tbCoDoctorBill Where DoctorID ='D042' and Status = 1 and Amount >0"}},
        {"GetICURate", [] { GetICURate(QStringLiteral(" IC "), QStringLiteral(" ICRC ")); },
         {"STATION..GetICURate ' IC ',' ICRC '"}},
        {"GetInventoryType", [] { GetInventoryType(QStringLiteral(" PH01 ")); },
         {"Select Isnull(InventoryType,'') As InventoryType From INVENTORY..tbInvLocation Where LocationID ='PH01'"}},
        {"GetRevenueLocation", [] { GetRevenueLocation(QStringLiteral(" PH ")); },
         {"Select isnull(locationid,'') AS LocationID from BUILD_FILE..tbCoRevenueCode where revenueid = 'PH'"}},
        {"GetDrugOnHand", [] { GetDrugOnHand(QStringLiteral(" PH01 "), QStringLiteral(" PAR500 ")); },
         {"INVENTORY..Drug_Invent ' PH01 ',' PAR500 '"}},
        {"GetARCode", [] { GetARCode(QStringLiteral(" PH "), QStringLiteral(" CCU "), QStringLiteral(" 1 ")); },
         {"STATION..sp_Get_ARCodes 'PH','CCU','1'"}},
        {"IsReferenceUsed", [] { IsReferenceUsed(QStringLiteral(" 5001 ")); },
         {"Select Refnum From BILLING..tbBillDailyBill Where Refnum = '5001' Union All  Select Refnum From "
          "BILLING..tbBillOPDailyOut Where Refnum = '5001' Union All  Select Refnum From BILLING..tbBillOPDailyOut "
          "Where ChargeSlip = '5001' Union All  Select Refnum From INVENTORY..tbInvStockcard Where Refnum = '5001'"}},
        {"IsCreditMemoUsed", [] { IsCreditMemoUsed(QStringLiteral(" CM0007 ")); },
         {"Select IdNum from INVENTORY..tbInvStockCard Where CreditMemoNum = 'CM0007'"}},
        {"RefreshNextChargeSlip", [] { RefreshNextChargeSlip(); }, {"Select * from STATION..tbCCUChargeSlip"}},
    });
}

TEST_F(StatementTextsTest, ExaminationChecksAndStayDetails)
{
    FlexGrid profile;
    profile.setCols(5);
    profile.setRows(2);
    QRadioButton routine, stat;
    QString specimen;
    Shell.TransplantCode = QStringLiteral("1");
    Shell.DialysisCode = QStringLiteral("2");
    const QString maxQty = QStringLiteral("Select Case            When IsNull(Isprocedure,0) = 1 and "
                                          "IsNull(Openquantity,0) = 1 then MaxQty            Else 1        End As "
                                          "MaxQty ");
    check({
        {"IsExamPending", [] { IsExamPending(kId, QStringLiteral(" CBC "), QStringLiteral(" LB ")); },
         {"STATION..Nurse_CheckExamStatus '2500123','CBC','LB'"}},
        {"ConfirmRepeatPosted", [] { ConfirmRepeatPosted(kId, QStringLiteral(" CBC "), QStringLiteral(" LB ")); },
         {"STATION..Nurse_CheckExam_Posted '2500123','CBC','LB'"}},
        {"GetLabSpecimen", [&] { GetLabSpecimen(QStringLiteral(" CBC "), specimen); },
         {"STATION..sp_Nurse_GetLabExam_Specimen 'CBC'"}},
        {"SetStatDefault (code untrimmed)", [&] { SetStatDefault(QStringLiteral(" CBC "), routine, stat); },
         {"Select isnull(stat,'') AS Stat, datepart(dw,GETDATE()) as DayofWeek, case When "
          "convert(varchar(10),getdate(),101) +' 17:00:00' >= GEtDATE() then 'F' When "
          "convert(varchar(10),getdate(),101) +' 17:00:00' < GEtDATE() then 'T' END AS 'AFter5' from "
          "BUILD_FILE..tbcoLabExam Where LabexamID =' CBC '"}},
        {"LoadProfileExams", [&] { LoadProfileExams(QStringLiteral(" LIPID "), profile); },
         {"STATION..sp_Nurse_Get_ProfileList 'LIPID'"}},
        {"GetLabMaxQty", [] { GetLabMaxQty(QStringLiteral(" CBC ")); },
         {maxQty + "From BUILD_FILE..tbCoLabExam Where LabexamID = 'CBC';"}},
        {"GetXrayMaxQty", [] { GetXrayMaxQty(QStringLiteral(" CXR ")); },
         {maxQty + "From BUILD_FILE..tbCoXrayExam Where XrayexamID = 'CXR';"}},
        {"GetUltraMaxQty", [] { GetUltraMaxQty(QStringLiteral(" WAB ")); },
         {maxQty + "From BUILD_FILE..tbCoultraExam Where UltraexamID = 'WAB';"}},
        {"UpdateOtherInfo (number untrimmed)", [] { UpdateOtherInfo(kId); },
         {"STATION..sp_Nurse_Update_OtherInfo ' 2500123 ','1','2','I'"}},
        {"LoadOtherInfo, stay without a row", [] { LoadOtherInfo(kId); },
         {"select isnull(A.transplantID,'0') as transplantID,isnull(A.dialysisID,'0') as dialysisID,  "
          "isnull(B.Description,'') As Package, IsNull(A.VIP,0) As VIP   from PATIENT_DATA..tbPatient2 A  LEFT "
          "OUTER JOIN build_file..tbExecPackageCode B On A.PackageId = B.PackageID  Where A.idnum = ' 2500123 '"}},
    });
}

TEST_F(StatementTextsTest, RightsUsersAndStationLog)
{
    FlexGrid users;
    Shell.StationCode = QStringLiteral(" CCU ");
    const QString encoded =
        CryptAccessCode(QStringLiteral("E"), QString::fromLatin1(AccessCodeKey), QStringLiteral("1234")).trimmed();
    check({
        {"HasUserRight", [] { HasUserRight(QStringLiteral("1"), QStringLiteral(" TNURSE ")); },
         {"SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = 'TNURSE'"}},
        {"SearchUsers (station trimmed, text as typed)", [&] { SearchUsers(users, QStringLiteral(" dela ")); },
         {"STATION..spNurse_SearchNurseUsers 'CCU',' dela '"}},
        {"ValidateAccessCode", [] { ValidateAccessCode(QStringLiteral(" TNURSE "), QStringLiteral(" 1234 ")); },
         {"Station..sp_Check_User_Department_Access 'TNURSE','" + encoded + "','CCU'"}},
        {"WriteStationLog (values as given)",
         [] { WriteStationLog(kId, QStringLiteral("UPDATE PRECAUTIONS: fall risk"), QStringLiteral("TNURSE"),
                              QStringLiteral("CCU")); },
         {"Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) Values(' 2500123 "
          "',GetDate(), 'UPDATE PRECAUTIONS: fall risk','TNURSE',Host_Name(),'CCU')"}},
        {"GetServerDate", [] { GetServerDate(); }, {"select GETDATE() AS Tdate"}},
    });
}

} // namespace
