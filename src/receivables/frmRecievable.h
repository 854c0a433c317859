#pragma once
// The receivable update: late charges for a stay that is discharged or billed
// but not yet invoiced by Accounts Receivable. The nurse chooses the stay
// through "Search Patient", enters priced lines, saves them under one charge
// slip, and reprints or revokes from the stay's list of charges. A child of
// the main window, opened by its "Receivable Update" menu; one at a time.
#include <QPointer>
#include <QWidget>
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
class frmSearchRecievable;
struct ChargeSlipPrint;

struct PublishedSelection;

class frmRecievable : public QWidget {
    Q_OBJECT
public:
    explicit frmRecievable(QWidget* parent = nullptr);
    ~frmRecievable() override;

    // The open window, or null.
    static frmRecievable* Loaded();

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

    QGroupBox* fraCharges = nullptr;
    FlexGrid* mshflexEntry = nullptr;
    QLineEdit* txtEntry = nullptr;
    QGroupBox* fraMessage = nullptr;
    QLabel* lblMessage = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTreeWidget* lvwDepartments = nullptr;
    // Save, Ignore, Exit, Search Patient, Delete, Refresh
    QPushButton* Command1[6] = {};
    QGroupBox* fraList = nullptr;
    FlexGrid* mshflexList = nullptr;
    QLineEdit* txtMessage = nullptr;
    QPushButton* cmdOption[2] = {}; // Reprint, Revoke
    QLabel* lblNote = nullptr;
    QLabel* lblDeptCode = nullptr;
    LineEntryGrid* entry = nullptr;

    // "I" or "O": the stay the header shows.
    QString ReceivablePatientType;
    // The stay the header shows, as its load read it; empty before the first.
    const PatientStay& stay() const { return stay_; }
    int RowCounter() const;

    void LoadReceivableHeader();
    void LoadDepartmentCodes();
    bool HasDuplicateRows() const;
    // Whether one line's key comes twice in the keys joined in line order.
    static bool HasDuplicateKeys(const QStringList& keys);

    // The entry grid's operations.
    bool CompleteRow(int row) const;
    void AddRow(int row);
    bool CheckDepartment(const QString& code) const;
    bool Check_Code(const QString& code) const;
    bool QualifiedRow(int row) const;
    void DeleteRow(int row);
    bool enterRule(int col);

    void Command1_Click(int index);
    void Get_Charges();
    void mshflexList_Click();
    void mshflexList_DblClick();
    void cmdOption_Click(int index);
    void searchPatient();
    frmSearchRecievable* searchDialog() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<ExitQuestion> exitQuestion_;
    void buildHeader();
    void Form_Load();
    void clearHeader();
    bool hasTypedLines() const;
    // The chosen stay replaces the one in the header: true when the lines
    // typed for the old one may go (they are cleared), false to keep both.
    bool mayChangeStay();
    void restorePublished();
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);
    void clearLine(int row, int fromCol, int toCol);

    bool departmentEnter();
    bool codeEnter();
    bool stockEnter(int row);
    bool doctorEnter(int row);
    bool serviceEnter(int row, const QString& dept);
    bool zeroPriceCheck(int row);
    bool quantityEnter();
    bool unitPriceEnter();
    void toNextLine(int row);

    void save();
    void ignoreLines();
    void deleteLine();
    void reprint();
    void revoke();
    bool listHasLine() const;
    // The slip's values of the stay in the header.
    ChargeSlipPrint slipOfStay(const QString& number) const;

    QPointer<frmSearchRecievable> search_;
    PatientStay stay_;
    // The program-wide values as they were before this window's search first
    // overwrote them, with the stays they belonged to; put back on closing
    // only while the program is still on those stays.
    std::unique_ptr<PublishedSelection> beforeOwn_;
};
