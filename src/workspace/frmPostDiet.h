#pragma once
// "Post New Diet": a new diet order for the workspace's stay, picked from the
// diet catalogue, confirmed by the acting user and logged, in one transaction.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class frmFinal;

class frmPostDiet : public QDialog {
    Q_OBJECT
public:
    explicit frmPostDiet(frmFinal& workspace, QWidget* parent = nullptr);

    QLineEdit* txtOldDiet = nullptr;
    QLineEdit* txtNewDiet = nullptr;
    QPushButton* cmdSearchDiet = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QCheckBox* chkExtraMeal = nullptr;
    QPushButton* Command1[2] = {}; // &Save, &Close
    QLineEdit* txtDietCode = nullptr; // hidden: the code that will be saved

    QString OldDietRemarks;
    QString ExtraMeal;

    // The diet pick list, narrowed by `searchText`; a pick fills the new
    // diet, its code and the catalogue's remarks.
    void searchDiet(const QString& searchText);

private:
    void LoadCurrentDiet();
    void save();
    frmFinal& workspace_;
};
