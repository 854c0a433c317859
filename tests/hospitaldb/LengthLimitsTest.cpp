// What SQL Server refuses, the server refuses: a text longer than its
// column's declared length stops the statement, which changes nothing.
#include "EngineFixture.h"
#include "hospitaldb/tsql/Catalog.h"
#include "support/QtPrinters.h"
#include <QTemporaryDir>

using namespace enginetest;
using hospitaldb::Server;

namespace {

const QString kTruncated = QStringLiteral("String or binary data would be truncated.");

std::unique_ptr<Server> hospital()
{
    hospitaldb::ServerOptions o;
    o.inMemory = true;
    o.loadDemo = false;
    auto s = std::make_unique<Server>(o);
    s->setFixedClock(QDateTime(QDate(2025, 3, 8), QTime(14, 15, 9)));
    return s;
}

QString text(int n, QChar c = u'x')
{
    return QString(n, c);
}

} // namespace

TEST(LengthLimits, TheCatalogueKeepsEachTextColumnsDeclaredLength)
{
    auto s = hospital();
    EXPECT_EQ(s->columnLength("PATIENT_DATA", "tbDietOrder", "Remarks"), 255);
    EXPECT_EQ(s->columnLength("patient_data", "TBDIETORDER", "extrameal"), 1);
    EXPECT_EQ(s->columnLength("PATIENT_DATA", "tbDietOrder", "IDNum"), 15);
    EXPECT_EQ(s->columnLength("STATION", "tbStationLogs", "Remarks"), 0) << "varchar(max)";
    EXPECT_EQ(s->columnLength("PATIENT_DATA", "tbDietOrder", "OrderDate"), 0);
    EXPECT_EQ(errorOf([&] { s->columnLength("PATIENT_DATA", "tbDietOrder", "Nothing"); }),
              "Invalid column name 'Nothing'.");
    EXPECT_EQ(errorOf([&] { s->columnLength("PATIENT_DATA", "tbNothing", "IDNum"); }),
              "Invalid object name 'PATIENT_DATA..tbNothing'.");
    const auto* t = s->catalog().find("PATIENT_DATA", "tbDietOrder");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->columns.at(5).name, "Remarks");
    EXPECT_EQ(t->columns.at(5).length, 255);
}

TEST(LengthLimits, InsertAndUpdateRefuseALongerText)
{
    auto s = hospital();
    s->execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks, ExtraMeal) VALUES ('A1', '" +
               text(255) + "', 'Y')");
    struct Case {
        const char* what;
        QString statement;
        bool script = false; // SQLite's own text, run as a script
    };
    const std::vector<Case> refused{
        {"insert, one past the length",
         "INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A2', '" + text(256) + "')"},
        {"insert, a 10 000-character remark",
         "INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A2', '" + text(10000) + "')"},
        {"insert, char(1)", "INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, ExtraMeal) VALUES ('A2', 'YY')"},
        {"insert, a built text",
         "INSERT INTO PATIENT_DATA..tbDietOrder (IDNum) VALUES ('A2' + '" + text(14) + "')"},
        {"update", "UPDATE PATIENT_DATA..tbDietOrder SET Remarks = Remarks + '!' WHERE IDNum = 'A1'"},
        {"update, non-blank past the length", "UPDATE PATIENT_DATA..tbDietOrder SET ExtraMeal = 'N ' + 'x'"},
        {"a script's insert of several rows, one too long",
         "INSERT INTO patient_data.tbDietOrder (IDNum, Remarks) SELECT 'A3', 'short' UNION ALL "
         "SELECT IDNum, Remarks || 'x' FROM patient_data.tbDietOrder",
         true},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf([&] {
                      if (c.script)
                          s->runScript(c.statement);
                      else
                          s->execute(c.statement);
                  }),
                  kTruncated);
        EXPECT_EQ(rowsIn(*s, "patient_data.tbDietOrder"), 1) << "the statement had no effect";
        EXPECT_EQ(scalar(*s, "SELECT length(Remarks) || ExtraMeal FROM patient_data.tbDietOrder").toString(),
                  "255Y");
    }
    // What fits is taken; so are trailing blanks past the length, which SQL
    // Server drops without a word.
    EXPECT_EQ(errorOf([&] {
                  s->execute("UPDATE PATIENT_DATA..tbDietOrder SET ExtraMeal = 'N   ', Remarks = 'soft'");
              }),
              "");
    EXPECT_EQ(scalar(*s, "SELECT rtrim(ExtraMeal) || Remarks FROM patient_data.tbDietOrder").toString(),
              "Nsoft");
    EXPECT_EQ(errorOf([&] {
                  s->execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('" +
                             text(15, u'9') + "', '" + text(255, u'\u00e9') + "')");
              }),
              "")
        << "the length counts characters, not bytes";
}

TEST(LengthLimits, TheRefusedStatementLeavesTheTransactionOpen)
{
    auto s = hospital();
    s->beginTransaction();
    s->execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A1', 'first')");
    EXPECT_EQ(errorOf([&] {
                  s->execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A2', '" +
                             text(300) + "')");
              }),
              kTruncated);
    EXPECT_TRUE(s->inTransaction());
    s->commit();
    EXPECT_EQ(rowsIn(*s, "patient_data.tbDietOrder"), 1);
}

// A text longer than a procedure's parameter is cut to the parameter's length;
// a parameter longer than the column the body writes it into is refused
// there, and the whole call is undone.
TEST(LengthLimits, AProcedureBodysWriteRefusesALongerParameter)
{
    auto s = hospital();
    s->execute("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID, DietRemarks) VALUES ('A1', 'REG', 'as "
               "before')");
    EXPECT_EQ(errorOf([&] {
                  s->execute("STATION..Nurse_AppendDiet 'A1','H1','SOFT','03/08/2025 02:15 PM','" +
                             text(10000) + "','NURSE',''");
              }),
              kTruncated);
    EXPECT_EQ(errorOf([&] {
                  using T = db::ParamType;
                  s->executeCommand(
                      "STATION..Nurse_AppendDiet",
                      {{"@IDNum", T::VarChar, 15, "A1"},
                       {"@HospNum", T::VarChar, 15, "H1"},
                       {"@DietID", T::VarChar, 10, "SOFT"},
                       {"@OrderDate", T::DateTime, 0, QDateTime(QDate(2025, 3, 8), QTime(14, 15))},
                       {"@Remarks", T::VarChar, 0, text(256)},
                       {"@UserName", T::VarChar, 100, "NURSE"}});
              }),
              kTruncated);
    EXPECT_EQ(scalar(*s, "SELECT DietID || ' ' || DietRemarks FROM patient_data.tbPatient2").toString(),
              "REG as before");
    EXPECT_EQ(rowsIn(*s, "patient_data.tbDietOrder"), 0);
    EXPECT_EQ(rowsIn(*s, "patient_data.tbPatient2"), 1);

    s->execute("STATION..Nurse_AppendDiet 'A1','H1','SOFT','03/08/2025 02:15 PM','" + text(255) +
               "','NURSE',''");
    EXPECT_EQ(rowsIn(*s, "patient_data.tbDietOrder"), 1);

    // @IDNum is varchar(15): sixteen characters are cut to fifteen on the
    // way in, as SQL Server cuts a parameter, and the body writes those.
    s->execute("STATION..Nurse_AppendDiet '" + text(16, u'1') + "','H1','SOFT','03/08/2025 02:15 PM','ok','NURSE',''");
    EXPECT_EQ(scalar(*s, "SELECT count(*) FROM patient_data.tbDietOrder WHERE IDNum = '" + text(15, u'1') + "'").toInt(),
              1);
}

// The checks follow the tables: a folder's server makes its own (the files
// stay as they are), and a table a script creates gets them at once.
TEST(LengthLimits, EveryServerAndEveryNewTableIsChecked)
{
    QTemporaryDir dir;
    hospitaldb::ServerOptions o;
    o.dataFolder = dir.path();
    o.loadDemo = false;
    Server folder(o);
    EXPECT_EQ(errorOf([&] {
                  folder.execute("INSERT INTO STATION..tbStationLogs (Idnum, Transdate) VALUES ('" +
                                 text(16) + "', GETDATE())");
              }),
              kTruncated);
    EXPECT_EQ(
        scalar(folder, "SELECT count(*) FROM station.sqlite_master WHERE type = 'trigger'").toLongLong(), 0)
        << "nothing of the checks is written into the files";

    auto s = memoryServer();
    EXPECT_EQ(errorOf([&] {
                  s->execute("INSERT INTO STATION..tbEngineFixture (IDNum) VALUES ('" + text(16) + "')");
              }),
              kTruncated);
    s->runScript("DROP TABLE station.tbEngineStrict; CREATE TABLE station.tbEngineStrict (Code varchar(3) "
                 "COLLATE TSQL)");
    EXPECT_EQ(errorOf([&] { s->execute("INSERT INTO STATION..tbEngineStrict (Code) VALUES ('ABCD')"); }),
              kTruncated);
    EXPECT_EQ(errorOf([&] { s->execute("INSERT INTO STATION..tbEngineStrict (Code) VALUES ('ABC')"); }), "");
}

// A NUL character cannot travel in a statement's text: refused, in words a
// nurse can act on.
TEST(LengthLimits, ATextWithANulCharacterIsRefusedInPlainWords)
{
    auto s = hospital();
    const QString remark = QStringLiteral("soft") + QChar(0) + QStringLiteral("diet");
    EXPECT_EQ(
        errorOf([&] {
            s->execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A1', '" + remark +
                       "')");
        }),
        "The text contains a hidden character (a null character, often brought in by pasting from another "
        "program) that cannot be saved. Please type the text again.");
    EXPECT_EQ(rowsIn(*s, "patient_data.tbDietOrder"), 0);
}
