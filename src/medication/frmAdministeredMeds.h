#pragma once
// "Entry for Administered Medicines": the medicines issued to the workspace's
// stay, their issues and the administrations recorded; a new administration
// under the validated user, the unused and going-home quantity, the quantity
// received from the patient with the doctor's order date, and the medication
// sheet.
#include "medication/MedicationStatements.h"
#include "shell/PatientStay.h"

#include <QDialog>
#include <optional>

class FlexGrid;
class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class frmAdministeredMeds : public QDialog {
    Q_OBJECT
public:
    // The medicines of `stay`, for the window's whole life.
    explicit frmAdministeredMeds(const PatientStay& stay, QWidget* parent = nullptr);
    ~frmAdministeredMeds() override;

    FlexGrid* mshFlexList = nullptr;
    FlexGrid* mshflexMeds = nullptr;
    FlexGrid* mshFlexTrans = nullptr;
    FlexGrid* mshflexDetails = nullptr;
    QGroupBox* fraList = nullptr;
    QGroupBox* fraMeds = nullptr;
    QGroupBox* fraTrans = nullptr;
    QGroupBox* fraDetails = nullptr;
    QTabWidget* tabAdministered = nullptr;
    QLabel* lblMed[8] = {}; // 1-3 static captions, 4 request number (hidden), 5 name, 6 posted, 7 administered
    QLabel* lblInfo[4] = {}; // 0 date/time, 1 remarks, 2 picked employee, 3 quantity
    QLabel* lblEquivalent = nullptr;
    QGroupBox* fraEntry = nullptr;
    QDateTimeEdit* dtpADM = nullptr;
    QLineEdit* txtQuantity = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QPushButton* cmdAdvQty = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdOption[2] = {}; // &Save, &Close

    QGroupBox* fraUnusedMeds = nullptr;
    QCheckBox* chkUnusedEntry = nullptr;
    QLineEdit* txtUnused = nullptr;
    QPushButton* cmdUpdateUnusedMeds = nullptr;
    QCheckBox* chkFromPx = nullptr;
    QLineEdit* txtRecievedFromPx = nullptr;
    QCheckBox* chkOrder = nullptr;
    QDateTimeEdit* dtpOrder = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QToolButton* cmdPrintMedsSheet = nullptr;

    // The advance entry the advance-quantity dialog handed over, written with
    // the next administration; dropped by Reset, a new pick, a reload or Close.
    std::optional<PendingAdvance> AdvanceQtyQuery;

    // The load routine: when the window opens, and the reload.
    void load();
    void reloadKeepingPick();
    void LoadPatientMedicines();
    void ClearMedicineDetails();
    void LoadItemTransactions();
    void LoadAdministeredDetails();
    void PickAdministeringEmployee();

    // Handlers (public so that a test can run what a click runs).
    void pickMedicine();    // a click on the medicine list
    void pickTransaction(); // a click on the list of transactions
    void txtQuantity_GotFocus();
    void advanceQuantityEntry();
    void reset();
    void save();
    void updateUnused();
    void update();
    void printMedicationSheet();

    // What was picked (empty before the first pick).
    QString pickedCode() const { return picked_.code; }
    QString pickedRequestNum() const { return picked_.requestNum; }
    QString pickedTransaction() const { return pickedTransaction_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PickedMedicine {
        QString code, requestNum, idNum;
        // The stock-card line and quantities of the picked row, for the
        // unused entry (the list's current row may have moved since).
        // issued: what is left of the issue after its returns and cancellations.
        double issued = 0, administered = 0;
        QString unused;
        double sequenceNumber = 0;
        QString refNum;
        // The issue's charge slip as the pick found it (none: not on the stock card).
        std::optional<IssueBalance> slip;
    };

    void buildEntryControls();
    void buildUnusedControls();
    QString admission() const;
    double available() const;
    bool nothingAvailable() const;
    // What is left of the picked medicine's charge slip, read now; none when
    // the stock card has no issue on it.
    std::optional<IssueBalance> readSlipBalance() const;
    void showNothingAvailable();
    void setQuantityLocked(bool locked);
    void resetUnusedEntry();
    void setServerTime();
    void enableList(bool filled);
    void tickChanged();
    void unusedTicked(bool ticked);
    bool validateUser();

    PatientStay stay_;
    PickedMedicine picked_;
    QString pickedTransaction_;
    friend class frmMedQuantity;
    // The list gives what is left of each issue (QtyLeft); an installation
    // whose list does not is read on the issue as listed.
    bool listHasLeft_ = true;
};
