#pragma once

namespace db {

// Every date-time read from a server becomes a local QDateTime. Without TZ
// in the environment the C library looks at /etc/localtime again for each one
// it converts (a file check per value, most of the cost of reading a date);
// naming that same file once keeps the machine's zone and drops the checks.
// A zone the user set is kept. Call it first in main(), before any thread starts.
void readLocalTimeZoneOnce();

} // namespace db
