#pragma once
// The pick list of drugs by brand name, or of supplies once DrugsORCSR is
// turned off (the program's second instance lists supplies).
#include "components/ComponentConnection.h"

class QLineEdit;

class clsListDrugs : public ConnectedComponent {
public:
    virtual ~clsListDrugs() = default;
    bool InitConnection(const QString& connectionString) { return connectTo(connectionString); }
    bool DrugsORCSR = true; // true: drugs, false: central-supply items
    virtual bool byGenericName() const { return false; }

    // Opens the list narrowed by the box's text; the code picked (an item's,
    // or a generic's for the list by generic name), "" when none was. The
    // flag is the caller's and changes nothing here. Raises db::Error.
    QString ShowList(QLineEdit& box, bool flag);
};
