#pragma once
// The message of the db::Error that `f` raises; empty when it raises none.
#include "db/Error.h"
#include <QString>

template <typename F>
QString errorOf(F&& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        return e.message();
    }
    return {};
}
