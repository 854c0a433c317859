#pragma once
// The patient's fund at a glance: the five figures of the last ComputeCdf,
// read-only, with two decimals and negatives in parentheses. The figures
// outlive the window: every opening shows those of the last computation.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmCdfViewing : public QDialog {
    Q_OBJECT
public:
    explicit frmCdfViewing(QWidget* parent = nullptr);
    ~frmCdfViewing() override;

    static inline double HospBill = 0;
    static inline double TotalCDF = 0;
    static inline double PaidCDF = 0;
    static inline double CDFBalance = 0;
    static inline double NetHospBill = 0;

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
