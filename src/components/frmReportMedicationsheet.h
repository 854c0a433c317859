#pragma once
// The modal report viewer of the prints made from modal dialogs: a top-level
// window with a fixed border, opened maximised; its print button is always on.
#include "components/ReportViewerBody.h"

#include <QDialog>

class frmReportMedicationsheet : public QDialog {
    Q_OBJECT
public:
    explicit frmReportMedicationsheet(QWidget* parent = nullptr); // binds to the current report

    void setShowGroupTree(bool shown) { body_.setShowGroupTree(shown); }
    void setDirectPrint(bool direct) { body_.setDirectPrint(direct); }

    ReportView* CRViewer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ReportViewerBody body_;
};
