#pragma once
// The demo hospital's procedures written in T-SQL: a file of
// hospitaldb/procedures/<DB>/ that opens with CREATE OR ALTER PROCEDURE holds
// the one body of that procedure, compiled by the same front end that reads
// sqlserver/, under the hospital's own name.
#include "hospitaldb/tsql/Script.h"
#include <QByteArray>
#include <QString>
#include <vector>

namespace hospitaldb {

struct StandInScript {
    QString database; // canonical: "STATION"
    QString name;     // the file's name: the procedure it must create
    QByteArray text;
};

// The folder of the stand-ins' files: the built-in one, or a changed copy that
// a test of the stand-ins points NURSE_HOSPITAL_PROCEDURES at.
QString standInFolder();

// True when the text (past its leading comments) creates a T-SQL procedure.
bool isScriptStandIn(const QString& text);

// Compiles each stand-in in its database into `out` (the scripts' views and
// the stand-ins compiled before it are visible to it, so a callee's file sorts
// before its caller's). Raises tsql::Error naming the file, or when a file
// creates anything but the one procedure its name gives.
void compileStandIns(const std::vector<StandInScript>& files, const tsql::ScriptContext& ctx, tsql::ScriptObjects& out);

} // namespace hospitaldb
