#pragma once
// Reading a SQLite function's text argument and giving a text result.
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace hospitaldb::tsql::runtime {

inline std::string_view textArg(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string_view(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_value_bytes(v)))
             : std::string_view();
}

inline void resultText(sqlite3_context* ctx, const std::string& s)
{
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

} // namespace hospitaldb::tsql::runtime
