#include "discharge/frmMaintainedRoom.h"

#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "components/clsPatientSearch.h"
#include "controls/ErrorBox.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "discharge/DischargeStatements.h"
#include "discharge/FocusValidation.h"
#include "workspace/WorkspaceState.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <cmath>

namespace {
// A half goes to the even neighbour, as the rate was always rounded.
qint64 wholeRate(double rate)
{
    return static_cast<qint64>(std::nearbyint(rate));
}
} // namespace

frmMaintainedRoom::frmMaintainedRoom(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMaintainedRoom"));
    setWindowTitle(QStringLiteral("Change Maintained Room"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setFixedSize(twips(6480), twips(3240));
    header = buildMaintainedRoomHeader(*this, {"PATIENT NAME", "ADM DATE", "HOSP. #", "ADM. #"});

    lblMaintainedRoom[0] = new QLabel(QStringLiteral("Maintained Rm."), this);
    setTwipsGeometry(*lblMaintainedRoom[0], 240, 1710, 1320, 255);
    txtRoom = new QLineEdit(this);
    txtRoom->setObjectName(QStringLiteral("txtRoom"));
    setTwipsGeometry(*txtRoom, 1740, 1680, 1440, 315);
    cmdRoom = new QToolButton(this);
    cmdRoom->setObjectName(QStringLiteral("cmdRoom"));
    cmdRoom->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdRoom->setToolTip(QStringLiteral("Rooms"));
    setTwipsGeometry(*cmdRoom, 3210, 1680, 345, 315);
    lblMaintainedRoom[1] = new QLabel(QStringLiteral("Station Name"), this);
    setTwipsGeometry(*lblMaintainedRoom[1], 240, 2130, 1320, 255);
    lblMaintainedRoom[2] = new QLabel(this);
    lblMaintainedRoom[2]->setObjectName(QStringLiteral("lblMaintainedRoom_2"));
    lblMaintainedRoom[2]->setFrameShape(QFrame::Panel);
    lblMaintainedRoom[2]->setFrameShadow(QFrame::Sunken);
    setTwipsGeometry(*lblMaintainedRoom[2], 1740, 2100, 4500, 315);
    cmdOption[0] = new QPushButton(QStringLiteral("&Save"), this);
    cmdOption[1] = new QPushButton(QStringLiteral("&Exit"), this);
    for (int i = 0; i < 2; ++i) {
        cmdOption[i]->setObjectName(QStringLiteral("cmdOption_%1").arg(i));
        cmdOption[i]->setAutoDefault(false);
        setTwipsGeometry(*cmdOption[i], 3480 + i * 1440, 2640, 1320, 435);
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    }
    connect(cmdRoom, &QToolButton::clicked, this, &frmMaintainedRoom::cmdRoom_Click);
    validateOnLeave(*txtRoom, [this] { return lookUpRoom(txtRoom->text()); }, {cmdRoom, cmdOption[1]});
    onKeyPress(*txtRoom, [this](int& key) {
        if (key != 13)
            return;
        key = 0;
        reportErrors([this] { lookUpRoom(txtRoom->text()); });
    });
}

bool frmMaintainedRoom::Form_Load()
{
    return reportErrors([this] {
        fillMaintainedRoomHeader(header, SelectedStay()); // the main window acts on the list's pick
        LoadMaintainedRoom();
    });
}

void frmMaintainedRoom::LoadMaintainedRoom()
{
    const MaintainedRoom room = readMaintainedRoom(sharedConnection(), header.idNum);
    if (!room.exists)
        return;
    txtRoom->setText(room.OldRoomID);
    PreviousMaintainedRoom = room.OldRoomID;
    lblMaintainedRoom[2]->setText(room.Station);
    // A save without a look-up keeps the room's own station and rate.
    MaintainedRoomStation = room.Station;
    MaintainedRoomRate = wholeRate(room.RoomRate);
    acceptedRoom_ = room.OldRoomID;
}

bool frmMaintainedRoom::lookUpRoom(const QString& room)
{
    clsPatientSearch& search = patientSearch();
    if (!search.ValidateRoom(room))
        return false;
    txtRoom->setText(search.Room.RoomID);
    lblMaintainedRoom[2]->setText(search.Room.Station.Description);
    MaintainedRoomStation = search.Room.Station;
    MaintainedRoomRate = wholeRate(search.Room.RoomRate);
    acceptedRoom_ = search.Room.RoomID;
    return true;
}

void frmMaintainedRoom::cmdRoom_Click()
{
    reportErrors([this] { lookUpRoom(QString()); });
}

void frmMaintainedRoom::cmdOption_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    bool checked = true;
    const bool saved = reportErrors([this, &checked] {
        // A typed room reaches here unchecked by way of the picture button.
        if (txtRoom->text().trimmed() != acceptedRoom_.trimmed() && !lookUpRoom(txtRoom->text())) {
            checked = false;
            txtRoom->setFocus();
            return;
        }
        sharedConnection().execute(changeMaintainedRoomStatement(
            header.idNum, txtRoom->text(), MaintainedRoomStation, MaintainedRoomRate,
            Components.CurrentUser ? Components.CurrentUser->EmployeeCode() : QString(), PreviousMaintainedRoom));
    });
    if (!checked)
        return;
    if (!saved)
        return;
    MsgBox(QStringLiteral("Maintained Room Successfully Updated."), vbOKOnly, QStringLiteral("Notification"));
    accept();
}
