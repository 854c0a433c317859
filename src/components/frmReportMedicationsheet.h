#pragma once
// The modal report viewer of the prints made from modal dialogs: a top-level
// window with a fixed border, opened maximised; its print button is always on.
#include <QDialog>
#include <memory>

class Report;
class ReportView;

class frmReportMedicationsheet : public QDialog {
    Q_OBJECT
public:
    explicit frmReportMedicationsheet(QWidget* parent = nullptr); // binds to the current report
    ~frmReportMedicationsheet() override;                          // releases it

    void setShowGroupTree(bool shown);
    void setDirectPrint(bool direct) { directPrint_ = direct; }

    ReportView* CRViewer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    std::shared_ptr<Report> report_;
    bool directPrint_ = false;
    bool loaded_ = false;
};
