#pragma once
// The remarks of one clinical assessment line and, for a laboratory exam, the
// specimen it is made on. The caller sets ExamID and DeptID and shows it;
// afterwards Assessments.AssessmentRemarks and AssessmentSpecimenCode hold
// what the nurse gave.
#include <QDialog>

class FlexGrid;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmClinicalAssessmentRemarks : public QDialog {
    Q_OBJECT
public:
    explicit frmClinicalAssessmentRemarks(QWidget* parent = nullptr);
    ~frmClinicalAssessmentRemarks() override;

    // Loads the dialog for the line and shows it modally.
    static void Ask(const QString& examId, const QString& deptId, QWidget* parent = nullptr);

    QString ExamID;
    QString DeptID;

    QFrame* fraSpecimen = nullptr;
    QLabel* lblSpecimen[3] = {}; // "Specimen", the chosen specimen, "Remarks"
    QPushButton* cmdSpecimen = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QPushButton* cmdOption = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* lblHeading = nullptr;
    FlexGrid* mshflexSpecimen = nullptr;

    void Form_Load();
    void SpecimenList();
    void mshflexSpecimen_Click();
    void cmdOption_Click();

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool isLaboratory() const { return DeptID == QLatin1String("LB"); }
    QString specimenCode_;
};
