#include "hospitaldb/tsql/lex/Batches.h"
#include "hospitaldb/tsql/lex/Tokenizer.h"

#include <cctype>

namespace hospitaldb::tsql::detail {

std::vector<std::string> batches(std::string_view text)
{
    std::vector<std::string> out;
    std::string current;
    size_t i = 0;
    while (i <= text.size()) {
        size_t end = text.find('\n', i);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(i, end - i);
        size_t a = 0, b = line.size();
        while (a < b && std::isspace(static_cast<unsigned char>(line[a])))
            ++a;
        while (b > a && std::isspace(static_cast<unsigned char>(line[b - 1])))
            --b;
        if (a < b && line[a] == ':') {
            // sqlcmd's own commands (:on error exit): not T-SQL.
        } else if (equalsNoCase(line.substr(a, b - a), "GO")) {
            out.push_back(std::move(current));
            current.clear();
        } else {
            current.append(line);
            current += '\n';
        }
        i = end + 1;
    }
    out.push_back(std::move(current));
    return out;
}

} // namespace hospitaldb::tsql::detail
