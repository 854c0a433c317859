// The credit-memo number a return takes (INVENTORY..nsc_Drug_TakeCreditMemo):
// the number the counter stood at, moved past in the same transaction, so
// that two workstations returning at once never take the same number.
#include "components/Components.h"
#include "components/clsDrug.h"
#include "db/Recordset.h"
#include "hospitaldb/Server.h"
#include "support/DemoStationTest.h"
#include "support/NurseTest.h"

#include <QProcess>
#include <sqlite3.h>

namespace {

class CreditMemoProcessesTest : public DemoStationTest {
protected:
    long long counter() const
    {
        db::Connection conn = connection();
        return conn.open(QStringLiteral("SELECT CreditMemo FROM INVENTORY..tbInvCounters")).field(0).value().toLongLong();
    }
};

// Another process takes numbers while this one does: between them every
// number from the counter's first to its last is taken once, and the counter
// stands past the last.
TEST_F(CreditMemoProcessesTest, TwoWorkstationsReturningAtOnceTakeEachNumberOnce)
{
    constexpr int kEach = 40;
    ASSERT_EQ(counter(), 100231) << "the demo hospital's next memo";
    clsDrug drug;
    ASSERT_TRUE(drug.InitConnect(connection().connectionString()));
    QProcess other;
    other.start(QStringLiteral(COUNTER_WORKER_PATH),
                {QStringLiteral("--memos"), server().dataFolder(), QString::number(kEach)});
    ASSERT_TRUE(other.waitForReadyRead(30000)) << other.readAllStandardError().toStdString();
    ASSERT_EQ(other.readLine().trimmed(), "ready");
    other.write("go\n");
    ASSERT_TRUE(other.waitForBytesWritten(10000));

    std::vector<long long> taken;
    for (int i = 0; i < kEach; ++i)
        taken.push_back(drug.Drug.Chargeslip.TakeCreditMemo().toLongLong());
    ASSERT_TRUE(other.waitForFinished(120000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    for (const QByteArray& line : other.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            taken.push_back(line.trimmed().toLongLong());
    ASSERT_EQ(taken.size(), size_t(2 * kEach));
    std::sort(taken.begin(), taken.end());
    for (int i = 0; i < 2 * kEach; ++i)
        EXPECT_EQ(taken[size_t(i)], 100231 + i) << "each number once, none skipped";
    EXPECT_EQ(counter(), 100231 + 2 * kEach);
}

// On SQL Server a read of the counter holds nothing once read (READ
// COMMITTED): a number read before the counter moves may be read by another
// workstation too before either moves it. The number is read from the row
// that this call has already moved, and holds until its commit. The server's
// statements are watched as they run: the embedded server lets one writer in
// at a time, so two processes alone would never show the difference.
class CreditMemoOrderTest : public HospitalTest {
protected:
    struct Events {
        QStringList seen; // "moved" as the row changes, "read" as a SELECT of it starts
    };
    static int onStatement(unsigned, void* context, void*, void* sql)
    {
        const QString text = QString::fromUtf8(static_cast<const char*>(sql)).simplified();
        if (text.contains(QStringLiteral("tbinvcounters"), Qt::CaseInsensitive)
            && text.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
            static_cast<Events*>(context)->seen << QStringLiteral("read");

        return 0;
    }
    static void onChange(void* context, int operation, const char*, const char* table, sqlite3_int64)
    {
        if (operation == SQLITE_UPDATE && QString::fromUtf8(table).compare("tbInvCounters", Qt::CaseInsensitive) == 0)
            static_cast<Events*>(context)->seen << QStringLiteral("moved");
    }
};

TEST_F(CreditMemoOrderTest, TheNumberIsReadAfterTheCounterMovesInOneTransaction)
{
    sqlite("INSERT INTO inventory.tbInvCounters (CreditMemo, AdjustmentSlip) VALUES (7, 3)");
    Events events;
    sqlite3* h = server().handle();
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, &CreditMemoOrderTest::onStatement, &events);
    sqlite3_update_hook(h, &CreditMemoOrderTest::onChange, &events);
    QString number;
    try {
        db::Recordset rs = conn().open(QStringLiteral("INVENTORY..nsc_Drug_TakeCreditMemo"));
        number = rs.field(0).text();
    } catch (...) {
        sqlite3_trace_v2(h, 0, nullptr, nullptr);
        sqlite3_update_hook(h, nullptr, nullptr);
        throw;
    }
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    sqlite3_update_hook(h, nullptr, nullptr);
    EXPECT_EQ(number, "7");
    EXPECT_EQ(select("SELECT CreditMemo || ' ' || AdjustmentSlip FROM inventory.tbInvCounters").rows[0][0].toString(),
              "8 3");
    ASSERT_FALSE(events.seen.isEmpty());
    EXPECT_EQ(events.seen.front(), "moved") << events.seen.join(' ').toStdString();
    EXPECT_TRUE(events.seen.contains("read")) << "the number comes from the moved row";
    EXPECT_EQ(server().transactionCount(), 0) << "committed";
}

} // namespace
