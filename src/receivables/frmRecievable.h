#pragma once
// The receivable update: late charges for a stay that is discharged or billed
// but not yet invoiced by Accounts Receivable. The nurse chooses the stay
// through "Search Patient", enters priced lines, saves them under one charge
// slip, and reprints or revokes from the stay's list of charges. A child of
// the main window, opened by its "Receivable Update" menu; one at a time.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "charges/ChargeEntryForm.h"

class QGroupBox;
class QPushButton;
class frmSearchRecievable;
struct PublishedSelection;

class frmRecievable : public QWidget, public ChargeEntryForm {
    Q_OBJECT
public:
    explicit frmRecievable(QWidget* parent = nullptr);
    ~frmRecievable() override;

    // The open window, or null.
    static frmRecievable* Loaded();

    QGroupBox* fraCharges = nullptr;
    // Save, Ignore, Exit, Search Patient, Delete, Refresh
    QPushButton* Command1[6] = {};

    // "I" or "O": the stay the header shows.
    QString ReceivablePatientType;

    void LoadReceivableHeader();
    void LoadDepartmentCodes();
    bool HasDuplicateRows() const;
    // Whether one line's key comes twice in the keys joined in line order.
    static bool HasDuplicateKeys(const QStringList& keys);

    // A line is added only after a complete last line, numbered as the
    // receivable update numbers them.
    void AddRow(int row);
    bool enterRule(int col) override;

    void Get_Charges();
    void mshflexList_Click() override;
    void searchPatient();
    frmSearchRecievable* searchDialog() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void clearHeader();
    bool hasTypedLines() const;
    // The chosen stay replaces the one in the header: true when the lines
    // typed for the old one may go (they are cleared), false to keep both.
    bool mayChangeStay();
    void restorePublished();

    bool departmentEnter(int row) override;
    bool stockEnter(int row, const QString& dept) override;
    bool doctorEnter(int row) override;
    bool serviceEnter(int row, const QString& dept) override;
    bool zeroPriceCheck(int row) override;
    bool quantityEnter(int row) override;
    bool unitPriceEnter(int row) override;
    void toNextLine(int row);

    void save();
    void ignoreLines();
    void deleteLine();
    void reprint() override;
    void revoke() override;
    bool listHasLine() const;

    QPointer<frmSearchRecievable> search_;
    // The program-wide values as they were before this window's search first
    // overwrote them, with the stays they belonged to; put back on closing
    // only while the program is still on those stays.
    std::unique_ptr<PublishedSelection> beforeOwn_;
};
