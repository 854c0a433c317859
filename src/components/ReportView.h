#pragma once
// The viewer control of both report windows (CRViewer1): the report's pages at
// 100 %, a print button, and the group tree where the report has one.
#include <QWidget>
#include <memory>

class RenderedReport;
class QBuffer;
class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

class ReportView : public QWidget {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // Shows the report's pages; the view keeps the report until it is destroyed.
    void bind(std::shared_ptr<const RenderedReport> report);
    std::shared_ptr<const RenderedReport> report() const { return report_; }

    void setGroupTreeShown(bool shown); // shows and enables the group tree
    bool groupTreeShown() const;
    void setPrintEnabled(bool enabled);
    bool printEnabled() const;

    // The system's print dialog, then the printer it chose.
    void printWithDialog();
    // Straight to the default printer (or the spool folder), without a dialog.
    void printDirect();

    // ---- controls
    QPushButton* cmdPrint = nullptr;
    QLabel* lblPage = nullptr;
    QTreeWidget* tvwGroupTree = nullptr;
    QPdfView* pdfView = nullptr;

private:
    void groupClicked(QTreeWidgetItem* item);
    void refreshPageLabel();

    std::shared_ptr<const RenderedReport> report_;
    QPdfDocument* document_ = nullptr;
    QBuffer* buffer_ = nullptr;
    QByteArray bytes_;
    QSplitter* splitter_ = nullptr;
};
