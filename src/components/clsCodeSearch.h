#pragma once
// Pick lists of doctors, diets, stations, examinations, dosages and other
// revenue items.
#include "db/Connection.h"
#include <QString>

class clsCodeSearch {
public:
    QString MTS_Server;
    bool SearchMode = false;
    db::Connection Connection;
    QString CompanyName; // shown in the lists' captions

    // Prepares the list kinds; called once, after MTS_Server and SearchMode
    // are set and before the first search.
    void Initialize_Classes() { initialized_ = true; }
    bool isInitialized() const { return initialized_; }

private:
    bool initialized_ = false;
};
