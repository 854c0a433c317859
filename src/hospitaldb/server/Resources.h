#pragma once
// What the server reads from its resources once per process: the schema, the
// views, the demo data, the procedure and function files, and the SQL Server
// scripts compiled by the T-SQL front end; and the empty in-memory databases
// every in-memory server starts from.
#include "hospitaldb/catalog/ServerCatalog.h"
#include "hospitaldb/procedures/Procedures.h"
#include "hospitaldb/procedures/StandInScripts.h"
#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;

namespace hospitaldb {

// A column as the schema declares it: what ALTER TABLE ... ADD COLUMN takes.
struct SchemaColumn {
    QString table;
    QString name;
    QString definition; // "HostName varchar(128) COLLATE TSQL"
};

// A plain index as the schema declares it.
struct SchemaIndex {
    QString name;
    QString table;
    QString columns; // "ChargeSlip", "StationID, status" or "ifnull(ChargeSlip, Refnum) COLLATE TSQL"
};

// Everything the server's resources hold, read and parsed once per process.
struct ResourceData {
    std::unordered_map<std::string, QByteArray> schema; // "STATION" -> DDL
    std::unordered_map<std::string, std::vector<QString>> tables; // "STATION" -> the tables its DDL creates
    std::unordered_map<std::string, std::vector<SchemaColumn>> columns; // "STATION" -> its tables' columns
    std::unordered_map<std::string, std::vector<SchemaIndex>> indexes;  // "STATION" -> its plain indexes
    // "STATION" -> a digest of what an open brings a file of the database
    // to (its schema, the indexes it drops), which stamps the files it checked
    std::unordered_map<std::string, QByteArray> declared;
    std::vector<std::pair<QString, QByteArray>> views;   // file name, SQL
    std::vector<std::pair<QString, QByteArray>> demo;    // in name order
    std::vector<std::shared_ptr<const ProcedureDef>> procedures; // the stand-ins written for SQLite
    std::vector<StandInScript> scriptStandIns;                    // those written in T-SQL, in name order
    std::vector<FunctionDef> functions;
};

const ResourceData& resources();

// The server's own views, then the views of the SQL Server scripts (read
// from the scripts on the first connection of the process).
void createViews(sqlite3* db);

// Every procedure: the stand-ins of the hospital's own and the scripts' own
// (read once a connection has created its views).
std::vector<std::shared_ptr<const ProcedureDef>> allProcedures();

// The ten empty databases with their schema and views, built once per process;
// every in-memory server starts from a copy of these images.
struct MemoryTemplate {
    std::vector<std::pair<std::string, QByteArray>> images; // schema -> serialized database
    ServerCatalog catalog;
    std::unordered_map<std::string, std::string> columnChecks; // table key -> columnCheckSignature
};

const MemoryTemplate& memoryTemplate();

} // namespace hospitaldb
