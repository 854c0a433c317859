#include "support/OtherWorkstation.h"

#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"

#include <QProcess>
#include <stdexcept>

OtherWorkstation::OtherWorkstation(const QString& dataFolder, const QString& hostName, const QString& workstationId)
{
    hospitaldb::ServerOptions options;
    options.dataFolder = dataFolder;
    options.loadDemo = false;
    options.hostName = hostName;
    options.workstationId = workstationId;
    server_ = std::make_shared<hospitaldb::Server>(options);
    connection_ = db::Connection(std::make_shared<hospitaldb::EmbeddedDriver>(server_));
    nurse_ = std::make_unique<clsCurrentuser>();
    nurse_->PasswordDeptCode = QStringLiteral("CCU");
    if (!nurse_->signOn(connection_, QStringLiteral("NURSE1"), QStringLiteral("nurse1")))
        throw std::runtime_error("the second workstation could not sign on");
}

OtherWorkstation::~OtherWorkstation() = default;

void OtherWorkstation::acting(const std::function<void()>& work)
{
    clsCurrentuser* const previous = Components.CurrentUser;
    Components.CurrentUser = nurse_.get();
    try {
        work();
    } catch (...) {
        Components.CurrentUser = previous;
        throw;
    }
    Components.CurrentUser = previous;
}

QString workstationIdOf(OtherProgram where)
{
    return where == OtherProgram::AnotherMachine ? QStringLiteral("CCU-WS2") : anotherProgramsWorkstationId();
}

QString anotherProgramsWorkstationId()
{
    QProcess other;
    other.start(QStringLiteral(COUNTER_WORKER_PATH), {QStringLiteral("--workstation-id")});
    if (!other.waitForFinished(30000) || other.exitStatus() != QProcess::NormalExit || other.exitCode() != 0)
        throw std::runtime_error("the other program told no ID: " + other.readAllStandardError().toStdString());
    const QString id = QString::fromUtf8(other.readAllStandardOutput()).trimmed();
    if (id.isEmpty())
        throw std::runtime_error("the other program told an empty ID");
    return id;
}

std::string otherProgramName(const ::testing::TestParamInfo<OtherProgram>& info)
{
    return info.param == OtherProgram::AnotherMachine ? "AnotherMachine" : "AnotherSessionOfThisMachine";
}
