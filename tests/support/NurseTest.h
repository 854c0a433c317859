#pragma once
// Fixtures of the tests that talk to the database or drive windows.
//
// HospitalTest: a fresh in-memory hospital for every test (the ten databases
// with their full schema, no demo rows), a db::Connection over it, the
// server clock fixed at Saturday 2025-03-08 14:15:09, and the message-box and
// modal-dialog scripts installed. Helpers insert rows tersely and read them back.
//
// NurseTest: the same with a signed-on station user (TestUserId, access code
// TestAccessCode, station "CCU") whose rights the test names with grantRights.
#include "ModalScript.h"
#include "MsgBoxScript.h"
#include "db/Connection.h"
#include <QDateTime>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace hospitaldb {
class Server;
}
class clsCurrentuser;

class HospitalTest : public ::testing::Test {
protected:
    HospitalTest();
    ~HospitalTest() override;
    void SetUp() override;
    void TearDown() override;

    // A fixture that returns true has its hospital in a data folder of its own
    // (the files a workstation opens) rather than in memory.
    virtual bool onDataFolder() const { return false; }
    // The data folder, empty in memory.
    QString dataFolder() const;

    hospitaldb::Server& server() const { return *server_; }
    db::Connection& conn() { return conn_; }
    // The fixed server clock of every test: Saturday 2025-03-08 14:15:09.
    static QDateTime fixedNow();

    // One row into a table named "STATION..tbNurseNotes" (any casing) or
    // "station.tbNurseNotes". Values: QString, numbers, bool, QDateTime or
    // QDate (stored in the server's canonical form), QVariant() for NULL.
    using Values = std::vector<std::pair<QString, QVariant>>;
    void insert(const QString& table, const Values& values);
    // `defaults` with the values of `more` in place of those of the same
    // column, and the other columns of `more` added.
    static Values withValues(Values defaults, const Values& more);
    // SQLite statements straight to the server (schema-qualified names).
    void sqlite(const QString& script);
    // One SQLite query, typed as a T-SQL result would be.
    db::ResultSet select(const QString& sqliteQuery);
    // Rows of a table, optionally with an SQLite condition.
    long long count(const QString& table, const QString& where = QString());

    MsgBoxScript msgbox;
    ModalScript modal;

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::shared_ptr<hospitaldb::Server> server_;
    db::Connection conn_;
};

class NurseTest : public HospitalTest {
protected:
    static inline const QString TestUserId = QStringLiteral("TNURSE");
    static inline const QString TestAccessCode = QStringLiteral("1234");
    static inline const QString TestStation = QStringLiteral("CCU");

    NurseTest();
    ~NurseTest() override;
    void SetUp() override;

    clsCurrentuser& user() const { return *user_; }

    // The signed-on user's rights become exactly these ("|1|3|16").
    void grantRights(std::initializer_list<int> rights) { grantRights(TestUserId, rights); }
    void grantRights(const QString& employeeId, std::initializer_list<int> rights);
    // Another employee who can sign in (the access-code dialogs, supervisors).
    void addEmployee(const QString& employeeId, const QString& accessCode, const QString& lastName,
                     const QString& firstName, const QString& middleName = QString(),
                     const QString& station = QStringLiteral("CCU"));

private:
    std::unique_ptr<clsCurrentuser> user_;
};
