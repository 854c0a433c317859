#include "assessments/AssessmentSlip.h"

#include "charges/ChargeSlips.h"
#include "components/ReportEngine.h"

void ShowAssessmentSlip(const AssessmentSlip& slip, const QString& caption, bool modal)
{
    const ReportParams values{
        slip.number,
        slip.patient,
        slip.hospNum,
        slip.age.trimmed() + QStringLiteral(" / ") + slip.sex.trimmed(),
        slip.membership,
        slip.guarantor,
        slip.room,
        slip.idNum,
        slip.assessedAt,
        slipPrintedAt(slip.reprint, slip.assessedAt),
        slip.doctor,
        slip.admissionType,
        slip.userName,
        QStringLiteral("(") + slip.userId.trimmed() + QStringLiteral(") ") + slip.userName,
        slip.userName,
        slip.reprint ? QStringLiteral("REPRINTED COPY") : QStringLiteral("ORIGINAL COPY"),
        slip.remarks};
    OpenReport(reportPath(slip.reprint ? QStringLiteral("Assessment_Slip_BlankForm.RPT")
                                       : QStringLiteral("Assessment_Slip_BlankForm.rpt")),
               values);
    ShowReport(false, caption, false, modal);
}

void addRemarksElement(QString& line, const QString& department, const QString& remarks)
{
    line += (line.trimmed().isEmpty() ? QStringLiteral("FOR ") : QStringLiteral(", FOR ")) + department +
            QStringLiteral(": ") + remarks;
}
