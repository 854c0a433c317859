#pragma once
// "Medicine - Advanced Quantity Entry": the amount given in a unit of its own
// (ml of a syringe, say), converted into posted units for the administered-
// medicines window, which writes the entry together with the administration.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class frmAdministeredMeds;

class frmMedQuantity : public QDialog {
    Q_OBJECT
public:
    explicit frmMedQuantity(frmAdministeredMeds& owner);

    // Set in this order before the dialog shows: the drug name loads the
    // last entry of the admission and drug.
    void setIDNum(const QString& idNum) { IDNum = idNum; }
    void setDrugID(const QString& drugId) { DrugID = drugId; }
    void setDrugName(const QString& drugName);
    void setQtyPosted(int quantity);

    QLabel* lblMedicine = nullptr;
    QLabel* lblPosted = nullptr;
    QLineEdit* txtUnit = nullptr;
    QLineEdit* txtAmtPosted = nullptr;
    QLineEdit* txtCurrentAmt = nullptr;
    QLineEdit* txtAmtAdministered = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadLastAdvanceEntry();
    void save();

private:
    void amountAdministeredChanged();

    frmAdministeredMeds& owner_;
    QString IDNum, DrugID, DrugName;
    int QtyPosted = 0;
};
