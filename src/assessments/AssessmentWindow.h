#pragma once
// The assessment window: what a patient pays at the cashier before being
// served. The nurse enters and prices the lines in the entry grid, saves them
// under one assessment number with its slip, and reprints or revokes from the
// list below what the cashier has not processed. The clinical and the cash
// assessments are this window with their own policy: the policy's texts and
// switches, and the Enter rules they override. Its defaults are the clinical
// assessment's.
#include <QDialog>
#include <QString>
#include <memory>

#include "shell/PatientStay.h"

class ExitQuestion;
class FlexGrid;
class LineEntryGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct SubsystemWindowInputs;

namespace db {
class Recordset;
}

// What one kind of assessment window says and does differently.
struct AssessmentPolicy {
    int entryCols = 17;                 // 15 without the specimen and remarks columns
    bool numericPrice = false;          // the unit price column takes only number keys
    bool stockByPatientType = false;    // stock at the patient type's price, else always the in-patient one
    bool statPerUnit = true;            // the Stat surcharge on every unit, else once a line
    bool remarks = true;                // lines carry specimen and remarks, sent and printed
    bool modalSlip = true;              // the slip in the modal viewer, else beside the main window
    bool confirmSave = false;           // "Important Message" before the acting user
    bool refuseIncompleteLines = false; // a described line that cannot be saved stops the save
    bool feeOnlyWithAmounts = false;    // a doctor's line ends at its fee only while amounts are shown
    bool feeEndsDoctorLine = true;      // else every line ends at its quantity
    bool deleteKeepsEditor = false;     // Delete renumbers also on No and leaves the editor shown
    bool revokeQuestion = true;         // "Are you sure you want to revoke ...?" first
    int listCols = 13;
    QString blankOnlyLine = QStringLiteral("Can't save a blank assessment. Please enter charges first.");
    QString exitQuestion = QStringLiteral("Are you sure you want to leave Clinical Assessment?"); // empty: none
    QString saveRetry =
        QStringLiteral("You have entered invalid user informtion. Entered charges were not saved. ");
    QString saveRetryQuestion = QStringLiteral("Are you sure you want to save these charges?");
    QString saveRetryTitle = QStringLiteral("Confirmation");
    QString reprintCaption = QStringLiteral("Reprint Assessment Slip");
    QString revokedText = QStringLiteral("Can't revoke this assessment. It is already been REVOKED.");
    QString processedText =
        QStringLiteral("Can't revoke this Assessment. It is already been PROCESSED BY the CASHIER.");
    bool revokeRetry = true; // an access code not given asks whether to try again
    bool revokeRight = true; // the acting user needs right 22 to revoke
    int revokeRetryIcon = 64; // information
    bool keyPreview = true;     // the window sees keys first: no apostrophe, F3 deletes a line
    bool locksPerLine = true;   // the locks follow the current line's department, else the last one accepted
    bool listAmountWidth = true; // the list's amount column shows only with the amounts
    QString deptPrompt = QStringLiteral("Enter Department Code.");
    QString codePrompt =
        QStringLiteral("Enter the Service Code or First letters of Service Name then Press the <Enter> Key");
    QString qtyPrompt = QStringLiteral("Enter quantity to charge.");
    QString pricePrompt = QStringLiteral("Enter unit price.");
};

class AssessmentWindow : public QDialog {
    Q_OBJECT
public:
    AssessmentWindow(const QString& objectName, const QString& title, const AssessmentPolicy& policy,
                     QWidget* parent = nullptr);
    ~AssessmentWindow() override;

    // The opener's steps after the load: departments, station, header and
    // the stay the window serves until it closes.
    void applyInputs(const SubsystemWindowInputs& inputs);
    const PatientStay& stay() const { return stay_; }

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
    virtual bool CompleteRow(int row) const;
    virtual bool CheckDepartment(const QString& code) const;
    bool Check_Code(const QString& code) const;
    bool QualifiedRow(int row) const;
    void DeleteRow(int row);
    void mshflexEntry_EnterCell();
    // The Enter rules of the line editor; False ends the Enter where it stands.
    bool enterRule(int col);

    void Get_Charges();
    void Command1_Click(int index);
    virtual void mshflexList_Click();
    void mshflexList_DblClick();
    void cmdOption_Click(int index);

protected:
    // The columns of an entry line.
    static constexpr int kDept = 1, kCode = 2, kDescription = 3, kQty = 4, kPrice = 5, kAmount = 6,
                         kLocation = 7, kLookup = 8, kStat = 9, kLookedUpPrice = 10, kPSI = 11,
                         kInitialReading = 12, kTank = 14, kSpecimen = 15, kRemarks = 16;

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The load: an empty grid of one line, settings read afresh.
    virtual void Form_Load();
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    void clearLine(int row, int fromCol, int toCol);
    bool isDoctorLine(int row) const;
    // Empties the refused line and puts the editor on its department.
    void refuseLine(int row);

    // The stock item the editor names (the supplies pick list first for a
    // name), refused when unknown, inactive or already on another line of the
    // department; it becomes the drug look-up's current item. With
    // `byAdmission` the look-up takes the admission where the hospital prices
    // stock by room class.
    bool findStockItem(int row, bool byAdmission);
    // The current item's code and description into the line.
    void describeStockItem(int row);
    // The end of a stock or service look-up: the AR code, quantity 1, the
    // price as looked up and the line's amount.
    void finishLookup(int row, const QString& dept);
    // The department's service the editor names, from its pick list, into the
    // line's code and description; `duplicateText` refuses one already on
    // another line of the department. It stays the code search's current record.
    bool findService(int row, const QString& dept, const QString& duplicateText);
    // The doctor the typed text names, into the line's code and description.
    bool findDoctor(int row);
    // The Enter rules that differ by window.
    virtual bool stockEnter(int row, const QString& dept);
    virtual bool doctorEnter(int row);
    virtual bool serviceEnter(int row, const QString& dept);
    virtual bool zeroPriceCheck(int row);
    virtual bool quantityEnter();
    // The assessments of the admission, as the list shows them.
    virtual db::Recordset openList();
    // Asks for the requesting doctor where the save needs one.
    virtual void askRequestingDoctor();
    // The editor back on the line's quantity, with the cell's text.
    void backToQuantity();
    // "Is this a PSI Oxygen?": Yes reads the tank in the PSI dialog and gives
    // the pressure consumed; the line's PSI flag follows the answer.
    bool askPsiReading(int row, int& consumed);
    // The quantity is above the stock of the line's own item: told, and the
    // quantity emptied.
    bool stockShort(int row, const QString& typed);
    // Stat/Holiday on the line after its quantity, when the hospital asks it.
    void statHolidayStep(int row);

    AssessmentPolicy policy;
    // Prices, prompts and slips read the patient's values from here only: the
    // patient list and the workspace move on while the window is open.
    PatientStay stay_;

    // The buttons' work, by window.
    virtual void save();
    virtual void deleteLine();
    virtual void ignoreLines();
    virtual void reprint();
    virtual void revoke();

    virtual bool departmentEnter();
    virtual bool unitPriceEnter();

private:
    std::unique_ptr<ExitQuestion> exitQuestion_;
    void buildHeader();
    bool codeEnter();
    // The box over the unit price keeps a readable width while the column is hidden.
    void fitBoxToHiddenPrice(bool onPrice);
};
