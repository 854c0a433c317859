#pragma once
// NurseTest with the program's globals on its user at the test station, the
// way a signed-on station runs; the globals are put back after every test.
#include "shell/globals.h"
#include "support/NurseTest.h"

class StationTest : public NurseTest {
protected:
    void SetUp() override
    {
        NurseTest::SetUp();
        resetProgramState();
        Components.CurrentUser = &user();
        Shell.StationCode = TestStation;
    }
    void TearDown() override
    {
        resetProgramState();
        NurseTest::TearDown();
    }

    // The next access-code dialog confirms `id` with OK (an empty id abandons it).
    void accessCode(const QString& id, const QString& code);
    // The next supervisor dialog is signed in by keyboard (an empty id abandons it).
    void supervisor(const QString& id, const QString& code);
};
