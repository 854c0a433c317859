#pragma once
// The list of an admission's charge slips.
#include "components/ComponentConnection.h"

class clsChargeSlip : public ConnectedComponent {
public:
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
};
