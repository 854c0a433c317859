#pragma once
// The T-SQL front end's vocabulary and its entry for the client's statements:
// translate() runs a text through the passes (lex/ tokens, parse/ a syntax
// tree, bind/ names and types, emit/ SQLite; compile/ drives them) and hands
// the server a Translation.
#include "hospitaldb/tsql/Catalog.h"
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hospitaldb::tsql {

// A statement the front end cannot accept: a syntax error, an unknown object
// or column, or a construct the stand-in does not support (the message names
// it). The texts follow SQL Server's where the client may show them.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A procedure argument as written in the call text.
struct Argument {
    enum class Kind { Text, Number, Null, Word };
    Kind kind = Kind::Text;
    std::string text; // Text: the value with doubled apostrophes undone; Number: "12.", ".50", "-2"; Word: "True", "T12"
};

struct Translation {
    enum class Kind {
        Select, // a query: run `sqlite`, name the result columns by `columns`
        Modify, // INSERT, UPDATE or DELETE: run `sqlite`
        Use,    // USE: `database` becomes the current database
        Call    // a procedure call: `database`, `procedure`, `arguments`
    };
    Kind kind = Kind::Select;
    std::string sqlite;
    std::vector<ColumnInfo> columns;
    std::string database;
    std::string procedure;
    std::vector<Argument> arguments;
};

// Translates one T-SQL text as the client sends it into what the embedded
// server runs. Unprefixed names resolve in `currentDatabase`. Raises Error.
// The result depends only on the text, the catalog and the current database,
// so callers may cache it by (currentDatabase, text).
Translation translate(std::string_view text, const Catalog& catalog, std::string_view currentDatabase);

} // namespace hospitaldb::tsql
