#include "components/frmReportMedicationsheet.h"
#include "components/ReportEngine.h"
#include "components/ReportView.h"
#include "shell/modGlobals.h"

#include <QTimer>
#include <QVBoxLayout>

frmReportMedicationsheet::frmReportMedicationsheet(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmReportMedicationsheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CRViewer1 = new ReportView(this);
    layout->addWidget(CRViewer1);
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
    try {
        if (report_)
            CRViewer1->bind(report_->render());
        if (directPrint_) {
            CRViewer1->printDirect();
            QTimer::singleShot(0, this, &QDialog::reject);
        }
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}
