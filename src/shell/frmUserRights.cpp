#include "shell/frmUserRights.h"

#include "components/clsCurrentuser.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Sql.h"
#include "shell/dialogparts.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/usersearch.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int WidthTwips = 6735;
constexpr int HeightTwips = 6435;

// Each line of the rights list is the description, these blanks and the
// right number: the number sits far outside the visible width.
const QString RightPadding(120, QLatin1Char(' '));

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmUserRights::frmUserRights(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUserRights"));
    setWindowTitle(QStringLiteral("Add/ Edit User Rights "));
    setModal(true);

    lblHeading = headingBand(this, QStringLiteral("Add/ Edit User Rights "), WidthTwips);

    fraSearchUser = new QGroupBox(QStringLiteral("1. Search User"), this);
    fraSearchUser->setObjectName(QStringLiteral("fraSearchUser"));
    setTwipsGeometry(*fraSearchUser, 120, 600, 6495, 855);
    txtEmployeeID = new QLineEdit(fraSearchUser);
    txtEmployeeID->setObjectName(QStringLiteral("txtEmployeeID"));
    setTwipsGeometry(*txtEmployeeID, 120, 330, 1500, 375);
    cmdSearch = new QToolButton(fraSearchUser);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setTwipsGeometry(*cmdSearch, 1680, 330, 375, 375);
    txtEmployee = new QLineEdit(fraSearchUser);
    txtEmployee->setObjectName(QStringLiteral("txtEmployee"));
    txtEmployee->setReadOnly(true);
    txtEmployee->setFocusPolicy(Qt::NoFocus);
    setTwipsGeometry(*txtEmployee, 2115, 330, 4260, 375);

    fraUserRights = new QGroupBox(QStringLiteral("2. Select User Rights"), this);
    fraUserRights->setObjectName(QStringLiteral("fraUserRights"));
    setTwipsGeometry(*fraUserRights, 120, 1530, 6495, 4140);
    chkSelectAll = new QCheckBox(QStringLiteral("Select &All"), fraUserRights);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    setTwipsGeometry(*chkSelectAll, 120, 285, 2000, 255);
    lstRights = new QListWidget(fraUserRights);
    lstRights->setObjectName(QStringLiteral("lstRights"));
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSize(9);
    lstRights->setFont(courier);
    lstRights->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstRights->setTextElideMode(Qt::ElideNone);
    setTwipsGeometry(*lstRights, 120, 600, 6255, 3420);

    fmeUsers = new QGroupBox(this);
    fmeUsers->setObjectName(QStringLiteral("fmeUsers"));
    fmeUsers->setAutoFillBackground(true); // covers the rights frame
    setTwipsGeometry(*fmeUsers, 120, 1530, 6495, 4140);
    grdUsers = new FlexGrid(fmeUsers);
    grdUsers->setObjectName(QStringLiteral("grdUsers"));
    setTwipsGeometry(*grdUsers, 60, 120, 6375, 3960);
    InitUserGrid(*grdUsers);
    fmeUsers->hide();

    cmdSave = button(this, "cmdSave", QStringLiteral("&Save"));
    setTwipsGeometry(*cmdSave, 4080, 5835, 1215, 420);
    cmdClose = button(this, "cmdClose", QStringLiteral("&Close"));
    setTwipsGeometry(*cmdClose, 5400, 5835, 1215, 420);

    swallowApostrophe(*this);
    onKeyPress(*txtEmployeeID, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            search();
        }
    });
    onKeyDown(*txtEmployeeID, [this](int& keyCode, int) {
        if (keyCode == vbKeyDown && !grdUsers->TextMatrix(1, 1).isEmpty() && fmeUsers->isVisible()) {
            keyCode = 0;
            grdUsers->setFocus();
        }
    });
    // A code typed over the chosen employee's is not that employee any more:
    // nothing may be saved under it until an employee is picked again.
    connect(txtEmployeeID, &QLineEdit::textEdited, this, [this] {
        txtEmployee->clear();
        fraUserRights->setEnabled(false);
        cmdSave->setEnabled(false);
    });
    connect(cmdSearch, &QToolButton::clicked, this, [this] { search(); });
    connect(grdUsers, &FlexGrid::DblClick, this, [this] { pickUser(); });
    connect(grdUsers, &FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            pickUser();
        }
    });
    connect(chkSelectAll, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < lstRights->count(); ++i)
            lstRights->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(twips(WidthTwips), twips(HeightTwips));

    try {
        LoadRightsList();
    } catch (const db::Error& e) {
        ShowErrorMessage(e);
    }
    fraUserRights->setEnabled(false);
    cmdSave->setEnabled(false);
    centreOnScreen(*this);
}

frmUserRights::~frmUserRights() = default;

QString frmUserRights::RightOfLine(const QString& line)
{
    return line.right(2).trimmed();
}

void frmUserRights::LoadRightsList()
{
    lstRights->clear();
    db::Recordset rs = sharedConnection().open(
        QStringLiteral("Select * From  STATION..tbNurseUserSettings Where Status = 'A'"));
    for (; !rs.eof(); rs.moveNext()) {
        auto* item = new QListWidgetItem(rs[QStringLiteral("Description")].text() + RightPadding +
                                         rs[QStringLiteral("ItemID")].text());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        lstRights->addItem(item);
    }
    rs.close();
}

void frmUserRights::search()
{
    fmeUsers->show();
    fmeUsers->raise();
    const bool found = SearchUsersFromWindow(*grdUsers, txtEmployeeID->text());
    fmeUsers->setEnabled(found);
    if (found)
        grdUsers->setFocus();
}

void frmUserRights::pickUser()
{
    if (!PickUser(*grdUsers, *txtEmployeeID, *txtEmployee))
        return;
    try {
        LoadUserRights();
    } catch (const db::Error& e) {
        ShowErrorMessage(e);
        // The list shown is not this employee's: saving it would overwrite theirs.
        fraUserRights->setEnabled(false);
        cmdSave->setEnabled(false);
        return;
    }
    fmeUsers->hide();
    fraUserRights->setEnabled(true);
    cmdSave->setEnabled(true);
}

void frmUserRights::LoadUserRights()
{
    // A new employee starts from an empty list, not from the ticks of the last one.
    {
        const QSignalBlocker blocker(chkSelectAll);
        chkSelectAll->setChecked(false);
    }
    for (int i = 0; i < lstRights->count(); ++i)
        lstRights->item(i)->setCheckState(Qt::Unchecked);

    db::Recordset rs = sharedConnection().open(
        QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ") +
        sql::quote(txtEmployeeID->text().trimmed()));
    const QString rights = rs.eof() ? QString() : rs[QStringLiteral("EmployeeRights")].text();
    rs.close();
    if (rights.size() < 2)
        return;
    const QStringList elements = rights.split(QLatin1Char('|'));
    for (qsizetype e = 1; e < elements.size(); ++e) {
        for (int i = 0; i < lstRights->count(); ++i) {
            if (RightOfLine(lstRights->item(i)->text()) == elements[e]) {
                lstRights->item(i)->setCheckState(Qt::Checked);
                break;
            }
        }
    }
}

void frmUserRights::cmdSave_Click()
{
    QString rights;
    for (int i = 0; i < lstRights->count(); ++i)
        if (lstRights->item(i)->checkState() == Qt::Checked)
            rights += QLatin1Char('|') + RightOfLine(lstRights->item(i)->text());
    const QString savedBy = Components.CurrentUser ? Components.CurrentUser->EmployeeCode() : QString();
    try {
        sharedConnection().execute(sql::call(QStringLiteral("STATION..spNurse_SaveUserRights"),
                                             {txtEmployeeID->text().trimmed(), rights, savedBy}));
    } catch (const db::Error& e) {
        ShowErrorMessage(e);
        return;
    }
    MsgBox(QStringLiteral("User rights successfully updated."), vbInformation,
           QStringLiteral("Notification"));
    accept();
}
