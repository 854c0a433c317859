#include "discharge/frmDCRInstructionMedicationSheet.h"

#include "components/Components.h"
#include "components/ReportEngine.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "discharge/DischargeStatements.h"
#include "shell/actinguser.h"
#include "shell/globals.h"
#include "shell/settings.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

QLabel* caption(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    setTwipsGeometry(*l, left, top, width, 285);
    return l;
}

QLineEdit* field(QWidget* parent, const char* name, int left, int top, int width, bool readOnly = true)
{
    auto* t = new QLineEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setReadOnly(readOnly);
    setTwipsGeometry(*t, left, top, width, 315);
    return t;
}

QPlainTextEdit* memo(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTwipsGeometry(*t, left, top, width, height);
    return t;
}

QPixmap refreshPicture()
{
    QPixmap p(20, 20);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x20, 0x70, 0x30), 2.5));
    g.drawArc(QRectF(3, 3, 14, 14), 60 * 16, 280 * 16);
    g.setBrush(QColor(0x20, 0x70, 0x30));
    g.setPen(Qt::NoPen);
    g.drawPolygon(QPolygonF({QPointF(12, 0), QPointF(18, 4), QPointF(12, 8)}));
    return p;
}

} // namespace

frmDCRInstructionMedicationSheet::frmDCRInstructionMedicationSheet(QWidget* parent)
    : QueueWindow("frmDCRInstructionMedicationSheet", QStringLiteral("Discharge Instructions && Medications Sheet"),
                  11400, 8640, true, QStringLiteral("List of Patient for Discharge or Discharge Today"),
                  QStringLiteral("Discharge Instructions && Medications Sheet Entry"), true, parent)
{
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setText(QStringLiteral("Discharge Instructions & Medications Sheet"));
    lblInfo->adjustSize();

    QWidget* list = tabDcr->widget(0);
    mshFlexDcrList = makeQueueGrid(list, "mshFlexDcrList", 120, 120, 10860, 6240);
    mshFlexDcrList->setFocusRect(0);
    connect(mshFlexDcrList, &FlexGrid::DblClick, this, &frmDCRInstructionMedicationSheet::mshFlexDcrList_DblClick);
    connect(mshFlexDcrList, &FlexGrid::EnterCell, this, &frmDCRInstructionMedicationSheet::mshFlexDcrList_EnterCell);
    auto* legend = new QLabel(QStringLiteral("LEGEND:"), list);
    legend->setObjectName(QStringLiteral("lblLegend_0"));
    QFont bold = legend->font();
    bold.setBold(true);
    legend->setFont(bold);
    setTwipsGeometry(*legend, 120, 6510, 900, 285);
    const struct {
        quint32 colour;
        const char* text;
        int left;
    } legends[] = {{ForDischargeColour, "For Discharge", 1080}, {DischargedColour, "Discharged Patient(s)", 3000}};
    for (const auto& l : legends) {
        auto* block = new QLabel(list);
        block->setAutoFillBackground(true);
        QPalette pal = block->palette();
        pal.setColor(QPalette::Window, vbColor(l.colour));
        block->setPalette(pal);
        setTwipsGeometry(*block, l.left, 6540, 240, 225);
        auto* text = caption(list, QString::fromLatin1(l.text), l.left + 330, 6510, 1800);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(vbColor(l.colour).name()));
    }
    cmdRefreshList = new QToolButton(list);
    cmdRefreshList->setObjectName(QStringLiteral("cmdRefreshList"));
    cmdRefreshList->setIcon(QIcon(refreshPicture()));
    cmdRefreshList->setToolTip(QStringLiteral("Refresh List"));
    setTwipsGeometry(*cmdRefreshList, 8760, 6450, 420, 390);
    connect(cmdRefreshList, &QToolButton::clicked, this, &frmDCRInstructionMedicationSheet::cmdRefreshList_Click);
    auto* refreshLabel = caption(list, QStringLiteral("Refresh List"), 9240, 6510, 1500);
    refreshLabel->setObjectName(QStringLiteral("lblLegend_1"));

    QWidget* entry = tabDcr->widget(1);
    auto* info = new QGroupBox(QStringLiteral("Patient Information"), entry);
    info->setObjectName(QStringLiteral("fraPatientInformation"));
    setTwipsGeometry(*info, 120, 60, 10860, 1500);
    caption(info, QStringLiteral("Admission No."), 150, 330, 1200);
    txtIDnum = field(info, "txtIDnum", 1380, 300, 1320);
    caption(info, QStringLiteral("Sex"), 2880, 330, 420);
    txtSex = field(info, "txtSex", 3300, 300, 600);
    caption(info, QStringLiteral("Civil Status"), 4080, 330, 1020);
    txtCS = field(info, "txtCS", 5100, 300, 1200);
    caption(info, QStringLiteral("Age"), 6480, 330, 420);
    txtAge = field(info, "txtAge", 6900, 300, 600);
    caption(info, QStringLiteral("Admission Date"), 150, 690, 1200);
    txtADMDate = field(info, "txtADMDate", 1380, 660, 1320);
    caption(info, QStringLiteral("Admission Time"), 2880, 690, 1260);
    txtADMTime = field(info, "txtADMTime", 4140, 660, 1320);
    caption(info, QStringLiteral("Discharge Date"), 5640, 690, 1260);
    txtDcrDate = field(info, "txtDcrDate", 6900, 660, 1320);
    caption(info, QStringLiteral("Discharge Time"), 8340, 690, 1200);
    txtDcrTime = field(info, "txtDcrTime", 9540, 660, 1200);
    caption(info, QStringLiteral("Attending Physician(s)"), 150, 1050, 1800);
    txtDoctors = field(info, "txtDoctors", 1980, 1020, 8760);

    caption(entry, QStringLiteral("Final Diagnosis"), 120, 1650, 1500);
    txtFinalDiagnosis = memo(entry, "txtFinalDiagnosis", 120, 1920, 10860, 780);
    auto* instructions = new QGroupBox(QStringLiteral("Dicharge Instructions"), entry);
    instructions->setObjectName(QStringLiteral("fraInstructions"));
    setTwipsGeometry(*instructions, 120, 2790, 5370, 2580);
    txtDCRInstructions = memo(instructions, "txtDCRInstructions", 120, 300, 5130, 2160);
    auto* medications = new QGroupBox(QStringLiteral("Dicharge Medications"), entry);
    medications->setObjectName(QStringLiteral("fraMedications"));
    setTwipsGeometry(*medications, 5610, 2790, 5370, 2580);
    txtDCRMedications = memo(medications, "txtDCRMedications", 120, 300, 5130, 2160);
    caption(entry, QStringLiteral("Follow-up/Check-up With"), 120, 5520, 2100);
    txtCheckUp = field(entry, "txtCheckUp", 2280, 5490, 4200, false);
    caption(entry, QStringLiteral("On/In"), 6660, 5520, 600);
    txtCheckInOn = field(entry, "txtCheckInOn", 7260, 5490, 3720, false);

    addOption(1, entry, QStringLiteral("Save && Print"), 6300, 6150, 2220, 480);
    lblExit[1]->setTextFormat(Qt::PlainText);
    lblExit[1]->setText(QStringLiteral("Save & Print"));
    addOption(0, entry, QStringLiteral("Exit"), 8760, 6150, 2220, 480);

    // Over the tabs, neither label-button stays lit.
    tabDcr->setMouseTracking(true);
    tabDcr->installEventFilter(this);
}

bool frmDCRInstructionMedicationSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabDcr && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
        for (int i = 0; i < 2; ++i)
            setOptionPicture(i, Blue);
    return QueueWindow::eventFilter(watched, event);
}

bool frmDCRInstructionMedicationSheet::Form_Load()
{
    return reportErrors([this] {
        reset();
        LoadInstructionSheetList();
    });
}

void frmDCRInstructionMedicationSheet::reset()
{
    loadedInstructions_.clear();
    loadedMedications_.clear();
    loadedCheckUp_.clear();
    loadedCheckInOn_.clear();
    patientName_.clear();
    transNum_ = 0;
    // Every sheet field: a pick without a sheet row must not carry the
    // previous patient's texts into this patient's save.
    for (QLineEdit* t : {txtIDnum, txtADMDate, txtADMTime, txtDcrDate, txtDcrTime, txtAge, txtSex, txtCS, txtDoctors,
                         txtCheckUp, txtCheckInOn})
        t->clear();
    for (QPlainTextEdit* t : {txtDCRInstructions, txtDCRMedications, txtFinalDiagnosis})
        t->clear();
    showList();
    hidePatient();
}

void frmDCRInstructionMedicationSheet::LoadInstructionSheetList()
{
    FlexGrid& g = *mshFlexDcrList;
    loadQueueGrid(
        g, {0, 1000, 1000, 3000, 2150, 2150, 0, 0, 0},
        [] { return openInstructionSheetQueue(sharedConnection(), Shell.StationCode); }, {4, 5, 6}, [&g] {
            // Striped rows, coloured by status (also the blank row of an empty list).
            for (int row = 1; row < g.Rows(); ++row) {
                g.setRowBackColor(row, row % 2 ? OddRowColour : EvenRowColour, 1);
                g.setRowForeColor(row, g.TextMatrix(row, 4).trimmed().isEmpty() ? ForDischargeColour
                                                                                 : DischargedColour,
                                  1);
            }
        });
}

void frmDCRInstructionMedicationSheet::mshFlexDcrList_EnterCell()
{
    FlexGrid& g = *mshFlexDcrList;
    g.setFocusRect(0);
    if (g.Col() != 1 && g.Cols() > 1) {
        g.setCol(1);
        return; // the move raises EnterCell again
    }
    const quint32 colour = g.CellForeColor(g.Row(), 1);
    if (colour == DischargedColour || colour == ForDischargeColour)
        g.setForeColorSel(colour);
}

void frmDCRInstructionMedicationSheet::cmdRefreshList_Click()
{
    reportErrors([this] {
        reset();
        LoadInstructionSheetList();
    });
}

void frmDCRInstructionMedicationSheet::mshFlexDcrList_DblClick()
{
    FlexGrid& g = *mshFlexDcrList;
    if (!g.isEnabled() || g.Row() < g.FixedRows())
        return;
    reportErrors([this, &g] {
        reset();
        const int row = g.Row();
        txtADMDate->setText(queueDate(g.TextMatrix(row, 6)));
        txtADMTime->setText(queueTime(g.TextMatrix(row, 6)));
        txtDcrDate->setText(queueDate(g.TextMatrix(row, 4)));
        txtDcrTime->setText(queueTime(g.TextMatrix(row, 4)));
        txtIDnum->setText(g.TextMatrix(row, 1));
        patientName_ = g.TextMatrix(row, 3).trimmed();
        showPatient(patientName_);
        const DischargeSheet sheet = readDischargeSheet(sharedConnection(), txtIDnum->text());
        if (sheet.exists) {
            txtCS->setText(sheet.CivilStatus);
            txtSex->setText(sheet.Sex);
            txtAge->setText(sheet.Age);
            txtDoctors->setText(sheet.Physician);
            txtFinalDiagnosis->setPlainText(sheet.FinalDiagnosis);
            txtDCRInstructions->setPlainText(sheet.Instructions);
            txtDCRMedications->setPlainText(sheet.Medications);
            txtCheckUp->setText(sheet.CheckUpTo);
            txtCheckInOn->setText(sheet.CheckUpInOn);
            loadedInstructions_ = sheet.Instructions;
            loadedMedications_ = sheet.Medications;
            loadedCheckUp_ = sheet.CheckUpTo;
            loadedCheckInOn_ = sheet.CheckUpInOn;
            transNum_ = sheet.TransNum;
        }
        showEntry();
    });
}

bool frmDCRInstructionMedicationSheet::isChanged() const
{
    return txtDCRInstructions->toPlainText().trimmed() != loadedInstructions_.trimmed()
           || txtDCRMedications->toPlainText().trimmed() != loadedMedications_.trimmed()
           || txtCheckUp->text().trimmed() != loadedCheckUp_.trimmed()
           || txtCheckInOn->text().trimmed() != loadedCheckInOn_.trimmed();
}

void frmDCRInstructionMedicationSheet::lblExit_Click(int index)
{
    if (index == 0)
        reject();
    else
        saveAndPrint();
}

void frmDCRInstructionMedicationSheet::saveAndPrint()
{
    if (txtIDnum->text().trimmed().isEmpty())
        return;
    const bool changed = isChanged();
    if (txtDCRMedications->toPlainText().trimmed().isEmpty() || txtDCRInstructions->toPlainText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter discharge instructions and discharge medications."), vbInformation,
               QStringLiteral("Notification"));
        return;
    }
    if (!ValidateActingUser(0, QStringLiteral("Selected transaction(s) will not be saved! \r\n"
                                              "Are you sure you want to save Discharge Instructions and Medications?")))
        return;
    const bool done = reportErrors([this, changed] {
        DischargeSheetValues v;
        v.idNum = txtIDnum->text();
        v.instructions = txtDCRInstructions->toPlainText();
        v.medications = txtDCRMedications->toPlainText();
        v.userId = Shell.ValidatedUserID;
        v.checkUpTo = txtCheckUp->text();
        v.checkUpInOn = txtCheckInOn->text();
        v.changed = changed;
        v.transNum = transNum_;
        sharedConnection().execute(dischargeSheetStatement(v));
        MsgBox(QStringLiteral("Discharge Instructions and Medications successfully saved."), vbInformation,
               QStringLiteral("Notification"));
        OpenReport(reportPath(QStringLiteral("DischargeInstructions_MedicationSheet.rpt")),
                   {txtIDnum->text().trimmed(), HospitalSettings.HospitalName, HospitalSettings.HospitalAddress,
                    patientName_});
        ShowReport(false, QString(), false, true);
    });
    if (done)
        cmdRefreshList_Click();
}
