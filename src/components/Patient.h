#pragma once
// The patient header component.
#include "components/ComponentConnection.h"

class Patient : public ConnectedComponent {
public:
    bool InitConnect(const QString& connectionString) { return connectTo(connectionString); }
};
