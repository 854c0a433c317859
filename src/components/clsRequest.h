#pragma once
// The nurse-activity list of requests, on the middle-tier server.
#include "components/ComponentConnection.h"
#include "db/Recordset.h"

class clsRequest : public MiddleTierComponent {
public:
    using MiddleTierComponent::MiddleTierComponent;

    // The request lines of an admission by kind: "1" processed, "2" still
    // pending, "3" processed with a result. Eleven fields ("ITEM DESCRIPTION",
    // "QTY", "DEPT", "Request Date/Time", "Code", "REQUESTED BY",
    // "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME", "RESULT BY",
    // "Remarks"), then, for kind "2", the request number. Kind "4" is the
    // admission's vital-sign readings instead: "DATE / TIME", "BLOOD PRESSURE",
    // "Temperature", "RESPIRATORY RATE", "PULSE RATE" and "Encoder" (the
    // employee code of the nurse who recorded it). Oldest first. The
    // connection string names the server the program signed on to. Raises
    // db::Error when that server cannot be reached or read.
    db::Recordset GetRequests(const QString& connectionString, const QString& idNum, const QString& kind);
};
