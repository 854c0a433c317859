#include "discharge/frmProcessNotification.h"

#include "components/Components.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "discharge/DischargeStatements.h"
#include "shell/actinguser.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "workspace/WorkspaceState.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kConfirmation = QStringLiteral("Confirmation");
const QString kNotification = QStringLiteral("Notification");
} // namespace

frmProcessNotification::frmProcessNotification(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProcessNotification"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(twips(11640), twips(6600));

    mshflexnotification = new FlexGrid(this);
    mshflexnotification->setObjectName(QStringLiteral("mshflexnotification"));
    mshflexnotification->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshflexnotification->setSelectionBehavior(QAbstractItemView::SelectRows);
    setTwipsGeometry(*mshflexnotification, 120, 120, 11400, 3240);
    connect(mshflexnotification, &FlexGrid::Click, this, &frmProcessNotification::mshflexnotification_Click);

    cmdOption[0] = new QPushButton(QStringLiteral("Revoke Request"), this);
    cmdConfirm = new QPushButton(QStringLiteral("Confirm the Room Transfer"), this);
    cmdOption[1] = new QPushButton(QStringLiteral("Close"), this);
    cmdOption[0]->setObjectName(QStringLiteral("cmdOption_0"));
    cmdOption[1]->setObjectName(QStringLiteral("cmdOption_1"));
    cmdConfirm->setObjectName(QStringLiteral("cmdConfirm"));
    setTwipsGeometry(*cmdOption[0], 120, 3480, 2160, 435);
    setTwipsGeometry(*cmdConfirm, 2400, 3480, 2880, 435);
    setTwipsGeometry(*cmdOption[1], 9600, 3480, 1920, 435);
    for (int i = 0; i < 2; ++i)
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    connect(cmdConfirm, &QPushButton::clicked, this, &frmProcessNotification::cmdConfirm_Click);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pctDetails"));
    panel->setFrameShape(QFrame::Box);
    setTwipsGeometry(*panel, 120, 4020, 11400, 2460);
    pctDetails = panel;
    auto* band = new QLabel(QStringLiteral("Details"), panel);
    band->setObjectName(QStringLiteral("lblDetails"));
    band->setStyleSheet(QStringLiteral("color: yellow; background: #000080; font-weight: bold; padding-left: 4px;"));
    setTwipsGeometry(*band, 15, 15, 11370, 315);
    const char* labels[7] = {"Patient Name", "Hospital No.", "Adm. No.", "Old Room No.", "Old Station", "New Room No.",
                             "New Station"};
    const int lefts[7] = {120, 120, 3960, 120, 3960, 120, 3960};
    const int tops[7] = {450, 870, 870, 1290, 1290, 1710, 1710};
    for (int i = 0; i < 7; ++i) {
        auto* l = new QLabel(QString::fromLatin1(labels[i]), panel);
        setTwipsGeometry(*l, lefts[i], tops[i] + 30, 1320, 285);
        txtInfo[i] = new QLineEdit(panel);
        txtInfo[i]->setObjectName(QStringLiteral("txtInfo_%1").arg(i));
        txtInfo[i]->setReadOnly(true);
        setTwipsGeometry(*txtInfo[i], lefts[i] + 1380, tops[i], i == 0 ? 6240 : 2280, 315);
    }
    cmdSave[0] = new QPushButton(QStringLiteral("Save"), panel);
    cmdSave[1] = new QPushButton(QStringLiteral("Cancel"), panel);
    for (int i = 0; i < 2; ++i) {
        cmdSave[i]->setObjectName(QStringLiteral("cmdSave_%1").arg(i));
        setTwipsGeometry(*cmdSave[i], 8280 + i * 1560, 1680, 1440, 435);
        connect(cmdSave[i], &QPushButton::clicked, this, [this, i] { cmdSave_Click(i); });
    }
    pctDetails->hide();
}

void frmProcessNotification::clearDetails()
{
    for (QLineEdit* t : txtInfo)
        t->clear();
}

void frmProcessNotification::Form_Load()
{
    cmdOption[0]->setEnabled(false);
    cmdOption[1]->setEnabled(false);
    cmdConfirm->setEnabled(false);
    clearDetails();
    FlexGrid& g = *mshflexnotification;
    g.Clear();
    g.setRows(2);
    g.setCols(12);
    const bool incoming = ShowType == 1;
    setWindowTitle(incoming ? QStringLiteral("List of Pending Request of Notifications for Room Transfer ( From Other "
                                             "Stations )")
                            : QStringLiteral("List of Notifications for Room Transfer to Other Stations"));
    g.setFormatString(QStringLiteral(" |<Patient Name               |<Hosp. No. |<Adm. No.  |<Request Date/Time  "
                                     "|<From Room#|<To Room#|<Room Rate"));
    g.setCols(12);
    // Widths in units of the row: three for the name, two for the date, one each else.
    const int unit = 1000;
    const int widths[12] = {0, 3 * unit, unit, unit, 2 * unit, unit, unit, unit, 0, 0, 0, 0};
    for (int c = 0; c < 12; ++c)
        g.setColWidth(c, widths[c]);
    db::Recordset rs = openTransferNotifications(sharedConnection(), Shell.StationCode, incoming ? 1 : 2);
    const bool any = !rs.eof();
    g.setRows(any ? int(rs.recordCount()) + 1 : 2);
    for (int row = 1; !rs.eof(); rs.moveNext(), ++row)
        for (int c = 0; c < rs.fieldCount() && c < 11; ++c) {
            const db::Field f = rs.field(c);
            g.setTextMatrix(row, c + 1, c == 3 ? formatDateTimeAmPm(f.toDateTime()) : f.text());
        }
    rs.close();
    if (!any)
        g.setRows(2);
    g.setEnabled(any);
    cmdOption[1]->setEnabled(!any);
}

void frmProcessNotification::mshflexnotification_Click()
{
    FlexGrid& g = *mshflexnotification;
    if (g.Row() < 1 || g.TextMatrix(g.Row(), 3).trimmed().isEmpty())
        return;
    cmdOption[0]->setEnabled(true);
    cmdOption[1]->setEnabled(true);
    if (ShowType != 1) {
        cmdConfirm->setEnabled(false);
        return;
    }
    cmdConfirm->setEnabled(true);
    const int row = g.Row();
    const int columns[7] = {1, 2, 3, 5, 9, 6, 10};
    for (int i = 0; i < 7; ++i)
        txtInfo[i]->setText(g.TextMatrix(row, columns[i]));
}

void frmProcessNotification::cmdConfirm_Click()
{
    pctDetails->show();
    cmdConfirm->setEnabled(false);
    cmdOption[0]->setEnabled(false);
}

void frmProcessNotification::cmdSave_Click(int index)
{
    if (index == 0) {
        confirm();
        return;
    }
    clearDetails();
    pctDetails->hide();
    cmdConfirm->setEnabled(false);
    cmdOption[0]->setEnabled(false);
}

void frmProcessNotification::cmdOption_Click(int index)
{
    if (index == 1)
        reject();
    else
        revoke();
}

void frmProcessNotification::confirm()
{
    if (!ValidateActingUser(0,
                            QStringLiteral("Transaction will not be save! \r\n"
                                           "Do you want to save and confirm the room transfer?"),
                            vbInformation + vbYesNo)) {
        reject();
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure you want to Confirm this transfer?"), vbQuestion + vbYesNo, kConfirmation)
        != vbYes)
        return;
    reportErrors([this] {
        GetServerDate();
        const FlexGrid& g = *mshflexnotification;
        sharedConnection().execute(transferNotificationStatement(txtInfo[1]->text(), txtInfo[2]->text(),
                                                                 Shell.ValidatedUserID, txtInfo[3]->text(),
                                                                 txtInfo[5]->text(), g.TextMatrix(g.Row(), 11), 1));
        MsgBox(QStringLiteral("Patient successfully transfered to ") + txtInfo[5]->text(), vbInformation,
               kNotification);
        clearDetails();
        pctDetails->hide();
        cmdConfirm->setEnabled(false);
        cmdOption[0]->setEnabled(false);
        Form_Load();
    });
}

void frmProcessNotification::revoke()
{
    if (!ValidateActingUser(0,
                            QStringLiteral("Transaction will not be saved! \r\nDo you want to revoke the room transfer?"),
                            vbInformation + vbYesNo)) {
        reject();
        return;
    }
    const bool yes = MsgBox(QStringLiteral("Are you sure you want to revoke this notification?"), vbQuestion + vbYesNo,
                            kConfirmation)
                     == vbYes;
    reportErrors([this, yes] {
        if (yes) {
            const FlexGrid& g = *mshflexnotification;
            const int row = g.Row();
            const auto cell = [&g, row](int col) { return g.TextMatrix(row, col).trimmed(); };
            sharedConnection().execute(
                transferNotificationStatement(cell(2), cell(3), Shell.ValidatedUserID, cell(5), cell(6), cell(11), 2));
            MsgBox(QStringLiteral("Successfully revoked the room transfer of ") + cell(1), vbInformation,
                   kNotification);
        }
        Form_Load();
        if (mshflexnotification->isEnabled())
            mshflexnotification->setFocus();
    });
}
