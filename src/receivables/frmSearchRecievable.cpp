#include "receivables/frmSearchRecievable.h"

#include "components/PersonName.h"
#include "components/Components.h"
#include "components/clsPatientSearch.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Recordset.h"
#include "receivables/ReceivablesState.h"
#include "receivables/ReceivablesStatements.h"
#include "shell/accountchecks.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "workspace/PatientListHost.h"
#include "workspace/StationReports.h"
#include "workspace/WorkspaceState.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace {

constexpr quint32 kBlue = 0x00FF0000u; // 0x00BBGGRR
constexpr quint32 kRed = 0x000000FFu;
constexpr quint32 kWindowText = 0x80000008u;

const QString kFormat = QStringLiteral("  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission "
                                       "Date     |<Discharged Date    |<Billing Date       ");

// The dialog's own background: a soft diagonal weave, tiled.
QPixmap backgroundTile()
{
    QPixmap tile(24, 24);
    tile.fill(QColor(236, 240, 246));
    QPainter p(&tile);
    p.setPen(QColor(224, 230, 240));
    p.drawLine(0, 24, 24, 0);
    p.drawLine(0, 12, 12, 0);
    p.drawLine(12, 24, 24, 12);
    return tile;
}

QString personName(const clsPatientInfo& p)
{
    return ::personName(p.Lastname, p.FirstName, p.MiddleName);
}

} // namespace

namespace {

// The choice of a listed stay; a check that fails on the way hands nothing back.
void chooseStay(frmSearchRecievable& d)
{
    if (reportErrors([&] { d.MSHFlexList_DblClick(); }))
        return;
    Receivables.ReceivableHospNum.clear();
    Receivables.ReceivableIDNum.clear();
    Receivables.ReceivableGuarantor.clear();
    Receivables.ReceivableAdmissionType.clear();
    Receivables.ReceivableMembership.clear();
}

} // namespace

frmSearchRecievable::frmSearchRecievable(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearchRecievable"));
    setWindowTitle(QStringLiteral("Search Patient"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(twips(9480), twips(6600));

    auto* top = new QGroupBox(QStringLiteral("Patient Searching"), this);
    top->setObjectName(QStringLiteral("fraTop"));
    setTwipsGeometry(*top, 60, 0, 9360, 615);
    auto* typeLabel = new QLabel(QStringLiteral("Patient Type"), top);
    setTwipsGeometry(*typeLabel, 3000, 270, 1100, 255);
    const char* types[] = {"In Patient", "Out Patient"};
    for (int i = 0; i < 2; ++i) {
        optPatientType[i] = new QRadioButton(QString::fromLatin1(types[i]), top);
        optPatientType[i]->setObjectName(QStringLiteral("optPatientType_%1").arg(i));
        setTwipsGeometry(*optPatientType[i], 4200 + i * 1500, 250, 1400, 280);
        connect(optPatientType[i], &QRadioButton::clicked, this, [this] { ResetResultGrid(); });
    }
    optPatientType[0]->setChecked(true);
    optPatientType[1]->setEnabled(false);
    optPatientType[1]->hide();

    auto* panel = new QGroupBox(QStringLiteral("Search Category"), this);
    panel->setObjectName(QStringLiteral("fraSearch"));
    setTwipsGeometry(*panel, 60, 660, 9360, 1215);
    const char* labels[] = {"Enter Lastname :", "Enter Hospital Number :", "Enter Admission Number :"};
    const int lefts[] = {120, 2960, 4960};
    const int widths[] = {2700, 1920, 2040};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromLatin1(labels[i]), panel);
        setTwipsGeometry(*label, lefts[i], 240, widths[i], 255);
        txtSearch[i] = new QLineEdit(panel);
        txtSearch[i]->setObjectName(QStringLiteral("txtSearch_%1").arg(i));
        setTwipsGeometry(*txtSearch[i], lefts[i], 520, widths[i], 315);
        txtSearch[i]->installEventFilter(this);
        // One criterion at a time: the field taking the focus blanks the others.
        connect(txtSearch[i], &QLineEdit::textChanged, this,
                [this](const QString& text) { Command1->setEnabled(!text.isEmpty()); });
        onKeyPress(*txtSearch[i], [this, i](int& key) {
            if (key == vbKeyReturn) {
                key = 0;
                reportErrors([this] { SearchReceivablePatients(); });
                return;
            }
            if (i == 0)
                key = KeyPressHelper2.IsNumber(key) ? 0 : KeyPressHelper2.AllUppers(key);
        });
    }
    Command1 = new QPushButton(QStringLiteral("&Search"), panel);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Command1->setEnabled(false);
    setTwipsGeometry(*Command1, 7080, 240, 1035, 375);
    connect(Command1, &QPushButton::clicked, this, [this] { reportErrors([this] { SearchReceivablePatients(); }); });
    Command2 = new QPushButton(QStringLiteral("&Close"), panel);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    setTwipsGeometry(*Command2, 8160, 240, 1035, 375);
    connect(Command2, &QPushButton::clicked, this, [this] { hide(); });

    auto* blueSquare = new QLabel(this);
    blueSquare->setStyleSheet(QStringLiteral("background: rgb(0,0,255);"));
    setTwipsGeometry(*blueSquare, 120, 1950, 200, 200);
    auto* blueText = new QLabel(QStringLiteral("Billed Patient"), this);
    blueText->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    setTwipsGeometry(*blueText, 380, 1930, 2000, 255);
    auto* redSquare = new QLabel(this);
    redSquare->setStyleSheet(QStringLiteral("background: rgb(255,0,0);"));
    setTwipsGeometry(*redSquare, 2520, 1950, 200, 200);
    auto* redText = new QLabel(QStringLiteral("Cash Basis Patient"), this);
    redText->setStyleSheet(QStringLiteral("color: rgb(255,0,0);"));
    setTwipsGeometry(*redText, 2780, 1930, 2000, 255);

    MSHFlexList = new FlexGrid(this);
    MSHFlexList->setObjectName(QStringLiteral("MSHFlexList"));
    setTwipsGeometry(*MSHFlexList, 60, 2220, 9360, 3900);
    MSHFlexList->setEnabled(false);
    connect(MSHFlexList, &FlexGrid::DblClick, this, [this] { chooseStay(*this); });
    connect(MSHFlexList, &FlexGrid::KeyDown, this, [this](int& key, int) {
        if (key == vbKeyReturn) {
            key = 0;
            chooseStay(*this);
        }
    });

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    setTwipsGeometry(*ProgressBar1, 1200, 6180, 8220, 300);
    ProgressBar1->hide();
    lblMessage = new QLabel(QStringLiteral("Loading..."), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    setTwipsGeometry(*lblMessage, 120, 6200, 1000, 255);
    lblMessage->hide();

    swallowApostrophe(*this);
    ResetResultGrid(); // the headers show before the first search
    txtSearch[0]->setFocus();
}

frmSearchRecievable::~frmSearchRecievable() = default;

bool frmSearchRecievable::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit* box : txtSearch)
            if (box != watched)
                box->clear();
    return QDialog::eventFilter(watched, event);
}

bool frmSearchRecievable::outPatientMode() const
{
    return !optPatientType[0]->isChecked();
}

void frmSearchRecievable::shapeGrid()
{
    FlexGrid& g = *MSHFlexList;
    g.Clear();
    g.setRows(2);
    g.setFormatString(kFormat);
    g.setCols(7);
    // W / 13 + 350, halves to even.
    const int col1 = int(std::nearbyint(double(toTwips(g.width())) / 13.0 + 350.0));
    g.setColWidth(0, 300);
    g.setColWidth(1, col1);
    g.setColWidth(2, col1);
    g.setColWidth(3, col1 * 4);
    for (int c = 4; c <= 6; ++c)
        g.setColWidth(c, col1 + 1050);
}

void frmSearchRecievable::ResetResultGrid()
{
    shapeGrid();
    MSHFlexList->setEnabled(false);
}

void frmSearchRecievable::SearchReceivablePatients()
{
    // The mode's patient type is the search's own: the program-wide one
    // belongs to the stay the workspace and the patient list are on. Read
    // before the list changes, so that a failed search leaves it as it was.
    db::Recordset rs = OpenReceivableStays(sharedConnection(), outPatientMode(), txtSearch[0]->text(),
                                           txtSearch[1]->text(), txtSearch[2]->text());
    FlexGrid& g = *MSHFlexList;
    g.setEnabled(true);
    g.setRedraw(false);
    shapeGrid();
    const long long count = rs.recordCount();
    if (count > 0) {
        ProgressBar1->show();
        lblMessage->show();
        SetProgressRange(*ProgressBar1, 1, short(std::min<long long>(count, 32767)));
    }
    if (rs.eof()) {
        g.setEnabled(false);
    } else {
        static const char* fields[] = {"Hospital #",      "Admission #",     "Patient Name",
                                       "Admission Date", "Discharged Date", "Billing Date"};
        int read = 0;
        for (; !rs.eof(); rs.moveNext()) {
            int row = 1;
            if (!g.TextMatrix(1, 1).trimmed().isEmpty()) {
                g.setRows(g.Rows() + 1);
                row = g.Rows() - 1;
            }
            for (int c = 0; c < 6; ++c)
                g.setTextMatrix(row, c + 1, gridText(rs[QString::fromLatin1(fields[c])]));
            ProgressBar1->setValue(std::min(++read, ProgressBar1->maximum()));
        }
        g.setFocus();
    }
    rs.close();
    // The colours tell more about the stays listed; a failure reading them
    // leaves the list as read, in the one colour.
    reportErrors([this] { ColourResultRows(); });
    g.setRedraw(true);
    ProgressBar1->hide();
    lblMessage->hide();
}

void frmSearchRecievable::ColourResultRows()
{
    FlexGrid& g = *MSHFlexList;
    const QString patientType = outPatientMode() ? QStringLiteral("O") : QStringLiteral("I");
    g.setRedraw(false);
    for (int r = 1; r < g.Rows(); ++r) {
        quint32 colour = kWindowText;
        if (!g.TextMatrix(r, 6).trimmed().isEmpty())
            colour = kBlue;
        else if (!g.TextMatrix(r, 2).trimmed().isEmpty() &&
                 IsCashBasisStay(sharedConnection(), g.TextMatrix(r, 2), patientType))
            colour = kRed;
        for (int c = 1; c <= 6; ++c)
            g.setCellForeColor(r, c, colour);
    }
    // The cursor rests on the first stay, so Enter right after a search
    // chooses what the nurse sees at the top.
    if (g.Rows() > 1) {
        g.setRow(1);
        g.setCol(1);
    }
    g.setRedraw(true);
}

void frmSearchRecievable::MSHFlexList_DblClick()
{
    const FlexGrid& g = *MSHFlexList;
    const int row = g.Row();
    Receivables.ReceivableHospNum.clear();
    Receivables.ReceivableIDNum.clear();
    Receivables.ReceivableGuarantor.clear();
    Receivables.ReceivableAdmissionType.clear();
    Receivables.ReceivableMembership.clear();
    if (!g.isEnabled() || row < 1 || g.TextMatrix(row, 2).trimmed().isEmpty())
        return; // no stay listed: nothing to hand back
    Receivables.ReceivableHospNum = g.TextMatrix(row, 1);
    Receivables.ReceivableIDNum = g.TextMatrix(row, 2);
    Workspace.SelectedListRow = short(row);
    Workspace.InfoListRow = short(row);
    const auto refuse = [] {
        Receivables.ReceivableHospNum.clear();
        Receivables.ReceivableIDNum.clear();
    };
    if (!IsReceivableUpdate(Receivables.ReceivableIDNum)) {
        RefuseInvoiced();
        refuse();
        return;
    }
    clsPatientSearch& search = patientSearch();
    if (search.ValidatePatient(Receivables.ReceivableHospNum.trimmed())) {
        Workspace.SelectedPatientName = personName(search.PatientMaster);
        Workspace.SelectedPatientAddress = search.PatientMaster.Address.CompleteAddress;
    }
    const clsStay* stay = nullptr;
    QString room;
    if (!outPatientMode()) {
        if (!search.ValidateAdmission(Receivables.ReceivableIDNum)) {
            MsgBox(QStringLiteral("No Records Found."), vbInformation, QStringLiteral("Notification"));
            refuse();
            return;
        }
        Workspace.PatientRateClass = search.Admission.Room.RoomClassID;
        room = search.Admission.Room.RoomID;
        stay = &search.Admission;
    } else {
        clsOutPatient& visit = search.PatientClass.clsOutPatient;
        if (!visit.OpenOutPatient(Receivables.ReceivableIDNum, Receivables.ReceivableHospNum)) {
            MsgBox(QStringLiteral("No Records Found."));
            refuse();
            return;
        }
        Workspace.PatientRateClass = QStringLiteral("A");
        room = QStringLiteral("OPD");
        stay = &visit;
    }
    // Published for the other windows; this search's own work reads its locals.
    Workspace.SelectedRoomID = room;
    Workspace.SelectedAdmissionDate = dateText(stay->AdmissionDate);
    Workspace.SelectedDischargeDate = stay->DischargeDate.isNull() ? QString() : dateText(stay->DischargeDate);
    Workspace.SelectedAccountNum = billedAccount(stay->Account, Receivables.ReceivableHospNum);
    Receivables.ReceivableGuarantor = guarantorOf(stay->Account, Receivables.ReceivableHospNum);
    // The ledger menu prints the stay picked here.
    PickOtherSearchStay(*stay, room);
    if (PatientListHost* host = patientListHost())
        host->setSelectionMenus(std::nullopt, true, std::nullopt, true);
    hide();
}

void frmSearchRecievable::RefuseInvoiced()
{
    MsgBox(QStringLiteral("Record indicates that the Patient's Account was already been invoiced ! ") +
               QStringLiteral("\r\n") + QStringLiteral(" Please contact Accounts Receivable Section."),
           vbInformation, QStringLiteral("Notification"));
}

void frmSearchRecievable::paintEvent(QPaintEvent* event)
{
    static const QPixmap tile = backgroundTile();
    QPainter p(this);
    p.drawTiledPixmap(rect(), tile);
    QDialog::paintEvent(event);
}
