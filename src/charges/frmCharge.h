#pragma once
// The Post Charges window: the nurse charges items, services, oxygen and
// doctors' fees to the admission in its header, one line at a time in the
// entry grid, and sees what was posted before in the list below. One window
// at a time, modeless, opened by the workspace's "Post Charges" button; it
// stays open until its Close button.
#include <QVariantList>
#include <QWidget>

#include "charges/ChargeEntryForm.h"
#include "charges/modCDF.h"

class FlexGrid;
class QFrame;
class QGroupBox;
class QPushButton;
struct RequestingDoctorValues;
struct SubsystemWindowInputs;

class frmCharge : public QWidget, public ChargeEntryForm {
    Q_OBJECT
public:
    explicit frmCharge(QWidget* parent = nullptr);
    ~frmCharge() override;

    // The open window, or null.
    static frmCharge* Loaded();

    // The opener's steps after the load: departments, station, caption, the
    // header boxes and the stay the window serves until it closes.
    void applyInputs(const SubsystemWindowInputs& inputs);

    QFrame* fraCharges = nullptr;
    QPushButton* Command1[6] = {}; // Save, View Packages, Close, Refresh, Delete, Ignore All
    QPushButton* cmdCDF = nullptr;
    QGroupBox* frOxLegend = nullptr;
    QPushButton* cmdCloseTank = nullptr;
    QPushButton* cmdPipe = nullptr; // "&Piped Oxygen", shown with Close Tank
    FlexGrid* mshflexPackageItems = nullptr;

    bool IsPSIOxygen = false;

    // The entry grid.
    void InitEntryGrid();
    bool HasDuplicateRows() const;
    bool IsPackageRow(int row) const;
    void ShadePackageRows();
    void HidePackagePrices();

    // The posted-charges list and oxygen tanks.
    void Get_Charges();
    bool HasOpenTank(const QString& idNum);
    bool TankRecordExists(const QString& refnum, const QString& idNum);
    bool IsTankClosed(const QString& refnum, const QString& idNum, bool silent);
    void PaintTankRows();
    void cmdCloseTank_Click();
    bool IsTankLine(const FlexGrid& grid, int row) const;

    void Form_Activate();

    // The buttons and the posted-charges list.
    void SaveCharges();
    // The writes of a save, within the caller's transaction: every complete
    // line under one number (taken at the first). False without a counter row.
    bool postLines(QString& chargeSlip, int& tanksOpened, const RequestingDoctorValues& doctor);
    void PaintRevokedRows();
    void mshflexList_Click() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    bool departmentEnter(int row) override;
    bool stockEnter(int row, const QString& dept) override;
    bool serviceEnter(int row, const QString& dept) override;
    bool doctorEnter(int row) override;
    bool zeroPriceCheck(int row) override;
    bool quantityEnter(int row) override;
    bool oxygenQuantity(int row, const QString& typed);
    // `amount`: what the line's own rules priced it at, unrounded.
    void statHolidayStep(int row, double amount);
    bool unitPriceEnter(int row) override;
    QString patientType() const;
    bool accountClosed();
    bool saveChecks();
    void viewPackages();
    void ignoreAll();
    void deleteLine();
    void reprint() override;
    void revoke() override;
    void keepListPlace(int row, const QStringList& key);
    void showPackages();
    void refreshCdf();
    void cmdPipe_Click();
    QVariantList stockCardMovement(const QString& itemCode, const QString& when, const QString& chargeSlip,
                                   double quantity, double amount, const QString& userId,
                                   const QString& location, const QString& revenue) const;

    bool activationHooked_ = false;
    CdfFigures cdf_; // this window's patient's, shown by its "CDF" button
};
