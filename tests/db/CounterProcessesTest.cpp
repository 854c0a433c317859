// Eight workstations (processes) drawing numbers from one counter row.
#include "DbFixture.h"
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

TEST(CounterProcesses, EightWorkstationsNeverShareOrSkipANumber)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        hospitaldb::Server setup(hospitaldb::ServerOptions{.dataFolder = folder.path(), .inMemory = false, .loadDemo = false});
        setup.runScript(QStringLiteral("INSERT INTO station.tbCCUChargeSlip (Chargeslip, AssessNum) VALUES (1000, 1);"));
    }
    constexpr int kWorkers = 8;
    constexpr int kEach = 60;
    QProcess workers[kWorkers];
    // A short pause between reading and writing the row makes collisions routine.
    for (auto& w : workers)
        w.start(QStringLiteral(COUNTER_WORKER_PATH), {folder.path(), QString::number(kEach), QStringLiteral("500")});
    // Both connect first, then draw together, so that they contend for the row.
    for (auto& w : workers) {
        ASSERT_TRUE(w.waitForReadyRead(30000)) << w.readAllStandardError().toStdString();
        ASSERT_EQ(w.readLine().trimmed(), "ready");
    }
    for (auto& w : workers)
        w.write("go\n");
    for (auto& w : workers)
        ASSERT_TRUE(w.waitForBytesWritten(10000));
    QList<long long> numbers;
    for (auto& w : workers) {
        ASSERT_TRUE(w.waitForFinished(120000)) << "worker did not finish";
        EXPECT_EQ(w.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(w.exitCode(), 0) << w.readAllStandardError().toStdString();
        const QList<QByteArray> lines = w.readAllStandardOutput().split('\n');
        int taken = 0;
        for (const QByteArray& line : lines) {
            if (line.trimmed().isEmpty())
                continue;
            numbers << line.trimmed().toLongLong();
            ++taken;
        }
        EXPECT_EQ(taken, kEach);
    }
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), kWorkers * kEach);
    for (int i = 0; i < numbers.size(); ++i)
        ASSERT_EQ(numbers[i], 1000 + i) << "duplicate or gap at " << i;

    hospitaldb::Server after(hospitaldb::ServerOptions{.dataFolder = folder.path(), .inMemory = false, .loadDemo = false});
    EXPECT_EQ(after.querySqlite(QStringLiteral("SELECT Chargeslip FROM station.tbCCUChargeSlip")).rows.front().front().toLongLong(),
              1000 + kWorkers * kEach);
}
