#include "workspace/frmSearch.h"

#include "components/PersonName.h"
#include "components/clsPatientSearch.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/Modal.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "shell/accountchecks.h"
#include "shell/frmTransaction_UserValidation.h"
#include "shell/globals.h"
#include "controls/ChildWindows.h"
#include "workspace/PatientListHost.h"
#include "shell/modGlobals.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmFinal.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPointer<frmSearch> theList;

constexpr quint32 kWindowText = 0x80000008u;
constexpr quint32 kBlue = 0xFF0000u;
constexpr quint32 kRed = 0xFFu;
const QString kCrLf = QStringLiteral("\r\n");

QLabel* caption(QWidget* parent, const QString& text, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QWidget* legendBox(QWidget* parent, quint32 colour)
{
    auto* box = new QFrame(parent);
    box->setFixedSize(twips(240), twips(240));
    box->setAutoFillBackground(true);
    box->setFrameShape(QFrame::Box);
    setBackColor(*box, colour);
    return box;
}

} // namespace

frmSearch& frmSearch::Show()
{
    if (!theList) {
        theList = new frmSearch();
        theList->Form_Load();
        if (ChildWindowHost* host = childWindowHost())
            host->showChild(theList)->showMaximized();
        else
            theList->show();
        return *theList;
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(theList->parentWidget())) {
        sub->mdiArea()->setActiveSubWindow(sub);
        sub->showMaximized();
    } else {
        theList->raise();
    }
    return *theList;
}

frmSearch* frmSearch::Loaded()
{
    return theList.data();
}

frmSearch::frmSearch()
{
    setObjectName(QStringLiteral("frmSearch"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Patient List"));

    picSide = new QWidget(this);
    picSide->setObjectName(QStringLiteral("picSide"));
    auto* side = new QVBoxLayout(picSide);

    Frame1 = new QFrame(picSide);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* f1 = new QVBoxLayout(Frame1);
    f1->addWidget(caption(Frame1, QStringLiteral("Patient Searching"), true));
    f1->addWidget(caption(Frame1, QStringLiteral("Search Type")));
    const char* types[] = {"CCU Patients", "All Patients"};
    for (int i = 0; i < 2; ++i) {
        optSearchType[i] = new QRadioButton(QString::fromLatin1(types[i]), Frame1);
        optSearchType[i]->setObjectName(QStringLiteral("optSearchType_%1").arg(i));
        f1->addWidget(optSearchType[i]);
        connect(optSearchType[i], &QRadioButton::clicked, this, [this] { optSearchType_Click(); });
    }
    optSearchType[0]->setChecked(true);
    f1->addWidget(caption(Frame1, QStringLiteral("Search Category"), true));
    const char* prompts[] = {"Enter Lastname :", "Enter Hospital Number :", "Enter Admission Number :"};
    for (int i = 0; i < 3; ++i) {
        f1->addWidget(caption(Frame1, QString::fromLatin1(prompts[i])));
        txtSearch[i] = new QLineEdit(Frame1);
        txtSearch[i]->setObjectName(QStringLiteral("txtSearch_%1").arg(i));
        txtSearch[i]->installEventFilter(this);
        f1->addWidget(txtSearch[i]);
        connect(txtSearch[i], &QLineEdit::textChanged, this,
                [this, i] { Command1->setEnabled(!txtSearch[i]->text().isEmpty()); });
        onKeyPress(*txtSearch[i], [this, i](int& keyAscii) {
            if (keyAscii == vbKeyReturn) {
                keyAscii = 0;
                Command1_Click(); // even while "&Search" is disabled
                return;
            }
            if (i == 0)
                keyAscii = KeyPressHelper.IsNumber(keyAscii) ? 0 : KeyPressHelper.AllUppers(keyAscii);
        });
    }
    Command1 = new QPushButton(QStringLiteral("&Search"), Frame1);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setEnabled(false);
    Command2 = new QPushButton(QStringLiteral("&Refresh"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    f1->addWidget(Command1);
    f1->addWidget(Command2);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command1_Click(); });
    side->addWidget(Frame1);

    Frame2 = new QFrame(picSide);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto* f2 = new QVBoxLayout(Frame2);
    f2->addWidget(caption(Frame2, QStringLiteral("Clinical Procedures"), true));
    const char* links[] = {"Send Requests / Post charges", "View Clinical Results", "Clinical Summary"};
    for (int i = 0; i < 3; ++i) {
        lblProcedures[i] = new QLabel(QString::fromLatin1(links[i]), Frame2);
        lblProcedures[i]->setObjectName(QStringLiteral("lblProcedures_%1").arg(i));
        setForeColor(*lblProcedures[i], 0xFF0000);
        lblProcedures[i]->setCursor(Qt::PointingHandCursor);
        lblProcedures[i]->installEventFilter(this);
        f2->addWidget(lblProcedures[i]);
    }
    auto* counter = new QHBoxLayout;
    counter->addWidget(caption(Frame2, QStringLiteral("Rec. No.")));
    lblRecNum = new QLabel(Frame2);
    lblRecNum->setObjectName(QStringLiteral("lblRecNum"));
    counter->addWidget(lblRecNum, 1);
    f2->addLayout(counter);
    f2->addWidget(caption(Frame2, QStringLiteral("LEGEND:"), true));
    const std::pair<quint32, const char*> legend[] = {{kBlue, "Billed Patient"}, {kRed, "Cash Basis Patient"}};
    for (const auto& [colour, text] : legend) {
        auto* row = new QHBoxLayout;
        row->addWidget(legendBox(Frame2, colour));
        row->addWidget(caption(Frame2, QString::fromLatin1(text)), 1);
        f2->addLayout(row);
    }
    lblLegend[0] = caption(Frame2, QString());
    lblLegend[0]->setObjectName(QStringLiteral("lblLegend_0"));
    lblLegend[0]->hide();
    lblLegend[1] = caption(Frame2, QString(), true);
    lblLegend[1]->setObjectName(QStringLiteral("lblLegend_1"));
    lblLegend[1]->setWordWrap(true);
    setForeColor(*lblLegend[1], kRed);
    f2->addWidget(lblLegend[1]);
    side->addWidget(Frame2);
    side->addStretch(1);

    // Never shown: every selection made here is an admission.
    const char* kinds[] = {"In Patient", "Out Patient"};
    for (int i = 0; i < 2; ++i) {
        optPatientType[i] = new QRadioButton(QString::fromLatin1(kinds[i]), this);
        optPatientType[i]->setObjectName(QStringLiteral("optPatientType_%1").arg(i));
        optPatientType[i]->hide();
    }
    optPatientType[0]->setChecked(true);
    optPatientType[1]->setEnabled(false);

    mshflexList = new FlexGrid(this);
    mshflexList->setObjectName(QStringLiteral("mshflexList"));
    mshflexList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mshflexList, &FlexGrid::EnterCell, this, [this] { mshflexList_EnterCell(); });
    connect(mshflexList, &FlexGrid::Click, this, [this] { mshflexList_Click(); });
    connect(mshflexList, &FlexGrid::DblClick, this, [this] { mshflexList_DblClick(); });
    connect(mshflexList, &FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == vbKeyReturn) {
            keyAscii = 0;
            if (mshflexList_Click()) // a refused row has had its message
                mshflexList_DblClick();
        }
    });
    connect(mshflexList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (PatientListHost* host = patientListHost())
            host->popUpInquiryMenu(mshflexList->viewport()->mapToGlobal(at));
    });

    swallowApostrophe(*this);
    resize(twips(15240), twips(8070));
}

frmSearch::~frmSearch() = default;

// ---- loading and searching ----------------------------------------------------

void frmSearch::Form_Load()
{
    Workspace.InfoListRow = 0;
    lblLegend[1]->hide();
    if (Shell.SiteCode.trimmed().toUpper() == QLatin1String("ZQK"))
        optSearchType[0]->setText(QStringLiteral("AcSU Patients"));
    for (QLabel* label : lblProcedures)
        label->setEnabled(false);
    setUpGrid();
    mshflexList->setEnabled(false);
    Command1_Click();
}

void frmSearch::setUpGrid()
{
    FlexGrid& g = *mshflexList;
    g.Clear();
    g.setRows(2);
    g.setFormatString(QStringLiteral("  |<Hospital #|<ADM. Num.|< Patient Name                    |<Admission Date     "
                                     "|<Discharged Date    |<Billing Date       "));
    g.setCols(9);
    const int widths[] = {1, 960, 960, 3840, 2160, 2160, 2160, 1, 1};
    for (int c = 0; c < 9; ++c)
        g.setColWidth(c, widths[c]);
}

void frmSearch::Command1_Click()
{
    if (!SearchPatients())
        return; // the list and the pick stay as they were
    Workspace.InfoListRow = 1;
    if (PatientListHost* host = patientListHost())
        host->setSelectionMenus(false, false, std::nullopt, std::nullopt);
}

bool frmSearch::SearchPatients()
{
    FlexGrid& g = *mshflexList;
    try {
        // Read first: a list that cannot be read leaves the one shown, and
        // the patient picked from it, as they were.
        db::Connection& conn = sharedConnection();
        conn.setCursorLocation(3);
        const QString kind = optSearchType[0]->isChecked() ? QStringLiteral("C") : QStringLiteral("A");
        db::Recordset rs = conn.open(sql::call(QStringLiteral("STATION..sp_Get_CCU_PatientList"),
                                               {kind, txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text()}));
        Workspace.SelectedHospNum.clear();
        Workspace.SelectedIDNum.clear();
        lblRecNum->clear();
        g.setEnabled(true);
        g.setRedraw(false);
        setUpGrid();
        Shell.PatientType = QStringLiteral("I");
        if (rs.recordCount() > 0) {
            g.setDataSource(rs);
            if (g.Rows() <= 1)
                g.setRows(2);
            if (g.Rows() > 2 || (g.Rows() == 2 && !g.TextMatrix(1, 1).isEmpty())) {
                g.setEnabled(true);
                ColourPatientRows();
                g.setRow(1);
                if (g.isVisible())
                    g.setFocus();
                mshflexList_EnterCell();
            } else {
                g.setRows(2);
                g.setEnabled(false);
            }
        }
        g.setRedraw(true);
        rs.close();
        if (PatientListHost* host = patientListHost())
            host->hideProgress();
        return true;
    } catch (const std::exception& e) {
        g.setRedraw(true);
        ShowErrorMessage(e);
        return false;
    }
}

void frmSearch::ColourPatientRows()
{
    FlexGrid& g = *mshflexList;
    g.setRedraw(false);
    try {
        for (int i = 1; i < g.Rows(); ++i) {
            quint32 fore = kWindowText;
            if (!g.TextMatrix(i, 6).trimmed().isEmpty()) {
                fore = kBlue; // billed wins over cash basis
                g.setTextMatrix(i, 7, QStringLiteral("0"));
            } else {
                bool ok = false;
                const double flag = g.TextMatrix(i, 7).trimmed().toDouble(&ok);
                if (!ok)
                    throw db::Error(QStringLiteral("Type mismatch"));
                if (flag == 1)
                    fore = kRed;
            }
            g.setRowBackColor(i, (i % 2) ? 0xFFFFFFu : 0xFEE2C5u, 1);
            g.setRowForeColor(i, fore, 1);
        }
    } catch (const std::exception& e) {
        g.setRedraw(true);
        ShowErrorMessage(e);
        return;
    }
    g.setRedraw(true);
}

void frmSearch::mshflexList_EnterCell()
{
    if (enteringCell_)
        return;
    enteringCell_ = true;
    FlexGrid& g = *mshflexList;
    const int r = g.Row();
    // Each step on its own: a bad cell must not keep the next from running.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (...) {
        }
    };
    step([&] { g.setFocusRect(0); });
    step([&] {
        Workspace.SelectedHospNum = g.TextMatrix(r, 1);
        Workspace.SelectedIDNum = g.TextMatrix(r, 2);
        Workspace.SelectedListRow = short(r);
        Workspace.InfoListRow = short(r);
    });
    step([&] {
        const quint32 c = g.CellForeColor(r, 1);
        if (c == kWindowText || c == kRed || c == kBlue)
            g.setForeColorSel(c);
    });
    step([&] {
        lblLegend[1]->clear();
        bool ok = false;
        if (g.TextMatrix(r, 7).trimmed().toDouble(&ok) == 1 && ok) {
            lblLegend[1]->setText(g.TextMatrix(r, 8).trimmed().chopped(qMin<qsizetype>(1, g.TextMatrix(r, 8).trimmed().size())));
            lblLegend[1]->show();
            // A long note wraps: keep room for all its lines in the panel.
            const QMargins fm = Frame2->layout()->contentsMargins();
            lblLegend[1]->setMinimumHeight(
                lblLegend[1]->heightForWidth(qMax(1, Frame2->contentsRect().width() - fm.left() - fm.right())));
        } else {
            lblLegend[1]->hide();
        }
    });
    step([&] { lblRecNum->setText(QString::number(r) + QStringLiteral("  out of  ") + QString::number(g.Rows() - 1)); });
    enteringCell_ = false;
}

bool frmSearch::mshflexList_Click()
{
    for (QLabel* label : lblProcedures)
        label->setEnabled(true);
    FlexGrid& g = *mshflexList;
    const int r = g.Row();
    Workspace.SelectedHospNum = g.TextMatrix(r, 1);
    Workspace.SelectedIDNum = g.TextMatrix(r, 2);
    Workspace.SelectedListRow = short(r);
    Workspace.InfoListRow = short(r);
    Workspace.OtherSearchPick.reset(); // the list's pick is the ledger's patient again
    try {
        clsPatientSearch& search = patientSearch();
        if (search.ValidatePatient(Workspace.SelectedHospNum.trimmed())) {
            const clsPatientMaster& m = search.PatientMaster;
            Workspace.SelectedPatientName = personName(m.Lastname, m.FirstName, m.MiddleName);
            Workspace.SelectedPatientAddress = m.Address.CompleteAddress;
        }
        if (!search.ValidateAdmission(Workspace.SelectedIDNum)) {
            MsgBox(QStringLiteral("No records found."), vbInformation, QStringLiteral("Notification"));
            return false;
        }
        const clsAdmission& a = search.Admission;
        Workspace.PatientRateClass = a.Room.RoomClassID;
        Workspace.SelectedRoomID = a.Room.RoomID;
        Workspace.SelectedRoomRate = QString::number(a.Room.RoomRate, 'g', 15);
        Workspace.SelectedAdmissionDate = dateText(a.AdmissionDate);
        Workspace.SelectedDischargeDate = a.DischargeDate.isNull() ? QString() : dateText(a.DischargeDate);
        Workspace.SelectedAccountNum = billedAccount(a.Account, Workspace.SelectedHospNum);
        Workspace.SelectedGuarantor = guarantorOf(a.Account, Workspace.SelectedHospNum);
        if (PatientListHost* host = patientListHost()) {
            host->setSelectionMenus(true, true, true, true);
            host->setMaintainedRoomsMenu(HasMaintainedRoom(Workspace.SelectedIDNum));
        }
        return true;
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
        return false;
    }
}

// ---- opening the workspace ----------------------------------------------------

void frmSearch::openWorkspace(int row, int tab)
{
    FlexGrid& g = *mshflexList;
    const QString hospNum = g.TextMatrix(row, 1);
    const QString idNum = g.TextMatrix(row, 2);
    // The workspace works on one known admission: never on empty numbers or
    // on one the patient component does not know.
    if (idNum.trimmed().isEmpty() || hospNum.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please select a patient from the list first."), vbInformation,
               QStringLiteral("Notification"));
        return;
    }
    if (!patientSearch().ValidateAdmission(idNum)) {
        MsgBox(QStringLiteral("No records found."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    frmFinal::Get().OpenAdmission(hospNum, idNum, tab);
}

void frmSearch::mshflexList_DblClick()
{
    try {
        const int row = Workspace.SelectedListRow;
        if (row < 1 || row >= mshflexList->Rows() || mshflexList->TextMatrix(row, 2).trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Please select a patient from the list first."), vbInformation,
                   QStringLiteral("Notification"));
            return;
        }
        Workspace.setAllReloadFlags(true);
        if (ConfirmPendingTransfer()) {
            Form_Load();
            return;
        }
        openWorkspace(row, 0);
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}

void frmSearch::lblProcedures_Click(int index)
{
    if (!lblProcedures[index]->isEnabled())
        return;
    try {
        // The current row may have moved by keys since the last click: select
        // it wholly first, so that the whole selection names the patient the
        // workspace shows. The list is not searched again.
        if (!mshflexList_Click())
            return;
        Workspace.setAllReloadFlags(true);
        const int tabs[] = {0, 2, 6};
        openWorkspace(mshflexList->Row(), tabs[index]);
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}

bool frmSearch::ConfirmPendingTransfer()
{
    bool answer = false;
    try {
        db::Connection& conn = sharedConnection();
        const QString idNum = Workspace.SelectedIDNum.trimmed();
        const QString hospNum = Workspace.SelectedHospNum.trimmed();
        db::Recordset rs = conn.open(
            QStringLiteral("Select Isnull(RecordStatus,'') As Status,OriginalRoomID As OldRoomID,DestinationRoomID As "
                           "NewRoomID,TransNum from Patient_data..tbRoom_Transfer_Communication Where IDNum =")
            + sql::quote(idNum) + QStringLiteral(" and Isnull(RecordStatus,'')=''"));
        if (rs.eof())
            return false;
        const QString oldRoom = rs[QStringLiteral("OldRoomID")].trimmed();
        const QString newRoom = rs[QStringLiteral("NewRoomID")].trimmed();
        const QString transNum = rs[QStringLiteral("TransNum")].trimmed();
        rs.close();

        // The number goes into the call bare: without a plain number the
        // request cannot be settled from here.
        if (transNum.isEmpty() || !IsAllDigits(transNum)) {
            MsgBox(QStringLiteral("The room transfer request of this patient has no valid transfer number and cannot "
                                  "be confirmed here.")
                       + kCrLf + QStringLiteral("Please notify your IT department."),
                   vbExclamation, QStringLiteral("Notification"));
            return true;
        }
        auto settle = [&](int mode) {
            conn.execute(sql::call(QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer"),
                                   {hospNum, idNum, Shell.ValidatedUserID, oldRoom, newRoom,
                                    sql::Arg::bare(transNum), mode}));
        };

        if (MsgBox(QStringLiteral("Record(s) indicate that this Patient was transfered from Room:") + oldRoom
                       + QStringLiteral(" To:") + newRoom + QStringLiteral("\n\r")
                       + QStringLiteral("Please confirm first the transfer before doing any transactions.")
                       + QStringLiteral("\n\r") + QStringLiteral("Do you want to confirm the Room Transfer?"),
                   vbYesNo + vbCritical, QStringLiteral("Confirmation"))
            == vbYes) {
            for (;;) {
                {
                    frmTransaction_UserValidation dialog(this);
                    showModal(dialog);
                }
                if (!Shell.ValidatedUserID.isEmpty()) {
                    if (MsgBox(QStringLiteral("Are you sure you want to Confirm this transfer?"), vbYesNo + vbQuestion,
                               QStringLiteral("Confirmation"))
                        == vbNo)
                        return answer = true;
                    settle(1);
                    MsgBox(QStringLiteral("Room Transfer successfully confirmed."), vbInformation,
                           QStringLiteral("Notification"));
                    return answer = false;
                }
                if (MsgBox(QStringLiteral("Transaction will not be saved. ") + kCrLf
                               + QStringLiteral("Do you want to save and confirm the room transfer?"),
                           vbYesNo + vbInformation, QStringLiteral("Confirmation"))
                    != vbYes)
                    return answer = true;
            }
        }
        if (MsgBox(QStringLiteral("Do you want to revoke/cancel the Room Transfer request?"), vbYesNo + vbCritical,
                   QStringLiteral("Confirmation"))
            == vbNo)
            return answer = true;
        for (;;) {
            {
                frmTransaction_UserValidation dialog(this);
                showModal(dialog);
            }
            if (!Shell.ValidatedUserID.isEmpty()) {
                settle(2);
                MsgBox(QStringLiteral("Room Transfer successfully revoked."), vbInformation,
                       QStringLiteral("Notification"));
                return answer = true;
            }
            if (MsgBox(QStringLiteral("Transaction will not be save! ") + kCrLf
                           + QStringLiteral("Do you want to save and confirm the room transfer?"),
                       vbYesNo + vbInformation, QStringLiteral("Confirmation"))
                != vbYes)
                return answer = true;
        }
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
        return answer;
    }
}

void frmSearch::optSearchType_Click()
{
    Workspace.SelectedHospNum.clear();
    Workspace.SelectedIDNum.clear();
    lblRecNum->clear();
    // The focus empties the other two boxes: empty them before the search, so
    // that it searches with what the boxes show.
    for (int i : {1, 2})
        txtSearch[i]->clear();
    Form_Load();
    txtSearch[0]->setFocus();
}

void frmSearch::workspaceClosed()
{
    for (QLabel* label : lblProcedures)
        label->setEnabled(false);
    mshflexList->setFocus();
}

// ---- events -------------------------------------------------------------------

bool frmSearch::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < 3; ++i) {
        if (watched == txtSearch[i] && event->type() == QEvent::FocusIn) {
            // One criterion at a time.
            for (int k = 0; k < 3; ++k)
                if (k != i)
                    txtSearch[k]->clear();
        }
        if (watched == lblProcedures[i]) {
            if (event->type() == QEvent::Enter) {
                for (int k = 0; k < 3; ++k) {
                    QFont f = lblProcedures[k]->font();
                    f.setUnderline(k == i);
                    lblProcedures[k]->setFont(f);
                }
            } else if (event->type() == QEvent::MouseButtonRelease
                       && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                lblProcedures_Click(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmSearch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // As wide as the search frame, or the widest link label; the wrapped
    // cash-basis note takes the width it is given.
    const QMargins fm = Frame2->layout()->contentsMargins();
    int inner = Frame1->sizeHint().width();
    for (QLabel* label : lblProcedures)
        inner = qMax(inner, label->sizeHint().width() + fm.left() + fm.right() + 2 * Frame2->frameWidth());
    const QMargins pm = picSide->layout()->contentsMargins();
    const int sideWidth = inner + pm.left() + pm.right();
    picSide->setGeometry(twips(20), 0, sideWidth, height());
    const int left = sideWidth + twips(100);
    mshflexList->setGeometry(left, 0, qMax(0, width() - left), height());
}

void frmSearch::closeEvent(QCloseEvent* event)
{
    if (PatientListHost* host = patientListHost()) {
        host->setSelectionMenus(std::nullopt, false, false, false);
        host->setMaintainedRoomsMenu(false);
    }
    event->accept();
}
