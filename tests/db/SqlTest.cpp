// SQL text built from values: the program's own texts for ordinary values,
// and nothing that can change the statement for any other value.
#include "DbFixture.h"
#include "db/Error.h"
#include "db/Sql.h"
#include <cmath>
#include <limits>

TEST(Sql, CallTextsAsTheProgramSendsThem)
{
    const struct {
        QString actual, expected;
    } cases[] = {
        {sql::call("STATION..Nurse_CheckExamStatus", {"1234", "CBC", "LB"}), "STATION..Nurse_CheckExamStatus '1234','CBC','LB'"},
        {sql::call("STATION..sp_Nurse_Get_CMRemarks", {2}), "STATION..sp_Nurse_Get_CMRemarks 2"},
        {sql::call("STATION..sp_CCU_ChargingCodes", {}), "STATION..sp_CCU_ChargingCodes"},
        {sql::call("STATION..sp_Nurse_Update_PatientMedicines", {123, 0, sql::Arg::null(), "E001"}),
         "STATION..sp_Nurse_Update_PatientMedicines 123,0,NULL,'E001'"},
        {sql::call("STATION..x", {1250.5, 2.0, -150LL, 33.3333333333333, 0.1 + 0.2}), "STATION..x 1250.5,2,-150,33.3333333333333,0.3"},
        {sql::call("STATION..x", {QStringLiteral("O'BRIEN"), "", " ", "DELA CRUZ, JUAN"}), "STATION..x 'O''BRIEN','',' ','DELA CRUZ, JUAN'"},
        {sql::call("STATION..x", std::vector<sql::Arg>{"a", 1}), "STATION..x 'a',1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(Sql, BareValuesPassOnlyWhenTheyAreOneValue)
{
    const struct {
        const char* raw;
        const char* sent;
    } cases[] = {
        // Numbers, keywords and identifier-like words go as they stand.
        {"0", "0"}, {"-2", "-2"}, {".50", ".50"}, {"12.", "12."}, {"1250.5", "1250.5"},
        {"False", "False"}, {"True", "True"}, {"NULL", "NULL"}, {"T12", "T12"},
        // An empty value stays empty: the server rejects it as a syntax error.
        {"", ""},
        // Anything else is quoted, so it can only be a text value.
        {"12-A", "'12-A'"}, {"T 12", "'T 12'"}, {".", "'.'"}, {"1,2", "'1,2'"},
        {"1; DROP TABLE x", "'1; DROP TABLE x'"}, {"0 OR 1=1", "'0 OR 1=1'"},
        {"x'--", "'x''--'"}, {"COMMIT", "'COMMIT'"}, {"drop", "'drop'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sql::Arg::bare(QString::fromUtf8(c.raw)).text, QString::fromUtf8(c.sent)) << c.raw;
}

TEST(Sql, NumbersThatAreNotNumbersAreRefused)
{
    EXPECT_THROW(sql::Arg(std::nan("")), db::Error);
    EXPECT_THROW(sql::Arg(std::numeric_limits<double>::infinity()), db::Error);
}

class HostileValues : public DbTest {};

TEST_F(HostileValues, StoredAndReadBackVerbatim)
{
    const QString cases[] = {
        QStringLiteral("PATIENT'S OWN MEDS"),
        QStringLiteral("''"),
        QStringLiteral("'"),
        QStringLiteral("'; DROP TABLE x; --"),
        QStringLiteral("x'); DELETE STATION..tbStationLogs; --"),
        QStringLiteral("HE DIDN`T EAT"),
        QString::fromUtf8("Se\xc3\xb1or \xe6\x82\xa3\xe8\x80\x85 \xf0\x9f\x92\x8a \xd0\x9f\xd0\xb0\xd1\x86\xd0\xb8\xd0\xb5\xd0\xbd\xd1\x82"),
        QString(10000, QLatin1Char('x')) + QStringLiteral("'end"),
        QStringLiteral("trailing blanks   "),
        QStringLiteral("   leading blanks"),
        QStringLiteral("line one\r\nline two\r\n"),
        QStringLiteral("{\\rtf1\\ansi \\par }"),
        QStringLiteral("100% [a-z]_ \"quoted\" ;:,()#"),
        QStringLiteral("/* not a comment */ -- nor this"),
    };
    int n = 0;
    for (const QString& value : cases) {
        SCOPED_TRACE(value.left(40).toStdString());
        const QString id = QStringLiteral("H%1").arg(++n);
        conn.execute(QStringLiteral("Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) Values(")
                     + sql::quote(id) + QStringLiteral(",GetDate(), ") + sql::quote(value)
                     + QStringLiteral(",'E001',Host_Name(),'CCU')"));
        // As stored, byte for byte.
        EXPECT_EQ(raw(QStringLiteral("SELECT Remarks FROM station.tbStationLogs WHERE Idnum = '%1'").arg(id)).toString(), value);
        // As the program reads it back, and found again by the same quoted value.
        db::Recordset rs = conn.open(QStringLiteral("Select Remarks from STATION..tbStationLogs Where Remarks = ")
                                     + sql::quote(value) + QStringLiteral(" and Idnum = ") + sql::quote(id));
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs[QStringLiteral("Remarks")].text(), value);
    }
    EXPECT_EQ(rawCount(QStringLiteral("station.tbStationLogs")), n);
}
