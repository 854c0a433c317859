#pragma once
// The one way a radiology result is printed: its result row staged for the
// user and admission, then the result sheet in a viewer window or straight on
// the printer. The workspace's View and the verified-results window share it.
#include "results/ResultsStatements.h"

#include <QString>

// The patient and examination values the caller sends as it wants them.
struct RadiologyPrintValues {
    QString patientName;
    QString hospitalNumber;
    QString attendingDoctor;
    QString examName;
    QString civilStatus;
    QString age;
    QString sex;
    QString admissionNumber;
    QString room;
    QString transactionDate;
    QString radiologist;
    QString address;
};

struct RadiologyPrintJob {
    RadiologyResultKind kind = RadiologyResultKind::Xray;
    QString requestNum;      // trimmed by the caller
    QString admissionNumber; // trimmed by the caller: keys the staged rows
    RadiologyPrintValues values;
    QString sectionTitle;
    QString caption;
    bool printAtOnce = false;
    // The verified-results window sends the result row's texts trimmed; the
    // workspace trims only the radiologist's code.
    bool trimResultRow = false;
};

// True when the request had a result row and its sheet was shown or printed;
// false, with nothing deleted or written, when it had none. Raises db::Error
// (or ReportError): what ran before stays done.
bool PrintRadiologyResult(const RadiologyPrintJob& job);
