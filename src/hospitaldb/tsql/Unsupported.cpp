#include "hospitaldb/tsql/Unsupported.h"

#include "hospitaldb/tsql/Translator.h"

namespace hospitaldb::tsql {

std::string unsupportedMessage(std::string_view construct)
{
    return "The embedded server does not support " + std::string(construct) + ".";
}

void unsupported(std::string_view construct) { throw Error(unsupportedMessage(construct)); }

} // namespace hospitaldb::tsql
