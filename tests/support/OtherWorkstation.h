#pragma once
// A second workstation on a test's data folder: its own server process state
// (a second SQLite connection to the same files, under a workstation ID of its own)
// and its own nurse signed on.
// While `acting` runs, the program's shared connection is this workstation's.
#include "db/Connection.h"
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace hospitaldb {
class Server;
}
class clsCurrentuser;

class OtherWorkstation {
public:
    // NURSE1 of the demo hospital signed on at CCU, the server answering
    // HOST_NAME() there with `hostName`, the program's own ID
    // (db::Connection::workstationId) `workstationId` (empty: `hostName`).
    explicit OtherWorkstation(const QString& dataFolder, const QString& hostName = QStringLiteral("CCU-WS2"),
                              const QString& workstationId = QString());
    ~OtherWorkstation();

    db::Connection& connection() { return connection_; }
    // Runs `work` as the program running on this workstation.
    void acting(const std::function<void()>& work);

private:
    std::shared_ptr<hospitaldb::Server> server_;
    db::Connection connection_;
    std::unique_ptr<clsCurrentuser> nurse_;
};

// Where the other program of a two-workstation test runs: on another machine,
// or in another session of this machine (a terminal server, PCs cloned under
// one name), whose machine name is this program's own.
enum class OtherProgram { AnotherMachine, AnotherSessionOfThisMachine };
// The ID of that program, which the embedded server also answers HOST_NAME()
// with: in another session of this machine, the ID a program started here
// drew for itself (anotherProgramsWorkstationId).
QString workstationIdOf(OtherProgram where);
// Starts another program on this machine and answers the ID it drew for
// itself as it started.
QString anotherProgramsWorkstationId();
// Both places, for INSTANTIATE_TEST_SUITE_P, and their names in the test names.
inline const auto kOtherPrograms =
    ::testing::Values(OtherProgram::AnotherMachine, OtherProgram::AnotherSessionOfThisMachine);
std::string otherProgramName(const ::testing::TestParamInfo<OtherProgram>& info);
