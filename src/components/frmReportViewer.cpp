#include "components/frmReportViewer.h"
#include "components/ReportEngine.h"
#include "components/ReportView.h"
#include "components/Components.h"
#include "controls/ErrorBox.h"

#include <QTimer>
#include <QVBoxLayout>

frmReportViewer::frmReportViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    CRViewer1 = fillWithReportView(*this);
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
    CRViewer1->setPrintEnabled(ReportPrintAllowed);
    if (loadReportView(*CRViewer1, report_.get(), directPrint_))
        QTimer::singleShot(0, this, &QWidget::close);
}

ReportView* fillWithReportView(QWidget& window)
{
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* viewer = new ReportView(&window);
    layout->addWidget(viewer);
    return viewer;
}

bool loadReportView(ReportView& viewer, Report* report, bool directPrint)
{
    try {
        if (report)
            viewer.bind(report->render());
        if (directPrint) {
            viewer.printDirect();
            return true;
        }
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
    return false;
}
