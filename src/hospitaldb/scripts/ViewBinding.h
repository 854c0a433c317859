#pragma once
// What SQL Server checks as it creates a view, before it stores it: every
// table and view the view reads is there (Msg 208), every column it names is
// a column of one of its sources (207), every qualifier names a source (4104),
// every column of its own has a name (4511) and a name of its own (4506), as
// many as its header names (8158, 8159), and
// a schema-bound view names what it reads in two parts (4512). The view's
// columns come back, as the select list gives them.
#include "hospitaldb/scripts/ScriptServer.h"
#include "hospitaldb/tsql/parse/Syntax.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hospitaldb::scripts {

// A table or view by its name as written: the object, nullptr where there is
// none, nullopt where the catalogue cannot tell (a database it does not hold,
// a schema other than dbo).
using SourceLookup = std::function<std::optional<const Object*>(const std::vector<std::string>&)>;

// `names`: the view's columns as its header names them, if it does. Raises
// batch::SqlError with SQL Server's number and message.
std::vector<Column> bindView(const tsql::script::Select& body, const SourceLookup& lookup, const std::string& view,
                             const std::vector<std::string>& names, bool schemaBound);

} // namespace hospitaldb::scripts
