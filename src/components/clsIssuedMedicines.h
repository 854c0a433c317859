#pragma once
// The list of medicines issued to an admission.
#include "components/ComponentConnection.h"

class clsIssuedMedicines : public ConnectedComponent {
public:
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
};
