#include "components/clsCurrentuser.h"

#include "components/PersonName.h"
#include "components/SignOnDialog.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "components/modEncryption.h"

#include <QDir>
#include <optional>

namespace {

struct Employee {
    QString code;
    QString lastName;
    QString firstName;
    QString middleName;
    QString initial;
    QString station;
};

QString optionalText(const db::Recordset& rs, const char* name)
{
    const QString n = QString::fromLatin1(name);
    return rs.hasField(n) ? rs[n].trimmed() : QString();
}

// The server decides whether the pair may work for the department: the code
// travels only in its encoded form.
std::optional<Employee> checkAccessCode(db::Connection& connection, const QString& employeeCode,
                                        const QString& accessCode, const QString& department)
{
    if (!connection.isOpen())
        throw db::Error(QStringLiteral("There is no open connection to the server."));
    const QString encoded =
        CryptAccessCode(QStringLiteral("E"), QString::fromLatin1(AccessCodeKey), accessCode.trimmed())
            .trimmed();
    db::Recordset rs = connection.open(sql::call(QStringLiteral("Station..sp_Check_User_Department_Access"),
                                                 {employeeCode.trimmed(), encoded, department.trimmed()}));
    if (rs.eof()) {
        rs.close();
        return std::nullopt;
    }
    Employee e;
    e.lastName = rs[QStringLiteral("Lastname")].trimmed();
    e.firstName = rs[QStringLiteral("FirstName")].trimmed();
    e.middleName = rs[QStringLiteral("MiddleName")].trimmed();
    // The hospital's own procedure may return only the names.
    e.code = optionalText(rs, "EmployeeID");
    e.initial = optionalText(rs, "Initial");
    e.station = optionalText(rs, "Station");
    rs.close();
    if (e.code.isEmpty())
        e.code = employeeCode.trimmed();
    if (e.initial.isEmpty()) {
        for (const QString& part : {e.firstName, e.middleName, e.lastName})
            if (!part.isEmpty())
                e.initial += part.at(0).toUpper();
    }
    return e;
}

QString displayName(const Employee& e)
{
    return personName(e.lastName, e.firstName, e.middleName);
}

// key=value pairs of an ODBC connection string; a value may be braced.
QHash<QString, QString> connectionAttributes(const QString& text)
{
    QHash<QString, QString> out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toUpper();
        QString value;
        i = eq + 1;
        if (i < text.size() && text.at(i) == QLatin1Char('{')) {
            for (++i; i < text.size(); ++i) {
                if (text.at(i) == QLatin1Char('}')) {
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i);
            }
            const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
            i = semi < 0 ? text.size() : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
            const qsizetype end = semi < 0 ? text.size() : semi;
            value = text.mid(i, end - i).trimmed();
            i = end + 1;
        }
        out.insert(key, value);
    }
    return out;
}

} // namespace

struct clsCurrentuser::Impl {
    db::Connection connection;
    bool connected = false;
    QString employeeCode;
    QString employeeName;
    QString initial;
    QString station;
    QString serverName;
    QString database;
    QString userId;
    QString serverPassword;
};

clsCurrentuser::clsCurrentuser() : d(std::make_unique<Impl>()) {}

clsCurrentuser::~clsCurrentuser() = default;

void clsCurrentuser::ShowMain()
{
    SignOnDialog dialog(*this, hwndParentForm);
    showModal(dialog);
}

bool clsCurrentuser::Connected() const
{
    return d->connected && d->connection.isOpen();
}

db::Connection& clsCurrentuser::sqlconnection()
{
    return d->connection;
}

QString clsCurrentuser::EmployeeCode() const
{
    return d->employeeCode;
}
QString clsCurrentuser::EmployeeName() const
{
    return d->employeeName;
}
QString clsCurrentuser::Initial() const
{
    return d->initial;
}
QString clsCurrentuser::Station() const
{
    return d->station;
}
QString clsCurrentuser::ServerName() const
{
    return d->serverName;
}
QString clsCurrentuser::Database() const
{
    return d->database;
}
QString clsCurrentuser::UserID() const
{
    return d->userId;
}
QString clsCurrentuser::ServerPassword() const
{
    return d->serverPassword;
}

bool clsCurrentuser::isRightsAdministrator()
{
    if (!Connected())
        return false;
    db::Recordset rs = d->connection.open(
        QStringLiteral("Select EmployeeID From STATION..tbNurseRightsAdministrators Where EmployeeID = ") +
        sql::quote(d->employeeCode));
    const bool found = !rs.eof();
    rs.close();
    return found;
}

bool clsCurrentuser::checkusersettings()
{
    if (!Connected())
        return false;
    if (!isRightsAdministrator()) {
        MsgBox(QStringLiteral("Only an administrator of user rights may change them. Please ask your system "
                              "administrator."),
               vbExclamation, QStringLiteral("User Settings"));
        return false;
    }
    UserSettingsGateDialog dialog(
        [this](const QString& accessCode) {
            return checkAccessCode(d->connection, d->employeeCode, accessCode, PasswordDeptCode).has_value();
        },
        hwndParentForm);
    return showModal(dialog) == QDialog::Accepted;
}

hospitaldb::Server* clsCurrentuser::embeddedServer() const
{
    auto* embedded = dynamic_cast<hospitaldb::EmbeddedDriver*>(d->connection.driver());
    return embedded ? &embedded->server() : nullptr;
}

bool clsCurrentuser::signOn(const db::Connection& connection, const QString& employeeCode,
                            const QString& accessCode)
{
    db::Connection candidate = connection;
    const std::optional<Employee> employee =
        checkAccessCode(candidate, employeeCode, accessCode, PasswordDeptCode);
    if (!employee)
        return false; // a refused pair changes nothing

    Impl next;
    next.connection = candidate;
    next.connected = true;
    next.employeeCode = employee->code;
    next.employeeName = displayName(*employee);
    next.initial = employee->initial;
    next.station = employee->station;
    if (auto* embedded = dynamic_cast<hospitaldb::EmbeddedDriver*>(candidate.driver())) {
        const hospitaldb::Server& server = embedded->server();
        next.serverName = QStringLiteral("(embedded)");
        next.database =
            server.isInMemory() ? QStringLiteral(":memory:") : QDir::toNativeSeparators(server.dataFolder());
        next.userId = next.employeeCode;
    } else {
        const QHash<QString, QString> a = connectionAttributes(candidate.connectionString());
        next.serverName = a.contains(QStringLiteral("DSN")) ? a.value(QStringLiteral("DSN"))
                                                            : a.value(QStringLiteral("SERVER"));
        next.database = a.value(QStringLiteral("DATABASE"));
        if (next.database.isEmpty())
            next.database = candidate.currentDatabase();
        next.userId = a.value(QStringLiteral("UID"));
        next.serverPassword = a.value(QStringLiteral("PWD"));
    }
    *d = std::move(next);
    return true;
}
