#pragma once
// What a caller of the server declares of a procedure: its parameters, and a
// body written in C++. The body receives the public server it runs on.
#include "db/ResultSet.h"
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace hospitaldb {

// A stored procedure's declared parameter.
struct ProcedureParam {
    QString name;          // "@IDNum"
    QString declaredType;  // "varchar(15)", "int", "bit", "datetime", "decimal(18,4)"
    std::optional<QVariant> defaultValue; // trailing parameters that callers may omit
};

class Server;
// A procedure body written in C++: receives the arguments converted to the
// declared types (text, qlonglong, double, bool, canonical datetime text, or null).
using NativeProcedure = std::function<db::ResultSet(Server&, const std::vector<QVariant>& args)>;

} // namespace hospitaldb
