#pragma once
// The assessment slip that the patient takes to the cashier: one report for
// the clinical and the cash assessments, by the same seventeen values.
#include <QString>

struct AssessmentSlip {
    QString number;       // 0
    QString patient;      // 1
    QString hospNum;      // 2
    QString age, sex;     // 3: "age / sex", both trimmed
    QString membership;   // 4: the stay's PHIC membership
    QString guarantor;    // 5
    QString room;         // 6
    QString idNum;        // 7
    QString assessedAt;   // 8, and 9 unless a reprint: "mm/dd/yyyy hh:mm:ss AM/PM"
    QString doctor;       // 10
    QString admissionType; // 11
    QString userName;     // 12, 14
    QString userId;       // 13 with the name
    bool reprint = false; // 15: "REPRINTED COPY" or "ORIGINAL COPY"
    QString remarks;      // 16: empty on a cash assessment's slip
};

// Opens the slip and shows it under `caption`, in the modal viewer or in a
// viewer beside the main window. Raises what the report engine raises.
void ShowAssessmentSlip(const AssessmentSlip& slip, const QString& caption, bool modal);

// The slip's remarks line: "FOR <dept>: <remarks>", the next ones after ", ".
void addRemarksElement(QString& line, const QString& department, const QString& remarks);
