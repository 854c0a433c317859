// Two workstations on one data folder take charge-slip numbers at the same
// time: this one through the save's allocation, another process through the
// counter row directly. No number is taken twice.
#include "charges/ChargeSlips.h"
#include "charges/ChargesState.h"
#include "hospitaldb/Server.h"
#include "shell/modGlobals.h"
#include "support/DemoStationTest.h"

#include <QProcess>
#include <QSet>

namespace {

class SlipNumbersProcessesTest : public DemoStationTest {};

TEST_F(SlipNumbersProcessesTest, TwoWorkstationsNeverShareANumber)
{
    constexpr int kEach = 40;
    QProcess other;
    other.start(QStringLiteral(COUNTER_WORKER_PATH),
                {server().dataFolder(), QString::number(kEach), QStringLiteral("300")});
    ASSERT_TRUE(other.waitForReadyRead(30000)) << other.readAllStandardError().toStdString();
    ASSERT_EQ(other.readLine().trimmed(), "ready");
    other.write("go\n");
    ASSERT_TRUE(other.waitForBytesWritten(10000));

    QSet<long long> taken;
    for (int i = 0; i < kEach; ++i) {
        QString number;
        ASSERT_TRUE(RunInTransaction([&](db::Connection&) { number = AllocateChargeSlipNumber().value_or(QString()); },
                                     [](const std::exception& e) { ADD_FAILURE() << e.what(); }));
        ASSERT_TRUE(number.startsWith('C') && number.endsWith('A')) << number.toStdString();
        const long long n = number.mid(1, number.size() - 2).toLongLong();
        EXPECT_FALSE(taken.contains(n)) << n;
        taken.insert(n);
    }
    ASSERT_TRUE(other.waitForFinished(120000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    int theirs = 0;
    for (const QByteArray& line : other.readAllStandardOutput().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        ++theirs;
        EXPECT_FALSE(taken.contains(line.trimmed().toLongLong())) << "shared: " << line.trimmed().toStdString();
    }
    EXPECT_EQ(theirs, kEach);
    resetChargesState();
}

} // namespace
