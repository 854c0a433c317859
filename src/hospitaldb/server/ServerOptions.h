#pragma once
// How a server opens: its data folder or memory, the demo hospital, its host
// name and its wait for another workstation's lock.
#include <QString>

namespace hospitaldb {

struct ServerOptions {
    // Folder holding one SQLite file per database (<NAME>.db). Empty with
    // inMemory false: the default data folder of the demo hospital.
    QString dataFolder;
    bool inMemory = false;      // tests: every database in memory
    bool loadDemo = true;       // fill a newly created data folder with the demo hospital
    // HOST_NAME(): the workstation ID of the program on this server, as a
    // driver sends it to SQL Server; empty: this running program's own
    // (db::programWorkstationId), never the bare machine name, which the
    // sessions of one machine share.
    QString hostName;
    // How long a statement waits for a lock another workstation holds when the
    // client set no command time-out (with one, the wait ends with it).
    int busyTimeoutMs = 10000;
};

} // namespace hospitaldb
