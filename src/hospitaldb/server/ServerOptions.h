#pragma once
// How a server opens: its data folder or memory, the demo hospital, its host
// name, the program's ID and its wait for another workstation's lock.
#include <QString>

namespace hospitaldb {

struct ServerOptions {
    // Folder holding one SQLite file per database (<NAME>.db). Empty with
    // inMemory false: the default data folder of the demo hospital.
    QString dataFolder;
    bool inMemory = false;      // tests: every database in memory
    bool loadDemo = true;       // fill a newly created data folder with the demo hospital
    // HOST_NAME(). Empty: this running program's own ID
    // (db::programWorkstationId), not the bare machine name: the tables here
    // are this version's own, and the stand-ins of the hospital's staging
    // procedures keep the rows of two sessions of one machine apart by it.
    QString hostName;
    // The ID this program's staged charge-slip rows carry
    // (db::Connection::workstationId); empty: HOST_NAME()'s.
    QString workstationId;
    // How long a statement waits for a lock another workstation holds when the
    // client set no command time-out (with one, the wait ends with it).
    int busyTimeoutMs = 10000;
};

} // namespace hospitaldb
