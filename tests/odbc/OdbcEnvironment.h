#pragma once
// The test program's own ODBC set-up: a private odbcinst.ini that registers
// Debian's SQLite ODBC driver (which speaks plain SQL through the same driver
// manager and Qt's QODBC as SQL Server's drivers), FreeTDS, and two entries of
// Microsoft's driver whose library is absent; and an odbc.ini with one data
// source. unixODBC reads them instead of the machine's (ODBCSYSINI, ODBCINI),
// so the tests neither depend on nor touch the machine's registrations.
#include <QString>

namespace odbctest {

inline const QString kSqliteDriver = QStringLiteral("SQLite3");
inline const QString kFreeTdsDriver = QStringLiteral("FreeTDS");
inline const QString kMicrosoft17 = QStringLiteral("ODBC Driver 17 for SQL Server");
inline const QString kMicrosoft18 = QStringLiteral("ODBC Driver 18 for SQL Server");
inline const QString kDataSource = QStringLiteral("NurseStationTest");

bool hasSqliteDriver();
bool hasFreeTds();
// The database file behind kDataSource.
QString dataSourceDatabase();

} // namespace odbctest

#define SKIP_WITHOUT_SQLITE_ODBC()                                                                                \
    do {                                                                                                          \
        if (!odbctest::hasSqliteDriver())                                                                         \
            GTEST_SKIP() << "The SQLite ODBC driver is not installed (Debian package libsqliteodbc); "           \
                            "scripts/setup.sh installs it.";                                                      \
    } while (0)

#define SKIP_WITHOUT_FREETDS()                                                                                    \
    do {                                                                                                          \
        if (!odbctest::hasFreeTds())                                                                              \
            GTEST_SKIP() << "FreeTDS's ODBC driver is not installed (Debian package tdsodbc); "                  \
                            "scripts/setup.sh installs it.";                                                      \
    } while (0)
