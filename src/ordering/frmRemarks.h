#pragma once
// "Remarks Entry": asked once for every examination the nurse picks, before
// it becomes an order. Priority (Routine or Stat), remarks, reason of the
// procedure, the laboratory specimen, "In AM Pick UP" and, for X-ray and
// ultrasound, the portable machine; the answers go to RemarksResult
// (OrderingState.h). OK also stores the admission's transplant and dialysis
// status at once, whatever becomes of the pick.
//
// The caller sets DeptID (and ExamID for "LB"), creates the dialog (which
// loads it), and shows it modally unless loaded() is false: a load that
// failed has shown the error box and left RemarksCancelled set.
#include <QDialog>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class frmFinal;

class frmRemarks : public QDialog {
    Q_OBJECT
public:
    explicit frmRemarks(frmFinal& workspace, QWidget* parent = nullptr);

    // Inputs, kept from one use of the dialog to the next: OK empties both,
    // Esc leaves them.
    static inline QString DeptID;
    static inline QString ExamID; // the laboratory examination ("LB" only)

    bool loaded() const { return loaded_; }

    QLabel* lblExam = nullptr;
    QRadioButton* Option1[2] = {}; // Routine, Stat
    QCheckBox* chkAMPickUp = nullptr;
    QFrame* fraSpecimen = nullptr;
    QLabel* lblSpecimen[2] = {}; // caption, the specimen's description
    QPushButton* cmdSpecimen = nullptr;
    QCheckBox* chkPortable = nullptr;
    QLabel* lblRemarks[2] = {};
    QPlainTextEdit* txtRemarks = nullptr;
    QPlainTextEdit* txtReason = nullptr;
    QPushButton* Command1 = nullptr; // "Enter"
    QFrame* Picture1 = nullptr;      // the specimen list
    QLabel* lblHeading = nullptr;
    FlexGrid* mshflexSpecimen = nullptr;
    QComboBox* cboTransplant = nullptr;
    QComboBox* cboDialysis = nullptr;
    QLabel* lblLBExamID = nullptr;

    void cmdSpecimen_Click();
    void mshflexSpecimen_Click();
    void chkAMPickUp_Click();
    void Command1_Click();
    // Esc, anywhere: the pick is abandoned.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Form_Load();
    void Form_Activate();
    void resetSpecimenGrid();
    void buildSpecimenList();
    bool isLaboratory() const;

    frmFinal& workspace_;
    bool loaded_ = false;
};
