// The hospital's master data as the client reads it: the doctor-name function, the exam
// catalogue views, joins that name columns without a table alias, and the demo hospital.
#include "hospitaldb/procedures/StandInScripts.h"
#include "EngineFixture.h"
#include "components/modEncryption.h"
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <sqlite3.h>
#include <QTemporaryDir>

using namespace enginetest;

namespace {

QString text(const db::ResultSet& r, int row, int col)
{
    return r.rows.at(size_t(row)).at(size_t(col)).toString();
}

class HospitalDataTest : public EngineTest {
protected:
    void SetUp() override
    {
        server->runScript(QStringLiteral(R"sql(
INSERT INTO build_file.tbCoDoctor (DoctorID, Lastname, Firstname, Middlename) VALUES
 ('D001', 'CRUZ', 'JUAN', 'SANTOS'), ('D002', 'REYES', 'ANA', NULL);
INSERT INTO patient_data.tbPatient (IDNum, HospNum, AccountNum, AccountNumII, AttendingDr1, AttendingDr2,
    AttendingDr5, AttendingDr6, AttendingDr7, AdmittingDr, ReferringDr)
VALUES ('1234', 'H1', 'C01', 'H1', 'D001', 'd001  ', 'D002', '', NULL, 'XX9', NULL);
)sql"));
    }
};

TEST_F(HospitalDataTest, DoctorsNameFunctionGivesNameOrEmptyText)
{
    const db::ResultSet r = server->execute(QStringLiteral(
        "Select  P.AttendingDr1,P.AttendingDr2,P.AttendingDr5,P.AttendingDr6, P.AttendingDr7,P.AdmittingDr,"
        "P.ReferringDr,Build_File.dbo.fn_GetDoctorsName (P.AttendingDr1) AS AtDr1Name, "
        "Build_File.dbo.fn_GetDoctorsName (P.AttendingDr2) AS AtDr2Name,"
        "Build_File.dbo.fn_GetDoctorsName (P.AttendingDr5) AS ATDr3Name, "
        "Build_File.dbo.fn_GetDoctorsName (P.AttendingDr6) AS AtDr4Name,"
        "Build_File.dbo.fn_GetDoctorsName (P.AttendingDr7) AS AtDr5Name, "
        "Build_File.dbo.fn_GetDoctorsName (P.AdmittingDr) AS AdmDRName,"
        "Build_File.dbo.fn_GetDoctorsName (P.ReferringDr) AS RefDRName from  Patient_Data..tbpatient P "
        "Where P.IDNum = '1234'"));
    ASSERT_EQ(r.rows.size(), 1u);
    const struct { int col; const char* name; } cases[] = {
        {7, "CRUZ, JUAN SANTOS"}, // full name
        {8, "CRUZ, JUAN SANTOS"}, // code stored in another case with trailing blanks
        {9, "REYES, ANA"},        // no middle name: no trailing blank
        {10, ""},                 // empty code
        {11, ""},                 // Null code: empty text, never Null
        {12, ""},                 // unknown code
    };
    for (const auto& c : cases) {
        const QVariant v = r.rows[0].at(size_t(c.col));
        EXPECT_FALSE(v.isNull()) << c.col;
        EXPECT_EQ(v.toString(), QString::fromLatin1(c.name)) << c.col;
    }
}

TEST_F(HospitalDataTest, CatalogueViewsGiveTheColumnsTheRequestTabReads)
{
    server->runScript(QStringLiteral(R"sql(
INSERT INTO build_file.tbCoLabExam (LabexamID, LabExam, SectionCode, Status, Common) VALUES ('CBC', 'COMPLETE BLOOD COUNT', 'HEM', 'A', 'Y');
INSERT INTO build_file.tbCoRTSExam (RTSExamID, RTSExam, Status) VALUES ('NEB', 'NEBULIZATION', 'A');
INSERT INTO build_file.tbCoRevenueCode (RevenueID, Revenue, IsOtherDepartment) VALUES ('PA', 'Pulmonary', 1), ('PH', 'Pharmacy', 0);
)sql"));
    const db::ResultSet lab = server->execute(QStringLiteral("STATION..LaboratoryExams"));
    ASSERT_EQ(lab.rows.size(), 1u);
    QStringList names;
    for (const db::Column& c : lab.columns)
        names << c.name;
    EXPECT_EQ(names, (QStringList{"Code", "Description", "Status", "Common", "sectioncode"}));
    EXPECT_EQ(text(lab, 0, 4), QStringLiteral("HEM"));

    const db::ResultSet rts = server->execute(QStringLiteral("STATION..RTSExams"));
    ASSERT_EQ(rts.rows.size(), 1u);
    EXPECT_EQ(text(rts, 0, 0), QStringLiteral("NEB"));

    // Only the departments listed under Other Departments, as name and code.
    const db::ResultSet others = server->execute(QStringLiteral("STATION..OtherExams"));
    ASSERT_EQ(others.rows.size(), 1u);
    EXPECT_EQ(others.columns.at(0).name, QStringLiteral("ItemName"));
    EXPECT_EQ(text(others, 0, 0), QStringLiteral("Pulmonary"));
    EXPECT_EQ(text(others, 0, 1), QStringLiteral("PA"));
}

// These statements name HospNum, AccountNumII, TankNum and TransDate without an alias: the
// master tables they join must not hold columns of those names.
TEST_F(HospitalDataTest, JoinsWithUnqualifiedColumnsAreNotAmbiguous)
{
    server->runScript(QStringLiteral(R"sql(
INSERT INTO build_file.TBCOCOMPANY (ACCOUNTNUM, COMPANY) VALUES ('C01', 'GOLDEN SHIELD');
INSERT INTO build_file.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, IsOpenCLose) VALUES ('OX02', 'OXYGEN TANK', 'OX', '0');
INSERT INTO inventory.tbCSROxygen (ItemID, TankNum, TransDate, InitialR, LastR) VALUES
 ('OX02', 'T12', '2025-03-07 08:00:00.000', 2000, 1500), ('OX02', 'T12', '2025-03-08 08:00:00.000', 1500, 900);
)sql"));
    const db::ResultSet first = server->execute(QStringLiteral(
        "Select isnull(HospNum,'') as HospNum,isnull(P.AccountNum,'') as AccountNum, ISNULL(C.COMPANY,'') as CompanyName  "
        "From PATIENT_DATA..tbpatient P  LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUM  Where Idnum = '1234'"));
    ASSERT_EQ(first.rows.size(), 1u);
    EXPECT_EQ(text(first, 0, 2), QStringLiteral("GOLDEN SHIELD"));

    const db::ResultSet second = server->execute(QStringLiteral(
        "Select isnull(HospNum,'') as HospNum,isnull(AccountNumII,'') as AccountNum, ISNULL(C.COMPANY,'') as CompanyName  "
        "From PATIENT_DATA..tbpatient P  LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUMII  Where Idnum = '1234'"));
    ASSERT_EQ(second.rows.size(), 1u);
    EXPECT_EQ(text(second, 0, 1), QStringLiteral("H1"));

    const db::ResultSet tank = server->execute(QStringLiteral(
        "SELECT top 1 CSR.*,OT.OTHERREVENUE AS ITEMNAME From INVENTORY..tbCSROxygen CSR LEFT OUTER JOIN "
        "BUILD_FILE..TBCOOTHERREVENUE OT ON OT.OTHERREVENUEID = CSR.ITEMID WHERE TankNum = 'T12' ORDER BY TransDate DESC"));
    ASSERT_EQ(tank.rows.size(), 1u);
    int lastR = -1;
    for (size_t i = 0; i < tank.columns.size(); ++i)
        if (tank.columns[i].name.compare(QLatin1String("LastR"), Qt::CaseInsensitive) == 0)
            lastR = int(i);
    ASSERT_GE(lastR, 0);
    EXPECT_DOUBLE_EQ(tank.rows[0].at(size_t(lastR)).toDouble(), 900.0); // the latest reading
}

// The demo hospital, created once in a data folder of its own.
class DemoHospitalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        hospitaldb::ServerOptions o;
        o.dataFolder = folder->path();
        o.loadDemo = true;
        demo = new hospitaldb::Server(o);
    }
    static void TearDownTestSuite()
    {
        delete demo;
        delete folder;
    }
    static inline QTemporaryDir* folder = nullptr;
    static inline hospitaldb::Server* demo = nullptr;
};

TEST_F(DemoHospitalTest, DemoUsersSignOnWithTheirCodes)
{
    const struct { const char* id; const char* code; const char* station; bool accepted; } cases[] = {
        {"ADMIN", "admin", "CCU", true},
        {"ADMIN", "admin", "ACSU", true}, // station ALL
        {"NURSE1", "nurse1", "CCU", true},
        {"CLERK1", "clerk1", "CCU", true},
        {"NURSE1", "nurse2", "CCU", false},
        {"NURSE1", "nurse1", "ACSU", false},
    };
    for (const auto& c : cases) {
        const QString encoded = CryptAccessCode(QStringLiteral("E"), QString::fromLatin1(AccessCodeKey),
                                                QString::fromLatin1(c.code)).trimmed();
        const db::ResultSet r = demo->execute(QStringLiteral("Station..sp_Check_User_Department_Access '%1','%2','%3'")
                                                  .arg(QLatin1String(c.id), encoded, QLatin1String(c.station)));
        EXPECT_EQ(!r.rows.empty(), c.accepted) << c.id << " " << c.station;
    }
}

TEST_F(DemoHospitalTest, RightsOfTheDemoUsers)
{
    const db::ResultSet r = demo->execute(QStringLiteral(
        "SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = 'NURSE1'"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(text(r, 0, 0), QStringLiteral("|1|2|3|6|8|10|11|12|16"));
}

// Every catalogue row must fit the fixed-position entry of the request tab lists.
TEST_F(DemoHospitalTest, CatalogueRowsFitTheRequestTabEntries)
{
    for (const char* view : {"LaboratoryExams", "XrayExams", "UltraExams", "PTExams", "CTExams", "RTSExams",
                             "AudioExams", "HSExams", "NuclearExams", "NeuroExams"}) {
        const db::ResultSet r = demo->execute(QStringLiteral("STATION..") + QLatin1String(view));
        EXPECT_FALSE(r.rows.empty()) << view;
        for (size_t i = 0; i < r.rows.size(); ++i) {
            EXPECT_LE(text(r, int(i), 0).size(), 4) << view << " " << text(r, int(i), 0).toStdString();
            EXPECT_FALSE(text(r, int(i), 1).trimmed().isEmpty()) << view;
            if (qstrcmp(view, "LaboratoryExams") == 0)
                EXPECT_LE(text(r, int(i), 4).trimmed().size(), 3);
        }
    }
}

TEST_F(DemoHospitalTest, UnitHasPatientsAndPricedCatalogues)
{
    const db::ResultSet admitted = demo->execute(QStringLiteral(
        "Select count(*) as N From PATIENT_DATA..tbPatient Where StationID = 'CCU' and DischargeDate is null"));
    EXPECT_GE(admitted.rows.at(0).at(0).toInt(), 15);
    const db::ResultSet price = demo->execute(QStringLiteral(
        "Select CtExamID as Code ,rateF as Amount From Build_FIle..tbCoCTExam where CtExamid ='CTHP'"));
    ASSERT_EQ(price.rows.size(), 1u);
    EXPECT_GT(price.rows[0].at(1).toDouble(), 0.0);
    const db::ResultSet fee = demo->execute(QStringLiteral(
        "Select Description,Amount from BUILD_FILE..tbCoDoctorBill Where DoctorID ='D001' and Status = 1 and Amount >0 Order By Description"));
    EXPECT_FALSE(fee.rows.empty());
}

// The ICD-10 master list: the cardiac and cerebrovascular chapters with their
// categories, and every code that has a case rate.
TEST_F(DemoHospitalTest, TheIcdListHoldsTheCirculatoryChapterAndEveryCaseRateCode)
{
    const db::ResultSet r = demo->execute(QStringLiteral("SELECT code, Description FROM BUILD_FILE..tbicddiagmain"));
    QMap<QString, QString> title;
    for (size_t i = 0; i < r.rows.size(); ++i)
        title.insert(text(r, int(i), 0), text(r, int(i), 1));
    EXPECT_GE(title.size(), 300);
    EXPECT_EQ(title.value("I21"), "Acute myocardial infarction");
    EXPECT_EQ(title.value("I21.4"), "Acute subendocardial myocardial infarction");
    EXPECT_EQ(title.value("I50.0"), "Congestive heart failure");
    EXPECT_EQ(title.value("I61.3"), "Intracerebral haemorrhage in brain stem");
    EXPECT_EQ(title.value("I63.4"), "Cerebral infarction due to embolism of cerebral arteries");
    EXPECT_EQ(title.value("G45.9"), "Transient cerebral ischaemic attack, unspecified");
    const db::ResultSet rates = demo->execute(QStringLiteral("SELECT ICDCode FROM MEDICARE..tbMed_MedicalCaseRates"));
    ASSERT_FALSE(rates.rows.empty());
    for (size_t i = 0; i < rates.rows.size(); ++i)
        EXPECT_TRUE(title.contains(text(rates, int(i), 0))) << text(rates, int(i), 0).toStdString();
}

// Cross-database reads of the workspace find the demo rows they belong to.
TEST_F(DemoHospitalTest, WorkspaceJoinsFindTheirMasterRows)
{
    const db::ResultSet us = demo->execute(QStringLiteral(
        "Select Isnull(E.FormType,'') As FormType,U.* From Radiology..tbUlResult U  Inner Join Build_File..tbcoUltraExam E "
        "On U.ItemCode = E.UltraExamID  Where U.Requestnum ='880118'"));
    ASSERT_EQ(us.rows.size(), 1u);
    EXPECT_EQ(text(us, 0, 0), QStringLiteral("A"));

    const db::ResultSet diet = demo->execute(QStringLiteral(
        "SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 LEFT OUTER JOIN "
        "BUILD_FILE..tbCoDiet AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID where tbpatient2.Idnum = '2510231'"));
    ASSERT_EQ(diet.rows.size(), 1u);
    EXPECT_FALSE(text(diet, 0, 0).isEmpty());

    const db::ResultSet guarantor = demo->execute(QStringLiteral(
        "Select isnull(HospNum,'') as HospNum,isnull(P.AccountNum,'') as AccountNum, ISNULL(C.COMPANY,'') as CompanyName  "
        "From PATIENT_DATA..tbpatient P  LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUM  Where Idnum = '2510233'"));
    ASSERT_EQ(guarantor.rows.size(), 1u);
    EXPECT_FALSE(text(guarantor, 0, 2).isEmpty());
}

} // namespace

// Every SQLite body of a hospital procedure's stand-in reads only objects that
// exist: a view renamed or gone breaks a procedure no window may call today.
TEST(StandInBodies, EveryStatementPreparesOnTheServersSchema)
{
    hospitaldb::ServerOptions options;
    options.inMemory = true;
    hospitaldb::Server server(options);
    QStringList broken;
    QDirIterator it(QStringLiteral(":/hospitaldb/procedures"), {QStringLiteral("*.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray body = file.readAll();
        // A body written in T-SQL is compiled, and checked, when the server opens.
        if (hospitaldb::isScriptStandIn(QString::fromUtf8(body)))
            continue;
        const char* tail = body.constData();
        while (tail && *tail) {
            sqlite3_stmt* st = nullptr;
            const char* next = nullptr;
            if (sqlite3_prepare_v2(server.handle(), tail, -1, &st, &next) != SQLITE_OK) {
                broken << path + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(server.handle()));
                sqlite3_finalize(st);
                break;
            }
            sqlite3_finalize(st);
            tail = next;
        }
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u'\n').toStdString();
}
