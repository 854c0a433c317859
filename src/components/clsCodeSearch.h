#pragma once
// Pick lists of doctors, diets, stations, examinations, dosages and other
// revenue items.
#include "db/Connection.h"
#include <QString>

// The entry picked from a list of diets.
struct clsDietRecord {
    QString ResultCode; // the diet code
    QString Diet;       // its name
    QString Remarks;    // the catalogue's remarks for it
};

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

    // List kinds of SearchListing.
    static constexpr int DietList = 6;

    // Shows the pick list of `kind`, narrowed by `searchText`; True when the
    // user picked an entry, which the kind's record then describes. A failing
    // read raises db::Error; a kind without a list raises db::Error too.
    bool SearchListing(const QString& searchText, int kind);

    clsDietRecord DietRecord; // kind 6

private:
    bool searchDiets(const QString& searchText);
    bool initialized_ = false;
};
