/*
 * Puts the viewer into a report window and renders the window's report only on its first showing,
 * either into the viewer or straight to the printer.
 */
#include "components/ReportViewerBody.h"

#include "components/ReportEngine.h"
#include "components/ReportView.h"
#include "controls/ErrorBox.h"

#include <QVBoxLayout>

// The report is the one current at construction.
ReportViewerBody::ReportViewerBody(QWidget& window) : report_(currentReport())
{
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new ReportView(&window);
    layout->addWidget(view_);
}

ReportViewerBody::~ReportViewerBody()
{
    // It is handed back when the window's body is destroyed.
    releaseCurrentReport(report_.get());
}

void ReportViewerBody::setShowGroupTree(bool shown)
{
    view_->setGroupTreeShown(shown);
}

bool ReportViewerBody::firstShow(bool printEnabled)
{
    if (loaded_)
        return false;
    // The flag is set before rendering, so a failed render is not tried again on a later showing.
    loaded_ = true;
    view_->setPrintEnabled(printEnabled);
    try {
        if (report_)
            view_->bind(report_->render());
        if (directPrint_) {
            view_->printDirect();
            return true;
        }
    } catch (const std::exception& e) {
        // A failure returns false, so the window stays open with the error shown.
        ShowErrorMessage(e);
    }
    return false;
}
