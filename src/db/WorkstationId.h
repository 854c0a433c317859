#pragma once
// The ID of one running program: the machine's name and a random part of its
// own. The rows a program stages for its own print (the charge slips) carry
// it as a value its statements write and read, so that two programs of one
// machine name (the sessions of a terminal server, PCs cloned under one name)
// stage apart with any driver and data source. It is not the connection's
// workstation ID: SQL Server's HOST_NAME() stays the machine's name, which the
// hospital's own tables and procedures record.
#include <QString>

namespace db {

// The widest ID the staging table keeps (HostName varchar(128)).
constexpr int kWorkstationIdLength = 128;

// A new ID for a program running on `machineName`: the machine's name, which
// a reader of the staging table recognises, and a random part of its own; cut
// to kWorkstationIdLength. Each call gives another one.
QString uniqueWorkstationId(const QString& machineName);

// This running program's ID, made once on its first use and the same for every
// connection it opens.
QString programWorkstationId();

} // namespace db
