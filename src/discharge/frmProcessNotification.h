#pragma once
// The station's pending room-transfer notifications: those from other
// stations to confirm (kind 1) or those sent to other stations (any other
// kind), confirmed or revoked with the acting user's access code.
#include <QDialog>

class FlexGrid;
class QLineEdit;
class QPushButton;
class QWidget;

class frmProcessNotification : public QDialog {
    Q_OBJECT
public:
    explicit frmProcessNotification(QWidget* parent = nullptr);

    int ShowType = 1;

    // Loading, also after every confirmation and revocation. Raises db::Error.
    void Form_Load();
    void mshflexnotification_Click();
    void cmdConfirm_Click();
    void cmdSave_Click(int index);
    void cmdOption_Click(int index);

    FlexGrid* mshflexnotification = nullptr;
    QPushButton* cmdOption[2] = {}; // 0 Revoke Request, 1 Close
    QPushButton* cmdConfirm = nullptr;
    QWidget* pctDetails = nullptr;
    QLineEdit* txtInfo[7] = {};
    QPushButton* cmdSave[2] = {}; // 0 Save, 1 Cancel

private:
    void clearDetails();
    void confirm();
    void revoke();
};
