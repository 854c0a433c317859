#pragma once
// The patient's fund at a glance: the five figures its opener computed for
// its own patient, read-only, with two decimals and negatives in parentheses.
#include "charges/modCDF.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmCdfViewing : public QDialog {
    Q_OBJECT
public:
    explicit frmCdfViewing(const CdfFigures& figures = {}, QWidget* parent = nullptr);
    ~frmCdfViewing() override;

    // "1,234.50", "(1,234.50)" as the regional settings group digits.
    static QString amountText(double value);

    QLabel* lblTitle = nullptr;
    QLineEdit* txtHospBill = nullptr;
    QLineEdit* txtTotalCDF = nullptr;
    QLineEdit* txtPaidCDF = nullptr;
    QLineEdit* txtCDFBalance = nullptr;
    QLineEdit* txtNetHospBill = nullptr;
    QPushButton* cmdClose = nullptr;
};
