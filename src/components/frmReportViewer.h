#pragma once
// The report viewer window: a child of the main window, opened maximised, made
// anew for every report. Its print button follows ReportPrintAllowed as it
// stands when the window loads.
#include "components/ReportViewerBody.h"

#include <QWidget>

class frmReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr); // binds to the current report

    void setShowGroupTree(bool shown) { body_.setShowGroupTree(shown); } // ShowGroupTree
    void setDirectPrint(bool direct) { body_.setDirectPrint(direct); }    // DirectPrint

    ReportView* CRViewer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ReportViewerBody body_;
};
