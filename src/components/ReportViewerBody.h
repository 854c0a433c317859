#pragma once
// What both report windows are made of: the viewer filling the window, bound
// to the report that was current when the window was made and released with
// it, and the load on the window's first showing.
#include <memory>

class QWidget;
class Report;
class ReportView;

class ReportViewerBody {
public:
    explicit ReportViewerBody(QWidget& window);
    ~ReportViewerBody();
    ReportViewerBody(const ReportViewerBody&) = delete;
    ReportViewerBody& operator=(const ReportViewerBody&) = delete;

    ReportView* view() const { return view_; }
    void setShowGroupTree(bool shown);
    // DirectPrint: print at load instead of showing.
    void setDirectPrint(bool direct) { directPrint_ = direct; }

    // The first showing renders the report into the viewer with its print
    // button as given, or prints it at once; true when the window must close
    // (printed directly). A failure is shown to the user. Later showings do
    // nothing.
    bool firstShow(bool printEnabled);

private:
    ReportView* view_ = nullptr;
    std::shared_ptr<Report> report_;
    bool directPrint_ = false;
    bool loaded_ = false;
};
