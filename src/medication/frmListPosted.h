#pragma once
// "List of Posted Medicines" / "List of Posted Supplies": what was issued,
// returned and adjusted on one stay, with the totals, and the reprint of a
// returned line's credit memo. The opener sets isCSRMode and IDNum, then
// shows the window modally.
#include "db/Recordset.h"

#include <QDialog>

class FlexGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmListPosted : public QDialog {
    Q_OBJECT
public:
    explicit frmListPosted(QWidget* parent = nullptr);
    ~frmListPosted() override;

    void setIsCSRMode(bool supplies) { isCSRMode_ = supplies; }
    QString IDNum() const { return idNum_; }
    void setIDNum(const QString& value) { idNum_ = value; }

    QLabel* lblPatInfo[8] = {};
    QGroupBox* fraList = nullptr;
    FlexGrid* flexMSHList = nullptr;
    QLabel* lblTotalPosted = nullptr;
    QLabel* lblTotalReturn = nullptr;
    QLabel* lblAdjusted = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblDiscount = nullptr; // hidden, never filled
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    // Hidden and disabled: nothing shows or enables them.
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cdmPrintPosted = nullptr;
    QPushButton* cmdDrugProfile = nullptr;
    QCheckBox* chkSenior = nullptr; // hidden

    // The opening: the empty list, then the search for IDNum.
    void Form_Load();
    void FormatPostedList();
    void cmdFind_Click(); // the search
    void ClearPatientInfo();
    void ComputePostedTotals();
    void HighlightCurrentCell(bool on);

    // Rebuilds the print lines of a credit memo of the admission and shows
    // its slip; kind 1 is the reprint. Raises what fails after the reason
    // is read (db::Error).
    void GetChargeRecords(const QString& admission, const QString& referenceNumber, short kind);

    void flexMSHList_Click();
    void cmdPrint_Click();
    void cdmPrintPosted_Click();
    void cmdDrugProfile_Click();

public slots:
    void reject() override; // Close and Escape

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString location() const;
    QString findText() const;

    bool isCSRMode_ = false;
    QString idNum_;
    bool loaded_ = false;
    db::Recordset list_;
    double issued_ = 0, returned_ = 0, adjusted_ = 0;
};
