#include "results/HeartStationReports.h"

namespace {

struct Row {
    const char* letter;
    const char* first;
    const char* firstCaption;
    const char* second; // null: one report
    const char* secondCaption;
    HeartStationValues values;
};
const Row kForms[] = {
    {"A", "Exam_2DEcho_Adult.rpt", "Echocardiographic Report", nullptr, nullptr, HeartStationValues::Echocardiography},
    {"B", "AbdominalAorta2.rpt", "Abdominal Aorta Examination", nullptr, nullptr, HeartStationValues::RequestNumber},
    {"C", "Carotid.rpt", "Carotid Examination", "Carotid2.rpt", "Carotid Examination", HeartStationValues::RequestNumber},
    {"D", "ArterialLower.rpt", "Arterial Lower Evaluation", "ArterialLower2.rpt", "Arterial Duplex Scan",
     HeartStationValues::RequestNumber},
    {"E", "ArterialUpper.rpt", "Arterial Evaluation", "ArterialUpper2.rpt", "Arterial Duplex Scan",
     HeartStationValues::RequestNumber},
    {"F", "Carotid.rpt", "Carotid Examination", "Carotid2.rpt", "Carotid Examination", HeartStationValues::RequestNumber},
    {"G", "RenalArtery.rpt", "Renal Artery Duplex Scan", nullptr, nullptr, HeartStationValues::RequestNumber},
    {"H", "Transcranial.rpt", "Transcranial Ultrasonography", nullptr, nullptr, HeartStationValues::RequestNumber},
    {"I", "ResultECG.rpt", "ECG Examination", nullptr, nullptr, HeartStationValues::RequestNumber},
    {"J", "Exam_Hemodynamic.rpt", "Hemodynamic Cardiovascular Laboratory", nullptr, nullptr,
     HeartStationValues::Hemodynamic},
    {"K", "VenousUpper.rpt", "Venous Upper Examination", nullptr, nullptr, HeartStationValues::RequestNumber},
    {"L", "VenousLower.rpt", "VenousLower", nullptr, nullptr, HeartStationValues::RequestNumber},
    {"M", "Transcranial.rpt", "Transcranial Ultrasonography", nullptr, nullptr, HeartStationValues::RequestNumber},
};

} // namespace

HeartStationForm heartStationForm(const QString& letter, const QString& renalFile)
{
    HeartStationForm form;
    for (const Row& row : kForms) {
        if (letter != QLatin1String(row.letter))
            continue;
        QString first = QString::fromLatin1(row.first);
        if (letter == QLatin1String("G") && !renalFile.isEmpty())
            first = renalFile;
        form.reports.push_back({first, QString::fromLatin1(row.firstCaption)});
        if (row.second)
            form.reports.push_back({QString::fromLatin1(row.second), QString::fromLatin1(row.secondCaption)});
        form.values = row.values;
    }
    return form;
}
