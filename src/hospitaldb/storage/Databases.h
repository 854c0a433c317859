#pragma once
// The ten databases of the hospital.
#include <QStringList>

namespace hospitaldb {

// The ten databases of the hospital, in the order they are attached.
const QStringList& databaseNames(); // "STATION", "PATIENT_DATA", ...

} // namespace hospitaldb
