#pragma once
// The heart station's result reports by the examination's form type: which
// report files open, one after the other, under which captions, and which
// list of values they are given.
#include <QString>
#include <vector>

struct HeartStationReport {
    QString file; // in the Reports folder
    QString caption;
};

enum class HeartStationValues {
    RequestNumber,    // the request number alone
    Echocardiography, // the echocardiography list (15 values, 11 for a package member)
    Hemodynamic,      // request number, patient, attending doctor, cardiologist
};

struct HeartStationForm {
    std::vector<HeartStationReport> reports; // empty: nothing opens, nothing is said
    HeartStationValues values = HeartStationValues::RequestNumber;
};

// The reports of a form-type letter, compared exactly (the caller trims it).
// `renalFile`, when given, replaces the renal artery report (the site's own
// form in a View of one examination).
HeartStationForm heartStationForm(const QString& letter, const QString& renalFile = QString());
