#pragma once
// The yes/no window over unsent requests; its answer goes to Shell.MessageYes.
#include <QDialog>

class QLabel;
class QPushButton;

class frmMessage : public QDialog {
    Q_OBJECT
public:
    explicit frmMessage(QWidget* parent = nullptr);

    QLabel* lblMessage = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* cmdOption[2] = {};

    void cmdOption_Click(int index);
};
