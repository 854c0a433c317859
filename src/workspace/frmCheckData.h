#pragma once
// "Please Enter the Missing Information": the admitting diagnosis and the
// chief complaints of the workspace's stay.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class frmFinal;

class frmCheckData : public QDialog {
    Q_OBJECT
public:
    explicit frmCheckData(frmFinal& workspace, QWidget* parent = nullptr);

    QGroupBox* fraEntry[2] = {};
    QPlainTextEdit* txtEntry[2] = {}; // 0 admitting diagnosis, 1 chief complaints
    // The diet part is not shown: 0 the header's diet name, 1 the stay's diet
    // code, sent back unchanged by the save.
    QGroupBox* fraDiet = nullptr;
    QLineEdit* txtDiet[2] = {};
    QPushButton* cmdOption[2] = {}; // &Save, &Close


private:
    void load();
    void save();
    frmFinal& workspace_;
};
