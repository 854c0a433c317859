// The program's own statements, verbatim, run through the embedded server
// against the full schema: the rows and names SQL Server would give.
#include "db/Error.h"
#include "hospitaldb/Server.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;

std::string text(const QVariant& v)
{
    if (v.isNull())
        return "<null>";
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")).toStdString();
    case QMetaType::Bool:
        return v.toBool() ? "1" : "0";
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15).toStdString();
    default:
        return v.toString().toStdString();
    }
}

Rows rowsOf(const db::ResultSet& r)
{
    Rows rows;
    for (const db::Row& row : r.rows) {
        std::vector<std::string> out;
        for (const QVariant& v : row)
            out.push_back(text(v));
        rows.push_back(std::move(out));
    }
    return rows;
}

Names namesOf(const db::ResultSet& r)
{
    Names n;
    for (const db::Column& c : r.columns)
        n.push_back(c.name.toStdString());
    return n;
}

class RealStatements : public ::testing::Test {
protected:
    RealStatements()
    {
        hospitaldb::ServerOptions o;
        o.inMemory = true;
        o.hostName = QStringLiteral("CCU-WS1");
        server = std::make_unique<hospitaldb::Server>(o);
        clock(QTime(16, 59, 59));
    }

    void clock(QTime t, QDate d = QDate(2025, 3, 8)) { server->setFixedClock(QDateTime(d, t)); }
    db::ResultSet run(const char* tsql) { return server->execute(QString::fromUtf8(tsql)); }
    void fixture(const char* sqlite) { server->runScript(QString::fromUtf8(sqlite)); }
    Rows sqlite(const char* q) { return rowsOf(server->querySqlite(QString::fromUtf8(q))); }
    std::string errorOf(const char* tsql)
    {
        try {
            run(tsql);
        } catch (const db::Error& e) {
            return e.message().toStdString();
        }
        return {};
    }

    std::unique_ptr<hospitaldb::Server> server;
};

// H1: the 17:00 STAT rule at, just before and just after five o'clock.
TEST_F(RealStatements, StatDefaultRule)
{
    fixture("INSERT INTO build_file.tbCoLabExam (LabexamID, LabExam, stat) VALUES ('CBC', 'COMPLETE BLOOD COUNT', NULL)");
    const char* q = "Select isnull(stat,'') AS Stat, datepart(dw,GETDATE()) as DayofWeek, case When "
                    "convert(varchar(10),getdate(),101) +' 17:00:00' >= GEtDATE() then 'F' When "
                    "convert(varchar(10),getdate(),101) +' 17:00:00' < GEtDATE() then 'T' END AS 'AFter5' from "
                    "BUILD_FILE..tbcoLabExam Where LabexamID ='CBC'";
    struct {
        QTime at;
        const char* after5;
    } cases[] = {{QTime(16, 59, 59), "F"}, {QTime(17, 0, 0, 0), "F"}, {QTime(17, 0, 0, 3), "T"}};
    for (const auto& c : cases) {
        clock(c.at);
        db::ResultSet r = run(q);
        EXPECT_EQ(namesOf(r), (Names{"Stat", "DayofWeek", "AFter5"}));
        EXPECT_EQ(rowsOf(r), (Rows{{"", "7", c.after5}})) << c.at.toString("hh:mm:ss.zzz").toStdString();
    }
    db::ResultSet now = run("select GETDATE() AS Tdate");
    EXPECT_EQ(namesOf(now), (Names{"Tdate"}));
    EXPECT_EQ(now.columns[0].type, db::ColumnType::DateTime);
}

// H2, H3, H20: names, the empty name, case-blind order and status letters.
TEST_F(RealStatements, ListsAndLookups)
{
    fixture("INSERT INTO station.tbNurse_ReportList VALUES ('A','diet list',1), ('B','Discharges',1), ('C','Census',1),"
            " ('D','Admissions',0);"
            "INSERT INTO station.TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('1234', 'f ');");
    db::ResultSet reports = run("Select ReportType,'',ReportName [Report Name] From STATION..tbNurse_ReportList Where "
                                "RecordStatus=1 Order By ReportName");
    EXPECT_EQ(namesOf(reports), (Names{"ReportType", "", "Report Name"}));
    EXPECT_EQ(rowsOf(reports), (Rows{{"C", "", "Census"}, {"A", "", "diet list"}, {"B", "", "Discharges"}}));

    for (int n : {10, 2, 1})
        run(("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,CASETYPE) VALUES('1234','D"
             + std::to_string(n) + "', 'CRUZ, JUAN','15000','" + std::to_string(n) + "','')")
                .c_str());
    run("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,CASETYPE) VALUES('1234','D9', "
        "'O''HARA, ANA','1250.5','9',' ')");
    db::ResultSet fees = run("SELECT DoctorID as [Doctor's ID], DoctorName as [Doctor's Name], PF as Amount FROM "
                             "STATION..TBNURSEPROFFEES WHERE IDNUM  = '1234 ' and isnull(casetype,'') = '' ORDER BY "
                             "ORDERNUMBER ASC");
    EXPECT_EQ(namesOf(fees), (Names{"Doctor's ID", "Doctor's Name", "Amount"}));
    EXPECT_EQ(rowsOf(fees), (Rows{{"D1", "CRUZ, JUAN", "15000"},
                                  {"D2", "CRUZ, JUAN", "15000"},
                                  {"D9", "O'HARA, ANA", "1250.5"},
                                  {"D10", "CRUZ, JUAN", "15000"}}));

    db::ResultSet notice = run("SELECT TOP 1 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '1234' AND "
                               "(RECORDSTATUS = 'F' OR RECORDSTATUS = 'P') ");
    EXPECT_EQ(namesOf(notice), (Names{""}));
    EXPECT_EQ(rowsOf(notice), (Rows{{"1"}}));
}

// H4: a bare name is a read of a view or a call of a procedure.
TEST_F(RealStatements, BareNames)
{
    fixture("INSERT INTO build_file.tbCoLabExam (LabexamID, LabExam, Status, Common, SectionCode) VALUES "
            "('CBC','COMPLETE BLOOD COUNT','A','Y','HEM');"
            "INSERT INTO station.tbNurseChargingCodes (RevenueID, ItemName) VALUES ('LB', 'LABORATORY');");
    db::ResultSet exams = run("STATION..LaboratoryExams");
    EXPECT_EQ(namesOf(exams), (Names{"Code", "Description", "Status", "Common", "sectioncode"}));
    EXPECT_EQ(rowsOf(exams), (Rows{{"CBC", "COMPLETE BLOOD COUNT", "A", "Y", "HEM"}}));
    db::ResultSet codes = run("STATION..sp_CCU_ChargingCodes");
    EXPECT_EQ(namesOf(codes), (Names{"RevenueID", "ItemName"}));
    EXPECT_EQ(rowsOf(codes), (Rows{{"LB", "LABORATORY"}}));
}

// H5-H10: the argument forms of procedure calls.
TEST_F(RealStatements, ProcedureArgumentForms)
{
    fixture("INSERT INTO patient_data.tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate) VALUES "
            "('1234', '000123', '2025-03-01 08:00:00.000', '2025-03-07 10:00:00.000');"
            "INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
            "('000123', 'DELA CRUZ', 'JUAN', 'S');");
    db::ResultSet recv = run("STATION.. sp_Get_Recievable_CCUPatient  'A','','','1234  '");
    EXPECT_EQ(namesOf(recv), (Names{"Hospital #", "Admission #", "Patient Name", "Admission Date", "Discharged Date",
                                   "Billing Date"}));
    ASSERT_EQ(recv.rows.size(), 1u);
    EXPECT_EQ(text(recv.rows[0][1]), "1234");

    run(" STATION..sp_Save_Station_Logs '1234','OLDDIET:REG OLDREMARKS:no salt, low fat NEWDIET:SOFT "
        "NEWREMARKS:patient`s request','E001','CCU'");
    EXPECT_EQ(sqlite("SELECT Remarks, Hostname, Transdate FROM station.tbStationLogs"),
              (Rows{{"OLDDIET:REG OLDREMARKS:no salt, low fat NEWDIET:SOFT NEWREMARKS:patient`s request", "CCU-WS1",
                     "2025-03-08 16:59:59.000"}}));

    run("STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet '1234','Rest for one week.','Paracetamol 500 "
        "mg every 6 hours','E001','E001','Dr. Cruz','1 week',False,0;");
    EXPECT_EQ(sqlite("SELECT count(*) FROM station.tbNurseDischargeSheet WHERE IDNum = '1234'"), (Rows{{"1"}}));

    const char* oxygen = "STATION..sp_Save_Oxygen_Monitoring '1234','C1043A','OX01',2000,1750,'250','100',%s,'E001','CCU'";
    run(QString::asprintf(oxygen, "T12").toUtf8().constData());
    EXPECT_EQ(sqlite("SELECT TankNum, InitialR, Quantity FROM station.tbOxygenMonitoring"), (Rows{{"T12", "2000", "250"}}));
    EXPECT_EQ(errorOf(QString::asprintf(oxygen, "").toUtf8().constData()), "Incorrect syntax near ','.");
    EXPECT_EQ(sqlite("SELECT count(*) FROM station.tbOxygenMonitoring"), (Rows{{"1"}}));

    fixture("INSERT INTO station.tbNursePatientMedicines (IDNum, DrugID, RequestNum, QtyReceived, OrderDate) "
            "VALUES ('1234', 'D0001', '123', 5, '2025-03-01 00:00:00.000')");
    run("STATION..sp_Nurse_Update_PatientMedicines 123,0,Null,'E001'");
    EXPECT_EQ(sqlite("SELECT QtyReceived, OrderDate FROM station.tbNursePatientMedicines"), (Rows{{"0", "<null>"}}));

    run("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile '000123','1234','PC','D0001',2,1,.50,'C1043A','CM0001',"
        "'','E001','CCU'");
    EXPECT_EQ(sqlite("SELECT count(*) FROM inventory.TBPHARMACOMMUNICATION"), (Rows{{"1"}}));
}

// H11: USE, the parameter count and an unprefixed call.
TEST_F(RealStatements, UseThenCatalogQueryAndUnprefixedCall)
{
    run("USE STATION");
    db::ResultSet count = run("select COUNT(1) as ParamCount from information_schema.parameters where "
                              "specific_name='sp_Nurse_Save_CreditMemo_CommunicationFile'");
    EXPECT_EQ(namesOf(count), (Names{"ParamCount"}));
    EXPECT_EQ(rowsOf(count), (Rows{{"13"}}));
    db::ResultSet xray = run("Nurse_GetXray '000123'");
    EXPECT_EQ(xray.columns.size(), 8u);
    EXPECT_TRUE(xray.rows.empty());
}

// H12: a request line written by a procedure is read back in the same transaction.
TEST_F(RealStatements, ReadOwnWriteInsideTransaction)
{
    server->beginTransaction();
    run("STATION..Nurse_AppendNurseLogBook '000123','1234 ','I','CBC','350','1',' ','HEM','03/08/2025 02:15:09 PM','LB',"
        "'D001',' ','E001','','COMPLETE BLOOD COUNT','CCU','N','0','0','0','0',0,'CRUZ, JUAN',0,''");
    db::ResultSet r = run("Select Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile Where IDNum "
                          "='1234' and RevenueID ='LB' and ItemID = 'cbc' and Isnull(RecordStatus,'') = ''");
    EXPECT_EQ(namesOf(r), (Names{"Requestnum"}));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_FALSE(text(r.rows[0][0]).empty());
    server->rollback();
    EXPECT_EQ(sqlite("SELECT count(*) FROM station.tbNurseCommunicationFile"), (Rows{{"0"}}));
}

// H13, H18, H19: writes that convert what they store.
TEST_F(RealStatements, WritesConvertToColumnTypes)
{
    fixture("INSERT INTO station.tbOpenClosetank (IDNum, Refnum, Status) VALUES ('1234','C1043A',1), ('1234','C1043A',0);"
            "INSERT INTO station.tbCCUChargeSlip VALUES (1042, 7);"
            "INSERT INTO station.tbCCUChargePrint (ItemID) VALUES ('A'), ('B');");
    run("Update Station..tbOpenClosetank Set CloseBy = 'E001', status = '0',closingtime = '03/08/2025 05:07:09 PM' "
        "Where IDNum = '1234' and refnum = 'C1043A' And Status = 1");
    EXPECT_EQ(sqlite("SELECT typeof(Status), Status, ClosingTime, CloseBy FROM station.tbOpenClosetank ORDER BY rowid"),
              (Rows{{"integer", "0", "2025-03-08 17:07:09.000", "E001"}, {"integer", "0", "<null>", "<null>"}}));
    run("Update Station..tbOpenClosetank Set Status = '0', ClosingTime = getdate(), closeby = 'E002' Where IDNum = "
        "'1234' And  Refnum = 'C1043A' and Status = 0");
    EXPECT_EQ(sqlite("SELECT DISTINCT ClosingTime FROM station.tbOpenClosetank"), (Rows{{"2025-03-08 16:59:59.000"}}));

    run("Delete  STATION..tbCCUChargePrint");
    run("Update Station..tbCCUChargeSlip Set ChargeSlip =1043;");
    EXPECT_EQ(sqlite("SELECT count(*) FROM station.tbCCUChargePrint"), (Rows{{"0"}}));
    EXPECT_EQ(rowsOf(run("Select * from STATION..tbCCUChargeSlip ")), (Rows{{"1043", "7"}}));

    run("INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, PostedAmount, CurrentAmount, "
        "AmountAdministered, NurseID, Transdate, Hostname, TransNo) VALUES ('1234','D0001','PARACETAMOL SYRUP "
        "','ml','60','45','5','E001',GETDATE(),HOST_NAME(),'124')");
    EXPECT_EQ(sqlite("SELECT DrugName, typeof(PostedAmount), PostedAmount, Transdate, Hostname FROM "
                     "station.tbAdvMedicineQty"),
              (Rows{{"PARACETAMOL SYRUP ", "integer", "60", "2025-03-08 16:59:59.000", "CCU-WS1"}}));
    db::ResultSet adv = run("SELECT TOP 1 * FROM STATION..tbAdvMedicineQty WHERE IDNUM = '1234' and DRUGID = 'D0001' "
                            "and DrugName = 'paracetamol syrup' ORDER BY TRANSDATE DESC");
    ASSERT_EQ(adv.rows.size(), 1u);

    run("INSERT INTO STATION..tbPxICDRVS (IDNUM,CASETYPE,RVS,ICD, ICDDEScRIPTION, RVSDESCRIPTION) VALUES ('1234', "
        "'1','','I21.9','ACUTE MYOCARDIAL INFARCTION, UNSPECIFIED', '')");
    EXPECT_EQ(sqlite("SELECT ICD, ICDDescription FROM station.tbPxICDRVS"),
              (Rows{{"I21.9", "ACUTE MYOCARDIAL INFARCTION, UNSPECIFIED"}}));

    run("Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) Values('1234',GetDate(), "
        "'UPDATE PRECAUTIONS: FALL RISK','E001',Host_Name(),'ER')");
    EXPECT_EQ(sqlite("SELECT Idnum, Transdate, Remarks, Hostname, StationID FROM station.tbStationLogs"),
              (Rows{{"1234", "2025-03-08 16:59:59.000", "UPDATE PRECAUTIONS: FALL RISK", "CCU-WS1", "ER"}}));

    EXPECT_EQ(errorOf("Update Station..tbOpenClosetank Set status = 'X1' Where IDNum = '1234'"),
              "Conversion failed when converting the varchar value 'X1' to data type int.");
}

// H14-H17: joins, unions and the doctor-name function.
TEST_F(RealStatements, JoinsUnionsAndFunction)
{
    fixture("INSERT INTO billing.tbBillDailyBill (Refnum) VALUES ('c1043a ');"
            "INSERT INTO billing.tbBillOPDailyOut (Refnum, ChargeSlip) VALUES ('C1043A', 'X'), ('R9', 'C1043A');"
            "INSERT INTO inventory.tbInvStockCard (RefNum) VALUES ('C1043A');"
            "INSERT INTO build_file.tbCoDoctor (DoctorID, Lastname, Firstname, Middlename) VALUES "
            "('D001','CRUZ','JUAN','SANTOS');"
            "INSERT INTO patient_data.tbPatient (IDNum, HospNum, AttendingDr1, AttendingDr5, AttendingDr6, AttendingDr7) "
            "VALUES ('1234', '000123', 'D001', 'D001', ' ', 'D999');"
            "INSERT INTO patient_data.tbPatient2 (IDNum, DietID) VALUES ('1234', 'SOFT');"
            "INSERT INTO build_file.tbCoDiet (DietID, Diet) VALUES ('soft ', 'SOFT DIET');"
            "INSERT INTO station.tbOpenClosetank (IDNum, Status) VALUES ('1234', 1), ('1234', 0);");
    db::ResultSet u = run("Select Refnum From BILLING..tbBillDailyBill Where Refnum = 'C1043A' Union All  Select Refnum "
                          "From BILLING..tbBillOPDailyOut Where Refnum = 'C1043A' Union All  Select Refnum From "
                          "BILLING..tbBillOPDailyOut Where ChargeSlip = 'C1043A' Union All  Select Refnum From "
                          "INVENTORY..tbInvStockcard Where Refnum = 'C1043A'");
    EXPECT_EQ(u.rows.size(), 4u);

    db::ResultSet d = run(
        "Select  Isnull(A.AttendingDr5,'') ADr3Code,  Case Isnull(A.AttendingDr5,'')  When '' then ''  Else "
        "Isnull(D3.Lastname,'') + ', ' + Isnull(D3.Firstname,'') + ' ' + Isnull(D3.Middlename,'')  End ADr3Name,  "
        "Isnull(A.AttendingDr6,'') ADr4Code,  Case Isnull(A.AttendingDr6,'')  When '' then ''  Else "
        "Isnull(D4.Lastname,'') + ', ' + Isnull(D4.Firstname,'') + ' ' + Isnull(D4.Middlename,'')  End ADr4Name,  "
        "Isnull(A.AttendingDr7,'') ADr5Code,  Case Isnull(A.AttendingDr7,'')  When '' then ''  Else "
        "Isnull(D5.Lastname,'') + ', ' + Isnull(D5.Firstname,'') + ' ' + Isnull(D5.Middlename,'')  End ADr5Name  "
        "From PATIENT_DATA..tbPatient A  Left Outer  Join BUILD_FILE..tbCoDoctor D3  On A.AttendingDr5 = "
        "D3.DoctorID  Left Outer  Join BUILD_FILE..tbCoDoctor D4  On A.AttendingDr6 = D4.DoctorID  Left Outer  "
        "Join BUILD_FILE..tbCoDoctor D5  On A.AttendingDr7 = D5.DoctorID  Where A.IDNum = '1234';");
    EXPECT_EQ(rowsOf(d), (Rows{{"D001", "CRUZ, JUAN SANTOS", " ", "", "D999", ",  "}}));

    db::ResultSet f = run("Select  P.AttendingDr1,Build_File.dbo.fn_GetDoctorsName (P.AttendingDr1) AS AtDr1Name, "
                          "Build_File.dbo.fn_GetDoctorsName (P.AttendingDr2) AS AtDr2Name from  Patient_Data..tbpatient "
                          "P Where P.IDNum = '1234'");
    EXPECT_EQ(namesOf(f), (Names{"AttendingDr1", "AtDr1Name", "AtDr2Name"}));
    EXPECT_EQ(rowsOf(f), (Rows{{"D001", "CRUZ, JUAN SANTOS", ""}}));

    db::ResultSet diet = run("SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 LEFT "
                             "OUTER JOIN BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID where "
                             "tbpatient2.Idnum = '1234'");
    EXPECT_EQ(rowsOf(diet), (Rows{{"SOFT DIET", "SOFT"}}));

    fixture("INSERT INTO radiology.tbUlResult (Requestnum, IDNum, ItemCode, Interpretation) VALUES "
            "('R100', '1234', 'US01', 'NORMAL');"
            "INSERT INTO build_file.tbCoUltraExam (UltraexamID, UltraExam, FormType) VALUES ('us01', 'WHOLE ABDOMEN', 'A');");
    db::ResultSet ultra = run("Select Isnull(E.FormType,'') As FormType,U.* From Radiology..tbUlResult U  Inner Join "
                              "Build_File..tbcoUltraExam E On U.ItemCode = E.UltraExamID  Where U.Requestnum ='R100'");
    ASSERT_GT(ultra.columns.size(), 3u);
    EXPECT_EQ(namesOf(ultra)[0], "FormType");
    EXPECT_EQ(namesOf(ultra)[1], "ResultID");
    ASSERT_EQ(ultra.rows.size(), 1u);
    EXPECT_EQ(text(ultra.rows[0][0]), "A");

    db::ResultSet tank = run("SELECT A.Idnum, Status FROM PATIENT_DATA..tbpatient2 AS A LEFT OUTER JOIN "
                             "station..tbOpenCloseTank AS B ON A.idnum = B.idnum where A.Idnum = '1234' and B.status = 1");
    EXPECT_EQ(namesOf(tank), (Names{"Idnum", "Status"}));
    EXPECT_EQ(rowsOf(tank), (Rows{{"1234", "1"}}));
}

// The other statement forms of the program, each sent as the program writes it.
TEST_F(RealStatements, SelectForms)
{
    fixture("INSERT INTO station.tbNurseSetup VALUES ('EnableHMORate', 'Y', '1'), ('Old', 'N', '0');"
            "INSERT INTO patient_data.tbPatient2 (IDNum, PackageId) VALUES ('1234', 'PK1'), ('5678', ' ');"
            "INSERT INTO build_file.tbCoADmPackage (PackageID, Package) VALUES ('pk1 ', 'CARDIAC PACKAGE');"
            "INSERT INTO station.tbOpenClosetank (IDNum, Status) VALUES ('1234', 1);"
            "INSERT INTO station.tbNurse_AdministeredMedicines (TransNum) VALUES (9), (45), (10);"
            "INSERT INTO station.TBPHICSUBDESC (CODE, SubDesc, \"Order\") VALUES ('I21.9', 'second', 2),"
            " ('i21.9 ', 'first', 1), ('I10', 'other', 0);"
            "INSERT INTO station.tbNurse_StatRequest (UserID, ExamID) VALUES ('E001', 'CBC'), ('e001 ', 'FBS'),"
            " ('E002', 'CBC');"
            "INSERT INTO billing.tbParsCDFTransaction (hospnum, Amount) VALUES ('000123', 1500), ('000123 ', 250.5);"
            "INSERT INTO build_file.tbCoLabExam (LabexamID, Isprocedure, Openquantity, MaxQty) VALUES"
            " ('CBC', 1, 1, 5), ('FBS', 1, NULL, 3);"
            "INSERT INTO hemodialysis.tbHemoDialyzer (DialyzerID, Description) VALUES ('D1', 'POLYSULFONE'),"
            " ('D2', 'polyamide'), ('D3', 'CELLULOSE'), ('D4', ' POLY');"
            "INSERT INTO inventory.tbCSROxygen (ItemID, TankNum, TransDate, LastR) VALUES"
            " ('OX02', 'T12', '2025-03-07 08:00:00.000', 1500), ('OX02', 'T12', '2025-03-08 08:00:00.000', 900);");
    struct Case {
        const char* text;
        Names names;
        Rows rows;
    };
    const Case cases[] = {
        {"select * from STATION..tbNurseSetup where status = '1'", {"Field", "value", "status"},
         {{"EnableHMORate", "Y", "1"}}},
        {"Select 1 from STATION..tbOpenClosetank WHERE IDNUM = '1234' AND STATUS = 1", {""}, {{"1"}}},
        {"select top 1 TransNum  from STATION..tbNurse_AdministeredMedicines order by TransNum desc", {"TransNum"},
         {{"45"}}},
        {"SELECT SubDesc as Description FROM STATION..TBPHICSUBDESC WHERE CODE = 'I21.9' ORDER BY [Order]",
         {"Description"}, {{"first"}, {"second"}}},
        {"Select count(*) Exams from STATION..tbNurse_StatRequest where UserID = 'E001'", {"Exams"}, {{"2"}}},
        {"Select sum(amount) as amount from Billing..tbParsCDFTransaction where hospnum = '000123'", {"amount"},
         {{"1750.5"}}},
        {"Select sum(amount) as amount from Billing..tbParsCDFTransaction where hospnum = '999'", {"amount"},
         {{"<null>"}}},
        {"Select Case            When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 then MaxQty       "
         "     Else 1        End As MaxQty From BUILD_FILE..tbCoLabExam Where LabexamID = 'CBC';",
         {"MaxQty"}, {{"5"}}},
        {"Select Case            When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 then MaxQty       "
         "     Else 1        End As MaxQty From BUILD_FILE..tbCoLabExam Where LabexamID = 'FBS';",
         {"MaxQty"}, {{"1"}}},
        {"Select DialyzerID AS Code,Description from HEMODIALYSIS..tbHemoDialyzer  where description like 'po%'  "
         "Order by Description",
         {"Code", "Description"}, {{"D2", "polyamide"}, {"D1", "POLYSULFONE"}}},
        {"SELECT 1 FROM Patient_Data..tbPatient2 WHERE IDNum = '5678' and isnull(PackageId,'') <> ''", {""}, {}},
        {"SELECT 1 FROM Patient_Data..tbPatient2 WHERE IDNum = '1234' and isnull(PackageId,'') <> ''", {""},
         {{"1"}}},
        {"STATION..sp_CCU_ChargingCodes ", {"RevenueID", "ItemName"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        db::ResultSet r = run(c.text);
        EXPECT_EQ(namesOf(r), c.names);
        EXPECT_EQ(rowsOf(r), c.rows);
    }

    // alias.* next to another item: the table's declared columns, then the alias.
    db::ResultSet stay = run("Select A.*,Isnull(B.Package,'') AS Package from Patient_data..tbPatient2 A Left Outer Join "
                             "Build_file..tbCoADmPackage B On A.PackageID = B.PackageID Where A.IDnum ='1234'");
    ASSERT_EQ(stay.rows.size(), 1u);
    EXPECT_EQ(namesOf(stay).front(), "IDNum");
    EXPECT_EQ(namesOf(stay).back(), "Package");
    EXPECT_EQ(text(stay.rows[0].back()), "CARDIAC PACKAGE");

    // Date texts meet a datetime column as dates, in every form the program sends.
    for (const char* when : {"'03/08/2025'", "'2025/03/08'", "'3/8/2025 12:00:00 AM'"})
        EXPECT_EQ(rowsOf(run((std::string("Select LastR from INVENTORY..tbCSROxygen where TransDate >= ") + when).c_str())),
                  (Rows{{"900"}}))
            << when;
    EXPECT_EQ(rowsOf(run("Select LastR from INVENTORY..tbCSROxygen where TransDate = '03/07/2025 08:00:00 AM'")),
              (Rows{{"1500"}}));

    // ORDER BY a date, descending: chronological, not by text.
    db::ResultSet tank = run("SELECT top 1 * From INVENTORY..tbCSROxygen Where ItemID = 'OX02' and TankNum = 'T12' ORDER BY ItemID, "
                             "TransDate DESC");
    ASSERT_EQ(tank.rows.size(), 1u);
    for (size_t i = 0; i < tank.columns.size(); ++i)
        if (tank.columns[i].name == "LastR")
            EXPECT_EQ(text(tank.rows[0][i]), "900");
}

TEST_F(RealStatements, WriteForms)
{
    fixture("INSERT INTO patient_data.tbPatient (IDNum, HospNum, LateCharges) VALUES ('1234', '000123', 1);"
            "INSERT INTO patient_data.tbPatientHistory (IDNum, Precautions) VALUES ('1234', 'NONE');"
            "INSERT INTO station.tbNurse_StatRequest (UserID, ExamID) VALUES ('E001', 'CBC'), ('e001 ', 'FBS'),"
            " ('E002', 'CBC');"
            "INSERT INTO station.TBNURSEPROFFEES (IDNUM, DOCTORID, CASETYPE) VALUES ('1234', 'D1', '1'),"
            " ('1234', 'D2', NULL), ('1234', 'D3', '1 '), ('5678', 'D4', '1');"
            "INSERT INTO station.tbCCUChargeSlip VALUES (1042, 7);"
            "INSERT INTO station.tbOpenClosetank (IDNum, Refnum, Status, ClosingTime) VALUES"
            " ('1234', 'C1', 1, '2025-03-01 00:00:00.000');");
    run(" Update Patient_Data..tbPatient  Set LateCharges = 0  Where IDNum ='1234';");
    EXPECT_EQ(sqlite("SELECT LateCharges FROM patient_data.tbPatient"), (Rows{{"0"}}));

    run("UPDATE PATIENT_DATA..TBPATIENTHISTORY SET PRECAUTIONS = 'PATIENT''S OWN MEDS' WHERE IDNUM = '1234'");
    EXPECT_EQ(sqlite("SELECT Precautions FROM patient_data.tbPatientHistory"), (Rows{{"PATIENT'S OWN MEDS"}}));
    // Line breaks, RTF and a back-quote inside a literal are data.
    run("UPDATE PATIENT_DATA..TBPATIENTHISTORY SET PRECAUTIONS = 'HE DIDN`T EAT\r\n{\\rtf1\\ansi x\\par }' WHERE "
        "IDNUM = '1234'");
    EXPECT_EQ(sqlite("SELECT Precautions FROM patient_data.tbPatientHistory"),
              (Rows{{"HE DIDN`T EAT\r\n{\\rtf1\\ansi x\\par }"}}));

    run("DELETE STATION..tbNurse_StatRequest Where UserID = 'E001'");
    EXPECT_EQ(sqlite("SELECT UserID FROM station.tbNurse_StatRequest"), (Rows{{"E002"}}));
    run("DELETE STATION..TBNURSEPROFFEES WHERE IDNUM = '1234' and ISNULL(CASETYPE,'') = '1'");
    EXPECT_EQ(sqlite("SELECT DOCTORID FROM station.TBNURSEPROFFEES ORDER BY DOCTORID"), (Rows{{"D2"}, {"D4"}}));

    // A number assigned to an int column is truncated; an empty date text is 1900-01-01.
    run("Update Station..tbCCUChargeSlip Set ChargeSlip =12.5;");
    EXPECT_EQ(sqlite("SELECT typeof(Chargeslip), Chargeslip FROM station.tbCCUChargeSlip"), (Rows{{"integer", "12"}}));
    run("Update Station..tbOpenClosetank Set ClosingTime = '' Where IDNum = '1234'");
    EXPECT_EQ(sqlite("SELECT ClosingTime FROM station.tbOpenClosetank"), (Rows{{"1900-01-01 00:00:00.000"}}));
    EXPECT_EQ(errorOf("Update Station..tbOpenClosetank Set ClosingTime = '02/30/2025' Where IDNum = '1234'"),
              "Conversion failed when converting date and/or time from character string.");
    EXPECT_EQ(sqlite("SELECT ClosingTime FROM station.tbOpenClosetank"), (Rows{{"1900-01-01 00:00:00.000"}}));

    run("Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) Values('1234',"
        "'3/8/2025 2:15:09 PM', 'X','E001',Host_Name(),'CCU')");
    EXPECT_EQ(sqlite("SELECT Transdate FROM station.tbStationLogs"), (Rows{{"2025-03-08 14:15:09.000"}}));
    EXPECT_EQ(errorOf("Insert Into STATION..tbStationLogs(Idnum,Transdate) Values('1234','13/08/2025')"),
              "Conversion failed when converting date and/or time from character string.");

    run("INSERT INTO sTATION..tbPxICDRVS (IDNUM,CASETYPE,RVS,ICD, ICDDEScRIPTION, RVSDESCRIPTION) VALUES ('1234', "
        "'1','','I21.9','PATIENT''S DIAGNOSIS', '')");
    EXPECT_EQ(sqlite("SELECT CaseType, typeof(CaseType), ICDDescription FROM station.tbPxICDRVS"),
              (Rows{{"1", "text", "PATIENT'S DIAGNOSIS"}}));
}

TEST_F(RealStatements, ErrorsChangeNothing)
{
    fixture("INSERT INTO station.tbNurseSetup VALUES ('A', '1', '1')");
    struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"select * from STATION..tbNoSuchTable", "Invalid object name 'STATION..tbNoSuchTable'."},
        {"select NoSuch from STATION..tbNurseSetup", "Invalid column name 'NoSuch'."},
        {"Update STATION..tbNurseSetup Set value = 'O'BRIEN' Where Field = 'A'",
         "Unclosed quotation mark after the character string ''."},
        {"select Field from STATION..tbNurseSetup where Field in ('A')", "The embedded server does not support IN."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.text), c.message) << c.text;
    EXPECT_EQ(sqlite("SELECT Field, value, status FROM station.tbNurseSetup"), (Rows{{"A", "1", "1"}}));
}

} // namespace
