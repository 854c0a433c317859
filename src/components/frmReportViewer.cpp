#include "components/frmReportViewer.h"

#include "components/ReportEngine.h"

#include <QTimer>

frmReportViewer::frmReportViewer(QWidget* parent) : QWidget(parent), body_(*this)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    CRViewer1 = body_.view();
    resize(900, 700);
}

void frmReportViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (body_.firstShow(ReportPrintAllowed))
        QTimer::singleShot(0, this, &QWidget::close);
}
