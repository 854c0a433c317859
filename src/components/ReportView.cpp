/*
 * Shows a rendered report as a PDF inside the widget: a top bar with the print button and a page
 * label, and below it a splitter holding the group tree (hidden and disabled until asked for) and
 * a multi-page PDF view. bind() loads the report's PDF bytes through a QBuffer into a QPdfDocument
 * that the view shows. It also fills the tree with one item per group mark. Clicking an item jumps
 * the view to that mark's page, and each page change rewrites the label.
 */
#include "components/ReportView.h"
#include "components/ReportEngine.h"
#include "controls/Modal.h"
#include "controls/ErrorBox.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

ReportView::ReportView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CRViewer1"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    cmdPrint = new QPushButton(tr("&Print..."), bar);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(tr("Print Report"));
    lblPage = new QLabel(bar);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    barLayout->addWidget(cmdPrint);
    barLayout->addSpacing(12);
    barLayout->addWidget(lblPage);
    barLayout->addStretch(1);
    outer->addWidget(bar);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    tvwGroupTree = new QTreeWidget(splitter_);
    tvwGroupTree->setObjectName(QStringLiteral("tvwGroupTree"));
    tvwGroupTree->setHeaderHidden(true);
    tvwGroupTree->hide();
    tvwGroupTree->setEnabled(false);
    pdfView = new QPdfView(splitter_);
    pdfView->setObjectName(QStringLiteral("pdfView"));
    pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    pdfView->setZoomMode(QPdfView::ZoomMode::Custom);
    pdfView->setZoomFactor(1.0);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({200, 800});
    outer->addWidget(splitter_, 1);

    document_ = new QPdfDocument(this);
    pdfView->setDocument(document_);

    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        reportErrors([&] { printWithDialog(); });
    });
    connect(tvwGroupTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { groupClicked(item); });
    connect(pdfView->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this, [this] { refreshPageLabel(); });
}

ReportView::~ReportView()
{
    // The view lets go of the document before the document is closed, so it never shows a closed
    // document.
    pdfView->setDocument(nullptr);
    document_->close();
}

void ReportView::bind(std::shared_ptr<const RenderedReport> report)
{
    report_ = std::move(report);
    // Closing the document first stops it reading from the buffer that is deleted next.
    document_->close();
    delete buffer_;
    buffer_ = nullptr;
    tvwGroupTree->clear();
    // A null report leaves the view empty: no document and no groups.
    if (!report_)
        return;
    // The bytes are copied into a member because the QBuffer reads straight from them, so they
    // must outlive the buffer.
    bytes_ = report_->pdf();
    buffer_ = new QBuffer(&bytes_, this);
    buffer_->open(QIODevice::ReadOnly);
    document_->load(buffer_);
    // Each new report opens at 100 %, whatever zoom the last one was left at.
    pdfView->setZoomMode(QPdfView::ZoomMode::Custom);
    pdfView->setZoomFactor(1.0);
    for (const ReportGroupMark& mark : report_->groups()) {
        auto* item = new QTreeWidgetItem(tvwGroupTree, {mark.label});
        item->setData(0, Qt::UserRole, mark.page);
    }
    refreshPageLabel();
}

void ReportView::setGroupTreeShown(bool shown)
{
    tvwGroupTree->setVisible(shown);
    tvwGroupTree->setEnabled(shown);
}

bool ReportView::groupTreeShown() const
{
    // isHidden() rather than isVisible() reports the tree's own setting, even while the window
    // itself is not yet shown.
    return !tvwGroupTree->isHidden() && tvwGroupTree->isEnabled();
}

void ReportView::setPrintEnabled(bool enabled)
{
    cmdPrint->setEnabled(enabled);
}

bool ReportView::printEnabled() const
{
    return cmdPrint->isEnabled();
}

void ReportView::printWithDialog()
{
    // Calls from code are also blocked while the button is disabled, not just clicks.
    if (!report_ || !cmdPrint->isEnabled())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report_->title());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print Report"));
    // The dialog's page range and copies are the printer's: paint prints
    // what they ask for.
    dialog.setMinMax(1, std::max(1, report_->pageCount()));
    if (showModal(dialog) == QDialog::Accepted)
        report_->paint(printer);
}

void ReportView::printDirect()
{
    if (report_)
        printReportDirect(*report_);
}

void ReportView::groupClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The page stored in bind() is read back, and the current zoom is kept so the jump does not
    // reset it.
    pdfView->pageNavigator()->jump(item->data(0, Qt::UserRole).toInt(), QPointF(), pdfView->zoomFactor());
}

void ReportView::refreshPageLabel()
{
    const int pages = document_->pageCount();
    // The navigator counts from zero, so current page 0 of 5 reads "Page 1 of 5". Without pages
    // the label is blank.
    lblPage->setText(pages > 0 ? tr("Page %1 of %2").arg(pdfView->pageNavigator()->currentPage() + 1).arg(pages)
                               : QString());
}
