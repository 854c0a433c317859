#include "components/frmReportMedicationsheet.h"
#include "components/ReportEngine.h"
#include "components/ReportView.h"
#include "components/frmReportViewer.h"

#include <QTimer>

frmReportMedicationsheet::frmReportMedicationsheet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmReportMedicationsheet"));
    CRViewer1 = fillWithReportView(*this);
    resize(900, 700);
    setWindowState(Qt::WindowMaximized);
    report_ = currentReport();
}

frmReportMedicationsheet::~frmReportMedicationsheet()
{
    releaseCurrentReport(report_.get());
}

void frmReportMedicationsheet::setShowGroupTree(bool shown)
{
    CRViewer1->setGroupTreeShown(shown);
}

void frmReportMedicationsheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

void frmReportMedicationsheet::Form_Load()
{
    CRViewer1->setPrintEnabled(true);
    if (loadReportView(*CRViewer1, report_.get(), directPrint_))
        QTimer::singleShot(0, this, &QDialog::reject);
}
