#pragma once
// "Change Maintained Room": puts another room in place of the room the
// current admission keeps while it stays elsewhere.
#include "discharge/MaintainedRoomHeader.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

class frmMaintainedRoom : public QDialog {
    Q_OBJECT
public:
    explicit frmMaintainedRoom(QWidget* parent = nullptr);

    bool Form_Load();
    void LoadMaintainedRoom();
    // The room look-up: "" for the pick list, else the typed room. False
    // changes nothing (and, leaving the field, keeps the focus there).
    bool lookUpRoom(const QString& room);
    void cmdRoom_Click();
    void cmdOption_Click(int index);

    MaintainedRoomHeader header;
    QLineEdit* txtRoom = nullptr;
    QToolButton* cmdRoom = nullptr;
    QLabel* lblMaintainedRoom[3] = {}; // [2]: the station
    QPushButton* cmdOption[2] = {};    // &Save, &Exit

    QString PreviousMaintainedRoom;
    QString MaintainedRoomStation;
    qint64 MaintainedRoomRate = 0; // wide: a room may cost more than 32767 a day

private:
    QString acceptedRoom_; // the room the last look-up (or the load) gave
};
