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
// A data source of the recording driver (tests/tools): it answers as SQL
// Server and writes each statement it is given to the file that the
// environment variable RECORDING_ODBC_LOG names.
inline const QString kRecordingDataSource = QStringLiteral("NurseStationRecorded");

bool hasSqliteDriver();
bool hasFreeTds();
// The database file behind kDataSource.
QString dataSourceDatabase();

} // namespace odbctest

// Skips where a driver could not be installed, and says which.
#define SKIP_WITHOUT_DRIVER(present, driver)                                                                 \
    do {                                                                                                     \
        if (!(present))                                                                                      \
            GTEST_SKIP() << driver << " is not installed; scripts/setup.sh installs it.";                    \
    } while (0)
#define SKIP_WITHOUT_SQLITE_ODBC()                                                                           \
    SKIP_WITHOUT_DRIVER(odbctest::hasSqliteDriver(), "The SQLite ODBC driver (Debian package "               \
                                                     "libsqliteodbc)")
#define SKIP_WITHOUT_FREETDS()                                                                               \
    SKIP_WITHOUT_DRIVER(odbctest::hasFreeTds(), "FreeTDS's ODBC driver (Debian package tdsodbc)")
