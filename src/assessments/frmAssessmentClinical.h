#pragma once
// The clinical assessment: what a cash-basis patient pays at the cashier
// before the clinical departments serve them. The nurse enters and prices
// the lines in the entry grid, saves them under one assessment number with
// its slip, and reprints or revokes from the list below what the cashier has
// not processed. Opened modally by the workspace's "Clinical Assessment".
#include <QDialog>

class FlexGrid;
class LineEntryGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct SubsystemWindowInputs;

class frmAssessmentClinical : public QDialog {
    Q_OBJECT
public:
    explicit frmAssessmentClinical(QWidget* parent = nullptr);
    ~frmAssessmentClinical() override;

    // The opener's steps after the load: departments, station and header.
    void applyInputs(const SubsystemWindowInputs& inputs);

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

    FlexGrid* mshflexEntry = nullptr;
    QLineEdit* txtEntry = nullptr;
    QGroupBox* fraMessage = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* Command1[5] = {}; // Save, Ignore, Exit, Refresh, Delete
    QPushButton* cmdCDF = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTreeWidget* lvwDepartments = nullptr;
    QLabel* lblDeptCode = nullptr;
    QGroupBox* fraList = nullptr;
    FlexGrid* mshflexList = nullptr;
    QLineEdit* txtMessage = nullptr;
    QPushButton* cmdOption[2] = {}; // Reprint, Revoke
    QLabel* lblNote = nullptr;
    LineEntryGrid* entry = nullptr;

    int RowCounter() const;

    // The entry grid's operations.
    bool CompleteRow(int row) const;
    bool CheckDepartment(const QString& code) const;
    bool Check_Code(const QString& code) const;
    bool QualifiedRow(int row) const;
    void DeleteRow(int row);
    void mshflexEntry_EnterCell();
    // The Enter rules of the line editor; False ends the Enter where it stands.
    bool enterRule(int col);

    void Get_Charges();
    void Command1_Click(int index);
    void mshflexList_Click();
    void mshflexList_DblClick();
    void cmdOption_Click(int index);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildHeader();
    void Form_Load();
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    void clearLine(int row, int fromCol, int toCol);
    bool isDoctorLine(int row) const;

    bool departmentEnter();
    bool codeEnter();
    bool stockEnter(int row, const QString& dept);
    bool doctorEnter(int row);
    bool serviceEnter(int row, const QString& dept);
    bool zeroPriceCheck(int row);
    bool quantityEnter();
    void statHolidayStep(int row);
    bool unitPriceEnter();

    void save();
    void deleteLine();
    void ignoreLines();
    void reprint();
    void revoke();
};
