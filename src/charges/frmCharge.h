#pragma once
// The Post Charges window: the nurse charges items, services, oxygen and
// doctors' fees to the admission in its header, one line at a time in the
// entry grid, and sees what was posted before in the list below. One window
// at a time, modeless, opened by the workspace's "Post Charges" button; it
// stays open until its Close button.
#include <QVariantList>
#include <QWidget>
#include <memory>

#include "charges/modCDF.h"
#include "shell/PatientStay.h"

class ExitQuestion;
class FlexGrid;
class LineEntryGrid;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct RequestingDoctorValues;
struct ChargeSlipPrint;
struct SubsystemWindowInputs;

class frmCharge : public QWidget {
    Q_OBJECT
public:
    explicit frmCharge(QWidget* parent = nullptr);
    ~frmCharge() override;

    // The open window, or null.
    static frmCharge* Loaded();

    // The opener's steps after the load: departments, station, caption, the
    // header boxes and the stay the window serves until it closes.
    void applyInputs(const SubsystemWindowInputs& inputs);
    const PatientStay& stay() const { return stay_; }

    // Header (read-only copies of the workspace header).
    QGroupBox* frame3 = nullptr;
    QLineEdit* txtPatient = nullptr;
    QLineEdit* txtDoctor1 = nullptr;
    QLineEdit* txtDoctor2 = nullptr;
    QLineEdit* txtDoctor3 = nullptr;
    QLineEdit* txtId = nullptr;
    QLineEdit* txtPno = nullptr;
    QLineEdit* txtDateAdmitted = nullptr;
    QLineEdit* txtDateDischarged = nullptr;
    QLineEdit* txtDob = nullptr;
    QLineEdit* txtRoom = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtBloodType = nullptr;
    QLineEdit* txtStatus = nullptr;
    QLineEdit* txtAdiet = nullptr;
    QLineEdit* txtDiagnosis = nullptr;

    QFrame* fraCharges = nullptr;
    FlexGrid* mshflexEntry = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* Command1[6] = {}; // Save, View Packages, Close, Refresh, Delete, Ignore All
    QGroupBox* fraMessage = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdCDF = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTreeWidget* lvwDepartments = nullptr;
    QGroupBox* fraList = nullptr;
    FlexGrid* mshflexList = nullptr;
    QLineEdit* txtMessage = nullptr;
    QLabel* lblNote = nullptr;
    QGroupBox* frOxLegend = nullptr;
    QPushButton* cmdCloseTank = nullptr;
    QPushButton* cmdPipe = nullptr; // "&Piped Oxygen", shown with Close Tank
    QPushButton* cmdOption[2] = {}; // Reprint, Revoke
    FlexGrid* mshflexPackageItems = nullptr;
    QLabel* lblDeptCode = nullptr;
    LineEntryGrid* entry = nullptr;

    // Window state.
    int RowCounter() const;
    bool IsPSIOxygen = false;

    // The entry grid.
    void InitEntryGrid();
    void PutTextBox(int col, int row);
    bool ExcemptCol(int col) const;
    bool CompleteRow(int row) const;
    void AddRow(int row);
    void DeleteRow(int row);
    bool Check_Code(const QString& code) const;
    bool QualifiedRow(int row) const;
    bool CheckDepartment(const QString& code) const;
    bool HasDuplicateRows() const;
    bool IsPackageRow(int row) const;
    void ShadePackageRows();
    void HidePackagePrices();
    void mshflexEntry_EnterCell();

    // The Enter rules of the line editor; False ends the Enter where it stands.
    bool enterRule(int col);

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
    void Command1_Click(int index);
    void SaveCharges();
    // The writes of a save, within the caller's transaction: every complete
    // line under one number (taken at the first). False without a counter row.
    bool postLines(QString& chargeSlip, int& tanksOpened, const RequestingDoctorValues& doctor);
    void PaintRevokedRows();
    void mshflexList_Click();
    void mshflexList_DblClick();
    void cmdOption_Click(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<ExitQuestion> exitQuestion_;
    void buildHeader();
    void Form_Load();
    bool departmentEnter();
    bool codeEnter();
    bool stockEnter(int row, const QString& dept);
    bool serviceEnter(int row, const QString& dept);
    bool doctorEnter(int row);
    bool zeroPriceCheck(int row);
    bool quantityEnter();
    bool oxygenQuantity(int row, const QString& typed);
    void statHolidayStep(int row);
    bool unitPriceEnter();
    void clearLine(int row, int fromCol, int toCol);
    void refuseLine(int row);
    QString patientType() const;
    QString cell(int row, int col) const;
    bool accountClosed();
    bool saveChecks();
    bool validateActingUser(const QString& retryText, const QString& retryTitle);
    void viewPackages();
    void deleteLine();
    void reprint();
    void revoke();
    void keepListPlace(int row, const QStringList& key);
    void showPackages();
    void refreshCdf();
    void cmdPipe_Click();
    ChargeSlipPrint slipPrint(const QString& chargeSlip, const QString& postedAt) const;
    QVariantList stockCardMovement(const QString& itemCode, const QString& when, const QString& chargeSlip,
                                   double quantity, double amount, const QString& userId, const QString& location,
                                   const QString& revenue) const;
    void setCell(int row, int col, const QString& text);

    bool activationHooked_ = false;
    PatientStay stay_;
    CdfFigures cdf_; // this window's patient's, shown by its "CDF" button
};
