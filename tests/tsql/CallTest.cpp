// Procedure calls without EXEC, object names alone, USE: what the server is told to run.
#include "FakeCatalog.h"
#include "hospitaldb/tsql/Translator.h"

#include <gtest/gtest.h>

using namespace hospitaldb::tsql;
using tsqltest::hospitalCatalog;

namespace {

Translation tr(const std::string& text, const std::string& db = "STATION")
{
    return translate(text, hospitalCatalog(), db);
}

std::string describe(const std::vector<Argument>& args)
{
    std::string s;
    for (const Argument& a : args) {
        if (!s.empty())
            s += '|';
        switch (a.kind) {
        case Argument::Kind::Text: s += "T:" + a.text; break;
        case Argument::Kind::Number: s += "N:" + a.text; break;
        case Argument::Kind::Null: s += "NULL"; break;
        case Argument::Kind::Word: s += "W:" + a.text; break;
        }
    }
    return s;
}

struct CallCase {
    const char* text;
    const char* procedure;
    const char* arguments;
};

class CallArguments : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallArguments, BindsPositionally)
{
    const CallCase& c = GetParam();
    Translation t = tr(c.text);
    ASSERT_EQ(t.kind, Translation::Kind::Call) << c.text;
    EXPECT_EQ(t.database + ".." + t.procedure, c.procedure);
    EXPECT_EQ(describe(t.arguments), c.arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CallArguments,
    ::testing::Values(
        // blank after the dots, two blanks before the arguments, untrimmed value
        CallCase{"STATION.. sp_Get_Recievable_CCUPatient  'A','','','1234  '", "STATION..sp_Get_Recievable_CCUPatient",
                 "T:A|T:|T:|T:1234  "},
        // leading blank; colons, commas and a back-quote inside one value
        CallCase{" STATION..sp_Save_Station_Logs '1234','OLDDIET:REG OLDREMARKS:no salt, low fat "
                 "NEWDIET:SOFT NEWREMARKS:patient`s request','E001','CCU'",
                 "STATION..sp_Save_Station_Logs",
                 "T:1234|T:OLDDIET:REG OLDREMARKS:no salt, low fat NEWDIET:SOFT NEWREMARKS:patient`s "
                 "request|T:E001|T:CCU"},
        // bare False, bare number, trailing semicolon
        CallCase{"STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet '1234','Rest for one week.',"
                 "'Paracetamol 500 mg every 6 hours','E001','E001','Dr. Cruz','1 week',False,0;",
                 "STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet",
                 "T:1234|T:Rest for one week.|T:Paracetamol 500 mg every 6 hours|T:E001|T:E001|T:Dr. Cruz|T:1 "
                 "week|W:False|N:0"},
        // an identifier-like bare word
        CallCase{"STATION..sp_Save_Oxygen_Monitoring '1234','C1043A','OX01',2000,1750,'250','100',T12,'E001','CCU'",
                 "STATION..sp_Save_Oxygen_Monitoring",
                 "T:1234|T:C1043A|T:OX01|N:2000|N:1750|T:250|T:100|W:T12|T:E001|T:CCU"},
        // bare NULL and numbers first
        CallCase{"STATION..sp_Nurse_Update_PatientMedicines 123,0,Null,'E001'",
                 "STATION..sp_Nurse_Update_PatientMedicines", "N:123|N:0|NULL|T:E001"},
        // one argument fewer than declared, a number with a leading point, a negative one
        CallCase{"STATION..sp_Nurse_Save_CreditMemo_CommunicationFile '000123','1234','PC','D0001',2,-1,.50,"
                 "'C1043A','CM0001','','E001', 'CCU'",
                 "STATION..sp_Nurse_Save_CreditMemo_CommunicationFile",
                 "T:000123|T:1234|T:PC|T:D0001|N:2|N:-1|N:.50|T:C1043A|T:CM0001|T:|T:E001|T:CCU"},
        // doubled apostrophe, DB.dbo.proc, any case of the database
        CallCase{"Inventory.dbo.Drug_ListPostedDrugs 'O''BRIEN','3','D0001',12.", "INVENTORY..Drug_ListPostedDrugs",
                 "T:O'BRIEN|T:3|T:D0001|N:12."},
        // unprefixed: the current database; a lone procedure name calls it without arguments
        CallCase{"Nurse_GetXray '000123'", "STATION..Nurse_GetXray", "T:000123"},
        CallCase{"sTATION..sp_CCU_ChargingCodes ", "STATION..sp_CCU_ChargingCodes", ""}));

TEST(ObjectAlone, TableOrViewIsReadWholeProcedureIsCalled)
{
    Translation view = tr("STATION..LaboratoryExams");
    ASSERT_EQ(view.kind, Translation::Kind::Select);
    ASSERT_EQ(view.columns.size(), 3u);
    EXPECT_EQ(view.columns[0].name, "ExamID");
    EXPECT_EQ(view.columns[2].type, SqlType::Decimal);
    EXPECT_NE(view.sqlite.find("temp.\"station$LaboratoryExams\""), std::string::npos);

    Translation proc = tr("STATION..sp_CCU_ChargingCodes;");
    EXPECT_EQ(proc.kind, Translation::Kind::Call);
    EXPECT_TRUE(proc.arguments.empty());
}

TEST(Use, ChangesDatabaseAndRejectsUnknownOnes)
{
    Translation t = tr("USE station");
    EXPECT_EQ(t.kind, Translation::Kind::Use);
    EXPECT_EQ(t.database, "STATION");
    try {
        tr("USE NOSUCHDB");
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Database 'NOSUCHDB' does not exist. Make sure that the name is entered correctly.");
    }
    // Unprefixed names follow the current database.
    EXPECT_EQ(tr("tbCoDoctor", "BUILD_FILE").kind, Translation::Kind::Select);
    EXPECT_THROW(tr("tbCoDoctor", "STATION"), Error);
}

struct BadCall {
    const char* text;
    const char* message;
};

class CallErrors : public ::testing::TestWithParam<BadCall> {};

TEST_P(CallErrors, AreReportedNotRepaired)
{
    try {
        Translation t = tr(GetParam().text);
        FAIL() << GetParam().text << " translated to kind " << static_cast<int>(t.kind);
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message) << GetParam().text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CallErrors,
    ::testing::Values(
        BadCall{"STATION..sp_Save_Oxygen_Monitoring '1234','C1043A','OX01',2000,1750,'250','100',,'E001','CCU'",
                "Incorrect syntax near ','."},
        BadCall{"STATION..Nurse_GetXray .", "Incorrect syntax near '.'."},
        BadCall{"STATION..Nurse_GetXray 12-A", "Incorrect syntax near '-'."},
        BadCall{"STATION..Nurse_GetXray T 12", "Incorrect syntax near '12'."},
        BadCall{"STATION..Nurse_GetXray '1234',", "Incorrect syntax near ','."},
        BadCall{"STATION..Nurse_GetXray 'O'BRIEN'", "Unclosed quotation mark after the character string ''."},
        BadCall{"STATION..Nurse_GetXray 'abc", "Unclosed quotation mark after the character string 'abc'."},
        BadCall{"STATION..sp_NoSuchProc '1'", "Could not find stored procedure 'STATION..sp_NoSuchProc'."},
        BadCall{"NOSUCHDB..sp_CCU_ChargingCodes", "Could not find stored procedure 'NOSUCHDB..sp_CCU_ChargingCodes'."},
        BadCall{"STATION..tbNurseSetup '1'", "Could not find stored procedure 'STATION..tbNurseSetup'."},
        BadCall{"EXEC STATION..Nurse_GetXray '1'",
                "The embedded server does not support EXEC (procedures are called by name alone)."},
        BadCall{"STATION..Nurse_GetXray @id", "The embedded server does not support variables as procedure arguments."},
        BadCall{"STATION..Nurse_GetXray '1'; STATION..Nurse_GetXray '2'", "A text may hold only one statement."},
        BadCall{"   ", "The statement is empty."}));

} // namespace
