#pragma once
// sqlcmd as the README runs it (-b -I -v Name=value -i script): the script
// split into batches at GO, $(Name) replaced by the variables given, sqlcmd's
// own commands (:on error exit, :setvar) obeyed, and with -b or :on error exit
// the run stopped after the first batch that raised an error of severity 11
// or more, with exit status 1.
#include "hospitaldb/scripts/ScriptServer.h"

#include <map>
#include <string>
#include <vector>

namespace hospitaldb::scripts {

struct SqlCmdResult {
    int exitStatus = 0;
    int batchesRun = 0;
    int batches = 0; // in the script
    std::vector<Message> messages;

    bool stoppedEarly() const { return batchesRun < batches; }
    std::string text() const; // the messages as sqlcmd prints them
};

SqlCmdResult runSqlCmd(ScriptServer& server, const std::string& script,
                       const std::map<std::string, std::string>& variables = {}, bool exitOnError = true);

} // namespace hospitaldb::scripts
