#pragma once
// Valid T-SQL that the embedded server does not support. Every such refusal
// reads alike, so that no one takes it for SQL Server's own: SQL Server runs
// the text, only this stand-in cannot.
#include <string>
#include <string_view>

namespace hospitaldb::tsql {

std::string unsupportedMessage(std::string_view construct);

// Raises Error with unsupportedMessage(construct).
[[noreturn]] void unsupported(std::string_view construct);

} // namespace hospitaldb::tsql
