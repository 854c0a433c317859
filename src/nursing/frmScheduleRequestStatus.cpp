#include "nursing/frmScheduleRequestStatus.h"

#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "nursing/NursingControls.h"
#include "nursing/NursingStatements.h"
#include "shell/globals.h"

#include <QGroupBox>
#include <QLabel>

namespace {

const QString kNotification = QStringLiteral("Notification");
constexpr quint32 kRevokedColour = 255;        // red
constexpr quint32 kConfirmedColour = 0xC00000; // dark blue

// The status a request's list row carries, as the refusals and the colours read it.
QString statusOf(const FlexGrid& grid, int row)
{
    return grid.TextMatrix(row, 8).trimmed().toUpper();
}

} // namespace

frmScheduleRequestStatus::frmScheduleRequestStatus(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScheduleRequestStatus"));
    setWindowTitle(QStringLiteral("List of Request Entered"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips(15480), twips(5235));

    fraPendingRequest = placeFrame(this, QStringLiteral("fraPendingRequest"), QString(), 60, 0, 15360, 5175);
    QWidget* f = fraPendingRequest;
    mshflexPending = new FlexGrid(f);
    mshflexPending->setObjectName(QStringLiteral("mshflexPending"));
    setTwipsGeometry(*mshflexPending, 60, 180, 15240, 4335);
    auto* hint = new QLabel(QStringLiteral("Click on the List to Select a Patient."), f);
    setTwipsGeometry(*hint, 120, 4680, 4000, 285);
    placeCaption(f, QStringLiteral("Rec. No."), 4440, 4680);
    lblRecNum = new QLabel(f);
    lblRecNum->setObjectName(QStringLiteral("lblRecNum"));
    setTwipsGeometry(*lblRecNum, 5280, 4680, 2400, 285);
    cmdPending[1] = placeButton(f, QStringLiteral("cmdPending_1"), QStringLiteral("Revoke"), 11880, 4620, 1575, 435);
    cmdPending[2] = placeButton(f, QStringLiteral("cmdPending_2"), QStringLiteral("Exit"), 13560, 4620, 1575, 435);
    fraPendingRequest->hide();

    for (int i = 1; i <= 2; ++i) {
        cmdPending[i]->setAutoDefault(false);
        connect(cmdPending[i], &QPushButton::clicked, this, [this, i] { cmdPending_Click(i); });
    }
    connect(mshflexPending, &FlexGrid::Click, this, [this] { mshflexPending_Click(); });
    connect(mshflexPending, &FlexGrid::EnterCell, this, [this] { mshflexPending_EnterCell(); });

    Form_Load();
}

void frmScheduleRequestStatus::Form_Load()
{
    FlexGrid& g = *mshflexPending;
    g.Clear();
    g.setCols(10);
    g.setRows(2);
    const int widths[] = {1, 2500, 2500, 2500, 2500, 1800, 1000, 1000, 1000, 500};
    for (int c = 0; c < 10; ++c)
        g.setColWidth(c, widths[c]);
    reportErrors([&] {
        db::Recordset rs = openScheduleRequests(sharedConnection(), Shell.StationCode);
        if (!rs.eof()) {
            g.setDataSource(rs);
            fraPendingRequest->show();
        }
        rs.close();
    });
    const bool listed = !g.TextMatrix(1, 1).isEmpty();
    g.setEnabled(listed || g.Rows() > 2);
    if (listed) {
        mshflexPending_EnterCell();
        PaintRequestStatus();
    }
    cmdPending[1]->setEnabled(false);
}

void frmScheduleRequestStatus::PaintRequestStatus()
{
    FlexGrid& g = *mshflexPending;
    for (int row = 1; row < g.Rows(); ++row) {
        const QString status = g.TextMatrix(row, 8).toUpper();
        if (status == QLatin1String("REVOKED"))
            g.setRowForeColor(row, kRevokedColour, 0);
        else if (status == QLatin1String("CONFIRMED"))
            g.setRowForeColor(row, kConfirmedColour, 0);
    }
}

void frmScheduleRequestStatus::mshflexPending_Click()
{
    cmdPending[1]->setEnabled(true);
}

void frmScheduleRequestStatus::mshflexPending_EnterCell()
{
    const FlexGrid& g = *mshflexPending;
    lblRecNum->setText(QString::number(g.Row()) + QStringLiteral("  out of  ") + QString::number(g.Rows() - 1));
}

void frmScheduleRequestStatus::cmdPending_Click(int index)
{
    if (index == 1)
        revoke();
    else if (index == 2)
        accept();
}

void frmScheduleRequestStatus::revoke()
{
    const FlexGrid& g = *mshflexPending;
    const int row = g.Row();
    // Letter case aside, as the colours read it: a confirmed request is never revoked.
    const QString status = statusOf(g, row);
    if (status == QLatin1String("REVOKED")) {
        MsgBox(QStringLiteral("Can't revoke this request! It is already been REVOKED."), vbExclamation, kNotification);
        return;
    }
    if (status == QLatin1String("CONFIRMED")) {
        MsgBox(QStringLiteral("Can't revoke this request! It is already been CONFIRMED."), vbExclamation,
               kNotification);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to revoke  this request?"), vbYesNo + vbQuestion,
               QStringLiteral("Confirmation")) != vbYes)
        return;
    const bool revoked = reportErrors([&] {
        revokeScheduleRequest(sharedConnection(), g.TextMatrix(row, 6), g.TextMatrix(row, 7),
                              requiredComponent(Components.CurrentUser, "user").EmployeeCode(), g.TextMatrix(row, 9));
    });
    if (!revoked)
        return;
    MsgBox(QStringLiteral("OR Schedule request successfully revoked."), vbExclamation, kNotification);
    Form_Load();
}
