// A commit that does not end as it began: the data folder turns read-only
// under it, or the workstation is killed in the middle of it. What the save
// says, and what the next open makes of the files left behind.
#include "DataFolderFixture.h"
#include "EngineFixture.h"
#include "KillingFileSystem.h"
#include "ReadOnlyFileSystem.h"
#include "support/QtPrinters.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <csignal>
#include <cstring>
#include <unistd.h>

using namespace enginetest;
using hospitaldb::Server;
using hospitaldb::ServerOptions;

namespace {

// What the save of a test wrote, read back: the diet orders, the claim slips
// and the user rights, each table's keys.
QString savedRows(Server& s)
{
    return scalar(s, "SELECT (SELECT group_concat(IDNum, ' ') FROM patient_data.tbDietOrder) || '|' || "
                     "ifnull((SELECT group_concat(IDNum, ' ') FROM billing.tbBillClaimSlip), '') || '|' || "
                     "ifnull((SELECT group_concat(EmployeeID, ' ') FROM station.tbNurseUserRights), '')")
        .toString();
}

} // namespace

// The folder turns read-only after the save wrote its journal and before it
// commits. A save of one database fails as the journal that ends its commit
// cannot be removed (SQLite's SQLITE_IOERR_DELETE, "disk I/O error", which
// keeps no system error);
// one of two, as the super-journal that binds them cannot be created
// (SQLITE_READONLY_DIRECTORY). Both name the folder and what to do, and keep
// nothing of the save once the folder can be written again.
TEST(CommitInterrupted, AFolderThatTurnsReadOnlyBeforeTheCommitIsNamedAndTheSaveIsNotKept)
{
    const struct {
        const char* what;
        std::vector<const char*> save;
        QStringList written; // the journals of the save before its commit
        const char* cause;
    } cases[] = {
        {"a save of one database",
         {"INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A2', 'low salt')"},
         {"PATIENT_DATA.db-journal"},
         "disk I/O error"},
        {"a save of two databases",
         {"INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A2', 'low salt')",
          "INSERT INTO BILLING..tbBillClaimSlip (IDNum, Amount) VALUES ('A2', 150)"},
         {"BILLING.db-journal", "PATIENT_DATA.db-journal"},
         "attempt to write a readonly database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        makeHospital(dir.path());
        const QString refused =
            QStringLiteral("The data folder \"%1\" cannot be written (%2): the workstation's user may not create or "
                           "change files in it. Have the hospital's IT staff give that user the right to change the "
                           "folder and its files, or choose another data folder. The change was not saved.")
                .arg(QDir::toNativeSeparators(QDir(dir.path()).absolutePath()), QLatin1String(c.cause));
        {
            ReadOnlyFileSystem fs;
            Server s(folderOptions(dir.path()));
            s.beginTransaction();
            for (const char* sql : c.save)
                s.execute(QString::fromUtf8(sql));
            ASSERT_EQ(journals(dir.path()), c.written);
            fs.refuseFolder();
            EXPECT_EQ(errorOf([&] { s.commit(); }), refused);
            if (s.inTransaction())
                s.rollback();
            fs.allowFolder();
            EXPECT_EQ(savedRows(s), "A1||");
        }
        Server s(folderOptions(dir.path()));
        EXPECT_EQ(journals(dir.path()), QStringList{});
        EXPECT_EQ(savedRows(s), "A1||");
        s.execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A3', 'npo')");
        EXPECT_EQ(savedRows(s), "A1 A3||");
    }
}


// A save of three databases commits them through one super-journal. Killed at
// each step of that commit, it leaves a folder the next open makes sound: the
// save all there once the super-journal was removed (the commit's point of no
// return), else none of it, and no journal left behind whatever they name.
TEST(CommitInterrupted, AWorkstationKilledInTheMiddleOfACommitLeavesNoSaveHalfDoneAndNoJournal)
{
    // The commit's flushes and removals, in SQLite's order: the super-journal
    // listing the three journals, then each database in turn (its journal
    // with the super-journal's name, the journal's header, the file), then
    // the super-journal's removal, then the journals'.
    const QStringList commit{
        "sync server.db-mj",
        "sync STATION.db-journal", "sync STATION.db-journal", "sync STATION.db",
        "sync PATIENT_DATA.db-journal", "sync PATIENT_DATA.db-journal", "sync PATIENT_DATA.db",
        "sync BILLING.db-journal", "sync BILLING.db-journal", "sync BILLING.db",
        "delete server.db-mj",
        "delete STATION.db-journal", "delete PATIENT_DATA.db-journal", "delete BILLING.db-journal"};
    const struct {
        const char* what;
        int killedAt; // the event of `commit` the kill comes before
        QStringList left;
        const char* rows;
    } cases[] = {
        {"before any database file was written", 1,
         {"BILLING.db-journal dead", "PATIENT_DATA.db-journal dead", "STATION.db-journal dead naming server.db-mj",
          "server.db-mj"},
         "A1||"},
        {"after the first database file was written", 4,
         {"BILLING.db-journal dead", "PATIENT_DATA.db-journal dead naming server.db-mj",
          "STATION.db-journal hot naming server.db-mj", "server.db-mj"},
         "A1||"},
        {"after every database file was written", 10,
         {"BILLING.db-journal hot naming server.db-mj", "PATIENT_DATA.db-journal hot naming server.db-mj",
          "STATION.db-journal hot naming server.db-mj", "server.db-mj"},
         "A1||"},
        {"after the super-journal was removed", 11,
         {"BILLING.db-journal hot naming server.db-mj", "PATIENT_DATA.db-journal hot naming server.db-mj",
          "STATION.db-journal hot naming server.db-mj"},
         "A1 K1|K1|K1"},
    };
    GTEST_FLAG_SET(death_test_style, "fast"); // the child works on this process's folder
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir, logDir;
        makeHospital(dir.path());
        const QString log = logDir.filePath("events");
        EXPECT_EXIT(
            {
                KillingFileSystem fs(commit[c.killedAt].toUtf8(), log);
                Server s(folderOptions(dir.path()));
                s.beginTransaction();
                s.execute("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('K1', '1')");
                s.execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('K1', 'npo')");
                s.execute("INSERT INTO BILLING..tbBillClaimSlip (IDNum, Amount) VALUES ('K1', 150)");
                fs.arm();
                s.commit();
                std::_Exit(0); // not killed: the test fails
            },
            ::testing::KilledBySignal(SIGKILL), "");
        QFile events(log);
        ASSERT_TRUE(events.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(events.readAll()).split('\n', Qt::SkipEmptyParts), commit.mid(0, c.killedAt + 1));
        EXPECT_EQ(leftBehind(dir.path()), c.left);

        Server s(folderOptions(dir.path()));
        EXPECT_EQ(journals(dir.path()), QStringList{});
        EXPECT_EQ(savedRows(s), c.rows);
        EXPECT_EQ(scalar(s, "PRAGMA station.integrity_check").toString(), "ok");
        s.execute("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('K2', '2')");
        EXPECT_EQ(scalar(s, "SELECT group_concat(EmployeeID, ' ') FROM station.tbNurseUserRights").toString(),
                  QString(c.rows).endsWith("K1") ? "K1 K2" : "K2");
        EXPECT_EQ(journals(dir.path()), QStringList{});
    }
}
