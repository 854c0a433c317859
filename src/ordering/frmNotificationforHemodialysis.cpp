#include "ordering/frmNotificationforHemodialysis.h"

#include "components/Components.h"
#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Recordset.h"
#include "ordering/OrderingStatements.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kWidth = 8895, kCompactHeight = 6390, kExpandedHeight = 8895;
constexpr int kFieldLeft = 1800, kRightLabel = 4380, kRightField = 6000;

QLabel* caption(QWidget* parent, const QString& text, int left, int top, bool red)
{
    auto* label = new QLabel(text, parent);
    if (red)
        label->setStyleSheet(QStringLiteral("color: #FF0000;"));
    const int fieldLeft = left < kFieldLeft ? kFieldLeft : kRightField;
    setTwipsGeometry(*label, left, top + 30, fieldLeft - left - 60, 285);
    return label;
}

template <class Widget>
Widget* control(QWidget* parent, const QString& name, int left, int top, int width, int height = 315)
{
    auto* w = new Widget(parent);
    w->setObjectName(name);
    setTwipsGeometry(*w, left, top, width, height);
    return w;
}

// An option group of its own: its buttons exclude only each other.
template <size_t N>
void optionGroup(QWidget* parent, const QString& name, QRadioButton* (&options)[N],
                 const char* const (&texts)[N], int left, int top, int step)
{
    auto* group = new QWidget(parent);
    setTwipsGeometry(*group, left, top, int(N) * step, 315);
    for (size_t i = 0; i < N; ++i) {
        options[i] = new QRadioButton(QString::fromLatin1(texts[i]), group);
        options[i]->setObjectName(QStringLiteral("%1_%2").arg(name).arg(i));
        setTwipsGeometry(*options[i], int(i) * step, 0, step - 30, 315);
    }
    options[0]->setChecked(true);
}

template <size_t N> int checkedIndex(QRadioButton* const (&options)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (options[i]->isChecked())
            return int(i);
    return 0;
}

QPushButton* searchButton(QWidget* parent, const char* name, int left, int top)
{
    auto* b = control<QPushButton>(parent, QString::fromLatin1(name), left, top, 330);
    b->setText(QStringLiteral("..."));
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmNotificationforHemodialysis::frmNotificationforHemodialysis(frmFinal& workspace, QWidget* parent)
    : QDialog(parent), workspace_(workspace)
{
    setObjectName(QStringLiteral("frmNotificationforHemodialysis"));
    setWindowTitle(QStringLiteral("Notification for Hemodialysis"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(9);
    setFont(arial);

    fraHemodialysis = control<QGroupBox>(this, QStringLiteral("fraHemodialysis"), 120, 60, 8640, 1740);
    const char* const infos[] = {"Lastname", "Firstname", "Middlename", "BirthDate",     "Age",
                                 "Sex",      "Ward No.",  "Room No.",   "Classification"};
    for (int i = 0; i < 9; ++i) {
        const int left = 120 + (i % 3) * 2860, top = 300 + (i / 3) * 450;
        lblInfo[i] =
            control<QLabel>(fraHemodialysis, QStringLiteral("lblInfo_%1").arg(i), left, top + 30, 1080);
        lblInfo[i]->setText(QString::fromLatin1(infos[i]));
        lblData[i] =
            control<QLabel>(fraHemodialysis, QStringLiteral("lblData_%1").arg(i), left + 1080, top, 1680);
        lblData[i]->setFrameShape(QFrame::Box);
        lblData[i]->setAutoFillBackground(true);
        lblData[i]->setStyleSheet(QStringLiteral("background: white;"));
    }

    int top = 1920;
    constexpr int step = 420;
    caption(this, QStringLiteral("Hemodialysis Date"), 120, top, false);
    dtpHemo[0] = control<QDateTimeEdit>(this, QStringLiteral("dtpHemo_0"), kFieldLeft, top, 1800);
    dtpHemo[0]->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    dtpHemo[0]->setCalendarPopup(true);
    caption(this, QStringLiteral("Hemodialysis Time"), kRightLabel, top, false);
    dtpHemo[1] = control<QDateTimeEdit>(this, QStringLiteral("dtpHemo_1"), kRightField, top, 1800);
    dtpHemo[1]->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));

    top += step;
    caption(this, QStringLiteral("Duration"), 120, top, false);
    txtDuration = control<QLineEdit>(this, QStringLiteral("txtDuration"), kFieldLeft, top, 1800);
    caption(this, QStringLiteral("Transaction Type"), kRightLabel, top, true);
    const char* const transactions[] = {"Cash", "Charge"};
    optionGroup(this, QStringLiteral("optTransaction"), optTransaction, transactions, kRightField, top, 1200);

    top += step;
    caption(this, QStringLiteral("Type of Access"), 120, top, true);
    const char* const accesses[] = {"AVF", "AVS", "FC", "GRAFT", "JC", "SC"};
    optionGroup(this, QStringLiteral("optAccessType"), optAccessType, accesses, kFieldLeft, top, 1140);

    top += step;
    caption(this, QStringLiteral("Dialyzer"), 120, top, true);
    txtDialyzer[0] = control<QLineEdit>(this, QStringLiteral("txtDialyzer_0"), kFieldLeft, top, 2160);
    txtDialyzer[1] = control<QLineEdit>(this, QStringLiteral("txtDialyzer_1"), kFieldLeft, top, 600);
    cmdDialyzer = searchButton(this, "cmdDialyzer", kFieldLeft + 2190, top);
    caption(this, QStringLiteral("Consultant"), kRightLabel, top, true);
    txtConsultant[0] = control<QLineEdit>(this, QStringLiteral("txtConsultant_0"), kRightField, top, 2400);
    txtConsultant[1] = control<QLineEdit>(this, QStringLiteral("txtConsultant_1"), kRightField, top, 600);
    txtConsultant[1]->setEnabled(false);
    cmdConsultant = searchButton(this, "cmdConsultant", kRightField + 2430, top);
    const int dialyzerTop = top;

    top += step;
    caption(this, QStringLiteral("Resident"), kRightLabel, top, true);
    txtResident[0] = control<QLineEdit>(this, QStringLiteral("txtResident_0"), kRightField, top, 2400);
    txtResident[1] = control<QLineEdit>(this, QStringLiteral("txtResident_1"), kRightField, top, 600);
    cmdResident = searchButton(this, "cmdResident", kRightField + 2430, top);
    caption(this, QStringLiteral("Heparin"), 120, top, true);
    txtHeparin = control<QLineEdit>(this, QStringLiteral("txtHeparin"), kFieldLeft, top, 2520);

    top += step;
    caption(this, QStringLiteral("Dialyzate"), 120, top, true);
    const char* const dialysates[] = {"Na", "K", "Glucose", "Ca", "KCL"};
    optionGroup(this, QStringLiteral("optDialysate"), optDialysate, dialysates, kFieldLeft, top, 1140);

    top += step;
    caption(this, QStringLiteral("Diagnosis"), 120, top, true);
    txtDiagnosis = control<QPlainTextEdit>(this, QStringLiteral("txtDiagnosis"), kFieldLeft, top, 2520, 780);
    caption(this, QStringLiteral("Others"), kRightLabel, top, true);
    txtOthers = control<QPlainTextEdit>(this, QStringLiteral("txtOthers"), kRightField, top, 2760, 780);
    for (QPlainTextEdit* box : {txtDiagnosis, txtOthers}) {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
    }

    top += 840;
    caption(this, QStringLiteral("Protamine Sulfate"), 120, top, true);
    txtPS = control<QLineEdit>(this, QStringLiteral("txtPS"), kFieldLeft, top, 2520);
    for (QLineEdit* hidden : {txtDialyzer[1], txtConsultant[1], txtResident[1]}) {
        hidden->setReadOnly(true);
        hidden->hide();
    }

    top += 480;
    cmdList = control<QPushButton>(this, QStringLiteral("cmdList"), 120, top, 2640, 405);
    cmdList->setText(QStringLiteral("List of Request Entered"));
    cmdOption[0] = control<QPushButton>(this, QStringLiteral("cmdOption_0"), 3960, top, 3000, 405);
    cmdOption[0]->setText(QStringLiteral("Save && Send Notification to Hemo"));
    cmdOption[1] = control<QPushButton>(this, QStringLiteral("cmdOption_1"), 7080, top, 1680, 405);
    cmdOption[1]->setText(QStringLiteral("Exit"));
    for (QPushButton* b : {cmdList, cmdOption[0], cmdOption[1]})
        b->setAutoDefault(false);

    fraList = control<QGroupBox>(this, QStringLiteral("fraList"), 120, kCompactHeight - 60, 8640, 2400);
    fraList->setTitle(QStringLiteral("List of Notification for Hemodialysis"));
    fraList->setStyleSheet(QStringLiteral("QGroupBox { color: #0000FF; }"));
    mshflexLsitHemodialysis =
        control<FlexGrid>(fraList, QStringLiteral("mshflexLsitHemodialysis"), 120, 300, 8400, 1980);

    // The pick panel drops below the dialyzer box, over the fields.
    Picture6 = control<QFrame>(this, QStringLiteral("Picture6"), kFieldLeft, dialyzerTop + 330, 3300, 1680);
    Picture6->setAutoFillBackground(true);
    Picture6->setStyleSheet(QStringLiteral("#Picture6 { background: #0000FF; }"));
    Picture6->setFocusPolicy(Qt::StrongFocus);
    mshflexDialyzer = control<FlexGrid>(Picture6, QStringLiteral("mshflexDialyzer"), 60, 60, 3180, 1560);
    Picture6->hide();

    for (QObject* watched :
         std::initializer_list<QObject*>{txtDialyzer[0], txtConsultant[0], txtResident[0], Picture6})
        watched->installEventFilter(this);
    connect(cmdDialyzer, &QPushButton::clicked, this, [this] { cmdDialyzer_Click(); });
    connect(cmdConsultant, &QPushButton::clicked, this, [this] { cmdConsultant_Click(); });
    connect(cmdResident, &QPushButton::clicked, this, [this] { cmdResident_Click(); });
    connect(cmdList, &QPushButton::clicked, this, [this] { cmdList_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { cmdOption_Click(i); });
    connect(mshflexDialyzer, &FlexGrid::Click, this, [this] { mshflexDialyzer_Click(); });
    connect(mshflexDialyzer, &FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter)
            mshflexDialyzer_Click();
    });
    connect(mshflexLsitHemodialysis, &FlexGrid::DblClick, this,
            [this] { mshflexLsitHemodialysis_DblClick(); });
    setLayoutExpanded(false);
}

bool frmNotificationforHemodialysis::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtDialyzer[0])
                cmdDialyzer_Click();
            else if (watched == txtConsultant[0])
                cmdConsultant_Click();
            else if (watched == txtResident[0])
                cmdResident_Click();
            else
                return QDialog::eventFilter(watched, event);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == Picture6) {
        Picture6->hide();
    }
    return QDialog::eventFilter(watched, event);
}

bool frmNotificationforHemodialysis::expanded() const
{
    return height() != twips(kCompactHeight);
}

void frmNotificationforHemodialysis::setLayoutExpanded(bool expand)
{
    setFixedSize(twips(kWidth), twips(expand ? kExpandedHeight : kCompactHeight));
    if (parentWidget())
        move(parentWidget()->mapToGlobal(QPoint(twips(1485), twips(expand ? 0 : 1305))));
}

void frmNotificationforHemodialysis::Form_Load()
{
    if (reportErrors([] { GetServerDate(); }) && Shell.ServerDateTime.isValid()) {
        // Date and time together an hour on, so that late in the evening the
        // proposal is tomorrow's, never a time already past.
        const QDateTime later = Shell.ServerDateTime.addSecs(3600);
        dtpHemo[0]->setMinimumDate(Shell.ServerDateTime.date());
        dtpHemo[0]->setDate(later.date());
        dtpHemo[1]->setTime(later.time());
    }
    reportErrors([&] { LoadDialyzers(); });
    reportErrors([&] { ShowPatientData(workspace_.txtId->text()); });
    setLayoutExpanded(false);
}

void frmNotificationforHemodialysis::ShowPatientData(const QString& idNum)
{
    clsPatientSearch& search = patientSearch();
    search.Admission.Refresh();
    if (search.ValidateAdmission(IDNum.trimmed())) {
        const clsAdmission& a = search.Admission;
        const QString values[] = {
            a.Patient.Lastname.trimmed(),
            a.Patient.FirstName.trimmed(),
            a.Patient.MiddleName.trimmed(),
            a.Patient.BirthDate.isNull()
                ? QString()
                : QLocale::c().toString(a.Patient.BirthDate.date(), QStringLiteral("M/d/yyyy")),
            a.Age,
            a.Patient.Sex == QLatin1String("M") ? QStringLiteral("MALE") : QStringLiteral("FEMALE"),
            a.Room.Station.Code,
            a.Room.RoomID};
        for (int i = 0; i < 8; ++i)
            lblData[i]->setText(values[i]);
        txtDiagnosis->setPlainText(a.History.AdmittingDiagnosis);
    }
    const std::optional<QString> patientClass = readPatientClass(sharedConnection(), idNum);
    if (patientClass)
        lblData[8]->setText(patientClass->trimmed() == QLatin1String("P")
                                ? QStringLiteral("P-ay Patient")
                                : QStringLiteral("S-ervice Patient"));
}

void frmNotificationforHemodialysis::LoadDialyzers()
{
    FlexGrid& g = *mshflexDialyzer;
    g.setRedraw(false);
    g.Clear();
    g.setRows(2);
    g.setCols(3);
    g.setFormatString(QStringLiteral(" |<Code  |<Description"));
    const int widths[] = {1, 600, 2500};
    for (int c = 0; c < 3; ++c)
        g.setColWidth(c, widths[c]);
    try {
        db::Recordset rs = openDialyzers(sharedConnection(), txtDialyzer[0]->text());
        g.setDataSource(rs);
        rs.close();
    } catch (...) {
        g.setRedraw(true);
        throw;
    }
    g.setRedraw(true);
}

void frmNotificationforHemodialysis::cmdDialyzer_Click()
{
    if (!reportErrors([&] { LoadDialyzers(); }))
        return;
    Picture6->show();
    Picture6->raise();
    mshflexDialyzer->setFocus();
}

void frmNotificationforHemodialysis::mshflexDialyzer_Click()
{
    const FlexGrid& g = *mshflexDialyzer;
    const int r = g.Row();
    if (r < 1 || r >= g.Rows())
        return;
    txtDialyzer[0]->setText(g.TextMatrix(r, 2));
    txtDialyzer[1]->setText(g.TextMatrix(r, 1));
    Picture6->hide();
}

void frmNotificationforHemodialysis::searchDoctor(QLineEdit* const (&boxes)[2])
{
    reportErrors([&] {
        if (!Components.CodeSearch)
            return;
        clsCodeSearch& search = *Components.CodeSearch;
        if (!search.SearchListing(boxes[0]->text(), clsCodeSearch::DoctorList))
            return;
        boxes[1]->setText(search.DoctorRecord.ResultCode);
        boxes[0]->setText(search.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") +
                          search.DoctorRecord.FirstName.trimmed());
    });
}

void frmNotificationforHemodialysis::cmdConsultant_Click()
{
    searchDoctor(txtConsultant);
}

void frmNotificationforHemodialysis::cmdResident_Click()
{
    searchDoctor(txtResident);
}

void frmNotificationforHemodialysis::cmdList_Click()
{
    if (expanded()) {
        setLayoutExpanded(false); // the list keeps its rows
        return;
    }
    setLayoutExpanded(true);
    reportErrors([&] { LoadHemoRequests(); });
}

void frmNotificationforHemodialysis::LoadHemoRequests()
{
    FlexGrid& g = *mshflexLsitHemodialysis;
    g.Clear();
    g.setRows(2);
    g.setCols(11);
    const int widths[] = {0, 1000, 1000, 2500, 2000, 2000, 1000, 1000, 1500, 1500, 1000};
    for (int c = 0; c < 11; ++c)
        g.setColWidth(c, widths[c]);
    db::Recordset rs = openHemodialysisRequests(sharedConnection(), Shell.StationCode);
    const bool none = rs.eof();
    g.setDataSource(rs);
    rs.close();
    // A station without requests: one blank line, nothing to revoke.
    g.setEnabled(!none);
}

void frmNotificationforHemodialysis::mshflexLsitHemodialysis_DblClick()
{
    const FlexGrid& g = *mshflexLsitHemodialysis;
    const int r = g.Row();
    if (!g.isEnabled() || r < 1 || r >= g.Rows() || g.TextMatrix(r, 2).trimmed().isEmpty())
        return;
    if (MsgBox(QStringLiteral("Are you sure you want to revoke this request?"), vbYesNo + vbQuestion,
               QStringLiteral("Confirmation")) != vbYes)
        return;
    reportErrors([&] {
        revokeHemodialysisRequest(sharedConnection(), g.TextMatrix(r, 2));
        MsgBox(QStringLiteral("Request Successfully Revoked."), vbOKOnly);
        LoadHemoRequests();
    });
}

bool frmNotificationforHemodialysis::HasPendingHemoRequest()
{
    const std::optional<QString> sent = readPendingHemoRequest(sharedConnection(), IDNum);
    if (!sent)
        return false;
    MsgBox(QStringLiteral("A notification was previously sent to HEMODIALYSIS at ") + sent->trimmed() +
               QStringLiteral("  and it is Pending."),
           vbOKOnly + vbQuestion, QStringLiteral("Confirmation"));
    return true;
}

void frmNotificationforHemodialysis::cmdOption_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    save();
}

void frmNotificationforHemodialysis::save()
{
    // A failure leaves the window open with everything the nurse entered.
    bool pending = false;
    const bool ran = reportErrors([&] {
        pending = HasPendingHemoRequest();
        if (pending)
            return;
        GetServerDate();
        const QDateTime scheduled(dtpHemo[0]->date(), dtpHemo[1]->time());
        saveHemodialysisRequest(
            sharedConnection(),
            {HospNum, IDNum, formatDateTimeAmPm(Shell.ServerDateTime), lblData[6]->text(), lblData[7]->text(),
             lblData[8]->text().left(1), formatDateTimeAmPm(scheduled), txtDuration->text(),
             QString::number(checkedIndex(optAccessType)), txtDialyzer[1]->text(), txtConsultant[1]->text(),
             txtResident[1]->text(), txtDiagnosis->toPlainText(), QString::number(checkedIndex(optDialysate)),
             txtHeparin->text(), txtOthers->toPlainText(), txtPS->text(),
             optTransaction[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
             QStringLiteral("I")});
    });
    if (!ran || pending)
        return;
    MsgBox(QStringLiteral("Hemodialysis notification successfully sent."), vbInformation,
           QStringLiteral("Notification"));
    accept();
}
