#include "components/frmReportMedicationsheet.h"

#include <QTimer>

frmReportMedicationsheet::frmReportMedicationsheet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      body_(*this)
{
    setObjectName(QStringLiteral("frmReportMedicationsheet"));
    CRViewer1 = body_.view();
    resize(900, 700);
    setWindowState(Qt::WindowMaximized);
}

void frmReportMedicationsheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (body_.firstShow(true))
        QTimer::singleShot(0, this, &QDialog::reject);
}
