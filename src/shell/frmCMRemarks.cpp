#include "shell/frmCMRemarks.h"

#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "shell/dialogparts.h"
#include "shell/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int WidthTwips = 4200;
constexpr int HeightTwips = 4560;

} // namespace

frmCMRemarks::frmCMRemarks(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCMRemarks"));
    setWindowTitle(QStringLiteral("CM Remarks"));
    setModal(true);

    lblHeading = headingBand(this, QStringLiteral("List of CM Remarks"), WidthTwips);

    imgLegend = new QToolButton(this);
    imgLegend->setObjectName(QStringLiteral("imgLegend"));
    imgLegend->setToolTip(QStringLiteral("Exit"));
    imgLegend->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    setTwipsGeometry(*imgLegend, WidthTwips - 465, 60, 375, 375);
    imgLegend->raise();

    mshFlexCMRemarks = new FlexGrid(this);
    mshFlexCMRemarks->setObjectName(QStringLiteral("mshFlexCMRemarks"));
    setTwipsGeometry(*mshFlexCMRemarks, 120, 600, WidthTwips - 240, 2520);

    fraMessage = new QGroupBox(QStringLiteral("Important Message"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    setTwipsGeometry(*fraMessage, 120, 3210, WidthTwips - 240, 1230);
    lblMessage =
        namedLabel(fraMessage, "lblMessage",
                   QStringLiteral("Double-click the list to select the CM Remark(s) or use the arrow keys "
                                  "Up/Down to choose then press Enter Key."));
    lblMessage->setWordWrap(true);
    setTwipsGeometry(*lblMessage, 120, 270, WidthTwips - 480, 855);

    connect(mshFlexCMRemarks, &FlexGrid::DblClick, this, [this] { pick(); });
    connect(mshFlexCMRemarks, &FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            pick();
        }
    });
    connect(imgLegend, &QToolButton::clicked, this, [this] { reject(); });
    swallowApostrophe(*this);

    setFixedSize(twips(WidthTwips), twips(HeightTwips));
}

frmCMRemarks::~frmCMRemarks() = default;

void frmCMRemarks::showEvent(QShowEvent* event)
{
    if (!loaded_) {
        loaded_ = true;
        // Every opening starts without a pick: leaving by the exit picture
        // must not hand back an earlier remark.
        SelectedRemarks.clear();
        try {
            LoadCmRemarks();
        } catch (const db::Error& e) {
            ShowErrorMessage(e);
        }
        centreOnScreen(*this);
        mshFlexCMRemarks->setFocus();
    }
    QDialog::showEvent(event);
}

void frmCMRemarks::done(int result)
{
    loaded_ = false; // the next opening starts without a pick again
    QDialog::done(result);
}

void frmCMRemarks::LoadCmRemarks()
{
    FlexGrid& grid = *mshFlexCMRemarks;
    grid.Clear();
    grid.setCols(3);
    grid.setRows(2);
    grid.setColWidth(0, 0);
    grid.setColWidth(1, 800);
    grid.setColWidth(2, 2500);
    grid.setEnabled(false);
    db::Recordset rs = sharedConnection().open(QStringLiteral("STATION..sp_Nurse_Get_CMRemarks 2"));
    if (!rs.eof()) {
        grid.setDataSource(rs);
        grid.setEnabled(true);
    }
    rs.close();

    // Every remark shows whole: where the longest needs more room than its
    // column was measured with (for a narrower face), the column and the
    // window grow by that much.
    int widest = 0;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        widest = std::max(widest, grid.fontMetrics().horizontalAdvance(grid.TextMatrix(r, 2)) + 8);
    const int grow = std::max(0, widest - twips(grid.ColWidth(2)));
    grid.setColWidth(2, grid.ColWidth(2) + toTwips(grow));
    setFixedWidth(twips(WidthTwips) + grow);
    lblHeading->resize(twips(WidthTwips) + grow, lblHeading->height());
    for (QWidget* w : std::initializer_list<QWidget*>{mshFlexCMRemarks, fraMessage})
        w->resize(twips(WidthTwips - 240) + grow, w->height());
    lblMessage->resize(twips(WidthTwips - 480) + grow, lblMessage->height());
    imgLegend->move(twips(WidthTwips - 465) + grow, imgLegend->y());
}

void frmCMRemarks::pick()
{
    FlexGrid& grid = *mshFlexCMRemarks;
    if (!grid.isEnabled() || grid.Row() < grid.FixedRows() || grid.Row() >= grid.Rows())
        return;
    SelectedRemarks = grid.TextMatrix(grid.Row(), 2);
    accept();
}
