#include "pharmacy/RequestForm.h"

#include "shell/globals.h"
#include "workspace/frmFinal.h"

#include <QLineEdit>
#include <QPlainTextEdit>

ReportParams requestFormParameters(bool duplicate, const QString& revenueId, const QString& transKey)
{
    const frmFinal& ws = frmFinal::Get();
    return {duplicate ? QStringLiteral("DUPLICATE COPY") : QStringLiteral("ORIGINAL COPY"),
            ws.txtPatient->text(),
            ws.txtPno->text(),
            ws.txtAge->text() + QLatin1Char('/') + ws.txtSex->text(),
            QString(),
            ws.txtPxAccount->toPlainText(),
            ws.txtRoom->text(),
            Shell.ValidatedUserName,
            revenueId,
            ws.txtId->text(),
            Shell.ValidatedUserID,
            duplicate,
            transKey};
}

void showRequestForm(const ReportParams& values, const QString& caption)
{
    OpenReport(reportPath(QStringLiteral("PHCSRequest.RPT")), values);
    ShowReport(false, caption, false, true);
}
