#pragma once
// The nurse-activity list of confinements, on the middle-tier server.
#include "components/ComponentConnection.h"
#include "db/Recordset.h"

#include <QDateTime>

class clsConfinement : public MiddleTierComponent {
public:
    using MiddleTierComponent::MiddleTierComponent;

    // The patient's stays that began by `admissionDate` (every stay when it is
    // null): in-patient admissions and out-patient visits alike, the latest
    // first. Fields "Admision No.", "Admision Date/Time", "Discharged Date/Time"
    // (empty while the stay goes on) and "Room" (empty for a visit). The
    // connection string names the server the program signed on to. Raises
    // db::Error when that server cannot be reached or read.
    db::Recordset GetConfinementPeriod(const QString& connectionString, const QString& hospNum,
                                       const QDateTime& admissionDate);
};
