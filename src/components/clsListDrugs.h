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

    // The active items kept at the location in a keyboard-first pick list,
    // narrowed at first by the typed text (a text that reads as 0 lists
    // them all); the code picked, "" when the nurse picked nothing. A failing
    // read raises db::Error.
    QString ShowList(const QString& searchText, bool multiple, const QString& locationId);

    // Every active drug (or supply, or generic name for the list by generic
    // name) narrowed by the box's text; the code picked, "" when none was.
    // The flag is the caller's and changes nothing here. Raises db::Error.
    QString ShowList(QLineEdit& box, bool flag);
};
