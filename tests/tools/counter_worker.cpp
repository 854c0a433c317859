// A workstation taking charge-slip numbers from the shared counter row.
// Usage: counter_worker <data folder> <count> [<pause between read and write-back, microseconds>]
// Prints "ready" once connected, waits for a line on its input (so that
// several workers start drawing at the same moment), then prints each number
// it took, one a line.
#include "db/Connection.h"
#include "db/Error.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 && args.size() != 4) {
        std::fprintf(stderr, "usage: counter_worker <data folder> <count> [<pause microseconds>]\n");
        return 2;
    }
    const int count = args[2].toInt();
    const unsigned long pause = args.size() == 4 ? args[3].toULong() : 0;
    try {
        auto server = std::make_shared<hospitaldb::Server>(
            hospitaldb::ServerOptions{.dataFolder = args[1], .inMemory = false, .loadDemo = false});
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
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
