#pragma once
// "Height and Weight Entry": records the height and weight of the
// workspace's stay after the acting user confirms with his access code.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class frmFinal;

class frmHtWt : public QDialog {
    Q_OBJECT
public:
    explicit frmHtWt(frmFinal& workspace, QWidget* parent = nullptr);

    QLineEdit* txtHeight[2] = {}; // 0 weight (kg), 1 height (cm)
    QPushButton* cmdOption[2] = {}; // &Save, &Close
    QString OldHeight;
    QString OldWeight;


private:
    void save();
    frmFinal& workspace_;
};
