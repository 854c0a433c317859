#pragma once
// The script reader's first step: a script's text into its batches, split at
// GO lines as sqlcmd splits them (its own ":" commands dropped). Each batch
// goes to the tokenizer on its own.
#include <string>
#include <string_view>
#include <vector>

namespace hospitaldb::tsql::detail {

std::vector<std::string> batches(std::string_view text);

} // namespace hospitaldb::tsql::detail
