/*
 * Builds the workspace tab for one patient: the processed, pending and resulted request lists, the
 * assessments entered and the station's report list, and the actions on them. Get_CanPenProc
 * reloads four lists in a fixed order (pending, processed, results, assessments) through the
 * shared connection and the request component. A list whose load fails, or that is not reached
 * after a failure, is disabled and shows notLoadedText in its first cell instead of passing for
 * empty. Double-clicking a pending line cancels that request and reloads. Double-clicking a report
 * line prints that station report for the patient in txtId.
 */
#include "workspace/ActivityPage.h"

#include "components/ReportEngine.h"
#include "components/clsRequest.h"
#include "controls/FlexGrid.h"
#include "controls/ImageList.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "shell/accountchecks.h"
#include "shell/actinguser.h"
#include "shell/globals.h"
#include "shell/listnotice.h"
#include "shell/modGlobals.h"
#include "shell/rights.h"
#include "shell/settings.h"
#include "workspace/StationReports.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <cmath>
#include <functional>
#include <map>

namespace {

// Headings fill columns 1 to 11. kFields holds the recordset field names at the same positions;
// two of them differ from their headings in case.
const char* const kHeadings[] = {"ITEM DESCRIPTION", "QTY", "DEPT", "REQUEST DATE/TIME", "Code", "REQUESTED BY",
                                 "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME", "RESULT BY", "REMARKS"};
const char* const kFields[] = {"ITEM DESCRIPTION", "QTY", "DEPT", "Request Date/Time", "Code", "REQUESTED BY",
                               "PROCESS DATE/TIME", "PROCESSED BY", "RESULT DATE/TIME", "RESULT BY", "Remarks"};

// Design widths of the grids (twips): the column layout is worked out from them.
constexpr int kCopiedWidth = 5955;
// layoutFull uses the pending width for grids of more than 12 columns and the copied width
// otherwise.
constexpr int kPendingWidth = 5715;
// The meter's shortest step while the lists are copied: about a frame.
constexpr qint64 kMeterStepMs = 16;

// Throws db::Error when the component is absent, so the fill functions' catch marks the list as
// not loaded.
clsRequest& requests()
{
    if (!Components.NurseRequests)
        throw db::Error(QStringLiteral("The request list component is not available."));
    return *Components.NurseRequests;
}

void reportCancelError(const std::exception& e)
{
    MsgBox(QStringLiteral("Error while cancelling request. ") + errorText(e), vbInformation, QStringLiteral("Warning"));
}

QLabel* caption(QWidget* parent, const QString& name, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    f.setItalic(true);
    label->setFont(f);
    setForeColor(*label, 0x800000);
    setTwipsGeometry(*label, left, top, width, height);
    return label;
}

// The pictures of the report list, 16 pixels square: the desktop's own where
// it has one that fits, the others drawn here.
QPixmap drawnPicture(const std::function<void(QPainter&)>& draw)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return picture;
}

// The desktop's pictures are decoded from their files at every request: the
// workspace takes them once per run of the program.
QIcon stockIcon(const QStyle& style, QStyle::StandardPixmap which)
{
    // The cache is keyed by picture kind only: the style of the first request for a kind supplies
    // that kind for the rest of the run.
    static std::map<QStyle::StandardPixmap, QIcon> icons;
    auto it = icons.find(which);
    if (it == icons.end())
        it = icons.emplace(which, style.standardIcon(which)).first;
    return it->second;
}

void fillReportImages(ImageList& images, const QStyle& style)
{
    const auto stock = [&](QStyle::StandardPixmap which) { return stockIcon(style, which).pixmap(16, 16); };
    const QPixmap diet = drawnPicture([](QPainter& p) {
        p.setPen(QPen(QColor(0x80, 0x50, 0x20), 1));
        p.setBrush(QColor(0xF0, 0xA0, 0x30));
        p.drawChord(QRectF(1.5, 2.5, 13, 11), 180 * 16, 180 * 16);
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
    });
    const QPixmap cash = drawnPicture([](QPainter& p) {
        p.setPen(QPen(QColor(0x1B, 0x5E, 0x20), 1));
        p.setBrush(QColor(0x43, 0xA0, 0x47));
        p.drawRect(QRectF(0.5, 3.5, 15, 9));
        p.setBrush(QColor(0xC8, 0xE6, 0xC9));
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
    });
    const QPixmap medicine = drawnPicture([](QPainter& p) {
        p.translate(8, 8);
        p.rotate(-45);
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        p.setBrush(QColor(0xD3, 0x2F, 0x2F));
        p.drawRoundedRect(QRectF(-7, -3, 7, 6), 3, 3);
        p.setBrush(QColor(0xFA, 0xFA, 0xFA));
        p.drawRoundedRect(QRectF(0, -3, 7, 6), 3, 3);
    });
    const QPixmap supplies = drawnPicture([](QPainter& p) {
        p.setPen(QPen(QColor(0x6D, 0x4C, 0x41), 1));
        p.setBrush(QColor(0xC8, 0xA2, 0x6E));
        p.drawRect(QRectF(1.5, 4.5, 13, 10));
        p.drawLine(QPointF(1.5, 7.5), QPointF(14.5, 7.5));
        p.drawLine(QPointF(8, 4.5), QPointF(8, 7.5));
    });
    // The order of these adds fixes the numbers reportRowPicture asks for; inserting or moving one
    // shifts the picture of every later report row.
    images.add(stock(QStyle::SP_FileDialogListView), QStringLiteral("Census"));
    images.add(diet, QStringLiteral("Diet"));
    images.add(stock(QStyle::SP_DirHomeIcon), QStringLiteral("Home"));
    images.add(stock(QStyle::SP_MediaPlay), QStringLiteral("Run"));
    images.add(cash, QStringLiteral("Cash"));
    images.add(stock(QStyle::SP_FileIcon), QStringLiteral("Document"));
    images.add(medicine, QStringLiteral("Medicine"));
    images.add(stock(QStyle::SP_FileDialogDetailedView), QStringLiteral("Orders"));
    images.add(supplies, QStringLiteral("Supplies"));
    images.add(stock(QStyle::SP_MessageBoxInformation), QStringLiteral("Notice"));
    images.add(stock(QStyle::SP_ArrowLeft), QStringLiteral("lt"));
}

// The picture of a report-list row goes by the row's number, not by its
// report: rows 3 and 4 show two pictures in one, and from row 6 on the
// pictures are one place further on, so that row 11 and below have none.
QPixmap reportRowPicture(ImageList& images, int row)
{
    // Example: row 7 takes picture 8, and row 3 combines pictures 3 and 4.
    switch (row) {
    case 1:
    case 2:
    case 5:
        return images.picture(row);
    case 3:
        images.setMaskColor(0xFFFFFF);
        return images.Overlay(3, 4);
    case 4:
        images.setMaskColor(0xFFFFFF);
        return images.Overlay(6, 5);
    default:
        return images.picture(row + 1);
    }
}

} // namespace

ActivityPage::ActivityPage(frmFinal& workspace) : WorkspacePage(workspace, QStringLiteral("pageActivity"))
{
    // Left column: processed, results, assessments. Right column: pending,
    // the pending-request reports, the station reports and the buttons.
    constexpr int left = 120, right = 6240;
    imgRequest[1] = caption(this, QStringLiteral("imgRequest_1"), QStringLiteral("List of Processed Requests"), left, 60,
                            3195, 300);
    // Index 0 is the processed list, 1 the pending list and 2 the results list.
    // mshflexProcessed_DblClick cancels only on index 1, so the pending list must keep that index.
    mshflexProcessed[0] = new FlexGrid(this);
    setTwipsGeometry(*mshflexProcessed[0], left, 360, kCopiedWidth, 1755);
    imgRequest[3] = caption(this, QStringLiteral("imgRequest_3"), QStringLiteral("List of Exams with Results"), left,
                            2175, 3060, 255);
    mshflexProcessed[2] = new FlexGrid(this);
    setTwipsGeometry(*mshflexProcessed[2], left, 2460, kCopiedWidth, 1755);
    fraList = new QGroupBox(QStringLiteral("List of Assessment Entered"), this);
    fraList->setObjectName(QStringLiteral("fraList"));
    setTwipsGeometry(*fraList, left, 4290, kCopiedWidth, 1755);
    mshflexList = new FlexGrid(fraList);
    mshflexList->setObjectName(QStringLiteral("mshflexList"));
    setTwipsGeometry(*mshflexList, 60, 240, 5835, 1455);
    txtMessage = emptyListNotice(fraList, QStringLiteral("No Assessment Entered"));
    setBackColor(*txtMessage, 0x8000000F);
    setTwipsGeometry(*txtMessage, 60, 720, 5835, 450);

    imgRequest[2] = caption(this, QStringLiteral("imgRequest_2"), QStringLiteral("List of Pending Requests"), right, 60,
                            2925, 300);
    mshflexProcessed[1] = new FlexGrid(this);
    setTwipsGeometry(*mshflexProcessed[1], right, 360, kPendingWidth, 2055);
    const char* iconLabels[] = {"Pending Requests Current Station", "Pending Requests All Station"};
    const char* tips[] = {"View All Pending Request in current Station", "View All Pending Request in All Station"};
    for (int i = 0; i < 2; ++i) {
        imgPendingRequest[i] = new QToolButton(this);
        imgPendingRequest[i]->setObjectName(QStringLiteral("imgPendingRequest_%1").arg(i));
        imgPendingRequest[i]->setIcon(stockIcon(*style(), QStyle::SP_FileDialogDetailedView));
        imgPendingRequest[i]->setAutoRaise(true);
        imgPendingRequest[i]->setToolTip(QString::fromLatin1(tips[i]));
        // The second button and label sit 2880 twips to the right of the first; each label starts
        // 450 twips past its button.
        setTwipsGeometry(*imgPendingRequest[i], right + i * 2880, 2460, 405, 375);
        lblPendingRequest[i] = new QLabel(QString::fromLatin1(iconLabels[i]), this);
        lblPendingRequest[i]->setObjectName(QStringLiteral("lblPendingRequest_%1").arg(i));
        lblPendingRequest[i]->setWordWrap(true);
        setTwipsGeometry(*lblPendingRequest[i], right + i * 2880 + 450, 2460, 2400, 405); // two lines of the face
        connect(imgPendingRequest[i], &QToolButton::clicked, this, [this, i] { imgPendingRequest_Click(i); });
    }
    imgRequest[0] = caption(this, QStringLiteral("imgRequest_0"), QStringLiteral("Reports"), right, 2880, 1590, 450);
    mshflexReports = new FlexGrid(this);
    mshflexReports->setObjectName(QStringLiteral("mshflexReports"));
    setTwipsGeometry(*mshflexReports, right, 3300, kPendingWidth, 2385);
    const char* buttons[] = {"Refresh", "&Exit"};
    for (int i = 0; i < 2; ++i) {
        cmdView[i] = new QPushButton(QString::fromLatin1(buttons[i]), this);
        cmdView[i]->setObjectName(QStringLiteral("cmdView_%1").arg(i));
        // Right-aligned to the pending grid of width 5715: Refresh starts 3915 and Exit 4815 twips
        // into the right column, each 855 wide, so Exit ends 45 twips short of the grid's edge.
        setTwipsGeometry(*cmdView[i], right + kPendingWidth - (2 - i) * 900, 5730, 855, 435);
        connect(cmdView[i], &QPushButton::clicked, this, [this, i] { cmdView_Click(i); });
    }

    for (int i = 0; i < 3; ++i) {
        mshflexProcessed[i]->setObjectName(QStringLiteral("mshflexProcessed_%1").arg(i));
        connect(mshflexProcessed[i], &FlexGrid::DblClick, this, [this, i] { mshflexProcessed_DblClick(i); });
    }
    connect(mshflexReports, &FlexGrid::DblClick, this, &ActivityPage::mshflexReports_DblClick);
    imgListReports = new ImageList(this);
    imgListReports->setObjectName(QStringLiteral("imgListReports"));
    fillReportImages(*imgListReports, *style());

    clearPage();
    mshflexReports->Clear();
    mshflexReports->setRows(2);
    mshflexReports->setCols(4);
    mshflexReports->setEnabled(false);
}

QString ActivityPage::notLoadedText()
{
    // markNotLoaded writes this into cell (1,1). Because that cell is then not empty,
    // HasPendingRequests counts an unloaded pending list as one with requests.
    return QStringLiteral("(The list could not be loaded. Press Refresh to try again.)");
}

// ---- layouts ---------------------------------------------------------------

void ActivityPage::layoutFull(FlexGrid& g, int cols)
{
    // Example: with 12 columns, w is 5955, giving w13 = 458 and w5 = 1191; with 13 columns, w is
    // 5715, giving 440 and 1143.
    const int w = cols > 12 ? kPendingWidth : kCopiedWidth;
    g.Clear();
    g.setFormatString(QString());
    g.setRows(2);
    g.setCols(cols);
    g.setColWidth(0, 1);
    const int c0 = g.ColWidth(0);
    const int w13 = int(std::lround(w / 13.0)), w5 = int(std::lround(w / 5.0));
    const int widths[] = {c0 + 3000, w13, w13, c0 + 2000, w13, w5, c0 + 2000, w5, c0 + 2000, w5, c0 + 3000};
    for (int c = 1; c <= 11; ++c) {
        g.setColWidth(c, widths[c - 1]);
        g.setTextMatrix(0, c, QString::fromLatin1(kHeadings[c - 1]));
    }
    // Only the 13-column layout has column 12; being the last column, it is where
    // cancelPendingRequest reads the request number.
    if (cols > 12)
        g.setColWidth(12, 1000);
}

void ActivityPage::layoutPending()
{
    FlexGrid& g = *mshflexProcessed[1];
    layoutFull(g, 13);
    // Column 5 (Code) gets 440 + 200 = 640 twips. Columns 7 to 10, the processing and result
    // columns, are hidden by a zero width; REMARKS in column 11 stays.
    g.setColWidth(5, int(std::lround(kPendingWidth / 13.0)) + 200);
    for (int c : {7, 8, 9, 10})
        g.setColWidth(c, 0);
}

void ActivityPage::layoutAssessments()
{
    FlexGrid& g = *mshflexList;
    g.Clear();
    g.setRows(2);
    g.setCols(12);
    // Besides the 1-twip column 0, columns 3, 8, 9 and 11 always show. Column 5 shows only when
    // amounts are shown; that setting is read at each layout, so a settings reload takes effect at
    // the next one.
    const int widths[] = {1, 0, 0, 1000, 0, HospitalSettings.IsShowAmount ? 3000 : 0, 0, 0, 2500, 1000, 0, 1000};
    for (int c = 0; c < 12; ++c)
        g.setColWidth(c, widths[c]);
}

void ActivityPage::markNotLoaded(FlexGrid& g)
{
    // At least two rows are kept so that row 1 exists to carry the text.
    if (g.Rows() < 2)
        g.setRows(2);
    g.setTextMatrix(1, 1, notLoadedText());
    g.setEnabled(false);
}

// ---- loading ---------------------------------------------------------------

void ActivityPage::fillPending()
{
    FlexGrid& g = *mshflexProcessed[1];
    // Cleared first, it turns true only after the list was read and bound, so any failure leaves
    // it false.
    pendingLoaded_ = false;
    try {
        db::Connection& conn = sharedConnection();
        conn.setCursorLocation(3);
        // The pending grid is filled from kind 2; the processed and results grids use 1 and 3.
        db::Recordset rs = requests().GetRequests(conn.connectionString(), workspace().txtId->text(), QStringLiteral("2"));
        // With no rows the grid keeps its cleared layout with one empty line, which
        // HasPendingRequests reads as nothing pending.
        if (rs.eof()) {
            g.setRows(2);
            g.setEnabled(false);
        } else {
            g.setDataSource(rs);
            g.setEnabled(true);
        }
        rs.close();
        pendingLoaded_ = true;
    } catch (...) {
        // An empty list would tell the gates that nothing is pending.
        markNotLoaded(g);
        // Rethrown so Get_CanPenProc can mark the lists after this one and show the error.
        throw;
    }
}

void ActivityPage::fillCopied(FlexGrid& g, const QString& kind)
{
    try {
        db::Connection& conn = sharedConnection();
        db::Recordset rs = requests().GetRequests(conn.connectionString(), workspace().txtId->text(), kind);
        if (rs.eof()) {
            // The empty case swaps the full layout for a shorter heading of five named columns and
            // disables the grid.
            g.Clear();
            g.setFormatString(QStringLiteral(" |<ITEM DESCRIPTION                                     |QTY|DEPT|<DATE/TIME"
                                             "                     |<Code"));
            g.setRows(2);
            g.setEnabled(false);
            rs.close();
            return;
        }
        QProgressBar* meter = workspace().ProgressBarMeter;
        const long long count = rs.recordCount();
        // Each step the meter shows is painted at once, and the window with
        // it: it moves once a frame at most, and shows the end of the copy.
        QElapsedTimer sinceStep;
        sinceStep.start();
        int row = 1;
        // Rows are copied field by field by name rather than bound, and the grid grows by one row
        // whenever the copy passes its last row.
        for (; !rs.eof(); rs.moveNext(), ++row) {
            const long long position = rs.absolutePosition() + 1;
            // count > 0 guards the division. Example: with 200 rows the last row always sets 200 *
            // 100 / 200 = 100, and row 50 shows 25 if 16 ms have passed since the last step.
            if (meter && count > 0 && (position == count || sinceStep.elapsed() >= kMeterStepMs)) {
                meter->setValue(int(position * 100 / count));
                sinceStep.restart();
            }
            if (row >= g.Rows())
                g.setRows(row + 1);
            for (int c = 1; c <= 11; ++c)
                g.setTextMatrix(row, c, gridText(rs[QString::fromLatin1(kFields[c - 1])]));
        }
        g.setEnabled(true);
        rs.close();
    } catch (...) {
        markNotLoaded(g);
        throw;
    }
}

void ActivityPage::fillAssessments()
{
    layoutAssessments();
    db::Recordset rs = sharedConnection().open(
        sql::call(QStringLiteral("STATION..sp_Nurse_Clinical_AssessmentStatus"), {workspace().txtId->text()}));
    // The data is bound even when empty; then the notice shows and no row is selected.
    const bool empty = rs.eof();
    mshflexList->setDataSource(rs);
    rs.close();
    txtMessage->setVisible(empty);
    if (!empty)
        mshflexList->setRow(1);
}

void ActivityPage::Get_CanPenProc()
{
    // All three in the full layout; only a reload of the pending list alone
    // hides its processing and result columns.
    layoutFull(*mshflexProcessed[0], 12);
    layoutFull(*mshflexProcessed[1], 13);
    layoutFull(*mshflexProcessed[2], 12);
    pendingLoaded_ = false;
    // Same order as the fill calls below, so reached counts the lists already filled.
    FlexGrid* const order[] = {mshflexProcessed[1], mshflexProcessed[0], mshflexProcessed[2]};
    int reached = 0;
    try {
        fillPending();
        ++reached;
        fillCopied(*mshflexProcessed[0], QStringLiteral("1"));
        ++reached;
        fillCopied(*mshflexProcessed[2], QStringLiteral("3"));
        ++reached;
        fillAssessments();
    } catch (const std::exception& e) {
        // The lists not reached must not pass for empty ones either.
        for (int i = reached + 1; i < 3; ++i)
            markNotLoaded(*order[i]);
        // Trace: if the pending fill fails, reached is 0; that fill marked itself and the loop
        // marks the processed and results lists. If the processed fill fails, only results is
        // marked. A failure in results or assessments marks nothing more.
        ShowErrorMessage(e);
    }
}

void ActivityPage::Reload_PendingRequests()
{
    layoutPending();
    // No catch here: a failure reaches the caller after fillPending has marked the grid not
    // loaded.
    fillPending();
}

bool ActivityPage::HasPendingRequests() const
{
    const FlexGrid& g = *mshflexProcessed[1];
    // True for any text in cell (1,1), notLoadedText included, so a pending list that could not be
    // read counts as having requests.
    return g.Rows() > 1 && g.Cols() > 1 && !g.TextMatrix(1, 1).isEmpty();
}

void ActivityPage::clearPage()
{
    layoutFull(*mshflexProcessed[0], 12);
    layoutPending();
    layoutFull(*mshflexProcessed[2], 12);
    layoutAssessments();
    txtMessage->hide();
    // All three request grids end disabled; the assessment grid and the report list keep their
    // enabled state.
    pendingLoaded_ = false;
    for (FlexGrid* g : mshflexProcessed)
        g->setEnabled(false);
}

void ActivityPage::LoadReportList()
{
    FlexGrid& g = *mshflexReports;
    g.Clear();
    g.setCols(4);
    g.setRows(2);
    g.setTextMatrix(0, 1, QString());
    g.setTextMatrix(0, 2, QStringLiteral("Report Name"));
    const int widths[] = {0, 0, 350, 4800};
    for (int c = 0; c < 4; ++c)
        g.setColWidth(c, widths[c]);
    try {
        // The three selected columns fill grid columns 1 to 3: the hidden ReportType that
        // mshflexReports_DblClick reads, an empty column that carries the picture, and the name.
        db::Recordset rs = sharedConnection().open(
            QStringLiteral("Select ReportType,'',ReportName [Report Name] From STATION..tbNurse_ReportList Where "
                           "RecordStatus=1 Order By ReportName"));
        const bool empty = rs.eof();
        g.setDataSource(rs);
        rs.close();
        g.setEnabled(!empty);
        if (empty)
            return;
        // Each data row gets its picture by row number in column 2 and a height of 280 twips. The
        // selection ends on the first report's name.
        for (int r = 1; r < g.Rows(); ++r) {
            g.setRow(r);
            g.setCol(2);
            g.setRowHeight(r, 280);
            g.setCellPicture(reportRowPicture(*imgListReports, r));
        }
        g.setRow(1);
        g.setCol(3);
    } catch (const std::exception&) {
        g.setEnabled(false); // the list is a convenience; the tab works without it
    }
}

// ---- handlers --------------------------------------------------------------

void ActivityPage::mshflexProcessed_DblClick(int index)
{
    if (index == 1)
        cancelPendingRequest();
    else
        Get_CanPenProc();
}

void ActivityPage::cancelPendingRequest()
{
    FlexGrid& g = *mshflexProcessed[1];
    const int row = g.Row();
    if (row < 1 || row >= g.Rows())
        return;
    // The request number is in the last column; the item in column 1 only goes into the question.
    const QString requestNumber = g.TextMatrix(row, g.Cols() - 1);
    const QString item = g.TextMatrix(row, 1);
    if (requestNumber.trimmed().isEmpty())
        return; // no request on this line (an empty list, or one that could not be loaded)

    try {
        if (!HasUserRight(QStringLiteral("2"))) {
            MsgBox(QStringLiteral("Sorry, you don't have access right to Cancel Requested Exams."), vbInformation,
                   QStringLiteral("Notification"));
            return;
        }
        const QString question = QStringLiteral("Are you sure you want to cancel ") + item + QStringLiteral("?");
        // A closed request is not asked about. Like a No or a failed acting-user check, it falls
        // through to the reload, so the lists show their current state.
        if (!IsRequestClosed(requestNumber) &&
            MsgBox(question, vbYesNo + vbQuestion, QStringLiteral("Confirmation")) == vbYes &&
            ValidateActingUser(1, QStringLiteral("Request was not cancelled! \r\n") + question)) {
            GetServerDate();
            const bool revoked = RunInTransaction(
                [&](db::Connection& conn) {
                    // Uses the trimmed request number and the Shell's validated user and cancel
                    // reason as they stand after ValidateActingUser.
                    conn.execute(sql::call(QStringLiteral("STATION..sp_Nurse_Revoke_Request"),
                                           {requestNumber.trimmed(), Shell.ValidatedUserID, Shell.CancelReason}));
                },
                [](const std::exception& e) { reportCancelError(e); });
            if (!revoked)
                return; // the lists stay as they were after a failure
        }
    } catch (const std::exception& e) {
        // Any exception from the checks or dialogs is shown with the same cancel message and skips
        // the reload.
        reportCancelError(e);
        return;
    }
    Get_CanPenProc();
}

void ActivityPage::mshflexReports_DblClick()
{
    FlexGrid& g = *mshflexReports;
    // Needs a data row and at least two columns, since column 1 holds the report type passed on.
    if (g.Row() < 1 || g.Row() >= g.Rows() || g.Cols() < 2)
        return;
    PrintStationReport(g.TextMatrix(g.Row(), 1).trimmed(), workspace().txtId->text());
}

void ActivityPage::imgPendingRequest_Click(int index)
{
    try {
        // Both icons open the same report: index 0 passes the station code, index 1 an empty code
        // for all stations.
        OpenReport(reportPath(QStringLiteral("List_Of_All_PendingRequest_ByAll_Station.Rpt")),
                   {index == 0 ? Shell.StationCode : QString()});
        ShowReport(false,
                   index == 0 ? QStringLiteral("List of All Pending Requests By Station")
                              : QStringLiteral("List of All Pending Requests By All Station"),
                   false, false);
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}

void ActivityPage::cmdView_Click(int index)
{
    if (index == 0) {
        Get_CanPenProc(); // reports its own failure
        return;
    }
    // The exit may first run the Send Requests save: its failure is shown,
    // never let out of the button's handler.
    reportErrors([&] { workspace().cmdExit_Click(); });
}
