// A data folder whose files are missing, empty, foreign or gone, and a lock
// another workstation holds: what the server says, and that it writes nothing
// it should not.
#include "db/WorkstationId.h"
#include "hospitaldb/storage/DataFolder.h"
#include "hospitaldb/tsql/Conversions.h"
#include "DataFolderFixture.h"
#include "EngineFixture.h"
#include "ReadOnlyFileSystem.h"
#include "support/QtPrinters.h"
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

using namespace enginetest;
using hospitaldb::Server;
using hospitaldb::ServerOptions;

namespace {

QString fileOf(const QTemporaryDir& dir, const char* database)
{
    return QDir::toNativeSeparators(dir.filePath(QString::fromLatin1(database) + ".db"));
}

} // namespace

TEST(DataFolder, AnEmptiedFileStopsTheOpenAndNothingIsWritten)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    QFile(dir.filePath("PATIENT_DATA.db")).resize(0);
    const QStringList before = snapshot(dir.path());
    const QString error = errorOf([&] { Server s(folderOptions(dir.path())); });
    EXPECT_TRUE(
        error.startsWith(QStringLiteral("The database file \"%1\" is empty (0 bytes): the PATIENT_DATA "
                                        "database's data is gone.")
                             .arg(fileOf(dir, "PATIENT_DATA"))))
        << error.toStdString();
    EXPECT_EQ(snapshot(dir.path()), before) << "the schema is not laid over the emptied file";
}

TEST(DataFolder, AMissingFileStopsTheOpenAndNothingIsWritten)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    // Without the server's own file too: a folder of an earlier version.
    for (const char* f : {"BILLING.db", "server.db"}) {
        ASSERT_TRUE(QFile::remove(dir.filePath(f)));
        const QStringList before = snapshot(dir.path());
        const QString error = errorOf([&] { Server s(folderOptions(dir.path())); });
        EXPECT_TRUE(error.startsWith(
            QStringLiteral("The database file \"%1\" is missing.").arg(fileOf(dir, "BILLING"))))
            << error.toStdString();
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

TEST(DataFolder, AForeignFileStopsTheOpenAndNothingIsWritten)
{
    QTemporaryDir source;
    makeHospital(source.path());
    struct Case {
        const char* what;
        std::function<void(const QString& stationFile)> make;
        QString reason;
    };
    const std::vector<Case> cases{
        {"a text file",
         [](const QString& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray("Ward round notes, not a database.\n").repeated(200));
         },
         "it is not an SQLite database file"},
        {"another database's file",
         [&](const QString& f) {
             QFile::remove(f);
             ASSERT_TRUE(QFile::copy(source.filePath("BILLING.db"), f));
         },
         "it holds none of the STATION database's tables"},
        {"an SQLite file of some other program",
         [](const QString& f) {
             QFile::remove(f);
             sqlite3* db = nullptr;
             sqlite3_open(f.toUtf8().constData(), &db);
             sqlite3_exec(db, "CREATE TABLE recipes(name text)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "it holds none of the STATION database's tables"},
    };
    for (const Case& c : cases)
        for (bool earlierVersion : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(earlierVersion ? "a folder without the server's file" : "");
            QTemporaryDir dir;
            makeHospital(dir.path());
            if (earlierVersion)
                ASSERT_TRUE(QFile::remove(dir.filePath("server.db")));
            c.make(dir.filePath("STATION.db"));
            const QStringList before = snapshot(dir.path());
            const QString error = errorOf([&] { Server s(folderOptions(dir.path())); });
            EXPECT_TRUE(error.startsWith(QStringLiteral("The file \"%1\" is not the STATION database: %2.")
                                             .arg(fileOf(dir, "STATION"), c.reason)))
                << error.toStdString();
            EXPECT_EQ(snapshot(dir.path()), before);
        }
}

TEST(DataFolder, AFolderOfAnEarlierVersionOpensWithItsData)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    // Write-ahead logs and no server file, as the server used to leave a folder.
    ASSERT_TRUE(QFile::remove(dir.filePath("server.db")));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath("PATIENT_DATA.db").toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);

    Server s(folderOptions(dir.path()));
    EXPECT_EQ(scalar(s, "SELECT Remarks FROM patient_data.tbDietOrder").toString(), "soft diet");
    EXPECT_EQ(scalar(s, "PRAGMA patient_data.journal_mode").toString(), "delete");
    EXPECT_TRUE(QFile::exists(dir.filePath("server.db")));
}

TEST(DataFolder, ASaveFailsWhenTheFolderWasDeleted)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    Server s(folderOptions(dir.path()));
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());
    const QString gone =
        QStringLiteral("The data folder \"%1\" can no longer be reached: it was moved or deleted while the "
                       "program was running. The change was not saved.")
            .arg(QDir::toNativeSeparators(QDir(dir.path()).absolutePath()));
    EXPECT_EQ(errorOf([&] {
                  s.execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A2', 'x')");
              }),
              gone);
    EXPECT_EQ(errorOf([&] {
                  s.beginTransaction();
                  s.execute(
                      "STATION..Nurse_AppendDiet 'A1','H1','REG','03/08/2025 02:15 PM','soft','NURSE',''");
                  s.execute("STATION..sp_Save_Station_Logs 'A1','diet','E001','CCU'");
                  s.commit();
              }),
              gone);
    if (s.inTransaction())
        s.rollback();
}

TEST(DataFolder, ASaveFailsWhenItsFileWasDeleted)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    Server s(folderOptions(dir.path()));
    ASSERT_TRUE(QFile::remove(dir.filePath("STATION.db")));
    EXPECT_EQ(
        errorOf([&] { s.execute("STATION..sp_Save_Station_Logs 'A1','diet','E001','CCU'"); }),
        QStringLiteral("The database file \"%1\" can no longer be reached: it was moved or deleted while the "
                       "program was running. The change was not saved.")
            .arg(fileOf(dir, "STATION")));
    // The databases still in place take their saves.
    EXPECT_EQ(errorOf([&] { s.execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum) VALUES ('A3')"); }), "");
}

namespace {

// A page of a table found damaged only once the folder is open: the table's
// root page overwritten, page 1 (which the open reads) left whole.
void damageTable(const QString& file, const char* table)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw,
                                 "SELECT rootpage, (SELECT page_size FROM pragma_page_size()) FROM sqlite_master "
                                 "WHERE name = ?1 COLLATE NOCASE",
                                 -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    const qint64 root = sqlite3_column_int64(st, 0);
    const qint64 pageSize = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(raw);
    ASSERT_GT(root, 1);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((root - 1) * pageSize));
    f.write(QByteArray(int(pageSize), '\xee'));
}

} // namespace

TEST(DataFolder, ADamagedPageFoundAfterTheOpenNamesItsFile)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    damageTable(dir.filePath("PATIENT_DATA.db"), "tbDietOrder");

    Server s(folderOptions(dir.path()));
    const QString expected =
        QStringLiteral("The database file \"%1\" is damaged (database disk image is malformed). Restore it from a "
                       "backup.")
            .arg(fileOf(dir, "PATIENT_DATA"));
    EXPECT_EQ(errorOf([&] { s.execute("SELECT Remarks FROM PATIENT_DATA..tbDietOrder"); }), expected);
    EXPECT_EQ(errorOf([&] {
                  s.beginTransaction();
                  s.execute("STATION..sp_Save_Station_Logs 'A1','diet','E001','CCU'");
                  s.execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A2', 'x')");
                  s.commit();
              }),
              expected);
    if (s.inTransaction())
        s.rollback();
    // The sound files still answer.
    EXPECT_EQ(errorOf([&] { s.execute("SELECT COUNT(*) FROM STATION..tbNurseDischargeList"); }), "");
}

// A file system whose disk runs full once `fill()` is called: every write of
// a file opened through it fails as the system's does (SQLITE_FULL).
class FullDisk {
public:
    FullDisk()
    {
        base_ = sqlite3_vfs_find(nullptr);
        full_ = false;
        vfs_ = *base_;
        vfs_.zName = "nurse-fulldisk-test";
        vfs_.xOpen = &FullDisk::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk()
    {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    void fill() { full_ = true; }

private:
    // The file is the base system's own; only its write is ours.
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
    {
        const int rc = base_->xOpen(base_, name, f, flags, outFlags);
        if (rc == SQLITE_OK && f->pMethods) {
            auto known = std::find_if(methods_.begin(), methods_.end(),
                                      [&](const auto& m) { return m.second == f->pMethods || m.first.get() == f->pMethods; });
            if (known == methods_.end()) {
                auto ours = std::make_unique<sqlite3_io_methods>(*f->pMethods);
                ours->xWrite = &FullDisk::write;
                methods_.emplace_back(std::move(ours), f->pMethods);
                known = std::prev(methods_.end());
            }
            f->pMethods = known->first.get();
        }
        return rc;
    }
    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
    {
        if (full_)
            return SQLITE_FULL;
        for (const auto& [ours, theirs] : methods_)
            if (ours.get() == f->pMethods)
                return theirs->xWrite(f, data, amount, offset);
        return SQLITE_IOERR_WRITE;
    }

    static inline sqlite3_vfs* base_ = nullptr;
    static inline bool full_ = false;
    static inline std::vector<std::pair<std::unique_ptr<sqlite3_io_methods>, const sqlite3_io_methods*>> methods_;
    sqlite3_vfs vfs_{};
};

TEST(DataFolder, AFullDiskNamesTheFolderAndWhatToDo)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    const QString folder = QDir::toNativeSeparators(dir.path());
    const QString full = QStringLiteral("The disk that holds the data folder \"%1\" is full (database or disk is full). "
                                        "Free space on that disk, or have the hospital's IT staff do it, then try again.")
                             .arg(folder);
    {
        FullDisk disk;
        Server s(folderOptions(dir.path()));
        disk.fill();
        // A save: nothing of it kept.
        EXPECT_EQ(errorOf([&] {
                      s.beginTransaction();
                      s.execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A2', 'x')");
                      s.commit();
                  }),
                  full + QStringLiteral(" The change was not saved."));
        if (s.inTransaction())
            s.rollback();
    }
    {
        // The open of the folder, whichever of its files it was writing.
        FullDisk disk;
        disk.fill();
        EXPECT_EQ(errorOf([&] { Server s(folderOptions(dir.path())); }), full);
    }
    Server s(folderOptions(dir.path()));
    EXPECT_EQ(errorOf([&] { s.execute("SELECT COUNT(*) FROM PATIENT_DATA..tbDietOrder"); }), "");
}

TEST(DataFolder, AFileCutShortNamesItselfAndWhatToDo)
{
    const struct {
        const char* file;
        QString expected; // %1: the file
    } cases[] = {
        {"PATIENT_DATA.db",
         QStringLiteral("The database file \"%1\" is damaged (database disk image is malformed). The hospital's data "
                        "cannot be opened without it: restore the file from a backup, or choose another data folder.")},
        {"server.db",
         QStringLiteral("The embedded server's own file \"%1\" is damaged (database disk image is malformed). It holds "
                        "no hospital data: move it out of the data folder and start again (the server makes it anew), "
                        "or choose another data folder.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        makeHospital(dir.path());
        {
            // Pages to cut: a save of many rows in the server's file too.
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open(dir.filePath(c.file).toUtf8().constData(), &raw), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(raw,
                                   "CREATE TABLE IF NOT EXISTS padding (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                   "SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO padding SELECT randomblob(200) FROM n",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(raw);
        }
        QFile file(dir.filePath(c.file));
        ASSERT_TRUE(file.resize(file.size() / 2)); // a copy or a write that stopped halfway
        EXPECT_EQ(errorOf([&] { Server s(folderOptions(dir.path())); }),
                  c.expected.arg(QDir::toNativeSeparators(dir.filePath(c.file))));
    }
}

TEST(DataFolder, AWriteRefusedAsReadOnlyNamesTheFileOrTheFolder)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    const char* save = "INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A2', 'x')";
    const QString folder = QDir::toNativeSeparators(QDir(dir.path()).absolutePath());
    const QString folderRefused =
        QStringLiteral("The data folder \"%1\" cannot be written (attempt to write a readonly database): the "
                       "workstation's user may not create or change files in it. Have the hospital's IT staff give "
                       "that user the right to change the folder and its files, or choose another data folder.")
            .arg(folder);
    {
        ReadOnlyFileSystem fs(dir.filePath("PATIENT_DATA.db"));
        Server s(folderOptions(dir.path()));
        EXPECT_EQ(scalar(s, "SELECT Remarks FROM patient_data.tbDietOrder").toString(), "soft diet");
        EXPECT_EQ(errorOf([&] { s.execute(save); }),
                  QStringLiteral("The database file \"%1\" cannot be written (attempt to write a readonly "
                                 "database): the workstation's user may only read it. Have the hospital's IT staff "
                                 "give that user the right to change it, or choose another data folder. The change "
                                 "was not saved.")
                      .arg(fileOf(dir, "PATIENT_DATA")));
    }
    {
        ReadOnlyFileSystem fs;
        Server s(folderOptions(dir.path()));
        fs.refuseFolder(); // after the open
        EXPECT_EQ(errorOf([&] { s.execute(save); }), folderRefused + QStringLiteral(" The change was not saved."));
    }
    {
        ReadOnlyFileSystem fs;
        fs.refuseFolder(); // before the open, which writes the gate
        EXPECT_EQ(errorOf([&] { Server s(folderOptions(dir.path())); }), folderRefused);
    }
    Server s(folderOptions(dir.path()));
    EXPECT_EQ(scalar(s, "SELECT COUNT(*) FROM patient_data.tbDietOrder").toInt(), 1); // nothing was saved
}

namespace {

// Ends a lock held by another workstation only if a wait outlasts every
// time-out the test sets by far: a wait that the time-out under test did not
// end then ends in success, and the test sees the order of events go wrong
// instead of hanging. A passing run never releases it.
class LastResortRelease {
public:
    explicit LastResortRelease(std::function<void()> release)
        : thread_([this, release = std::move(release)] {
              std::unique_lock lock(mutex_);
              if (!finished_.wait_for(lock, std::chrono::seconds(30), [this] { return done_; })) {
                  released_ = true;
                  release();
              }
          })
    {
    }
    ~LastResortRelease() { finish(); }
    // Whether the lock had to be released for the wait to end.
    bool released() const { return released_; }
    // The waits are over: the thread ends without releasing.
    void finish()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        finished_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::atomic<bool> released_ = false;
    std::thread thread_;
};

} // namespace

// Another workstation holds the write lock: the save waits as long as the
// command time-out, then fails with SQL Server's message and changes nothing.
// The wait ends with the time-out while the other still holds the lock.
TEST(DataFolder, ALockHeldElsewhereEndsTheWaitAtTheCommandTimeout)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    Server holder(folderOptions(dir.path()));
    ServerOptions patient = folderOptions(dir.path());
    patient.busyTimeoutMs = 60000; // only the command time-out can end its waits
    Server waiter(patient);
    ServerOptions brief = folderOptions(dir.path());
    brief.busyTimeoutMs = 1000;
    Server briefWaiter(brief);
    holder.beginTransaction();
    holder.execute("INSERT INTO STATION..tbStationLogs (Idnum, Transdate) VALUES ('H', GETDATE())");
    LastResortRelease release([&] { holder.commit(); });

    waiter.setCommandTimeout(1);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(errorOf([&] { waiter.execute("STATION..sp_Save_Station_Logs 'A1','diet','E001','CCU'"); }),
              "Lock request time out period exceeded.");
    EXPECT_GE(timer.elapsed(), 900) << "it waited for the command time-out";
    EXPECT_FALSE(release.released()) << "the wait ended with the command time-out, not the busy time-out";
    EXPECT_EQ(errorOf([&] { waiter.beginTransaction(); }), "Lock request time out period exceeded.");
    EXPECT_FALSE(waiter.inTransaction());
    EXPECT_FALSE(release.released());

    // Without a command time-out the server's own busy time-out ends the wait.
    timer.restart();
    EXPECT_EQ(errorOf([&] { briefWaiter.execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum) VALUES ('W')"); }),
              "Lock request time out period exceeded.");
    EXPECT_GE(timer.elapsed(), 900) << "it waited for the busy time-out";
    EXPECT_FALSE(release.released());

    release.finish();
    if (!release.released())
        holder.commit();
    EXPECT_EQ(errorOf([&] { waiter.execute("STATION..sp_Save_Station_Logs 'A1','diet','E001','CCU'"); }), "");
    EXPECT_EQ(rowsIn(waiter, "station.tbStationLogs"), 2);
    EXPECT_EQ(rowsIn(waiter, "patient_data.tbDietOrder"), 1);
}

// A workstation opening the folder holds its gate closed, and the others'
// opens wait at the gate: for as long as that open goes on, which it shows by
// setting the gate's time anew; not for one that stopped giving that sign.
// The other open's signs are counted from the moment this one begins, so an
// open that succeeds has outwaited its own time-out three times over.
TEST(DataFolder, AnOpenWaitsAtTheGateForAnotherOpenAsLongAsThatOneGoesOn)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    const QString gateFile = dir.filePath("server.gate");
    ServerOptions options = folderOptions(dir.path());
    options.busyTimeoutMs = 800;
    for (const bool goesOn : {true, false}) {
        SCOPED_TRACE(goesOn ? "an open that goes on" : "an open that stopped");
        sqlite3* opener = nullptr;
        ASSERT_EQ(sqlite3_open(gateFile.toUtf8().constData(), &opener), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(opener, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::atomic<bool> opening = false, released = false, done = false;
        // The other open: its sign for three times the busy time-out, or no
        // sign until this open has given up.
        std::thread other([&] {
            while (!opening)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            QElapsedTimer t;
            t.start();
            while (goesOn ? t.elapsed() < 3 * options.busyTimeoutMs : !done) {
                if (goesOn)
                    std::filesystem::last_write_time(gateFile.toStdString(),
                                                     std::filesystem::file_time_type::clock::now());
                std::this_thread::sleep_for(std::chrono::milliseconds(goesOn ? 50 : 5));
            }
            released = true;
            sqlite3_exec(opener, "ROLLBACK", nullptr, nullptr, nullptr);
        });
        opening = true;
        const QString error = errorOf([&] { Server s(options); });
        const bool releasedBeforeTheOpenEnded = released;
        done = true;
        other.join();
        sqlite3_close(opener);
        if (goesOn) {
            EXPECT_EQ(error, "");
            EXPECT_TRUE(releasedBeforeTheOpenEnded);
        } else {
            EXPECT_EQ(error, QStringLiteral("The data folder is being opened by another workstation (%1 is locked). "
                                            "Lock request time out period exceeded.")
                                 .arg(QDir::toNativeSeparators(gateFile)));
            EXPECT_FALSE(releasedBeforeTheOpenEnded) << "it gave up while the other open held the gate";
        }
    }
}

// Past the gate, an open waits for the writers' lock that another
// workstation's save holds, and says so when it gives up.
TEST(DataFolder, AnOpenThatOutwaitsAnotherWorkstationsSaveSaysItIsSaving)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    const QString serverFile = dir.filePath("server.db");
    sqlite3* saver = nullptr;
    ASSERT_EQ(sqlite3_open(serverFile.toUtf8().constData(), &saver), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(saver, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ServerOptions options = folderOptions(dir.path());
    options.busyTimeoutMs = 300;
    EXPECT_EQ(errorOf([&] { Server s(options); }),
              QStringLiteral("The data folder is being saved to by another workstation (%1 is locked). "
                             "Lock request time out period exceeded.")
                  .arg(QDir::toNativeSeparators(serverFile)));
    sqlite3_exec(saver, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(saver);
    EXPECT_EQ(errorOf([&] { Server s(options); }), "");
}

// A reader waits for a lock too: a second connection holding a file
// exclusively (as SQLite does while it commits) delays a read, not forever:
// the command time-out ends the wait while the lock is still held.
TEST(DataFolder, AnExclusiveLockHeldElsewhereEndsAReadAtTheCommandTimeout)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    ServerOptions patient = folderOptions(dir.path());
    patient.busyTimeoutMs = 60000;
    Server reader(patient);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath("PATIENT_DATA.db").toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LastResortRelease release([&] { sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr); });
    reader.setCommandTimeout(1);
    EXPECT_EQ(errorOf([&] { reader.execute("Select Remarks From PATIENT_DATA..tbDietOrder"); }),
              "Lock request time out period exceeded.");
    EXPECT_FALSE(release.released()) << "the command time-out ended the wait";
    release.finish();
    if (!release.released())
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(reader.execute("Select Remarks From PATIENT_DATA..tbDietOrder").rows.size(), 1u);
}

// A workstation killed in the middle of a commit that spans databases can
// leave SQLite's super-journal behind for ever: the next open removes it,
// unless a journal still names it (it decides whether that journal is
// rolled back).
TEST(DataFolder, AnOpenRemovesTheSuperJournalsThatNoJournalNames)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    auto write = [&](const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    // As a kill leaves one: the journals it lists, which are gone since.
    const QByteArray folder = QDir(dir.path()).absolutePath().toUtf8();
    write("server.db-mj1A2B3C9D4", folder + "/STATION.db-journal" + '\0' + folder + "/PATIENT_DATA.db-journal" + '\0');
    write("server.db-mj0000009FF", QByteArray());
    // A journal of some other database of the folder that names one, in
    // SQLite's form: page number, name, length, checksum, magic.
    auto bigEndian = [](quint32 v) { return QByteArray::fromHex(QByteArray::number(v, 16).rightJustified(8, '0')); };
    const QByteArray named = folder + "/server.db-mj5E6F709A1";
    const QByteArray journal = QByteArray(512, '\0') + bigEndian(0x40000000 / 4096 + 1) + named +
        bigEndian(quint32(named.size())) + bigEndian(0) + QByteArray::fromHex("d9d505f920a163d7");
    write("ARCHIVE.db-journal", journal);
    write("server.db-mj5E6F709A1", folder + "/ARCHIVE.db-journal" + '\0');

    Server s(folderOptions(dir.path()));
    EXPECT_EQ(QDir(dir.path()).entryList({"server.db-mj*"}, QDir::Files), QStringList{"server.db-mj5E6F709A1"});
    EXPECT_TRUE(QFile::exists(dir.filePath("ARCHIVE.db-journal")));
    EXPECT_EQ(scalar(s, "SELECT Remarks FROM patient_data.tbDietOrder").toString(), "soft diet");
}

// A workstation killed in the middle of a save leaves the journal of the file
// it was writing. Taken as the kill leaves it: a save that had not yet written
// its file leaves a journal with a zeroed header, which SQLite never plays
// back and keeps until that file's next save; one that had, a journal SQLite
// must roll back. The next open leaves neither, and the file as it was.
TEST(DataFolder, AnOpenLeavesNoJournalOfASaveStoppedHalfway)
{
    struct Case {
        const char* what;
        int rows; // written by the save: enough to overflow the cache, or one
        bool hot;
    } cases[] = {{"a save that had not yet written the file", 1, false},
                 {"a save that had written part of the file", 3000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        makeHospital(dir.path());
        const QString file = dir.filePath("PATIENT_DATA.db");
        const QString journal = file + "-journal";
        auto read = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QByteArray fileAtKill, journalAtKill;
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
            // The server's collation, good enough for a save that is never committed.
            sqlite3_create_collation(db, "TSQL", SQLITE_UTF8, nullptr,
                                     [](void*, int n1, const void* a, int n2, const void* b) {
                                         const int r = std::memcmp(a, b, size_t(std::min(n1, n2)));
                                         return r ? r : n1 - n2;
                                     });
            sqlite3_exec(db, "PRAGMA cache_size = 10; BEGIN", nullptr, nullptr, nullptr);
            const std::string insert =
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(c.rows) +
                ") INSERT INTO tbDietOrder (IDNum, Remarks) SELECT 'B' || i, printf('%.200c', 'x') FROM n";
            ASSERT_EQ(sqlite3_exec(db, "UPDATE tbDietOrder SET Remarks = 'npo'", nullptr, nullptr, nullptr), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            fileAtKill = read(file);
            journalAtKill = read(journal);
            sqlite3_close(db); // rolls back; the kill's files are put back below
        }
        ASSERT_GE(journalAtKill.size(), 12);
        EXPECT_EQ(journalAtKill.front() != 0, c.hot);
        for (const auto& [path, content] : {std::pair{file, fileAtKill}, std::pair{journal, journalAtKill}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(content);
        }

        Server s(folderOptions(dir.path()));
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(scalar(s, "SELECT group_concat(IDNum || ' ' || Remarks) FROM patient_data.tbDietOrder").toString(),
                  "A1 soft diet");
        s.execute("INSERT INTO PATIENT_DATA..tbDietOrder (IDNum, Remarks) VALUES ('A2', 'low salt')");
        EXPECT_EQ(rowsIn(s, "patient_data.tbDietOrder"), 2);
    }
}

TEST(DataFolder, AFolderWithoutTheSchemasNewColumnsGetsThemOnceAsItOpens)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    // The staging tables as an earlier version made them, one of them with a row.
    const struct {
        const char* file;
        const char* table;
    } older[] = {{"LABORATORY.db", "tbLabRequestForm"},
                 {"STATION.db", "tbNurseDischargeList"},
                 {"PATIENT_DATA.db", "tbCensusByStation"}};
    for (const auto& t : older) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath(t.file).toUtf8().constData(), &raw), SQLITE_OK);
        // The server's collation, as far as rebuilding the table's indexes needs it.
        sqlite3_create_collation(raw, "TSQL", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
            const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
            return c != 0 ? c : n1 - n2;
        });
        const QByteArray drop = QStringLiteral("ALTER TABLE %1 DROP COLUMN HostName").arg(t.table).toUtf8();
        EXPECT_EQ(sqlite3_exec(raw, drop.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        if (QByteArray(t.table) == "tbLabRequestForm")
            EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO tbLabRequestForm (UserID, LabexamID) VALUES ('NURSE1', 'CBC')",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
        sqlite3_close(raw);
    }

    for (int open = 0; open < 2; ++open) {
        Server s(folderOptions(dir.path()));
        EXPECT_EQ(scalar(s, "SELECT count(*) FROM station.tbNurseDischargeList WHERE HostName IS NULL").toInt(), 0);
        EXPECT_EQ(scalar(s, "SELECT count(*) FROM patient_data.tbCensusByStation WHERE HostName IS NULL").toInt(), 0);
        EXPECT_EQ(scalar(s, "SELECT count(*) FROM laboratory.tbLabRequestForm WHERE HostName IS NULL").toInt(), open == 0 ? 1 : 0)
            << "the older row is kept until its user's clean-up";
        EXPECT_EQ(scalar(s, "SELECT Remarks FROM patient_data.tbDietOrder").toString(), "soft diet");
        if (open == 0) {
            s.execute("LABORATORY..Lab_CleanUp_tbLabRequestForm 'NURSE1'");
            s.execute("LABORATORY..Lab_SaveRequestForm 'NS','UA','URINE','NURSE1','LB','NURSE ONE','R','A1','R1','D1',"
                      "'03/08/2025','NURSE1'");
        }
    }
    Server s(folderOptions(dir.path()));
    EXPECT_EQ(scalar(s, "SELECT LabexamID || '@' || HostName FROM laboratory.tbLabRequestForm").toString(),
              "UA@" + db::programWorkstationId());
}

TEST(DataFolder, AFolderWithoutTheSchemasNewIndexesGetsThemAsItOpens)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    auto indexes = [&] {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(dir.filePath("STATION.db").toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                           "('ix_tbCCUChargePrint_SlipHost', 'ix_tbCCUAssessPrint_AssessNum')",
                           -1, &st, nullptr);
        const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        // The staging tables as an earlier version made them: without their indexes.
        if (n > 0)
            EXPECT_EQ(sqlite3_exec(raw, "DROP INDEX ix_tbCCUChargePrint_SlipHost; DROP INDEX ix_tbCCUAssessPrint_AssessNum",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK)
                << sqlite3_errmsg(raw);
        sqlite3_close(raw);
        return n;
    };
    EXPECT_EQ(indexes(), 2) << "a new folder has them";
    EXPECT_EQ(indexes(), 0);
    { Server s(folderOptions(dir.path())); }
    EXPECT_EQ(indexes(), 2);
    // An index on an expression comes back whole too.
    sqlite3* billing = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath("BILLING.db").toUtf8().constData(), &billing), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(billing, "DROP INDEX ix_tbBillOPDailyOut_SlipOrRefnum", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(billing);
    sqlite3_close(billing);
    Server s(folderOptions(dir.path()));
    EXPECT_EQ(scalar(s, "SELECT sql FROM billing.sqlite_master WHERE name = 'ix_tbBillOPDailyOut_SlipOrRefnum'").toString(),
              "CREATE INDEX \"ix_tbBillOPDailyOut_SlipOrRefnum\" ON \"tbBillOPDailyOut\" "
              "(ifnull(ChargeSlip, Refnum) COLLATE TSQL)");
}

namespace {

// An order of the collation from before accented letters sorted beside their
// base letters: by code point, letter case aside, every accented letter
// after z.
int earlierOrder(void*, int n1, const void* s1, int n2, const void* s2)
{
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1).toLower();
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2).toLower();
    return a.compare(b);
}

int currentOrder(void*, int n1, const void* s1, int n2, const void* s2)
{
    return hospitaldb::tsql::compareText(std::string_view(static_cast<const char*>(s1), size_t(n1)),
                                         std::string_view(static_cast<const char*>(s2), size_t(n2)));
}

} // namespace

// A folder whose name index was built under the earlier order: as it stands
// it is out of order, and a look-up through it misses names; the open
// rebuilds it, once.
TEST(DataFolder, AFolderIndexedUnderAnEarlierOrderOfNamesHasItsIndexesRebuiltAsItOpens)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    {
        Server s(folderOptions(dir.path()));
        s.execute("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('1', 'ZAMORA', 'ANA'), "
                  "('2', 'ÁLVAREZ', 'ANA'), ('3', 'PEÑA', 'ANA'), ('4', 'PENA', 'ANA'), ('5', 'PENB', 'ANA'), "
                  "('6', 'ALVES', 'ANA')");
        EXPECT_EQ(scalar(s, "PRAGMA patient_data.user_version").toInt(), hospitaldb::tsql::kCollationVersion);
    }
    const QString file = dir.filePath("PATIENT_DATA.db");
    auto rawCheck = [&](int (*order)(void*, int, const void*, int, const void*), const char* sql) {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_create_collation_v2(raw, "TSQL", SQLITE_UTF8, nullptr, order, nullptr);
        QString result;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(raw, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_type(st, 0) != SQLITE_NULL)
                result += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + ';';
        sqlite3_finalize(st);
        sqlite3_close(raw);
        return result;
    };
    // As an earlier version left the file.
    rawCheck(earlierOrder, "REINDEX TSQL");
    rawCheck(earlierOrder, "PRAGMA user_version = 0");
    EXPECT_NE(rawCheck(currentOrder, "PRAGMA integrity_check"), "ok;") << "the index is in the earlier order";

    Server s(folderOptions(dir.path()));
    EXPECT_EQ(scalar(s, "PRAGMA patient_data.integrity_check").toString(), "ok");
    EXPECT_EQ(scalar(s, "PRAGMA patient_data.user_version").toInt(), hospitaldb::tsql::kCollationVersion);
    // Read through the index on the names.
    EXPECT_EQ(scalar(s, "SELECT group_concat(HospNum, ' ') FROM (SELECT HospNum FROM patient_data.tbMaster "
                        "INDEXED BY ix_tbMaster_LastName WHERE LastName >= 'A' AND LastName < 'PEO' ORDER BY LastName)")
                  .toString(),
              "2 6 4 3 5");
}

namespace {

// The file system as it is for a user without the right to read one file:
// opening it fails as the system's refusal (EACCES) does. (The tests may run
// as root, whom no permission stops, so a changed mode would not.) The
// default VFS while it lives.
class RefusedFileSystem {
public:
    explicit RefusedFileSystem(QString refusedFile)
    {
        base_ = sqlite3_vfs_find(nullptr);
        file_ = std::move(refusedFile);
        vfs_ = *base_;
        vfs_.zName = "nurse-refused-test";
        vfs_.xOpen = &RefusedFileSystem::open;
        vfs_.xGetLastError = &RefusedFileSystem::lastError;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~RefusedFileSystem()
    {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }

private:
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
    {
        if (name && QFileInfo(QString::fromUtf8(name)) == QFileInfo(file_)) {
            refused_ = true;
            f->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        refused_ = false;
        return base_->xOpen(base_, name, f, flags, outFlags);
    }
    static int lastError(sqlite3_vfs*, int n, char* out)
    {
        return refused_ ? EACCES : base_->xGetLastError(base_, n, out);
    }

    static inline sqlite3_vfs* base_ = nullptr;
    static inline QString file_;
    static inline bool refused_ = false;
    sqlite3_vfs vfs_{};
};

} // namespace

// A file of the folder the workstation's user may not read: the open names
// it, says why, and what to do; nothing of the folder changes.
TEST(DataFolder, AFileTheUserMayNotReadNamesItselfTheCauseAndWhatToDo)
{
    const QString denied = QStringLiteral(
        " cannot be opened (unable to open database file): the workstation's user may not read it. Have the "
        "hospital's IT staff give that user the right to read and change the file, or choose another data folder.");
    const struct {
        const char* file;
        const char* what;
    } cases[] = {{"PATIENT_DATA.db", "The database file"},
                 {"server.db", "The embedded server's own file"},
                 {"server.gate", "The embedded server's own file"}};
    QTemporaryDir dir;
    makeHospital(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QStringList before = snapshot(dir.path());
        {
            RefusedFileSystem fs(dir.filePath(c.file));
            EXPECT_EQ(errorOf([&] { Server s(folderOptions(dir.path())); }),
                      QStringLiteral("%1 \"%2\"").arg(QLatin1String(c.what), QDir::toNativeSeparators(dir.filePath(c.file))) + denied);
        }
        EXPECT_EQ(snapshot(dir.path()), before);
    }
    Server s(folderOptions(dir.path()));
    EXPECT_EQ(scalar(s, "SELECT Remarks FROM patient_data.tbDietOrder").toString(), "soft diet");
}

// The server's own file, which only another user may change: the open says
// so, and that no save was lost, since none was being made.
TEST(DataFolder, AServerFileTheUserMayOnlyReadIsReportedAsTheOpensFault)
{
    QTemporaryDir dir;
    makeHospital(dir.path());
    ReadOnlyFileSystem fs(dir.filePath("server.db"));
    EXPECT_EQ(errorOf([&] { Server s(folderOptions(dir.path())); }),
              QStringLiteral("The embedded server's own file \"%1\" cannot be written (attempt to write a readonly "
                             "database): the workstation's user may only read it, and every save takes its lock there. "
                             "Have the hospital's IT staff give that user the right to change the file, or choose "
                             "another data folder.")
                  .arg(QDir::toNativeSeparators(dir.filePath("server.db"))));
}
