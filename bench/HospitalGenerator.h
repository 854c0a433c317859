#pragma once
// A large hospital of realistic shape for the benchmarks: a hundred thousand
// patients, three times as many admissions (a few hundred of them still in
// the wards), millions of charge lines, and the catalogues they refer to.
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

namespace hospitaldb { class Server; }

namespace bench {

struct HospitalShape {
    int patients = 100000;
    int admissions = 300000;        // in-patient stays over ten years
    int outpatientVisits = 60000;
    int doctors = 1500;
    int chargeSlips = 450000;
    int dailyBillLines = 1500000;   // BILLING in-patient bill lines
    int stockCardLines = 700000;    // INVENTORY stock movements
    int outpatientBillLines = 200000;
    int requestLines = 400000;      // the station's request lines
    int logBookLines = 200000;
};

class HospitalGenerator {
public:
    explicit HospitalGenerator(HospitalShape shape = {});

    // "Now" in the generated hospital: the stays still open are those open at
    // this time, so the benchmarks set the server clock to it.
    static QDateTime clock();

    // Makes `folder` hold this generator's hospital, generating it when it is
    // missing or was made by another generator version or another schema.
    // Returns true when it generated.
    bool ensure(const QString& folder, bool force = false);

    // The server on a generated folder, its clock at clock().
    static std::shared_ptr<hospitaldb::Server> open(const QString& folder);

    // Fills a server whose databases are empty.
    void fill(hospitaldb::Server& server);

    // What must match for a generated folder to be reused.
    QString versionTag() const;

    // The folder the benchmarks run on: --hospital=DIR, else bench-hospital
    // beside the build's bin folder.
    static QString folderFromArguments();

    std::function<void(const QString&)> log = [](const QString&) {};

private:
    HospitalShape shape_;
};

} // namespace bench
