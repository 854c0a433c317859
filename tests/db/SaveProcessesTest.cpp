// A workstation killed in the middle of a save that spans two databases: the
// save is whole or absent in both, and every file stays sound.
#include "DbFixture.h"
#include "support/QtPrinters.h"
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <iterator>
#include <map>
#include <random>
#include <set>

namespace {

// The save numbers a table's rows carry in their remarks ("save 12003").
std::multiset<long long> saveNumbers(hospitaldb::Server& s, const QString& sql)
{
    std::multiset<long long> out;
    for (const db::Row& r : s.querySqlite(sql).rows)
        out.insert(r[0].toString().mid(5).toLongLong());
    return out;
}

} // namespace

TEST(SaveProcesses, ASaveKilledAtAnyStepIsWholeOrAbsent)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        hospitaldb::Server setup(
            hospitaldb::ServerOptions{.dataFolder = folder.path(), .inMemory = false, .loadDemo = false});
    }
    // The worker prints a line before each step of save n: b (begin), d (the
    // diet order, PATIENT_DATA), l (the station log, STATION), c (commit), and
    // s once the save is committed. Each round stops a new worker in one of
    // its first saves, a random moment after the statement with the fewest
    // kills so far began (beginning a transaction writes nothing and is over
    // at once), so that the kills spread over every statement however fast
    // this machine answers.
    constexpr int kKills = 240;
    const std::string steps = "dlc";
    const auto seed = unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::map<char, int> killedIn;      // the last step a killed worker had begun
    std::set<long long> reportedSaved; // saves a worker saw committed
    for (int round = 0; round < kKills; ++round) {
        const long long first = 1000LL * (round + 1);
        char step = steps[size_t(round) % steps.size()];
        for (char s : steps)
            if (killedIn[s] < killedIn[step])
                step = s;
        const long long save = first + static_cast<long long>(random() % 3);
        // The commit writes three files and syncs them: it takes longest.
        const int pauseUs = int(random() % (step == 'c' ? 3000 : 200));

        QProcess worker;
        worker.start(QStringLiteral(COUNTER_WORKER_PATH), {"--saves", folder.path(), QString::number(first)});
        const QByteArray awaited = '\n' + QByteArray(1, step) + QByteArray::number(save) + '\n';
        QByteArray out;
        while (!out.contains(awaited)) {
            ASSERT_TRUE(worker.waitForReadyRead(30000))
                << "round " << round << ": " << worker.readAllStandardError().toStdString()
                << out.toStdString();
            out += worker.readAllStandardOutput();
        }
        QThread::usleep(pauseUs);
        ::kill(pid_t(worker.processId()), SIGKILL);
        ASSERT_TRUE(worker.waitForFinished(10000));
        out += worker.readAllStandardOutput();
        const QByteArray errors = worker.readAllStandardError();
        ASSERT_TRUE(errors.isEmpty()) << "round " << round << ": " << errors.toStdString();

        const QList<QByteArray> lines = out.trimmed().split('\n');
        ++killedIn[lines.back().at(0)];
        for (const QByteArray& line : lines)
            if (line.startsWith('s'))
                reportedSaved.insert(line.mid(1).toLongLong());
    }

    hospitaldb::Server after(
        hospitaldb::ServerOptions{.dataFolder = folder.path(), .inMemory = false, .loadDemo = false});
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
    // The patient's current diet is the last save's: the third table of it.
    if (!orders.empty())
        EXPECT_EQ(after.querySqlite("SELECT DietRemarks FROM patient_data.tbPatient2 WHERE IDNum = 'KILL1'")
                      .rows.at(0)
                      .at(0)
                      .toString(),
                  QStringLiteral("save %1").arg(*orders.rbegin()));

    // The kills fell in every step, the commit included.
    std::string spread;
    for (const auto& [s, n] : killedIn)
        spread += std::string(1, s) + "=" + std::to_string(n) + " ";
    RecordProperty("killed_in", spread);
    std::printf("%d kills, killed in: %s; %zu saves kept, %zu seen committed\n", kKills, spread.c_str(),
                orders.size(), reportedSaved.size());
    for (char s : steps)
        EXPECT_GE(killedIn[s], kKills / 12) << "too few kills in step " << s << ": " << spread;
}
