#pragma once
// The workstation ID a running program gives the server, which HOST_NAME()
// answers there. The rows a workstation stages for its own print carry it, so
// it names one running program, not a machine: the sessions of a terminal
// server, or PCs cloned under one name, each stage apart.
#include <QString>

namespace db {

// The widest ID the server keeps: HOST_NAME() is nvarchar(128), and the
// staging tables' HostName columns varchar(128).
constexpr int kWorkstationIdLength = 128;

// A new ID for a program running on `machineName`: the machine's name, which
// a reader of the staging tables and logs recognises, and a random part of its
// own; cut to kWorkstationIdLength. Each call gives another one.
QString uniqueWorkstationId(const QString& machineName);

// This running program's ID, made once on its first use and the same for every
// connection it opens.
QString programWorkstationId();

} // namespace db
