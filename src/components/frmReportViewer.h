#pragma once
// The report viewer window: a child of the main window, opened maximised, made
// anew for every report. Its print button follows ReportPrintAllowed as it
// stands when the window loads.
#include <QWidget>
#include <memory>

class Report;
class ReportView;

class frmReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr); // binds to the current report
    ~frmReportViewer() override;                          // releases it

    void setShowGroupTree(bool shown);  // ShowGroupTree
    void setDirectPrint(bool direct) { directPrint_ = direct; } // DirectPrint: print at load instead of showing

    ReportView* CRViewer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    std::shared_ptr<Report> report_;
    bool directPrint_ = false;
    bool loaded_ = false;
};

// What both report windows share: the viewer filling the window, and its
// load: the report rendered into the viewer, or printed at once when
// `directPrint` (true then: the window closes). A failure is shown to the user.
ReportView* fillWithReportView(QWidget& window);
bool loadReportView(ReportView& viewer, Report* report, bool directPrint);
