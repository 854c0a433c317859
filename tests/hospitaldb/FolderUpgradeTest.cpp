// Opening a data folder of the last version, which indexed its names under an
// earlier order of the collation: a file it may only read, and keys that the
// current order takes as the same.
#include "hospitaldb/tsql/Conversions.h"
#include "DataFolderFixture.h"
#include "EngineFixture.h"
#include "KillingFileSystem.h"
#include "ReadOnlyFileSystem.h"
#include "support/QtPrinters.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <csignal>
#include <thread>

using namespace enginetest;
using hospitaldb::Server;
using hospitaldb::ServerOptions;

namespace {

// The last version's order: letter case folded in ASCII and Latin-1 only, so
// that Š and š, Ž and ž, Œ and œ, Ÿ and ÿ were letters of their own; else by
// code point.
int lastVersionOrder(void*, int n1, const void* s1, int n2, const void* s2)
{
    auto folded = [](const void* s, int n) {
        QString text = QString::fromUtf8(static_cast<const char*>(s), n);
        for (QChar& c : text)
            if ((c >= u'A' && c <= u'Z') || (c.unicode() >= 0xC0 && c.unicode() <= 0xDE && c.unicode() != 0xD7))
                c = QChar(c.unicode() + 32);
        return text;
    };
    return folded(s1, n1).compare(folded(s2, n2));
}

// Runs `sql` on a database file of the folder as the last version would.
void asLastVersion(const QString& file, const char* sql)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
    sqlite3_create_collation(raw, "TSQL", SQLITE_UTF8, nullptr, &lastVersionOrder);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
    sqlite3_close(raw);
}

const QString kLongest = QStringLiteral("L").repeated(50) + QStringLiteral(", ") + QStringLiteral("F").repeated(50)
                         + QLatin1Char(' ') + QStringLiteral("M").repeated(50);

// The census staging table's two name columns as the folder's file declares them.
QString censusWidths(const QString& folder)
{
    sqlite3* raw = nullptr;
    QStringList types;
    if (sqlite3_open_v2(QDir(folder).filePath("PATIENT_DATA.db").toUtf8().constData(), &raw, SQLITE_OPEN_READONLY,
                        nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT name || ' ' || type FROM pragma_table_info('tbCensusByStation') "
                           "WHERE name IN ('PatientName', 'AttendingDoctor') ORDER BY cid",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            types << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return types.join(", ");
}

// A folder as the last version left it: every file indexed under its order,
// and the census staging table's names 100 characters wide, with a patient of
// that width staged.
void makeLastVersionFolder(const QString& folder)
{
    {
        Server s(folderOptions(folder));
        s.execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A1', 'soft diet')");
        s.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCensusByStation (StationID, IDNum, PatientName, "
                                 "AttendingDoctor) VALUES ('CCU', 'A0', '%1', '%2')")
                      .arg(QStringLiteral("P").repeated(100), QStringLiteral("D").repeated(100)));
    }
    for (const QString& file : QDir(folder).entryList({"*.db"}, QDir::Files))
        if (file != "server.db")
            // The last version left no stamp of its schema in the files.
            asLastVersion(QDir(folder).filePath(file), "REINDEX TSQL; PRAGMA user_version = 0; PRAGMA application_id = 0");
    // The last version's text of the table, but for the two widths.
    asLastVersion(QDir(folder).filePath("PATIENT_DATA.db"),
                  "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'varchar(153)', "
                  "'varchar(100)') WHERE name = 'tbCensusByStation'; PRAGMA writable_schema = OFF");
    ASSERT_EQ(censusWidths(folder), "PatientName varchar(100), AttendingDoctor varchar(100)");
}

// The census rows as the server reads them: ID, the names' lengths, host.
QString censusRows(Server& s)
{
    return scalar(s, "SELECT group_concat(IDNum || ' ' || length(PatientName) || ' ' || length(AttendingDoctor) || ' ' "
                     "|| StationID, '; ') FROM (SELECT * FROM patient_data.tbCensusByStation ORDER BY IDNum)")
        .toString();
}

// The indexes of the charge-slip staging table as the folder's file holds them.
QString chargePrintIndexes(const QString& folder)
{
    sqlite3* raw = nullptr;
    QStringList names;
    if (sqlite3_open_v2(QDir(folder).filePath("STATION.db").toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'tbCCUChargePrint' "
                           "ORDER BY name",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return names.join(", ");
}

// The database files of the folder only: the server's file and the gate are
// the lock's, not the data's.
QStringList databaseFiles(const QString& folder)
{
    QStringList files = snapshot(folder);
    files.removeIf([](const QString& f) { return f.startsWith(QLatin1String("server.")); });
    return files;
}

} // namespace

// Keys the last version kept apart in a unique index and the current order
// takes as one, as SQL Server's collation does: the open names each pair with
// its table and what to do, changes nothing, and every workstation that tries
// is told the same (no rebuild is left half done). Once a key of each pair is
// changed, the folder opens and is rebuilt.
TEST(FolderUpgrade, KeysThatDifferOnlyInTheCaseOfALetterAreNamedAndNothingChanges)
{
    QTemporaryDir dir;
    makeLastVersionFolder(dir.path());
    const QString buildFile = dir.filePath("BUILD_FILE.db");
    // Pairs in a one-column and in a two-column key; a pair in one column of
    // the two-column key only, and a name twice in a plain index, are no pairs.
    asLastVersion(buildFile, "INSERT INTO tbCoDoctor (DoctorID, Lastname) VALUES ('ŠK1', 'ŠANTOS'), ('šK1', 'ŠANTOS'), "
                             "('ŸA', 'YSON'), ('ÿA', 'YSON'), ('ÑA', 'NUÑEZ'); "
                             "INSERT INTO tbCoLabExamSpecimen (LabexamID, SpecimenID) VALUES ('CBC', 'ŽA'), "
                             "('CBC', 'žA'), ('CBC', 'ŒB'), ('UA', 'œB')");
    const QString expected = QStringLiteral(
        "The data folder holds keys that differ only in the case of a letter such as Š and š, which SQL Server takes "
        "as the same key, and its indexes cannot be rebuilt for this version while it does:\n"
        "- BUILD_FILE..tbCoDoctor (DoctorID): \"ŠK1\" and \"šK1\"\n"
        "- BUILD_FILE..tbCoDoctor (DoctorID): \"ÿA\" and \"ŸA\"\n"
        "- BUILD_FILE..tbCoLabExamSpecimen (LabexamID, SpecimenID): (\"CBC\", \"ŽA\") and (\"CBC\", \"žA\")\n"
        "Nothing in the folder was changed. Have the hospital's IT staff give one row of each pair another key (the "
        "earlier version of the program still opens the folder as it is), then start the program again.");
    const QStringList before = snapshot(dir.path());
    for (int workstation = 0; workstation < 2; ++workstation) {
        EXPECT_EQ(errorOf([&] { Server s(folderOptions(dir.path())); }), expected) << "workstation " << workstation;
        EXPECT_EQ(snapshot(dir.path()), before);
    }

    asLastVersion(buildFile, "UPDATE tbCoDoctor SET DoctorID = 'ŠK2' WHERE DoctorID = 'šK1'; "
                             "DELETE FROM tbCoDoctor WHERE DoctorID = 'ÿA'; "
                             "UPDATE tbCoLabExamSpecimen SET SpecimenID = 'ŽB' WHERE SpecimenID = 'žA'");
    Server s(folderOptions(dir.path()));
    EXPECT_EQ(scalar(s, "PRAGMA build_file.integrity_check").toString(), "ok");
    EXPECT_EQ(scalar(s, "PRAGMA build_file.user_version").toInt(), hospitaldb::tsql::kCollationVersion);
    // Through the rebuilt key: letter case aside, as SQL Server finds it.
    EXPECT_EQ(scalar(s, "SELECT group_concat(DoctorID, ' ') FROM build_file.tbCoDoctor WHERE DoctorID = 'šk2'").toString(),
              "ŠK2");
    EXPECT_EQ(scalar(s, "SELECT Remarks FROM patient_data.tbDietOrder").toString(), "soft diet");
}

// A file of the last version's folder that the workstation's user may only
// read: its indexes cannot be rebuilt, and the open says which file, why, and
// what to do, instead of SQLite's bare message. Nothing changes; once the user
// may write it, the folder opens.
TEST(FolderUpgrade, AFileThatMayOnlyBeReadIsNamedWithItsCauseAndWhatToDo)
{
    QTemporaryDir dir;
    makeLastVersionFolder(dir.path());
    const QStringList before = snapshot(dir.path());
    {
        ReadOnlyFileSystem fs(dir.filePath("PATIENT_DATA.db"));
        EXPECT_EQ(errorOf([&] { Server s(folderOptions(dir.path())); }),
                  QStringLiteral("The database file \"%1\" cannot be written (attempt to write a readonly database): "
                                 "the workstation's user may only read it. Have the hospital's IT staff give that user "
                                 "the right to change it, or choose another data folder.")
                      .arg(QDir::toNativeSeparators(dir.filePath("PATIENT_DATA.db"))));
    }
    EXPECT_EQ(snapshot(dir.path()), before);
    Server s(folderOptions(dir.path()));
    EXPECT_EQ(scalar(s, "PRAGMA patient_data.user_version").toInt(), hospitaldb::tsql::kCollationVersion);
    EXPECT_EQ(scalar(s, "SELECT Remarks FROM patient_data.tbDietOrder").toString(), "soft diet");
}

// A workstation killed in the middle of the rebuild's commit, after it wrote
// the first file (STATION) and before the second: the next workstation rolls
// the rebuild back, makes it anew and opens the folder.
TEST(FolderUpgrade, ARebuildKilledHalfwayLocksNoWorkstationOut)
{
    QTemporaryDir dir, logDir;
    makeLastVersionFolder(dir.path());
    GTEST_FLAG_SET(death_test_style, "fast"); // the child works on this process's folder
    EXPECT_EXIT(
        {
            KillingFileSystem fs("sync PATIENT_DATA.db-journal", logDir.filePath("events"));
            fs.arm();
            Server s(folderOptions(dir.path()));
            std::_Exit(0); // not killed: the test fails
        },
        ::testing::KilledBySignal(SIGKILL), "");
    const QStringList left = leftBehind(dir.path());
    for (const char* file : {"STATION.db-journal hot naming server.db-mj",
                             "PATIENT_DATA.db-journal dead naming server.db-mj", "BILLING.db-journal dead", "server.db-mj"})
        EXPECT_TRUE(left.contains(file)) << file << " in " << left.join(", ").toStdString();

    Server s(folderOptions(dir.path()));
    EXPECT_EQ(journals(dir.path()), QStringList{});
    for (const char* schema : {"station", "patient_data"}) {
        EXPECT_EQ(scalar(s, QStringLiteral("PRAGMA %1.integrity_check").arg(schema)).toString(), "ok") << schema;
        EXPECT_EQ(scalar(s, QStringLiteral("PRAGMA %1.user_version").arg(schema)).toInt(), hospitaldb::tsql::kCollationVersion);
    }
    EXPECT_EQ(scalar(s, "SELECT Remarks FROM patient_data.tbDietOrder").toString(), "soft diet");
    EXPECT_EQ(censusRows(s), "A0 100 100 CCU");
    EXPECT_EQ(censusWidths(dir.path()), "PatientName varchar(153), AttendingDoctor varchar(153)");
}

// The census staging table of the last version's folder held names of 100
// characters; the first open makes its two name columns as wide as this
// version's (three names of 50 joined), once, keeping the rows staged before
// and the table's index, and the longest name then stages whole.
TEST(FolderUpgrade, TheCensusOfTheLastVersionsFolderIsWidenedOnceWithItsRows)
{
    QTemporaryDir dir;
    makeLastVersionFolder(dir.path());
    ASSERT_EQ(kLongest.size(), 153);
    {
        // Two workstations opening the folder at once: one widens it, the other finds it widened.
        QString other;
        std::thread second([&] { other = errorOf([&] { Server s(folderOptions(dir.path())); }); });
        EXPECT_EQ(errorOf([&] { Server s(folderOptions(dir.path())); }), QString());
        second.join();
        EXPECT_EQ(other, QString());
    }
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        Server s(folderOptions(dir.path()));
        EXPECT_EQ(censusWidths(dir.path()), "PatientName varchar(153), AttendingDoctor varchar(153)");
        EXPECT_EQ(scalar(s, "PRAGMA patient_data.integrity_check").toString(), "ok");
        EXPECT_EQ(scalar(s, "SELECT count(*) FROM patient_data.sqlite_master WHERE name = "
                            "'ix_tbCensusByStation_StationID' AND tbl_name = 'tbCensusByStation'")
                      .toInt(),
                  1);
        EXPECT_EQ(scalar(s, "SELECT count(*) FROM patient_data.sqlite_master WHERE name LIKE 'nsc_widen%'").toInt(), 0);
        if (open == 0) {
            s.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCensusByStation (StationID, IDNum, PatientName, "
                                     "AttendingDoctor) VALUES ('CCU', 'A1', '%1', '%1')")
                          .arg(kLongest));
            EXPECT_EQ(errorOf([&] {
                          s.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCensusByStation (IDNum, PatientName) "
                                                   "VALUES ('A2', '%1X')")
                                        .arg(kLongest));
                      }),
                      "String or binary data would be truncated.");
        }
        EXPECT_EQ(censusRows(s), "A0 100 100 CCU; A1 153 153 CCU");
        EXPECT_EQ(scalar(s, "SELECT PatientName FROM patient_data.tbCensusByStation WHERE IDNum = 'A1'").toString(),
                  kLongest);
        // Found through the rebuilt index, letter case aside.
        EXPECT_EQ(scalar(s, "SELECT count(*) FROM patient_data.tbCensusByStation WHERE StationID = 'ccu'").toInt(), 2);
    }
}

// The charge-slip staging of the first release was indexed by slip alone; the
// last version added the index by slip and workstation beside it and kept the
// old one, which every staged line then kept up to date for nothing. The open
// drops it, once, whether the folder has the new index yet or not, keeping
// the staged lines; two workstations opening at once both open it. A folder
// brought up to this version is not written by the opens after (its stamps
// were made of its schema as the upgrade left it).
TEST(FolderUpgrade, TheReplacedSlipIndexIsDroppedOnceAndTheStagedLinesStay)
{
    for (const bool slipHostThere : {false, true}) {
        SCOPED_TRACE(slipHostThere ? "as the last version left it" : "as the first release made it");
        QTemporaryDir dir;
        makeLastVersionFolder(dir.path());
        asLastVersion(dir.filePath("STATION.db"),
                      slipHostThere ? "CREATE INDEX ix_tbCCUChargePrint_ChargeSlip ON tbCCUChargePrint (ChargeSlip); "
                                      "INSERT INTO tbCCUChargePrint (ItemID, ChargeSlip, HostName) "
                                      "VALUES ('X1', 'S1', 'WS1'), ('X2', 'S2', 'WS2')"
                                    : "DROP INDEX ix_tbCCUChargePrint_SlipHost; "
                                      "CREATE INDEX ix_tbCCUChargePrint_ChargeSlip ON tbCCUChargePrint (ChargeSlip); "
                                      "INSERT INTO tbCCUChargePrint (ItemID, ChargeSlip, HostName) "
                                      "VALUES ('X1', 'S1', 'WS1'), ('X2', 'S2', 'WS2')");
        ASSERT_EQ(chargePrintIndexes(dir.path()), slipHostThere
                                                      ? "ix_tbCCUChargePrint_ChargeSlip, ix_tbCCUChargePrint_SlipHost"
                                                      : "ix_tbCCUChargePrint_ChargeSlip");
        if (slipHostThere) {
            QString other;
            std::thread second([&] { other = errorOf([&] { Server s(folderOptions(dir.path())); }); });
            EXPECT_EQ(errorOf([&] { Server s(folderOptions(dir.path())); }), QString());
            second.join();
            EXPECT_EQ(other, QString());
        } else {
            // One open alone: what it wrote is all the upgrade writes.
            EXPECT_EQ(errorOf([&] { Server s(folderOptions(dir.path())); }), QString());
        }
        EXPECT_EQ(chargePrintIndexes(dir.path()), "ix_tbCCUChargePrint_SlipHost");

        const QStringList upgraded = databaseFiles(dir.path());
        for (int open = 0; open < 2; ++open) {
            Server s(folderOptions(dir.path()));
            EXPECT_EQ(scalar(s, "PRAGMA station.integrity_check").toString(), "ok");
            // Through the index by slip and workstation, letter case aside.
            EXPECT_EQ(scalar(s, "SELECT group_concat(ItemID, ' ') FROM station.tbCCUChargePrint "
                                "WHERE ChargeSlip = 's2' AND HostName = 'ws2'")
                          .toString(),
                      "X2");
            EXPECT_EQ(censusRows(s), "A0 100 100 CCU");
        }
        EXPECT_EQ(databaseFiles(dir.path()), upgraded);
    }
}

// A folder the last version left as this version declares it carries no
// stamp: the first open finds nothing to change and stamps its files, the
// opens after write nothing. Where a file may only be read, the stamps wait:
// the folder opens as before, unchanged, and is stamped by the first open
// that may write it.
TEST(FolderUpgrade, ACurrentFolderOfTheLastVersionIsStampedByAnOpenThatMayWriteIt)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    for (const QString& file : QDir(dir.path()).entryList({"*.db"}, QDir::Files))
        if (file != "server.db")
            asLastVersion(dir.filePath(file), "PRAGMA application_id = 0");
    const QStringList unstamped = databaseFiles(dir.path());
    {
        ReadOnlyFileSystem fs(dir.filePath("PATIENT_DATA.db"));
        Server s(folderOptions(dir.path()));
        EXPECT_EQ(scalar(s, "SELECT Remarks FROM patient_data.tbDietOrder").toString(), "soft diet");
    }
    EXPECT_EQ(databaseFiles(dir.path()), unstamped);

    { Server s(folderOptions(dir.path())); }
    const QStringList stamped = databaseFiles(dir.path());
    EXPECT_NE(stamped, unstamped);
    for (int open = 0; open < 2; ++open) {
        Server s(folderOptions(dir.path()));
        EXPECT_EQ(scalar(s, "SELECT Remarks FROM patient_data.tbDietOrder").toString(), "soft diet");
    }
    EXPECT_EQ(databaseFiles(dir.path()), stamped);
}

// A folder the last version left current but for the replaced slip index,
// with one file the workstation's user may only read: the drop waits, like
// the stamps, for an open that may write. The folder opens as it is, and
// only a save to the file that may only be read is refused; the first open
// that may write drops the index, and the opens after write nothing.
TEST(FolderUpgrade, TheReplacedSlipIndexWaitsForAnOpenThatMayWrite)
{
    for (const char* readOnly : {"STATION.db", "PATIENT_DATA.db"}) {
        SCOPED_TRACE(readOnly);
        QTemporaryDir dir;
        makeHospital(dir.path());
        for (const QString& file : QDir(dir.path()).entryList({"*.db"}, QDir::Files))
            if (file != "server.db")
                asLastVersion(dir.filePath(file), "PRAGMA application_id = 0");
        asLastVersion(dir.filePath("STATION.db"),
                      "CREATE INDEX ix_tbCCUChargePrint_ChargeSlip ON tbCCUChargePrint (ChargeSlip); "
                      "INSERT INTO tbCCUChargePrint (ItemID, ChargeSlip, HostName) VALUES ('X1', 'S1', 'WS1')");
        const QStringList before = databaseFiles(dir.path());
        {
            ReadOnlyFileSystem fs(dir.filePath(readOnly));
            std::unique_ptr<Server> s;
            ASSERT_EQ(errorOf([&] { s = std::make_unique<Server>(folderOptions(dir.path())); }), QString());
            EXPECT_EQ(scalar(*s, "SELECT ItemID FROM station.tbCCUChargePrint WHERE ChargeSlip = 's1'").toString(), "X1");
            EXPECT_EQ(scalar(*s, "SELECT Remarks FROM patient_data.tbDietOrder").toString(), "soft diet");
            EXPECT_EQ(databaseFiles(dir.path()), before); // the open wrote nothing
            const QString staged = errorOf([&] {
                s->execute("INSERT INTO STATION..tbCCUChargePrint (ItemID, ChargeSlip, HostName) VALUES ('X2', 'S2', 'WS2')");
            });
            const QString diet = errorOf([&] { s->execute("UPDATE PATIENT_DATA..tbDietOrder SET Remarks = 'NPO'"); });
            const QString refusal = QStringLiteral(
                "The database file \"%1\" cannot be written (attempt to write a readonly database): the workstation's "
                "user may only read it. Have the hospital's IT staff give that user the right to change it, or choose "
                "another data folder. The change was not saved.");
            const QString shown = QDir::toNativeSeparators(dir.filePath(readOnly));
            EXPECT_EQ(staged, QLatin1String(readOnly) == "STATION.db" ? refusal.arg(shown) : QString());
            EXPECT_EQ(diet, QLatin1String(readOnly) == "PATIENT_DATA.db" ? refusal.arg(shown) : QString());
        }
        EXPECT_EQ(chargePrintIndexes(dir.path()), "ix_tbCCUChargePrint_ChargeSlip, ix_tbCCUChargePrint_SlipHost");

        { Server s(folderOptions(dir.path())); }
        EXPECT_EQ(chargePrintIndexes(dir.path()), "ix_tbCCUChargePrint_SlipHost");
        const QStringList upgraded = databaseFiles(dir.path());
        Server s(folderOptions(dir.path()));
        EXPECT_EQ(scalar(s, "SELECT group_concat(ItemID, ' ') FROM station.tbCCUChargePrint WHERE ChargeSlip = 'S1' "
                            "AND HostName = 'ws1'")
                      .toString(),
                  "X1");
        EXPECT_EQ(databaseFiles(dir.path()), upgraded);
    }
}
