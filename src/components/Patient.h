#pragma once
// The patient header component: who an admission (or out-patient visit) is,
// for the headers and slips of the windows that are handed only its number.
#include "components/ComponentConnection.h"

class Patient : public ConnectedComponent {
public:
    bool InitConnect(const QString& connectionString) { return connectTo(connectionString); }

    // True when the admission is known; the members then describe it. When it
    // is not, they are emptied, so no caller shows another patient's header.
    // Raises db::Error when the server cannot answer.
    bool LoadInfo(const QString& admissionNumber);

    QString AdmissionNumber;
    QString HospitalNumber;
    QString StationID;
    QString Station;
    QString PatientName; // "Last, First Middle"
    QString Doctor;      // the first attending doctor, "Last, First Middle"
    QString RoomNumber;
    QString Room;        // the room's accommodation
    QString Age;         // whole years at admission
    QString Sex;
};

// Whole years from birth to a day; empty when either date is unknown.
QString ageInYears(const QDate& born, const QDate& on);
