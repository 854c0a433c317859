// Plain statements translated and run on SQLite: SQL Server's answers, not SQLite's.
#include "TsqlFixture.h"

#include <sqlite3.h>

using namespace hospitaldb::tsql;

namespace tsqltest {
namespace {


using Names = std::vector<std::string>;

// H1: the 17:00 rule compares a built text with GETDATE() as datetimes.
TEST_F(TsqlTest, StatDefaultComparesBuiltTextAsDatetime)
{
    exec("INSERT INTO build_file.tbCoLabExam (LabExamID, Stat) VALUES ('CBC', NULL)");
    const std::string q =
        "Select isnull(stat,'') AS Stat, datepart(dw,GETDATE()) as DayofWeek, case When "
        "convert(varchar(10),getdate(),101) +' 17:00:00' >= GEtDATE() then 'F' When "
        "convert(varchar(10),getdate(),101) +' 17:00:00' < GEtDATE() then 'T' END AS 'AFter5' from "
        "BUILD_FILE..tbcoLabExam Where LabexamID ='CBC'";
    struct {
        const char* now;
        const char* after5;
        const char* weekday;
    } cases[] = {{"2025-03-08 16:59:59.000", "F", "7"},
                 {"2025-03-08 17:00:00.000", "F", "7"},
                 {"2025-03-08 17:00:00.003", "T", "7"},
                 {"2025-03-09 09:00:00.000", "F", "1"}, // Sunday
                 {"2025-12-31 23:59:59.997", "T", "4"}};
    for (const auto& c : cases) {
        now = c.now;
        Result r = run(q);
        EXPECT_EQ(r.names, (Names{"Stat", "DayofWeek", "AFter5"}));
        ASSERT_EQ(r.rows.size(), 1u) << c.now;
        EXPECT_EQ(r.rows[0], (std::vector<std::string>{"", c.weekday, c.after5})) << c.now;
    }
}

// Every GETDATE() reads the runtime's clock, which the server holds at one
// instant for the whole statement.
TEST_F(TsqlTest, GetdateReadsTheServerClockOnEveryRow)
{
    for (int i = 0; i < 5; ++i)
        exec("INSERT INTO station.tbNurseSetup (Field, value, status) VALUES ('k', 'v', '1')");
    Result r = run("select GETDATE() AS Tdate, getdate() from STATION..tbNurseSetup");
    EXPECT_EQ(r.names, (Names{"Tdate", ""}));
    ASSERT_EQ(r.rows.size(), 5u);
    for (const auto& row : r.rows)
        EXPECT_EQ(row, (std::vector<std::string>{"2025-03-08 16:59:59.000", "2025-03-08 16:59:59.000"}));
}

// H2: an unnamed column, a bracketed alias without AS, an order that ignores case.
TEST_F(TsqlTest, UnnamedColumnBracketAliasAndCaseInsensitiveOrder)
{
    exec("INSERT INTO station.tbNurse_ReportList VALUES ('A','diet list',1), ('B','Discharges',1), "
         "('C','Census',1), ('D','Admissions',0)");
    Result r = run("Select ReportType,'',ReportName [Report Name] From STATION..tbNurse_ReportList Where "
                   "RecordStatus=1 Order By ReportName");
    EXPECT_EQ(r.names, (Names{"ReportType", "", "Report Name"}));
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0][2], "Census");
    EXPECT_EQ(r.rows[1][2], "diet list");
    EXPECT_EQ(r.rows[2][2], "Discharges");
}

// H3 with the INSERT that precedes it: quoted numbers stored as numbers.
TEST_F(TsqlTest, ProfessionalFeesInsertedAsTextSortNumerically)
{
    for (int n : {10, 2, 1, 9}) {
        run("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,CASETYPE) "
            "VALUES('1234','D00" + std::to_string(n) + "', 'CRUZ, JUAN','15000','" + std::to_string(n) + "','"
            + (n == 9 ? " " : "") + "')");
    }
    run("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER) "
        "VALUES('1234 ','D005','O''HARA','1250.5','5')"); // CASETYPE NULL, untrimmed admission
    run("INSERT INTO STATION..TBNURSEPROFFEES (IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,CASETYPE) "
        "VALUES('1234','D006','X','1','6','1')"); // another case type: excluded
    EXPECT_EQ(query("SELECT typeof(ORDERNUMBER), typeof(PF) FROM station.TBNURSEPROFFEES LIMIT 1")[0],
              (std::vector<std::string>{"integer", "integer"}));
    Result r = run("SELECT DoctorID as [Doctor's ID], DoctorName as [Doctor's Name], PF as Amount FROM "
                   "STATION..TBNURSEPROFFEES WHERE IDNUM  = '1234 ' and isnull(casetype,'') = '' ORDER BY "
                   "ORDERNUMBER ASC");
    EXPECT_EQ(r.names, (Names{"Doctor's ID", "Doctor's Name", "Amount"}));
    std::vector<std::string> ids;
    for (const auto& row : r.rows)
        ids.push_back(row[0]);
    EXPECT_EQ(ids, (std::vector<std::string>{"D001", "D002", "D005", "D009", "D0010"}));
    EXPECT_EQ(r.rows[2][1], "O'HARA");
}

TEST_F(TsqlTest, EqualityOnAnIndexedTextColumnUsesTheIndex)
{
    Translation t = translate("select * from STATION..TBNURSEPROFFEES where IDNUM = '1234'", hospitalCatalog(),
                              "STATION");
    Rows plan = query("EXPLAIN QUERY PLAN " + t.sqlite);
    ASSERT_FALSE(plan.empty());
    EXPECT_NE(plan[0].back().find("USING INDEX ix_fees"), std::string::npos) << plan[0].back();
}

// H14: UNION ALL across databases; trailing blanks and case do not matter.
TEST_F(TsqlTest, UnionAllAcrossDatabasesKeepsDuplicates)
{
    exec("INSERT INTO billing.tbBillDailyBill VALUES ('c1043a ', 5), ('C1043B', 1)");
    exec("INSERT INTO billing.tbBillOPDailyOut VALUES ('C1043A', 'X'), ('R9', 'C1043A')");
    exec("INSERT INTO inventory.tbInvStockCard VALUES ('C1043A', 'I1'), (' C1043A', 'I2')");
    Result r = run("Select Refnum From BILLING..tbBillDailyBill Where Refnum = 'C1043A' Union All  Select Refnum "
                   "From BILLING..tbBillOPDailyOut Where Refnum = 'C1043A' Union All  Select Refnum From "
                   "BILLING..tbBillOPDailyOut Where ChargeSlip = 'C1043A' Union All  Select Refnum From "
                   "INVENTORY..tbInvStockcard Where Refnum = 'C1043A' order by refnum desc");
    EXPECT_EQ(r.names, (Names{"Refnum"}));
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0][0], "R9");
}

// H15: + on texts concatenates, NULL + text is NULL, simple CASE compares like "=".
TEST_F(TsqlTest, ConcatenationAndSimpleCaseOverThreeJoins)
{
    exec("INSERT INTO build_file.tbCoDoctor VALUES ('D001','CRUZ','JUAN','SANTOS'), ('D002','REYES',NULL,'A')");
    exec("INSERT INTO patient_data.tbPatient (IDNum, AttendingDr5, AttendingDr6, AttendingDr7) VALUES "
         "('1234', 'd001 ', ' ', 'D999')");
    Result r = run(
        "Select  Isnull(A.AttendingDr5,'') ADr3Code,  Case Isnull(A.AttendingDr5,'')  When '' then ''  Else "
        "Isnull(D3.Lastname,'') + ', ' + Isnull(D3.Firstname,'') + ' ' + Isnull(D3.Middlename,'')  End ADr3Name,  "
        "Isnull(A.AttendingDr6,'') ADr4Code,  Case Isnull(A.AttendingDr6,'')  When '' then ''  Else "
        "Isnull(D4.Lastname,'') + ', ' + Isnull(D4.Firstname,'') + ' ' + Isnull(D4.Middlename,'')  End ADr4Name,  "
        "Isnull(A.AttendingDr7,'') ADr5Code,  Case Isnull(A.AttendingDr7,'')  When '' then ''  Else "
        "Isnull(D5.Lastname,'') + ', ' + Isnull(D5.Firstname,'') + ' ' + Isnull(D5.Middlename,'')  End ADr5Name  "
        "From PATIENT_DATA..tbPatient A  Left Outer  Join BUILD_FILE..tbCoDoctor D3  On A.AttendingDr5 = "
        "D3.DoctorID  Left Outer  Join BUILD_FILE..tbCoDoctor D4  On A.AttendingDr6 = D4.DoctorID  Left Outer  "
        "Join BUILD_FILE..tbCoDoctor D5  On A.AttendingDr7 = D5.DoctorID  Where A.IDNum = '1234';");
    EXPECT_EQ(r.names, (Names{"ADr3Code", "ADr3Name", "ADr4Code", "ADr4Name", "ADr5Code", "ADr5Name"}));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][1], "CRUZ, JUAN SANTOS");
    EXPECT_EQ(r.rows[0][3], "");
    EXPECT_EQ(r.rows[0][5], ",  ");
    Result nul = run("Select D.LastName + ', ' + D.FirstName From BUILD_FILE..tbCoDoctor D Where DoctorID = 'D002'");
    EXPECT_EQ(nul.rows[0][0], "<null>");
}

// H16: a user function with a three-part name and a blank before its parenthesis.
TEST_F(TsqlTest, ScalarFunctionWithThreePartName)
{
    exec("INSERT INTO build_file.tbCoDoctor VALUES ('D001','CRUZ','JUAN','SANTOS')");
    exec("INSERT INTO patient_data.tbPatient (IDNum, AttendingDr1, AttendingDr5) VALUES ('1234', 'D001', NULL)");
    Result r = run("Select  P.AttendingDr1,Build_File.dbo.fn_GetDoctorsName (P.AttendingDr1) AS AtDr1Name, "
                   "Build_File.dbo.fn_GetDoctorsName (P.AttendingDr5) AS ATDr3Name from  Patient_Data..tbpatient P "
                   "Where P.IDNum = '1234'");
    EXPECT_EQ(r.names, (Names{"AttendingDr1", "AtDr1Name", "ATDr3Name"}));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][1], "CRUZ, JUAN");
    EXPECT_EQ(r.rows[0][2], "");
}

// H17: a LEFT JOIN filtered on the right table behaves as an inner join; an
// unqualified column resolves to the one table that has it.
TEST_F(TsqlTest, LeftJoinFilteredOnRightTable)
{
    exec("INSERT INTO patient_data.tbpatient2 (IDNum) VALUES ('1234'), ('5678')");
    exec("INSERT INTO station.tbOpenCloseTank (IDNum, RefNum, Status) VALUES ('1234','C1',1), ('1234','C2',0)");
    const std::string q = "SELECT A.Idnum, Status FROM PATIENT_DATA..tbpatient2 AS A LEFT OUTER JOIN "
                          "station..tbOpenCloseTank AS B ON A.idnum = B.idnum where A.Idnum = '%' and B.status = 1";
    auto with = [&](const char* id) { return run(std::string(q).replace(q.find('%'), 1, id)); };
    Result r = with("1234");
    EXPECT_EQ(r.names, (Names{"Idnum", "Status"}));
    EXPECT_EQ(r.rows, (Rows{{"1234", "1"}}));
    EXPECT_TRUE(with("5678").rows.empty());
}

// H13 and H18: assignments convert to the column type; UPDATE and DELETE without WHERE.
TEST_F(TsqlTest, UpdateConvertsAssignedValues)
{
    exec("INSERT INTO station.tbOpenCloseTank (IDNum, RefNum, Status) VALUES ('1234','C1043A',1), "
         "('1234','C1043A',0), ('9','C1043A',1)");
    run("Update Station..tbOpenClosetank Set CloseBy = 'E001', status = '0',closingtime = '03/08/2025 05:07:09 PM' "
        "Where IDNum = '1234' and refnum = 'c1043a ' And Status = 1");
    EXPECT_EQ(query("SELECT IDNum, typeof(Status), Status, ClosingTime, CloseBy FROM station.tbOpenCloseTank"),
              (Rows{{"1234", "integer", "0", "2025-03-08 17:07:09.000", "E001"},
                    {"1234", "integer", "0", "<null>", "<null>"},
                    {"9", "integer", "1", "<null>", "<null>"}}));

    exec("INSERT INTO station.tbCCUChargeSlip VALUES (1042, 7)");
    run("Update Station..tbCCUChargeSlip Set ChargeSlip =1043;");
    run("Update Station..tbCCUChargeSlip Set AssessNum =12.5");
    EXPECT_EQ(query("SELECT Chargeslip, AssessNum FROM station.tbCCUChargeSlip"), (Rows{{"1043", "12"}}));
    run("Update Station..tbCCUChargeSlip Set AssessNum = ''");
    EXPECT_EQ(query("SELECT AssessNum FROM station.tbCCUChargeSlip"), (Rows{{"0"}}));
    // ISNULL answers in its first argument's type: '' into an int is 0.
    EXPECT_EQ(run("Select isnull(Status, ''), isnull(ClosingTime, '') from STATION..tbOpenCloseTank where "
                  "IDNum = '9'")
                  .rows,
              (Rows{{"1", "1900-01-01 00:00:00.000"}}));

    exec("INSERT INTO station.tbCCUChargePrint VALUES ('A', 1, 1), ('B', 2, 2)");
    run("Delete  STATION..tbCCUChargePrint");
    EXPECT_TRUE(query("SELECT * FROM station.tbCCUChargePrint").empty());

    // READPAST is taken, alone or with READCOMMITTEDLOCK (which SQL Server
    // wants beside it where the database reads committed rows from
    // snapshots): one session writes at a time here, so no row is locked by
    // another to be skipped. Other hints stay refused.
    for (const char* hints : {"READPAST", "READPAST, READCOMMITTEDLOCK", "READCOMMITTEDLOCK READPAST"}) {
        SCOPED_TRACE(hints);
        const std::string with = std::string(" With (") + hints + ") ";
        exec("DELETE FROM station.tbCCUChargePrint");
        exec("INSERT INTO station.tbCCUChargePrint VALUES ('A', 1, 1), ('B', 2, 2)");
        run("Update STATION..tbCCUChargePrint" + with + "Set Amount = 5 Where ItemID = 'A'");
        EXPECT_EQ(run("Select ItemID From STATION..tbCCUChargePrint" + with + "Where Amount > 1 Order By ItemID").rows,
                  (Rows{{"A"}, {"B"}}));
        run("Delete STATION..tbCCUChargePrint" + with + "Where ItemID = 'B'");
        EXPECT_EQ(query("SELECT ItemID FROM station.tbCCUChargePrint"), (Rows{{"A"}}));
    }
    EXPECT_EQ(errorOf("Delete STATION..tbCCUChargePrint With (ROWLOCK) Where ItemID = 'A'"),
              "Incorrect syntax near 'WITH'.");
    EXPECT_EQ(errorOf("Update STATION..tbCCUChargePrint With (READPAST, ROWLOCK) Set Amount = 1"),
              "Incorrect syntax near 'WITH'.");
    EXPECT_EQ(errorOf("Select ItemID From STATION..tbCCUChargePrint With (NOLOCK)"),
              "The embedded server does not support table hints.");
}

// H19: quoted numbers, a kept trailing blank, GETDATE and HOST_NAME.
TEST_F(TsqlTest, InsertWithServerTimeAndHostName)
{
    run("INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, PostedAmount, CurrentAmount, "
        "AmountAdministered, NurseID, Transdate, Hostname, TransNo) VALUES ('1234','D0001','PARACETAMOL SYRUP "
        "','ml','60','45','.5','E001',GETDATE(),HOST_NAME(),'124')");
    EXPECT_EQ(query("SELECT DrugName, PostedAmount + 0, AmountAdministered, Transdate, Hostname, typeof(TransNo) "
                    "FROM station.tbAdvMedicineQty"),
              (Rows{{"PARACETAMOL SYRUP ", "60", "0.5", "2025-03-08 16:59:59.000", "CCU-WS1", "integer"}}));
    EXPECT_EQ(run("Select 1 From STATION..tbAdvMedicineQty Where DrugName = 'paracetamol syrup'").rows.size(), 1u);
}

// H20: TOP with a constant; status letters compare without case or trailing blanks.
TEST_F(TsqlTest, TopOneConstantAndStatusLetters)
{
    const std::string q = "SELECT TOP 1 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = '1234' AND "
                          "(RECORDSTATUS = 'F' OR RECORDSTATUS = 'P') ";
    struct {
        const char* status;
        size_t rows;
    } cases[] = {{"f", 1}, {"F ", 1}, {" F", 0}, {"S", 0}, {"p", 1}};
    for (const auto& c : cases) {
        exec("DELETE FROM station.TBNURSEDISCHARGENOTICE");
        exec(std::string("INSERT INTO station.TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('1234','")
             + c.status + "'), ('1234','" + c.status + "')");
        Result r = run(q);
        EXPECT_EQ(r.rows.size(), c.rows) << c.status;
        EXPECT_EQ(r.names, (Names{""}));
    }
}

// H12's read-back: NULL, '' and ' ' statuses all equal '' once folded by ISNULL.
TEST_F(TsqlTest, IsnullFoldsNullAndBlankStatus)
{
    exec("INSERT INTO station.tbNurseCommunicationFile (IDNum, RevenueID, ItemID, RequestNum, RecordStatus) VALUES "
         "('1234 ','LB','CBC','R1',NULL), ('1234','LB','CBC','R2',' '), ('1234','LB','CBC','R3','R')");
    Result r = run("Select Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile Where IDNum "
                   "='1234' and RevenueID ='LB' and ItemID = 'cbc' and Isnull(RecordStatus,'') = ''");
    EXPECT_EQ(r.names, (Names{"Requestnum"}));
    EXPECT_EQ(r.rows, (Rows{{"R1"}, {"R2"}}));
}

TEST_F(TsqlTest, StarAliasStarAndSearchedCase)
{
    exec("INSERT INTO patient_data.tbpatient2 VALUES ('1234', 'D1', 'P1')");
    exec("INSERT INTO build_file.tbCoLabExam (LabExamID, IsProcedure, OpenQuantity, MaxQty) VALUES "
         "('CBC', 1, 1, 5), ('FBS', 1, NULL, 5)");
    Result star = run("select * from PATIENT_DATA..tbpatient2");
    EXPECT_EQ(star.names, (Names{"IDNum", "DietID", "PackageID"}));
    Result mixed = run("Select Isnull(A.DietID,'') As DietID, A.* from Patient_data..tbPatient2 A Where A.IDnum "
                       "='1234'");
    EXPECT_EQ(mixed.names, (Names{"DietID", "IDNum", "DietID", "PackageID"}));
    const std::string q = "Select Case            When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 "
                          "then MaxQty            Else 1        End As MaxQty From BUILD_FILE..tbCoLabExam Where "
                          "LabexamID = '%';";
    EXPECT_EQ(run(std::string(q).replace(q.find('%'), 1, "CBC")).rows, (Rows{{"5"}}));
    EXPECT_EQ(run(std::string(q).replace(q.find('%'), 1, "FBS")).rows, (Rows{{"1"}}));
}

TEST_F(TsqlTest, AggregatesLikeAndOrderByBracketedColumn)
{
    exec("INSERT INTO billing.tbBillDailyBill VALUES ('A', 10.5), ('A', 2)");
    EXPECT_EQ(run("Select sum(amount) as amount from Billing..tbBillDailyBill where refnum = 'a'").rows,
              (Rows{{"12.5"}}));
    EXPECT_EQ(run("Select sum(amount) as amount from Billing..tbBillDailyBill where refnum = 'none'").rows,
              (Rows{{"<null>"}}));
    Result count = run("Select count(*) Exams from BILLING..tbBillDailyBill where RefNum = 'x'");
    EXPECT_EQ(count.names, (Names{"Exams"}));
    EXPECT_EQ(count.rows, (Rows{{"0"}}));

    exec("INSERT INTO hemodialysis.tbHemoDialyzer VALUES ('1','Polysulfone  '), ('2','POLY flux'), ('3','Cupro'), "
         "('4','apo')");
    Result like = run("Select DialyzerID AS Code,Description from HEMODIALYSIS..tbHemoDialyzer  where description "
                      "like 'po%'  Order by Description");
    EXPECT_EQ(like.rows, (Rows{{"2", "POLY flux"}, {"1", "Polysulfone  "}}));
    EXPECT_EQ(run("Select 1 from HEMODIALYSIS..tbHemoDialyzer where description like 'polysulfone'").rows.size(), 1u);

    exec("INSERT INTO station.TBPHICSUBDESC VALUES ('I21.9','second',2), ('I21.9','tenth',10), ('I21.9','first',1)");
    EXPECT_EQ(run("SELECT SubDesc as Description FROM STATION..TBPHICSUBDESC WHERE CODE = 'I21.9' ORDER BY [Order]")
                  .rows,
              (Rows{{"first"}, {"second"}, {"tenth"}}));
}

// A stored value's trailing blanks stay in the match: the pattern may ask for
// them, or leave them out.
TEST_F(TsqlTest, LikeKeepsTheTrailingBlanksOfTheValue)
{
    exec("INSERT INTO hemodialysis.tbHemoDialyzer VALUES ('1','xy '), ('2','xy'), ('3','xy  '), ('4','x y')");
    const std::string q = "Select DialyzerID from HEMODIALYSIS..tbHemoDialyzer where description like ";
    EXPECT_EQ(run(q + "'xy ' order by DialyzerID").rows, (Rows{{"1"}, {"3"}}));
    EXPECT_EQ(run(q + "'xy' order by DialyzerID").rows, (Rows{{"1"}, {"2"}, {"3"}}));
    EXPECT_EQ(run(q + "'xy_' order by DialyzerID").rows, (Rows{{"1"}, {"3"}}));
}

TEST_F(TsqlTest, FloatLiteralsWithAnExponent)
{
    EXPECT_EQ(run("Select 1e20 * 2, 2.5E-3, -1E+2 + 1").rows, (Rows{{"2.0e+20", "0.0025", "-99.0"}}));
    EXPECT_EQ(errorOf("Update Station..tbOpenCloseTank Set Status = 1e20"),
              "Arithmetic overflow error converting float to data type int.");
}

// An ORDER BY position or alias names an output column, even one that is a
// number literal: it must not reach SQLite as that number (a position again).
TEST_F(TsqlTest, OrderByPositionOfALiteralColumn)
{
    EXPECT_EQ(run("Select 88-9,886 ORDER BY 2").rows, (Rows{{"79", "886"}}));
    EXPECT_EQ(run("Select 886 ORDER BY 1").rows, (Rows{{"886"}}));
    EXPECT_EQ(run("Select 886 AS n ORDER BY n DESC").rows, (Rows{{"886"}}));
    exec("INSERT INTO station.TBPHICSUBDESC VALUES ('I21.9','b',2), ('I21.9','a',10), ('I21.9','c',1)");
    EXPECT_EQ(run("SELECT 7, SubDesc FROM STATION..TBPHICSUBDESC ORDER BY 1, 2 DESC").rows,
              (Rows{{"7", "c"}, {"7", "b"}, {"7", "a"}}));
    EXPECT_EQ(run("SELECT SubDesc AS d, 3 FROM STATION..TBPHICSUBDESC ORDER BY d").rows,
              (Rows{{"a", "3"}, {"b", "3"}, {"c", "3"}}));
    EXPECT_EQ(errorOf("Select 886 ORDER BY 2"),
              "The ORDER BY position number 2 is out of range of the number of items in the select list.");
}

TEST_F(TsqlTest, CatalogQueryAnswersForTheCurrentDatabase)
{
    exec("INSERT INTO temp.tsql_parameters VALUES ('STATION','sp_Nurse_Save_CreditMemo_CommunicationFile','@a',1,"
         "'varchar'), ('STATION','sp_Nurse_Save_CreditMemo_CommunicationFile','@b',2,'int'), "
         "('BILLING','sp_Nurse_Save_CreditMemo_CommunicationFile','@a',1,'varchar')");
    const std::string q = "select COUNT(1) as ParamCount from information_schema.parameters where "
                          "specific_name='sp_Nurse_Save_CreditMemo_CommunicationFile'";
    Result r = run(q, "STATION");
    EXPECT_EQ(r.names, (Names{"ParamCount"}));
    EXPECT_EQ(r.rows, (Rows{{"2"}}));
    EXPECT_EQ(run(q, "BILLING").rows, (Rows{{"1"}}));
}

TEST_F(TsqlTest, ComparisonsConvertLiteralsToTheColumnType)
{
    exec("INSERT INTO station.tbOpenCloseTank (IDNum, Status, ClosingTime) VALUES ('1', 1, '2025-03-08 09:00:00.000'),"
         " ('2', 0, '2025-03-09 08:00:00.000'), ('3', 1, '2025-03-10 00:00:00.000')");
    EXPECT_EQ(run("select IDNum from STATION..tbOpenCloseTank where status = '1'").rows, (Rows{{"1"}, {"3"}}));
    EXPECT_EQ(run("select IDNum from STATION..tbOpenCloseTank where ClosingTime >= '3/9/2025' order by "
                  "ClosingTime desc")
                  .rows,
              (Rows{{"3"}, {"2"}}));
    EXPECT_EQ(run("select IDNum from STATION..tbOpenCloseTank where ClosingTime < '03/09/2025 08:00:00 AM'").rows,
              (Rows{{"1"}}));
    EXPECT_EQ(run("select IDNum from STATION..tbOpenCloseTank where ClosingTime IS NOT NULL and status <> 0 and "
                  "not (IDNum = '3')")
                  .rows,
              (Rows{{"1"}}));
}

TEST_F(TsqlTest, ConvertStylesAndDateParts)
{
    now = "2025-03-08 17:07:09.123";
    struct {
        const char* expr;
        const char* value;
    } cases[] = {
        {"convert(varchar(10),getdate(),101)", "03/08/2025"},
        {"convert(varchar,getdate(),100)", "Mar  8 2025  5:07PM"},
        {"convert(varchar(30),getdate())", "Mar  8 2025  5:07PM"},
        {"convert(varchar(10),getdate(),103)", "08/03/2025"},
        {"convert(varchar(8),getdate(),108)", "17:07:09"},
        {"convert(varchar(8),getdate(),112)", "20250308"},
        {"convert(varchar(19),getdate(),120)", "2025-03-08 17:07:09"},
        {"convert(varchar(10),getdate(),120)", "2025-03-08"},
        {"convert(varchar(23),getdate(),121)", "2025-03-08 17:07:09.123"},
        {"convert(int, ' 12 ')", "12"},
        {"convert(datetime, '3/8/2025 5:07 PM')", "2025-03-08 17:07:00.000"},
        {"convert(datetime, 45722.5)", "2025-03-08 12:00:00.000"},
        {"convert(datetime, 45722 * 1)", "2025-03-08 00:00:00.000"},
        {"datepart(dw, getdate())", "7"},
        {"datepart(dw, '03/09/2025')", "1"},
        {"datepart(yy, getdate())", "2025"},
        {"datepart(mm, getdate())", "3"},
        {"datepart(dd, getdate())", "8"},
        {"datepart(dy, getdate())", "67"},
        {"datepart(wk, getdate())", "10"},
        {"datepart(hh, getdate())", "17"},
        {"datepart(mi, getdate())", "7"},
        {"datepart(ss, getdate())", "9"},
        {"datepart(ms, getdate())", "123"},
        {"host_name()", "CCU-WS1"},
        {"isnull(null, 'x') + 'y'", "xy"},
        {"- -3 - -2", "5"},
    };
    for (const auto& c : cases) {
        Result r = run(std::string("select ") + c.expr);
        ASSERT_EQ(r.rows.size(), 1u) << c.expr;
        EXPECT_EQ(r.rows[0][0], c.value) << c.expr;
    }
    EXPECT_EQ(errorOf("select convert(varchar(10),getdate(),7)"),
              "7 is not a valid style number when converting from datetime to a character string.");
    // Numbers beyond datetime's range, or beyond any integer, are errors, not made-up values.
    for (const char* text : {"select convert(datetime, 2958464)", "select convert(datetime, -53691)",
                             "select convert(datetime, 99999999999999999999 * 1)"})
        EXPECT_EQ(errorOf(text), "Arithmetic overflow error converting expression to data type datetime.") << text;
    EXPECT_EQ(errorOf("select convert(int, 99999999999999999999 * 1.5)"),
              "Arithmetic overflow error converting expression to data type int.");
    EXPECT_EQ(errorOf("select convert(datetime, '9999-12-31 23:59:59.999')"),
              "Conversion failed when converting date and/or time from character string.");
}

struct BadStatement {
    const char* text;
    const char* message;
};

class StatementErrors : public TsqlTest, public ::testing::WithParamInterface<BadStatement> {};

TEST_P(StatementErrors, FailWithSqlServersMessage)
{
    exec("INSERT INTO station.tbOpenCloseTank (IDNum, RefNum, Status) VALUES ('1234','C1',1)");
    EXPECT_EQ(errorOf(GetParam().text), GetParam().message) << GetParam().text;
    // Nothing was changed by a failed statement.
    EXPECT_EQ(query("SELECT IDNum, RefNum, Status, CloseBy FROM station.tbOpenCloseTank"),
              (Rows{{"1234", "C1", "1", "<null>"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StatementErrors,
    ::testing::Values(
        BadStatement{"select * from STATION..tbNoSuchTable", "Invalid object name 'STATION..tbNoSuchTable'."},
        BadStatement{"select * from NOSUCH..tbNurseSetup", "Invalid object name 'NOSUCH..tbNurseSetup'."},
        BadStatement{"select NoSuchColumn from STATION..tbNurseSetup", "Invalid column name 'NoSuchColumn'."},
        BadStatement{"SELECT IDNum FROM PATIENT_DATA..tbpatient2 A LEFT OUTER JOIN station..tbOpenCloseTank B ON "
                     "A.idnum = B.idnum",
                     "Ambiguous column name 'IDNum'."},
        BadStatement{"SELECT X.IDNum FROM PATIENT_DATA..tbpatient2 A",
                     "The multi-part identifier \"X.IDNum\" could not be bound."},
        BadStatement{"Select 1 from STATION..tbOpenCloseTank where IDNum = 'O'BRIEN'",
                     "Unclosed quotation mark after the character string ''."},
        BadStatement{"Update Station..tbOpenCloseTank Set Status = '12AB'",
                     "Conversion failed when converting the varchar value '12AB' to data type int."},
        BadStatement{"Update Station..tbOpenCloseTank Set ClosingTime = '13/45/2025'",
                     "Conversion failed when converting date and/or time from character string."},
        BadStatement{"Update Station..tbOpenCloseTank Set Status = RefNum",
                     "Conversion failed when converting the varchar value 'C1' to data type int."},
        BadStatement{"Update Station..tbOpenCloseTank Set CloseBy = 'E1', CloseBy = 'E2'",
                     "The column name 'CloseBy' is specified more than once in the SET clause or column list of an "
                     "UPDATE. A column cannot be assigned more than one value in the same clause."},
        BadStatement{"INSERT INTO STATION..tbOpenCloseTank (IDNum, Status) VALUES ('1')",
                     "There are more columns in the INSERT statement than values specified in the VALUES clause. "
                     "The number of values in the VALUES clause must match the number of columns specified in the "
                     "INSERT statement."},
        BadStatement{"INSERT INTO STATION..LaboratoryExams (ExamID) VALUES ('1')",
                     "The embedded server does not support modifying the view STATION..LaboratoryExams."},
        BadStatement{"select distinct IDNum from STATION..tbOpenCloseTank", "The embedded server does not support DISTINCT."},
        BadStatement{"select IDNum from STATION..tbOpenCloseTank where Status in (1,2)",
                     "The embedded server does not support IN."},
        BadStatement{"select IDNum from STATION..tbOpenCloseTank group by IDNum",
                     "The embedded server does not support GROUP BY."},
        BadStatement{"select (select 1) from STATION..tbOpenCloseTank", "The embedded server does not support subqueries."},
        BadStatement{"select len(IDNum) from STATION..tbOpenCloseTank", "The embedded server does not support function len()."},
        BadStatement{"select IDNum, count(*) from STATION..tbOpenCloseTank",
                     "Column 'tbOpenCloseTank.IDNum' is invalid in the select list because it is not contained in "
                     "either an aggregate function or the GROUP BY clause."},
        BadStatement{"select IDNum as N from STATION..tbOpenCloseTank order by N + 'x'", "Invalid column name 'N'."},
        BadStatement{"select IDNum from STATION..tbOpenCloseTank where IDNum",
                     "An expression of non-boolean type specified in a context where a condition is expected."},
        BadStatement{"Delete STATION..tbOpenCloseTank; Delete STATION..tbOpenCloseTank",
                     "A text may hold only one statement."},
        BadStatement{"Delete STATION..tbOpenCloseTank Delete STATION..tbOpenCloseTank",
                     "A text may hold only one statement."}));

} // namespace
} // namespace tsqltest
