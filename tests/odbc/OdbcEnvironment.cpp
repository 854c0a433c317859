#include "OdbcEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// The SQLite ODBC driver leaks what it allocates on connecting, through a
// library it unloads again: only the slow unwinder sees the driver in the
// stack, so that the leak check of the sanitizer build can leave it out.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif

namespace odbctest {
namespace {

// A driver's shared library where Debian (any architecture) or a local
// build puts it; empty when the machine has none.
QString driverLibrary(const QString& file)
{
    QStringList folders{QStringLiteral("/usr/lib/odbc"), QStringLiteral("/usr/lib64"),
                        QStringLiteral("/usr/local/lib"), QStringLiteral("/usr/local/lib/odbc")};
    for (const QString& arch : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << QStringLiteral("/usr/lib/%1/odbc").arg(arch);
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(file);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

struct State {
    QTemporaryDir folder;
    QString sqliteLibrary;
    QString freeTdsLibrary;
};
State* state = nullptr;

void write(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(text.toUtf8());
}

class Environment : public ::testing::Environment {
public:
    // Before any test: unixODBC keeps the configuration folder it first reads.
    void SetUp() override
    {
        state = new State;
        ASSERT_TRUE(state->folder.isValid());
        state->sqliteLibrary = driverLibrary(QStringLiteral("libsqlite3odbc.so"));
        state->freeTdsLibrary = driverLibrary(QStringLiteral("libtdsodbc.so"));
        const QDir dir(state->folder.path());

        QString drivers;
        const auto add = [&](const QString& name, const QString& library) {
            if (!library.isEmpty())
                drivers += QStringLiteral("[%1]\nDescription=%1\nDriver=%2\n\n").arg(name, library);
        };
        add(kSqliteDriver, state->sqliteLibrary);
        add(kFreeTdsDriver, state->freeTdsLibrary);
        // Registered without their library, as on a machine where the package went away.
        add(kMicrosoft17, dir.filePath(QStringLiteral("libmsodbcsql-17.so")));
        add(kMicrosoft18, dir.filePath(QStringLiteral("libmsodbcsql-18.so")));
        write(dir.filePath(QStringLiteral("odbcinst.ini")), drivers);
        write(dir.filePath(QStringLiteral("odbc.ini")),
              QStringLiteral("[%1]\nDriver=%2\nDatabase=%3\n\n[%4]\nDriver=%5\n")
                  .arg(kDataSource, kSqliteDriver, dataSourceDatabase(), kRecordingDataSource,
                       QStringLiteral(RECORDING_ODBC_DRIVER_PATH)));

        qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
        qputenv("ODBCINSTINI", "odbcinst.ini");
        qputenv("ODBCINI", QFile::encodeName(dir.filePath(QStringLiteral("odbc.ini"))));
    }
    void TearDown() override
    {
        delete state;
        state = nullptr;
    }
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new Environment);

} // namespace

bool hasSqliteDriver()
{
    return state && !state->sqliteLibrary.isEmpty();
}

bool hasFreeTds()
{
    return state && !state->freeTdsLibrary.isEmpty();
}

QString dataSourceDatabase()
{
    return state ? QDir(state->folder.path()).filePath(QStringLiteral("datasource.db")) : QString();
}

} // namespace odbctest
