#pragma once
// The ODBC driver manager's own functions, found at run time (internal to the
// client layer): the program links no ODBC library, as Qt SQL's plugin loads it.
#include <QtGlobal>

namespace db {

// Null when the machine has no driver manager or it lacks the function.
QFunctionPointer odbcFunction(const char* name);

template <typename F> F odbcFunction(const char* name)
{
    return reinterpret_cast<F>(odbcFunction(name));
}

} // namespace db
