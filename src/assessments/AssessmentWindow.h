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

#include "charges/ChargeEntryForm.h"

class QPushButton;
struct AssessmentSlip;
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
    bool statOnTypedFee = true;         // a fee typed on a Stat line takes the surcharge, else quantity x fee
    bool remarks = true;                // lines carry specimen and remarks, sent and printed
    bool modalSlip = true;              // the slip in the modal viewer, else beside the main window
    bool confirmSave = false;           // "Important Message" before the acting user
    bool refuseIncompleteLines = false; // a described line that cannot be saved stops the save
    bool feeOnlyWithAmounts = false;    // a doctor's line ends at its fee only while amounts are shown
    bool feeEndsDoctorLine = true;      // else every line ends at its quantity
    bool deleteRenumbersOnNo = false;   // Delete renumbers also on No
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

class AssessmentWindow : public QDialog, public ChargeEntryForm {
    Q_OBJECT
public:
    AssessmentWindow(const QString& objectName, const QString& title, const AssessmentPolicy& policy,
                     QWidget* parent = nullptr);
    ~AssessmentWindow() override;

    // The opener's steps after the load: departments, station, header and
    // the stay the window serves until it closes.
    void applyInputs(const SubsystemWindowInputs& inputs);

    QPushButton* Command1[5] = {}; // Save, Ignore, Exit, Refresh, Delete
    QPushButton* cmdCDF = nullptr;

    void DeleteRow(int row) override;
    bool enterRule(int col) override;

    void Get_Charges();
    void mshflexList_Click() override;

protected:
    // The columns of an assessment line past the shared ones.
    static constexpr int kStat = 9, kSpecimen = 15, kRemarks = 16;

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // The load: an empty grid of one line, settings read afresh.
    virtual void Form_Load();
    // Empties the refused line, its number too, and puts the editor on its department.
    void refuseLine(int row) override;

    // The end of a stock or service look-up: the AR code, quantity 1, the
    // price as looked up and the line's amount.
    void finishLookup(int row, const QString& dept);
    // The Enter rules that differ by window.
    bool stockEnter(int row, const QString& dept) override;
    bool doctorEnter(int row) override;
    bool serviceEnter(int row, const QString& dept) override;
    bool zeroPriceCheck(int row) override;
    bool quantityEnter(int row) override;
    // The assessments of the admission, as the list shows them.
    virtual db::Recordset openList();
    // Asks for the requesting doctor where the save needs one.
    virtual void askRequestingDoctor();
    // The editor back on the line's quantity, with the cell's text.
    void backToQuantity();
    // The quantity is above the stock of the line's own item: told, and the
    // quantity emptied.
    bool stockShort(int row, const QString& typed);
    // Stat/Holiday on the line after its quantity, when the hospital asks it;
    // `amount` is what the quantity's rules priced the line at, unrounded.
    void statHolidayStep(int row, double amount);

    AssessmentPolicy policy;

    // The buttons' work, by window.
    virtual void save();
    virtual void deleteLine();
    virtual void ignoreLines();
    void reprint() override;
    void revoke() override;

    bool departmentEnter(int row) override;
    bool unitPriceEnter(int row) override;

private:
    // The slip's values of the stay in the header, by the acting user.
    AssessmentSlip assessmentSlip(const QString& number) const;
    // The box over the unit price keeps a readable width while the column is hidden.
    void fitBoxToHiddenPrice(bool onPrice);
};
