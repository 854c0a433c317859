#pragma once
// The demo hospital as shipped, in a folder of its own, with NURSE1 signed on
// at CCU as the program's current user; the globals are put back after.
#include "db/Connection.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace hospitaldb {
class Server;
}
class clsCurrentuser;

class DemoStationTest : public ::testing::Test {
protected:
    DemoStationTest();
    ~DemoStationTest() override;
    void SetUp() override;
    void TearDown() override;

    hospitaldb::Server& server() const { return *server_; }
    const db::Connection& connection() const { return connection_; }
    clsCurrentuser& nurse() const { return *nurse_; }

private:
    QTemporaryDir folder_;
    std::shared_ptr<hospitaldb::Server> server_;
    db::Connection connection_;
    std::unique_ptr<clsCurrentuser> nurse_;
};
