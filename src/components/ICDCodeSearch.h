#pragma once
// The ICD-10 code search: finds a diagnosis code in the hospital's ICD-10
// master list (BUILD_FILE..tbicddiagmain) by its code, or lets the nurse pick
// one from a list narrowed by the code or by words of its title.
#include "db/Connection.h"
#include <QString>

// The code found or picked by the last search, and what the caller asks of it.
struct clsICDCode {
    QString ICDCode;
    // Set by the caller before the search: the code goes on an insurer claim,
    // which takes only complete codes (a category divided further, such as
    // I21 beside I21.0, is left out).
    bool isphilhealth = false;
};

class ICDCodeSearch {
public:
    db::Connection ActiveConnection; // the shared connection, handed over at start-up
    clsICDCode clsICD;

    // The search's own look-up: the whole list to pick from. The code picked
    // is in clsICD.ICDCode; True when one was.
    bool ValidateICDCode();
    // True when `keyword` is a code of the list (with or without its dot, in
    // any letter case), or when the nurse picks one from the list narrowed by
    // it; clsICD.ICDCode then holds the code, and is empty otherwise. `kind`
    // is the kind of code sought: "Diagnosis" (or empty, the same) is the one
    // this list holds; any other kind raises db::Error, as does a failed read.
    bool ValidateICDCode(const QString& keyword, const QString& kind);
};
