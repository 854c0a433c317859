#pragma once
// "Post Returned Medicines" / "Post Returned Supplies": the nurse picks each
// returned item from what was issued to the stay, types the quantity that
// comes back, and posts the lines under one credit memo (stock card, log
// book, bill adjustment, pharmacy record and the credit-memo slip) or, in send
// mode, sends them to the pharmacy as pending return requests.
#include "medication/MedicationStatements.h"

#include <QDialog>
#include <optional>
#include <vector>

class FlexGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class frmReturn : public QDialog {
    Q_OBJECT
public:
    explicit frmReturn(QWidget* parent = nullptr);
    ~frmReturn() override;

    // Inputs, set by the opener before the window is shown (the load reads them).
    bool isCSRMode = false;     // supplies instead of medicines
    QString PatientID;          // the admission, untrimmed
    int ReturnOrAdjustment = 0; // 1 return, 2 adjustment
    int InorOut = 0;            // 1 in-patient, 2 out-patient

    QGroupBox* fraPatInfo = nullptr;
    QLabel* Label1[10] = {};
    QLabel* lblPatInfo[10] = {};
    QGroupBox* Frame1 = nullptr;
    FlexGrid* flexMSEntry = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdEntry = nullptr;
    QWidget* UpDown = nullptr;
    QToolButton* UpDownUp = nullptr;
    QToolButton* UpDownDown = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdClearRow = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPosted = nullptr;
    QPushButton* cmdRevoke = nullptr;
    QPushButton* cmdSave = nullptr;
    FlexGrid* mshflexReturnDrugs = nullptr;

    // The load: when the window is shown and again after each posting.
    void Form_Load();

    // Line rules (lines are grid rows 1 to 30).
    bool IsLineComplete(int line) const;
    bool HasCompleteLine() const;
    bool IsLineEmpty(int line) const;
    QString TotalReturnAmount() const;
    int FindLineOfItem(const QString& itemCode, const QString& chargeSlip) const;
    QString GetActualAmount(const QString& chargeSlip, const QString& itemCode);
    bool HasPendingReturnRequest(const QString& idNum, const QString& chargeSlip, const QString& itemCode);
    void ClearEntryLines();

    // Handlers, public so that a test runs what a click or key runs.
    void PlaceEntryBox(int row, int col, int buttonKind, int maxLength);
    void flexMSEntry_Click();
    void flexMSEntry_EnterCell();
    void flexMSEntry_GotFocus();
    void flexMSEntry_Scroll();
    void pickItem();          // the look-up button, or Enter / double-click on the Code cell
    void acceptValue();       // Enter / double-click on Qty. Returned, Amount or Remarks/Reason
    void txtEntry_KeyPress(int& keyAscii);
    void txtEntry_KeyDown(int key);
    void UpDown_UpClick();
    void UpDown_DownClick();
    void cmdClearRow_Click();
    void cmdClose_Click(); // also Escape
    void cmdPosted_Click();
    void cmdRevoke_Click();
    void cmdPrintSave_Click();
    void cmdSave_Click();

    void StageReturnLines();
    bool PostReturnLines(); // false when the posting failed and was rolled back

    // The "Credit Memo" label; a change empties the lines' items.
    void setCreditMemoCaption(const QString& caption);

public slots:
    void reject() override; // every unload: the unsaved-entry question first

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildHeader();
    void buildGrid();
    void layOutEntryGrid();
    void layOutStagingGrid();
    void hideEditor();
    void enableButtons();
    bool isLocked(int col) const;
    bool isRowVisible(int row) const;
    bool isPicked(int line) const;
    bool checkLinesBeforePosting();
    // The refusal of `quantity` on `row` beyond what is left of its issue ("":
    // within it); none when the look-up failed, which is reported.
    // Also gives what returning `quantity` of the line's issue credits.
    std::optional<QString> beyondIssue(int row, double quantity, double* credit = nullptr);
    bool accountClosed(); // the closed-account check; an error it reports counts as closed
    ReturnPosting postingValues() const;
    std::vector<ReturnLine> stagedLines() const;
    QString kindWord() const;
    void printCreditMemoSlip(const QString& creditMemo);
    void giveGridFocus();
    void moveToUnlockedColumn(int from, int to); // the first unlocked one, from `from` towards `to`
    bool writeLines(const ReturnPosting& posting, const std::vector<ReturnLine>& lines);

    // Navigation flags and hints (consumed by the grid's next focus or the
    // editor's next placement).
    bool firstFocus_ = false, advance_ = false, back_ = false, up_ = false, down_ = false;
    bool pageUp_ = false, pageDown_ = false, upPlacement_ = false, downPlacement_ = false;
    // The posting's flags.
    bool postingRequested_ = false, linesWritten_ = false, postingDone_ = false;
    // The reason typed in the access-code dialog, kept past the supervisor's approval.
    QString reason_;
    // Who the access-code dialog confirmed, kept past the supervisor's sign-in.
    QString validatedId_, validatedName_;
    int maxLength_[12] = {};
    int buttonKind_[12] = {};
    std::vector<int> lockedColumns_;
    bool unloading_ = false;
};
