#pragma once
// The pick list of drugs by brand name, or of supplies once DrugsORCSR is
// turned off (the program's second instance lists supplies).
#include "components/ComponentConnection.h"

class clsListDrugs : public ConnectedComponent {
public:
    virtual ~clsListDrugs() = default;
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
    bool DrugsORCSR = true; // true: drugs, false: central-supply items
    virtual bool byGenericName() const { return false; }
};
