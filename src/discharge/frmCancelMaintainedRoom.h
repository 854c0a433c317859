#pragma once
// "Revoke Maintained Room": gives up the room the current admission keeps.
#include "discharge/MaintainedRoomHeader.h"

#include <QDialog>

class QPushButton;

class frmCancelMaintainedRoom : public QDialog {
    Q_OBJECT
public:
    explicit frmCancelMaintainedRoom(QWidget* parent = nullptr);

    bool Form_Load();
    void LoadMaintainedRoom();
    void cmdOption_Click(int index);

    MaintainedRoomHeader header;
    QLabel* lblMaintainedRoom[6] = {}; // 3 room, 4 station, 5 rate
    QPushButton* cmdOption[2] = {};    // &Revoke, &Exit
};
