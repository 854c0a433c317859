#pragma once
// "Pending Requests for Returned Items": the return requests of one stay
// that the station sent to the pharmacy; one still pending can be revoked.
// The opener sets the header properties, then shows the window modally.
#include <QDialog>

class FlexGrid;
class QLabel;
class QPushButton;

class frmPendingReturnedItems : public QDialog {
    Q_OBJECT
public:
    explicit frmPendingReturnedItems(QWidget* parent = nullptr);

    // The header, as the return window's captions hold it. IDNum is kept
    // with every blank removed; the others unchanged.
    void setIDNum(const QString& value);
    void setHospNo(const QString& value) { hospNo_ = value; }
    void setRoom(const QString& value) { room_ = value; }
    void setStation(const QString& value) { station_ = value; }
    void setPName(const QString& value) { pName_ = value; }
    void setDoctor(const QString& value) { doctor_ = value; }
    void setAge(const QString& value) { age_ = value; }
    void setSex(const QString& value) { sex_ = value; }
    QString IDNum() const { return idNum_; }
    QString Mode() const { return QString(); } // nothing sets it

    QLabel* lblPatInfo[10] = {}; // 5 and 6 unused
    FlexGrid* grdPending = nullptr;
    QPushButton* cmdRevoke = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;

    // The window's load: the header from the properties, then the list.
    void Form_Load();
    void FormatPendingGrid();
    void LoadPendingItems();
    void ColorPendingRows();

    void cmdRevoke_Click();
    void cmdRefresh_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString idNum_, hospNo_, room_, station_, pName_, doctor_, age_, sex_;
    bool loaded_ = false;
};
