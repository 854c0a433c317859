#include "support/DemoStationTest.h"

#include "components/clsCurrentuser.h"
#include "hospitaldb/EmbeddedDriver.h"
#include "hospitaldb/Server.h"
#include "shell/globals.h"

DemoStationTest::DemoStationTest() = default;
DemoStationTest::~DemoStationTest() = default;

void DemoStationTest::SetUp()
{
    ASSERT_TRUE(folder_.isValid());
    hospitaldb::ServerOptions options;
    options.dataFolder = folder_.path();
    options.loadDemo = true;
    server_ = std::make_shared<hospitaldb::Server>(options);
    connection_ = db::Connection(std::make_shared<hospitaldb::EmbeddedDriver>(server_));
    nurse_ = std::make_unique<clsCurrentuser>();
    nurse_->PasswordDeptCode = "CCU";
    ASSERT_TRUE(nurse_->signOn(connection_, "NURSE1", "nurse1"));
    Components.CurrentUser = nurse_.get();
}

void DemoStationTest::TearDown()
{
    resetProgramState();
}
