#include "assessments/frmClinicalAssessmentRemarks.h"

#include "assessments/AssessmentsState.h"
#include "components/Components.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "shell/examchecks.h"
#include "shell/globals.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
constexpr int kMaxRemarks = 100;
}

frmClinicalAssessmentRemarks::frmClinicalAssessmentRemarks(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClinicalAssessmentRemarks"));
    setWindowTitle(QStringLiteral("Remarks and Lab Specimen"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twips(7020), twips(3180));

    fraSpecimen = new QFrame(this);
    fraSpecimen->setObjectName(QStringLiteral("fraSpecimen"));
    setTwipsGeometry(*fraSpecimen, 120, 120, 6780, 420);
    const char* captions[] = {"Specimen", "", "Remarks"};
    for (int i = 0; i < 3; ++i) {
        lblSpecimen[i] =
            new QLabel(QString::fromLatin1(captions[i]), i == 2 ? static_cast<QWidget*>(this) : fraSpecimen);
        lblSpecimen[i]->setObjectName(QStringLiteral("lblSpecimen_%1").arg(i));
    }
    setTwipsGeometry(*lblSpecimen[0], 0, 60, 900, 285);
    lblSpecimen[1]->setFrameShape(QFrame::Box);
    lblSpecimen[1]->setAutoFillBackground(true);
    lblSpecimen[1]->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
    setTwipsGeometry(*lblSpecimen[1], 900, 30, 5200, 330);
    cmdSpecimen = new QPushButton(QStringLiteral("..."), fraSpecimen);
    cmdSpecimen->setObjectName(QStringLiteral("cmdSpecimen"));
    cmdSpecimen->setAutoDefault(false);
    setTwipsGeometry(*cmdSpecimen, 6150, 30, 480, 330);
    connect(cmdSpecimen, &QPushButton::clicked, this, [this] { reportErrors([this] { SpecimenList(); }); });

    setTwipsGeometry(*lblSpecimen[2], 120, 600, 1200, 285);
    txtRemarks = new QPlainTextEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRemarks->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #C0FFFF; }"));
    setTwipsGeometry(*txtRemarks, 120, 900, 6780, 1560);
    connect(txtRemarks, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtRemarks->toPlainText();
        if (text.size() > kMaxRemarks) {
            txtRemarks->setPlainText(text.left(kMaxRemarks));
            txtRemarks->moveCursor(QTextCursor::End);
        }
    });

    cmdOption = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOption->setObjectName(QStringLiteral("cmdOption"));
    cmdOption->setAutoDefault(false);
    setTwipsGeometry(*cmdOption, 5640, 2580, 1260, 420);
    connect(cmdOption, &QPushButton::clicked, this, [this] { reportErrors([this] { cmdOption_Click(); }); });

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    Picture1->setStyleSheet(QStringLiteral("QFrame#Picture1 { background: #008080; }"));
    setTwipsGeometry(*Picture1, 3600, 120, 3300, 2880);
    lblHeading = new QLabel(QStringLiteral("Click on the list to Select a Specimen"), Picture1);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    lblHeading->setWordWrap(true);
    setTwipsGeometry(*lblHeading, 60, 60, 3180, 300);
    mshflexSpecimen = new FlexGrid(Picture1);
    mshflexSpecimen->setObjectName(QStringLiteral("mshflexSpecimen"));
    setTwipsGeometry(*mshflexSpecimen, 60, 420, 3180, 2400);
    connect(mshflexSpecimen, &FlexGrid::Click, this,
            [this] { reportErrors([this] { mshflexSpecimen_Click(); }); });
    Picture1->hide();
}

frmClinicalAssessmentRemarks::~frmClinicalAssessmentRemarks() = default;

void frmClinicalAssessmentRemarks::Ask(const QString& examId, const QString& deptId, QWidget* parent)
{
    frmClinicalAssessmentRemarks dialog(parent);
    dialog.ExamID = examId;
    dialog.DeptID = deptId;
    dialog.Form_Load();
    showModal(dialog);
}

void frmClinicalAssessmentRemarks::Form_Load()
{
    specimenCode_.clear();
    Assessments.AssessmentRemarks.clear();
    Assessments.AssessmentSpecimenCode.clear();
    lblSpecimen[1]->setEnabled(true);
    cmdSpecimen->setEnabled(true);
    mshflexSpecimen->Clear();
    mshflexSpecimen->setRows(2);
    mshflexSpecimen->setCols(3);
    if (!isLaboratory()) {
        fraSpecimen->setEnabled(false);
        fraSpecimen->hide();
        return;
    }
    fraSpecimen->setEnabled(true);
    fraSpecimen->show();
    lblSpecimen[1]->setText(GetLabSpecimen(ExamID.trimmed(), specimenCode_));
    Assessments.AssessmentSpecimenCode = specimenCode_;
    SpecimenList();
}

void frmClinicalAssessmentRemarks::SpecimenList()
{
    FlexGrid& list = *mshflexSpecimen;
    list.Clear();
    list.setRows(2);
    list.setCols(3);
    list.setColWidth(0, 0);
    list.setColWidth(1, 0);
    list.setColWidth(2, 3000);
    list.setTextMatrix(0, 2, QStringLiteral("List of Specimens"));
    if (!Shell.SeveralSpecimens) {
        Picture1->hide();
        return;
    }
    db::Recordset rs = sharedConnection().open(
        sql::call(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {ExamID.trimmed()}));
    for (; !rs.eof(); rs.moveNext()) {
        if (!list.TextMatrix(1, 1).isEmpty())
            list.setRows(list.Rows() + 1);
        const int row = list.Rows() - 1;
        list.setTextMatrix(row, 1, rs[QStringLiteral("Code")].text());
        list.setTextMatrix(row, 2, rs[QStringLiteral("Description")].text());
    }
    rs.close();
    Picture1->show();
    Picture1->raise();
}

void frmClinicalAssessmentRemarks::mshflexSpecimen_Click()
{
    const int row = mshflexSpecimen->Row();
    if (row < 1)
        return;
    Assessments.AssessmentSpecimenCode = mshflexSpecimen->TextMatrix(row, 1);
    lblSpecimen[1]->setText(mshflexSpecimen->TextMatrix(row, 2));
    Picture1->hide();
}

void frmClinicalAssessmentRemarks::cmdOption_Click()
{
    if (isLaboratory() &&
        (Assessments.AssessmentSpecimenCode.isEmpty() || lblSpecimen[1]->text().isEmpty())) {
        MsgBox(QStringLiteral("Please select specimen."), vbExclamation, QStringLiteral("Notification"));
        SpecimenList();
        return;
    }
    const QString remarks = txtRemarks->toPlainText().trimmed();
    if (!remarks.isEmpty()) {
        QString text = remarks;
        text.replace(QLatin1Char('\''), QLatin1Char('`'));
        // A typed line break is a carriage return and a line feed: two blanks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QStringLiteral("  "));
        Assessments.AssessmentRemarks = text;
    }
    ExamID.clear();
    DeptID.clear();
    accept();
}

void frmClinicalAssessmentRemarks::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isLaboratory())
        reportErrors([this] { SpecimenList(); });
}

void frmClinicalAssessmentRemarks::mousePressEvent(QMouseEvent* event)
{
    Picture1->hide();
    QDialog::mousePressEvent(event);
}
