#include "NurseTest.h"
#include "components/clsCurrentuser.h"
#include "db/Sql.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "hospitaldb/storage/SqliteValues.h"
#include "components/modEncryption.h"
#include <sqlite3.h>
#include <algorithm>
#include <stdexcept>

namespace {

// "STATION..tbX", "Station.dbo.tbX" or "station.tbX" -> station."tbX"
QString sqliteTable(const QString& table)
{
    QStringList parts = table.split(QLatin1Char('.'));
    parts.removeAll(QString());
    if (parts.size() == 3 && parts[1].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
        parts.removeAt(1);
    if (parts.size() != 2)
        throw std::invalid_argument("table name without its database: " + table.toStdString());
    return parts[0].toLower() + QLatin1String(".\"") + parts[1] + QLatin1Char('"');
}

} // namespace

// ---- HospitalTest -------------------------------------------------------------

HospitalTest::HospitalTest() = default;
HospitalTest::~HospitalTest() = default;

QDateTime HospitalTest::fixedNow()
{
    return QDateTime(QDate(2025, 3, 8), QTime(14, 15, 9));
}

void HospitalTest::SetUp()
{
    hospitaldb::ServerOptions options;
    if (onDataFolder()) {
        folder_ = std::make_unique<QTemporaryDir>();
        if (!folder_->isValid())
            throw std::runtime_error("no temporary folder for the hospital");
        options.dataFolder = folder_->path();
    } else {
        options.inMemory = true;
    }
    options.loadDemo = false;
    options.hostName = QStringLiteral("CCU-TEST");
    server_ = std::make_shared<hospitaldb::Server>(options);
    server_->setFixedClock(fixedNow());
    conn_ = db::Connection(std::make_shared<hospitaldb::EmbeddedDriver>(server_));
}

QString HospitalTest::dataFolder() const
{
    return folder_ ? folder_->path() : QString();
}

void HospitalTest::TearDown()
{
    msgbox.expectAllUsed();
    modal.expectAllUsed();
}

void HospitalTest::insert(const QString& table, const Values& values)
{
    QStringList names;
    QStringList marks;
    for (const auto& [name, value] : values) {
        names << QLatin1Char('"') + name + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    const QByteArray sql = (QLatin1String("INSERT INTO ") + sqliteTable(table) + QLatin1String(" (") +
                            names.join(QLatin1Char(',')) + QLatin1String(") VALUES (") +
                            marks.join(QLatin1Char(',')) + QLatin1Char(')'))
                               .toUtf8();
    sqlite3* handle = server_->handle();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error("insert into " + table.toStdString() + ": " + sqlite3_errmsg(handle));
    for (size_t i = 0; i < values.size(); ++i)
        hospitaldb::bindValue(stmt, int(i) + 1, values[i].second);
    const int rc = sqlite3_step(stmt);
    const std::string error = rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(handle));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw std::runtime_error("insert into " + table.toStdString() + ": " + error);
}

HospitalTest::Values HospitalTest::withValues(Values defaults, const Values& more)
{
    for (const auto& [column, value] : more) {
        auto it = std::find_if(defaults.begin(), defaults.end(), [&](const auto& p) { return p.first == column; });
        if (it != defaults.end())
            it->second = value;
        else
            defaults.emplace_back(column, value);
    }
    return defaults;
}

void HospitalTest::sqlite(const QString& script)
{
    server_->runScript(script);
}

db::ResultSet HospitalTest::select(const QString& sqliteQuery)
{
    return server_->querySqlite(sqliteQuery);
}

long long HospitalTest::count(const QString& table, const QString& where)
{
    const db::ResultSet r =
        server_->querySqlite(QLatin1String("SELECT COUNT(*) FROM ") + sqliteTable(table) +
                             (where.isEmpty() ? QString() : QLatin1String(" WHERE ") + where));
    return r.rows.empty() ? 0 : r.rows.front().front().toLongLong();
}

// ---- NurseTest --------------------------------------------------------------

NurseTest::NurseTest() = default;
NurseTest::~NurseTest() = default;

void NurseTest::SetUp()
{
    HospitalTest::SetUp();
    addEmployee(TestUserId, TestAccessCode, QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"),
                QStringLiteral("SANTOS"), TestStation);
    user_ = std::make_unique<clsCurrentuser>();
    user_->PasswordDeptCode = TestStation;
    ASSERT_TRUE(user_->signOn(conn(), TestUserId, TestAccessCode))
        << "the test user could not sign on to the station " << TestStation.toStdString();
}

void NurseTest::grantRights(const QString& employeeId, std::initializer_list<int> rights)
{
    QString list;
    for (int r : rights)
        list += QLatin1Char('|') + QString::number(r);
    sqlite(QStringLiteral("DELETE FROM station.tbNurseUserRights WHERE EmployeeID = ") + sql::quote(employeeId));
    insert(QStringLiteral("STATION..tbNurseUserRights"),
           {{"EmployeeID", employeeId}, {"EmployeeRights", list}});
}

void NurseTest::addEmployee(const QString& employeeId, const QString& accessCode, const QString& lastName,
                            const QString& firstName, const QString& middleName, const QString& station)
{
    const QString initials = (firstName.left(1) + middleName.left(1) + lastName.left(1)).toUpper();
    insert(
        QStringLiteral("STATION..tbEmployee"),
        {{"EmployeeID", employeeId},
         {"LastName", lastName},
         {"FirstName", firstName},
         {"MiddleName", middleName},
         {"Initial", initials},
         {"Position", QStringLiteral("STAFF NURSE")},
         {"DepartmentID", station},
         {"AccessCode", CryptAccessCode(QStringLiteral("E"), QString::fromLatin1(AccessCodeKey), accessCode)},
         {"Status", QStringLiteral("A")}});
}
