// A workstation of the multi-process tests, in one of four jobs.
//
// Taking charge-slip numbers from the shared counter row:
//   counter_worker <data folder> <count> [<pause between read and write-back, microseconds>]
// Prints "ready" once connected, waits for a line on its input (so that
// several workers start drawing at the same moment), then prints each number
// it took, one a line.
//
// Taking credit-memo numbers, as a return posting does:
//   counter_worker --memos <data folder> <count>
// Prints "ready" once connected, waits for a line on its input, then prints
// each number INVENTORY..nsc_Drug_TakeCreditMemo gave it, one a line.
//
// Saving diet orders back to back until it is killed:
//   counter_worker --saves <data folder> <first save number> <admission>
// Each save is one transaction over two databases, as the diet window's: the
// admission's order (STATION..Nurse_AppendDiet writes PATIENT_DATA) and the
// station log (STATION), both with the remark "save <number>". Prints "ready" once
// connected, then a line before each step of save n: "b<n>" (begin), "d<n>"
// (the order), "l<n>" (the log), "c<n>" (commit), and "s<n>" once it is
// committed, so that whoever kills it knows where it stopped.
//
// Telling the ID it drew for itself as it started (the one its staged charge
// slips carry), as another program started on this machine would:
//   counter_worker --workstation-id
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "db/WorkstationId.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <unistd.h>

namespace {

void mark(char step, long long n)
{
    char line[32];
    const int size = std::snprintf(line, sizeof line, "%c%lld\n", step, n);
    // Unbuffered: a killed worker has told everything it did.
    if (::write(STDOUT_FILENO, line, size_t(size)) != size)
        std::_Exit(3);
}

int saveDiets(const QString& folder, long long first, const QString& admission)
{
    auto server = std::make_shared<hospitaldb::Server>(
        hospitaldb::ServerOptions{.dataFolder = folder, .inMemory = false, .loadDemo = false});
    db::Connection conn(std::make_shared<hospitaldb::EmbeddedDriver>(server));
    std::printf("ready\n");
    std::fflush(stdout);
    for (long long n = first;; ++n) {
        const QString remark = QStringLiteral("save %1").arg(n);
        mark('b', n);
        conn.beginTrans();
        mark('d', n);
        conn.execute(
            sql::call(QStringLiteral("STATION..Nurse_AppendDiet"),
                      {admission, QStringLiteral("H1"), QStringLiteral("REG"),
                       QStringLiteral("03/08/2025 02:15 PM"), remark, QStringLiteral("WORKER"), QString()}));
        mark('l', n);
        conn.execute(sql::call(QStringLiteral("STATION..sp_Save_Station_Logs"),
                               {admission, remark, QStringLiteral("E001"), QStringLiteral("CCU")}));
        mark('c', n);
        conn.commitTrans();
        mark('s', n);
    }
}

int takeNumbers(const QString& folder, int count, unsigned long pause)
{
    auto server = std::make_shared<hospitaldb::Server>(
        hospitaldb::ServerOptions{.dataFolder = folder, .inMemory = false, .loadDemo = false});
    db::Connection conn(std::make_shared<hospitaldb::EmbeddedDriver>(server));
    std::printf("ready\n");
    std::fflush(stdout);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    int retries = 0;
    for (int taken = 0; taken < count;) {
        db::Recordset rs = conn.openForUpdate(QStringLiteral("Select * from STATION..tbCCUChargeSlip"));
        if (rs.eof()) {
            std::fprintf(stderr, "no counter row\n");
            return 1;
        }
        const long long number = rs[QStringLiteral("Chargeslip")].toLongLong();
        rs.setValue(QStringLiteral("Chargeslip"), number + 1);
        if (pause)
            QThread::usleep(pause);
        try {
            rs.update();
        } catch (const db::Error& e) {
            // Another workstation took this number first: read the row again.
            if (e.message().startsWith(QStringLiteral("Row cannot be located for updating."))) {
                ++retries;
                continue;
            }
            throw;
        }
        std::printf("%lld\n", number);
        std::fflush(stdout);
        ++taken;
    }
    std::fprintf(stderr, "retries: %d\n", retries);
    return 0;
}

int takeCreditMemos(const QString& folder, int count)
{
    auto server = std::make_shared<hospitaldb::Server>(
        hospitaldb::ServerOptions{.dataFolder = folder, .inMemory = false, .loadDemo = false});
    db::Connection conn(std::make_shared<hospitaldb::EmbeddedDriver>(server));
    std::printf("ready\n");
    std::fflush(stdout);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    for (int i = 0; i < count; ++i) {
        db::Recordset rs = conn.open(QStringLiteral("INVENTORY..nsc_Drug_TakeCreditMemo"));
        std::printf("%s\n", rs.eof() ? "none" : qPrintable(rs.field(0).text()));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 2 && args[1] == QLatin1String("--workstation-id")) {
            std::printf("%s\n", qPrintable(db::programWorkstationId()));
            return 0;
        }
        if (args.size() == 5 && args[1] == QLatin1String("--saves"))
            return saveDiets(args[2], args[3].toLongLong(), args[4]);
        if (args.size() == 4 && args[1] == QLatin1String("--memos"))
            return takeCreditMemos(args[2], args[3].toInt());
        if (args.size() == 3 || args.size() == 4)
            return takeNumbers(args[1], args[2].toInt(), args.size() == 4 ? args[3].toULong() : 0);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    std::fprintf(stderr, "usage: counter_worker <data folder> <count> [<pause microseconds>]\n"
                         "       counter_worker --memos <data folder> <count>\n"
                         "       counter_worker --saves <data folder> <first save number> <admission>\n"
                         "       counter_worker --workstation-id\n");
    return 2;
}
