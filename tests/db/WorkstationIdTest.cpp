// The ID a running program writes into the charge-slip staging: one of its
// own for each program, though several run on one machine (a terminal
// server), and never wider than the staging table keeps it.
#include "db/WorkstationId.h"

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

} // namespace
