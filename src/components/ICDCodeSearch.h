#pragma once
// The ICD-10 code search.
#include "db/Connection.h"

class ICDCodeSearch {
public:
    db::Connection ActiveConnection; // the shared connection, handed over at start-up
};
