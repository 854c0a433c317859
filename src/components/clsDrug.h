#pragma once
// The drug and supply look-up: prices, stock and stock-card movements.
#include "components/ComponentConnection.h"

class clsDrug : public ConnectedComponent {
public:
    bool InitConnect(const QString& connectionString) { return connectTo(connectionString); }
};
