// The ID a running program writes into the charge-slip staging: one of its
// own for each program, though several run on one machine (a terminal
// server), and never wider than the staging table keeps it.
#include "db/WorkstationId.h"
#include "support/OtherWorkstation.h"

#include <QSet>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

TEST(WorkstationId, EachProgramOnOneMachineHasItsOwnWithinTheColumnsWidth)
{
    const QString first = db::uniqueWorkstationId(QStringLiteral("CCU-WS1"));
    const QString second = db::uniqueWorkstationId(QStringLiteral("CCU-WS1"));
    EXPECT_NE(first, second);
    for (const QString& id : {first, second}) {
        EXPECT_TRUE(id.startsWith(QStringLiteral("CCU-WS1:"))) << id.toStdString(); // the machine stays readable
        EXPECT_EQ(id.size(), 8 + 16) << id.toStdString();
    }
    // A machine name of 200 characters: 111 of them, the colon and the 16 of
    // the program's own part make the 128 of the staging table's HostName.
    const QString longName(200, QLatin1Char('M'));
    const QString cut = db::uniqueWorkstationId(longName);
    EXPECT_EQ(cut.size(), 128);
    EXPECT_TRUE(cut.startsWith(QString(111, QLatin1Char('M')) + QLatin1Char(':'))) << cut.toStdString();
    EXPECT_EQ(db::uniqueWorkstationId(QStringLiteral("  ")).size(), 16) << "no machine name: the own part alone";
}

// The ID each program draws for itself as it starts, not one a test hands it:
// two more programs started on this machine, whose name all three share, and
// this one, which keeps its own for every call.
TEST(WorkstationId, EachProgramStartedOnOneMachineDrawsItsOwn)
{
    const QString machine = QSysInfo::machineHostName().trimmed();
    ASSERT_LE(machine.size(), 111) << "a name this long is cut; the case above covers it";
    const QString mine = db::programWorkstationId();
    const QStringList ids = {mine, anotherProgramsWorkstationId(), anotherProgramsWorkstationId()};
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3) << ids.join(QLatin1Char(' ')).toStdString();
    for (const QString& id : ids) {
        EXPECT_TRUE(machine.isEmpty() || id.startsWith(machine + QLatin1Char(':'))) << id.toStdString();
        EXPECT_EQ(id.size(), machine.isEmpty() ? 16 : machine.size() + 1 + 16) << id.toStdString();
    }
    EXPECT_EQ(db::programWorkstationId(), mine);
}

} // namespace
