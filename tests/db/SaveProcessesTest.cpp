// Workstations killed in the middle of saves that span two databases: each
// save is whole or absent in both, and every file stays sound.
#include "DbFixture.h"
#include "support/QtPrinters.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

// The save numbers a table's rows carry in their remarks ("save 12003").
std::multiset<long long> saveNumbers(hospitaldb::Server& s, const QString& sql)
{
    std::multiset<long long> out;
    for (const db::Row& r : s.querySqlite(sql).rows)
        out.insert(r[0].toString().mid(5).toLongLong());
    return out;
}

// One workstation after another on the same admission, each killed during a
// save. The worker prints a line before each step of save n: b (begin), d
// (the diet order, PATIENT_DATA), l (the station log, STATION), c (commit),
// and s once the save is committed. Each round stops a new worker in one of
// its first saves, a random moment after the statement with the fewest kills
// so far began (beginning a transaction writes nothing and is over at once),
// so that the kills spread over every statement however fast the machine answers.
struct Lane {
    QString folder;
    QString admission;
    int kills = 0;
    long long firstSave = 0; // of the lane's first round; rounds count on by 1000
    unsigned seed = 0;

    std::map<char, int> killedIn;      // the last step a killed worker had begun
    std::set<long long> reportedSaved; // saves a worker saw committed
    std::string error;                 // what went wrong, if anything

    void run()
    {
        const std::string steps = "dlc";
        std::mt19937 random(seed);
        for (int round = 0; round < kills; ++round) {
            const long long first = firstSave + 1000LL * round;
            char step = steps[size_t(round) % steps.size()];
            for (char s : steps)
                if (killedIn[s] < killedIn[step])
                    step = s;
            const long long save = first + static_cast<long long>(random() % 3);
            // The commit writes three files and syncs them: it takes longest.
            const int pauseUs = int(random() % (step == 'c' ? 3000 : 200));

            QProcess worker;
            worker.start(QStringLiteral(COUNTER_WORKER_PATH),
                         {"--saves", folder, QString::number(first), admission});
            const QByteArray awaited = '\n' + QByteArray(1, step) + QByteArray::number(save) + '\n';
            QByteArray out;
            while (!out.contains(awaited)) {
                if (!worker.waitForReadyRead(30000)) {
                    error = "round " + std::to_string(round) +
                            ": the worker stopped: " + worker.readAllStandardError().toStdString() +
                            out.toStdString();
                    return;
                }
                out += worker.readAllStandardOutput();
            }
            QThread::usleep(pauseUs);
            ::kill(pid_t(worker.processId()), SIGKILL);
            worker.waitForFinished(10000);
            out += worker.readAllStandardOutput();
            if (const QByteArray errors = worker.readAllStandardError(); !errors.isEmpty()) {
                error = "round " + std::to_string(round) + ": " + errors.toStdString();
                return;
            }
            const QList<QByteArray> lines = out.trimmed().split('\n');
            ++killedIn[lines.back().at(0)];
            for (const QByteArray& line : lines)
                if (line.startsWith('s'))
                    reportedSaved.insert(line.mid(1).toLongLong());
        }
    }
};

} // namespace

// Two workstations at a time, so that one is killed while the other saves and
// finds what the dead one left.
TEST(SaveProcesses, ASaveKilledAtAnyStepIsWholeOrAbsent)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        hospitaldb::Server setup(
            hospitaldb::ServerOptions{.dataFolder = folder.path(), .inMemory = false, .loadDemo = false});
    }
    constexpr int kKills = 240;
    const auto seed = unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    Lane lanes[2];
    for (int i = 0; i < 2; ++i) {
        lanes[i].folder = folder.path();
        lanes[i].admission = QStringLiteral("KILL%1").arg(i + 1);
        lanes[i].kills = kKills / 2;
        lanes[i].firstSave = 1000LL * (1 + i * kKills);
        lanes[i].seed = seed + unsigned(i);
    }
    {
        std::thread other([&] { lanes[1].run(); });
        lanes[0].run();
        other.join();
    }
    std::map<char, int> killedIn;
    std::set<long long> reportedSaved;
    for (const Lane& lane : lanes) {
        ASSERT_EQ(lane.error, "");
        for (const auto& [step, n] : lane.killedIn)
            killedIn[step] += n;
        reportedSaved.insert(lane.reportedSaved.begin(), lane.reportedSaved.end());
    }

    const auto superJournals = [&] {
        return QDir(folder.path()).entryList({"server.db-mj*"}, QDir::Files | QDir::Hidden);
    };
    const qsizetype leftByKills = superJournals().size();
    hospitaldb::Server after(
        hospitaldb::ServerOptions{.dataFolder = folder.path(), .inMemory = false, .loadDemo = false});
    // The super-journals the kills left are gone with the next open, but for
    // one that a journal still names. A worker killed after writing the
    // super-journal's name into a journal and before syncing that journal's
    // header leaves a journal whose first byte is 0: SQLite does not roll it
    // back, and as it names the super-journal, the open rightly keeps both.
    const QDir dir(folder.path());
    for (const QString& superJournal : superJournals()) {
        bool named = false;
        for (const QString& journal : dir.entryList({"*-journal"}, QDir::Files | QDir::Hidden)) {
            QFile file(dir.filePath(journal));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            if (bytes.startsWith('\0') && bytes.contains(superJournal.toUtf8()))
                named = true;
        }
        EXPECT_TRUE(named) << superJournal.toStdString() << " is left, and no journal that was not rolled back names it";
    }
    for (const QString& name : hospitaldb::databaseNames())
        EXPECT_EQ(
            after.querySqlite("PRAGMA " + name.toLower() + ".integrity_check").rows.at(0).at(0).toString(),
            "ok")
            << name.toStdString();
    const auto orders = saveNumbers(after, "SELECT Remarks FROM patient_data.tbDietOrder");
    const auto logs = saveNumbers(after, "SELECT Remarks FROM station.tbStationLogs");
    std::vector<long long> halfSaved;
    std::set_symmetric_difference(orders.begin(), orders.end(), logs.begin(), logs.end(),
                                  std::back_inserter(halfSaved));
    EXPECT_TRUE(halfSaved.empty()) << halfSaved.size()
                                   << " saves are in one database and not in the other, the first "
                                   << halfSaved.front();
    EXPECT_EQ(std::set<long long>(orders.begin(), orders.end()).size(), orders.size())
        << "a save stored twice";
    for (long long n : reportedSaved)
        EXPECT_EQ(orders.count(n), 1u) << "save " << n << " was committed and is gone";
    // Each admission's current diet is its last save's: the third table of it.
    for (const Lane& lane : lanes) {
        const auto last = saveNumbers(after, "SELECT Remarks FROM patient_data.tbDietOrder WHERE IDNum = '" +
                                                 lane.admission + "'");
        if (!last.empty())
            EXPECT_EQ(after
                          .querySqlite("SELECT DietRemarks FROM patient_data.tbPatient2 WHERE IDNum = '" +
                                       lane.admission + "'")
                          .rows.at(0)
                          .at(0)
                          .toString(),
                      QStringLiteral("save %1").arg(*last.rbegin()));
    }

    // The kills fell in every statement, the commit included. How they spread
    // follows the machine's load, so each step needs a share, not a fair one.
    std::string spread;
    for (const auto& [s, n] : killedIn)
        spread += std::string(1, s) + "=" + std::to_string(n) + " ";
    RecordProperty("killed_in", spread);
    std::printf("%d kills, killed in: %s; %zu saves kept, %zu seen committed; %lld super-journals left before "
                "the last open\n",
                kKills, spread.c_str(), orders.size(), reportedSaved.size(), static_cast<long long>(leftByKills));
    for (char s : std::string("dlc"))
        EXPECT_GE(killedIn[s], kKills / 40) << "too few kills in step " << s << ": " << spread;
}
