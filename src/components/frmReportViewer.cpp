#include "components/frmReportViewer.h"
#include "components/ReportEngine.h"
#include "components/ReportView.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"

#include <QTimer>
#include <QVBoxLayout>

frmReportViewer::frmReportViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CRViewer1 = new ReportView(this);
    layout->addWidget(CRViewer1);
    resize(900, 700);
    report_ = currentReport();
}

frmReportViewer::~frmReportViewer()
{
    releaseCurrentReport(report_.get());
}

void frmReportViewer::setShowGroupTree(bool shown)
{
    CRViewer1->setGroupTreeShown(shown);
}

void frmReportViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

void frmReportViewer::Form_Load()
{
    CRViewer1->setPrintEnabled(Shell.ReportPrintAllowed);
    try {
        if (report_)
            CRViewer1->bind(report_->render());
        if (directPrint_) {
            CRViewer1->printDirect();
            QTimer::singleShot(0, this, &QWidget::close);
        }
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}
