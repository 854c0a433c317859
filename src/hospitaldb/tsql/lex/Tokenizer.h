#pragma once
// The first pass: T-SQL text into tokens, for the client's statements and the
// scripts alike. It hands the parsers a token list that ends with End; the
// tokens keep views into the text (and into `decoded` where quotes were undone).
#include "hospitaldb/tsql/Translator.h"
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace hospitaldb::tsql::detail {

struct Token {
    enum class Kind { End, Name, Quoted, String, Number, Variable, Op };
    Kind kind = Kind::End;
    std::string_view text; // Name/Number/Op/Variable: as written; Quoted/String: the value, quotes undone
    size_t pos = 0;        // offset in the source text
};

// Splits `source` into tokens; the last one is End. Raises Error on an
// unclosed quote or bracket and on a character T-SQL has no use for.
std::vector<Token> tokenize(std::string_view source, std::deque<std::string>& decoded);

// Raises Error("Incorrect syntax near '<near>'.").
[[noreturn]] void syntaxError(std::string_view near);

bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace hospitaldb::tsql::detail
