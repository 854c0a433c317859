#include "ordering/frmRemarks.h"

#include "controls/DialogRules.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "ordering/OrderingState.h"
#include "ordering/OrderingStatements.h"
#include "shell/dialogparts.h"
#include "shell/examchecks.h"
#include "shell/globals.h"
#include "shell/otherinfo.h"
#include "shell/settings.h"
#include "workspace/frmFinal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kBoxLength = 100; // characters, a line break counting two

const QString kNonTransplant = QStringLiteral("Non-Transplant");

template <class Control> Control* named(Control* control, const char* name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A box of the remarks or the reason: capitals as typed, never longer than
// the column that stores it (a paste is cut there too).
QPlainTextEdit* remarksBox(QWidget* parent, const char* name)
{
    auto* box = named(new QPlainTextEdit(parent), name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    onKeyPress(*box, [box](int& key) {
        if (key != vbKeyReturn && key < 32)
            return;
        const int added = key == vbKeyReturn ? 2 : 1;
        const int kept = boxText(*box).size() - box->textCursor().selectedText().size();
        key = kept + added > kBoxLength ? 0 : KeyPressHelper.AllUppers(key);
    });
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box] {
        if (boxText(*box).size() <= kBoxLength)
            return;
        QString text = boxText(*box).left(kBoxLength);
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        setBoxText(*box, text);
        box->moveCursor(QTextCursor::End);
    });
    return box;
}

} // namespace

frmRemarks::frmRemarks(frmFinal& workspace, QWidget* parent) : QDialog(parent), workspace_(workspace)
{
    setObjectName(QStringLiteral("frmRemarks"));
    keepDialogEscape(*this); // Escape leaves the dialog as cancelled.
    setWindowTitle(QStringLiteral("Remarks Entry"));
    // No control box: the dialog is left with Enter or Esc only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(6450), twips(4935));

    lblExam = named(new QLabel(QStringLiteral("Examination Type"), this), "lblExam");
    setTwipsGeometry(*lblExam, 120, 120, 2400, 255);
    Option1[0] = named(new QRadioButton(QStringLiteral("Routine"), this), "Option1_0");
    setTwipsGeometry(*Option1[0], 240, 420, 1200, 285);
    Option1[1] = named(new QRadioButton(QStringLiteral("Stat"), this), "Option1_1");
    setTwipsGeometry(*Option1[1], 1560, 420, 1000, 285);
    Option1[0]->setChecked(true);
    chkAMPickUp = named(new QCheckBox(QStringLiteral("In AM Pick UP"), this), "chkAMPickUp");
    setTwipsGeometry(*chkAMPickUp, 2760, 420, 1800, 285);

    fraSpecimen = named(new QFrame(this), "fraSpecimen");
    setTwipsGeometry(*fraSpecimen, 120, 810, 6180, 345);
    lblSpecimen[0] = named(new QLabel(QStringLiteral("Specimen"), fraSpecimen), "lblSpecimen_0");
    setTwipsGeometry(*lblSpecimen[0], 0, 45, 900, 255);
    lblSpecimen[1] = named(new QLabel(fraSpecimen), "lblSpecimen_1");
    setTwipsGeometry(*lblSpecimen[1], 960, 0, 4200, 315);
    lblSpecimen[1]->setFrameShape(QFrame::Box);
    lblSpecimen[1]->setAutoFillBackground(true);
    setBackColor(*lblSpecimen[1], 0x00FFFFFF);
    cmdSpecimen = named(new QPushButton(QStringLiteral("..."), fraSpecimen), "cmdSpecimen");
    setTwipsGeometry(*cmdSpecimen, 5220, 0, 435, 315);

    chkPortable = named(new QCheckBox(QStringLiteral("Use Portable Machine"), this), "chkPortable");
    setTwipsGeometry(*chkPortable, 120, 1260, 2600, 285);

    lblRemarks[0] =
        named(new QLabel(QStringLiteral("Remarks ( Excluding Additional Requests )"), this), "lblRemarks_0");
    setTwipsGeometry(*lblRemarks[0], 120, 1620, 6180, 255);
    txtRemarks = remarksBox(this, "txtRemarks");
    setTwipsGeometry(*txtRemarks, 120, 1875, 6180, 1020);
    lblRemarks[1] = named(new QLabel(QStringLiteral("Reason of Procedure ( Excluding Additional Requests )"), this),
                          "lblRemarks_1");
    setTwipsGeometry(*lblRemarks[1], 120, 3000, 6180, 255);
    txtReason = remarksBox(this, "txtReason");
    setTwipsGeometry(*txtReason, 120, 3255, 6180, 1020);

    Command1 = named(new QPushButton(QStringLiteral("Enter"), this), "Command1");
    setTwipsGeometry(*Command1, 4980, 4380, 1320, 405);
    // Enter in a box is a new line, so no button is the default; a focused
    // button still takes Enter, as Space, for those who work by keyboard.
    Command1->setAutoDefault(false);
    cmdSpecimen->setAutoDefault(false);
    enterPressesButtons(*this);

    Picture1 = named(new QFrame(this), "Picture1");
    setTwipsGeometry(*Picture1, 3000, 60, 3360, 2640);
    Picture1->setAutoFillBackground(true);
    setBackColor(*Picture1, 0x00FF0000);
    lblHeading = named(new QLabel(QStringLiteral("Click on the list to Select a Specimen"), Picture1), "lblHeading");
    setTwipsGeometry(*lblHeading, 60, 60, 3240, 255);
    setForeColor(*lblHeading, 0x0000FFFF);
    mshflexSpecimen = named(new FlexGrid(Picture1), "mshflexSpecimen");
    setTwipsGeometry(*mshflexSpecimen, 60, 360, 3240, 2220);
    Picture1->hide();

    cboTransplant = named(new QComboBox(this), "cboTransplant");
    cboTransplant->setEditable(true);
    cboTransplant->addItems({kNonTransplant, QStringLiteral("Transplant")});
    cboDialysis = named(new QComboBox(this), "cboDialysis");
    cboDialysis->setEditable(true);
    cboDialysis->addItems({QStringLiteral("None"), QStringLiteral("Pre-Dialysis"), QStringLiteral("Post-Dialysis")});
    for (QComboBox* carrier : {cboTransplant, cboDialysis}) {
        carrier->setEnabled(false);
        carrier->hide();
    }
    lblLBExamID = named(new QLabel(this), "lblLBExamID");
    lblLBExamID->hide();

    // Keys reach the window before its controls.
    swallowApostrophe(*this);
    onKeyPress(*this, [this](int& key) {
        if (key != vbKeyEscape)
            return;
        key = 0;
        reject();
    });

    connect(Option1[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            txtRemarks->clear();
    });
    connect(chkAMPickUp, &QCheckBox::toggled, this, [this] { chkAMPickUp_Click(); });
    connect(cmdSpecimen, &QPushButton::clicked, this, [this] { cmdSpecimen_Click(); });
    connect(mshflexSpecimen, &FlexGrid::Click, this, [this] { mshflexSpecimen_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Form_Load();
}

bool frmRemarks::isLaboratory() const
{
    return DeptID == QLatin1String("LB");
}

void frmRemarks::Form_Load()
{
    lblSpecimen[1]->setEnabled(true);
    cmdSpecimen->setEnabled(true);
    RemarksResult.RequestRemarks.clear();
    RemarksResult.SpecimenCode() = QStringLiteral("0");
    RemarksResult.RemarksCancelled = false;
    resetSpecimenGrid();
    cboDialysis->setEditText(Shell.DialysisText);
    cboTransplant->setEditText(Shell.TransplantText);
    RemarksResult.AMPickUp = false;
    // A look-up that fails leaves nothing to ask: the pick is abandoned.
    loaded_ = reportErrors([&] {
        if (!isLaboratory())
            return;
        lblLBExamID->setText(ExamID);
        QString specimenCode;
        lblSpecimen[1]->setText(GetLabSpecimen(ExamID.trimmed(), specimenCode));
        buildSpecimenList();
        SetStatDefault(ExamID.trimmed(), *Option1[0], *Option1[1]);
    });
    if (!loaded_)
        RemarksResult.RemarksCancelled = true;
    fraSpecimen->setEnabled(true);
    fraSpecimen->setVisible(true);
}

void frmRemarks::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
    // Typing goes into the remarks, not onto the priority.
    txtRemarks->setFocus();
}

void frmRemarks::Form_Activate()
{
    RemarksResult.UsePortable = false;
    if (isLaboratory())
        reportErrors([&] { buildSpecimenList(); });
    chkPortable->setVisible(DeptID == QLatin1String("US") || DeptID == QLatin1String("XR"));
}

void frmRemarks::resetSpecimenGrid()
{
    FlexGrid& g = *mshflexSpecimen;
    g.Clear();
    g.setRows(2);
    g.setCols(3);
    g.setColWidth(0, 0);
    g.setColWidth(1, 0);
    g.setColWidth(2, 3000);
    g.setTextMatrix(0, 2, QStringLiteral("List of Specimens"));
}

void frmRemarks::buildSpecimenList()
{
    resetSpecimenGrid();
    if (!Shell.SeveralSpecimens) {
        Picture1->hide();
        return;
    }
    const QList<LabSpecimen> specimens = readLabSpecimens(sharedConnection(), ExamID);
    FlexGrid& g = *mshflexSpecimen;
    for (int i = 0; i < specimens.size(); ++i) {
        if (i > 0)
            g.setRows(g.Rows() + 1);
        g.setTextMatrix(i + 1, 1, specimens[i].code);
        g.setTextMatrix(i + 1, 2, specimens[i].description);
    }
    if (!specimens.isEmpty())
        Picture1->show(); // made last of the visible controls: it lies over them
}

void frmRemarks::cmdSpecimen_Click()
{
    reportErrors([&] { buildSpecimenList(); });
}

void frmRemarks::mshflexSpecimen_Click()
{
    const FlexGrid& g = *mshflexSpecimen;
    const int row = g.Row();
    if (row < 1 || row >= g.Rows())
        return;
    RemarksResult.SpecimenCode() = g.TextMatrix(row, 1);
    lblSpecimen[1]->setText(g.TextMatrix(row, 2));
    Picture1->hide();
}

void frmRemarks::mousePressEvent(QMouseEvent* e)
{
    // The window's own free area, not a control the click passed through.
    if (!childAt(e->position().toPoint()))
        Picture1->hide();
    QDialog::mousePressEvent(e);
}

void frmRemarks::chkAMPickUp_Click()
{
    if (chkAMPickUp->isChecked()) {
        Option1[1]->setEnabled(false);
        Option1[0]->setChecked(true);
        txtRemarks->clear();
        txtRemarks->setPlainText(QStringLiteral("In AM PICK UP"));
        RemarksResult.AMPickUp = true;
        return;
    }
    txtRemarks->clear();
    Option1[1]->setEnabled(true);
    reportErrors([&] { SetStatDefault(lblLBExamID->text().trimmed(), *Option1[0], *Option1[1]); });
    RemarksResult.AMPickUp = false;
}

void frmRemarks::Command1_Click()
{
    static const QStringList reasonDepartments = {QStringLiteral("MR"), QStringLiteral("MI"), QStringLiteral("CT"),
                                                  QStringLiteral("US"), QStringLiteral("XR")};
    const bool reasonRule = Shell.SiteCode.trimmed().compare(QLatin1String("VXT"), Qt::CaseInsensitive) == 0 ||
                            HospitalSettings.RequireRadioReason;
    if (reasonRule && reasonDepartments.contains(DeptID) && boxText(*txtReason).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter reason of procedure."), vbCritical, QStringLiteral("Notification"));
        txtReason->setFocus();
        return;
    }
    const bool portable = chkPortable->isChecked();
    if (isLaboratory() && (RemarksResult.SpecimenCode().isEmpty() || lblSpecimen[1]->text().isEmpty())) {
        MsgBox(QStringLiteral("Please select specimen."), vbExclamation, QStringLiteral("Notification"));
        reportErrors([&] { buildSpecimenList(); });
        return;
    }

    // A text outside the lists (the admission's own "Non_Transplant") leaves the code.
    const QString transplant = cboTransplant->currentText().trimmed();
    if (transplant == kNonTransplant)
        RemarksResult.TransplantCode() = QStringLiteral("0");
    else if (transplant == QLatin1String("Transplant"))
        RemarksResult.TransplantCode() = QStringLiteral("1");
    const QString dialysis = cboDialysis->currentText().trimmed();
    if (dialysis == QLatin1String("None"))
        RemarksResult.DialysisCode() = QStringLiteral("0");
    else if (dialysis == QLatin1String("Pre-Dialysis"))
        RemarksResult.DialysisCode() = QStringLiteral("1");
    else if (dialysis == QLatin1String("Post-Dialysis"))
        RemarksResult.DialysisCode() = QStringLiteral("2");

    // The answers are handed back only once the status is stored: a failure
    // keeps the dialog open and the previous answers as they were.
    const bool stored = reportErrors([&] {
        UpdateOtherInfo(workspace_.txtId->text());
        LoadOtherInfo(workspace_, workspace_.txtId->text());
    });
    if (!stored)
        return;
    RemarksResult.UsePortable = portable;
    RemarksResult.StatRequest = Option1[1]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    RemarksResult.RequestRemarks = boxText(*txtRemarks);
    RemarksResult.ProcedureReason = boxText(*txtReason);
    RemarksResult.AMPickUp = chkAMPickUp->checkState() != Qt::Unchecked;
    ExamID.clear();
    DeptID.clear();
    accept();
}

void frmRemarks::reject()
{
    RemarksResult.RemarksCancelled = true;
    QDialog::reject();
}
