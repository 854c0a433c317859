#pragma once
// The station's next charge-slip number: the number typed is moved past every
// number already used as a reference, stored in the counter row and reported.
#include <QDialog>

class CaptionButton;
class QLabel;
class QLineEdit;
class QToolButton;

class frmChargeSlipVerification : public QDialog {
    Q_OBJECT
public:
    explicit frmChargeSlipVerification(QWidget* parent = nullptr);
    ~frmChargeSlipVerification() override;

    QLabel* lblHeading = nullptr;
    QLineEdit* txtChargeSlip = nullptr;
    QLabel* lblStation[2] = {}; // code, name
    CaptionButton* lblExit[2] = {}; // 0 "Close", 1 "Save"
    QToolButton* imgLegend = nullptr; // "Exit"
    QToolButton* imgSearch = nullptr; // the station picker, never shown

    void Form_Activate();
    // False when it could not store (no counter row while the number is used).
    bool VerifyAndStoreNextSlipNumber();
    void lblExit_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Puts a number the program reached into the box, whole.
    void showNumber(const QString& number);
};
