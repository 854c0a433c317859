#include "shell/frmUser.h"

#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/Twips.h"
#include "shell/dialogparts.h"
#include "shell/globals.h"
#include "shell/usersearch.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int WidthTwips = 6735;
constexpr int HeightTwips = 5835;

} // namespace

frmUser::frmUser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("List Of Users"));
    setModal(true);

    lblHeading = headingBand(this, QStringLiteral("List Of Users"), WidthTwips);

    txtEmployeeID = new QLineEdit(this);
    txtEmployeeID->setObjectName(QStringLiteral("txtEmployeeID"));
    setTwipsGeometry(*txtEmployeeID, 240, 675, 1500, 375);
    cmdSearch = new QToolButton(this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    cmdSearch->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setTwipsGeometry(*cmdSearch, 1800, 675, 375, 375);
    txtEmployee = new QLineEdit(this);
    txtEmployee->setObjectName(QStringLiteral("txtEmployee"));
    txtEmployee->setReadOnly(true);
    txtEmployee->setFocusPolicy(Qt::NoFocus);
    setTwipsGeometry(*txtEmployee, 2235, 675, 4260, 375);

    fmeUsers = new QGroupBox(this);
    fmeUsers->setObjectName(QStringLiteral("fmeUsers"));
    setTwipsGeometry(*fmeUsers, 120, 1155, 6495, 4020);
    grdUsers = new FlexGrid(fmeUsers);
    grdUsers->setObjectName(QStringLiteral("grdUsers"));
    setTwipsGeometry(*grdUsers, 60, 120, 6375, 3840);
    InitUserGrid(*grdUsers);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    setTwipsGeometry(*cmdClose, 5400, 5265, 1215, 420);

    swallowApostrophe(*this);
    onKeyPress(*txtEmployeeID, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            search();
        }
    });
    connect(cmdSearch, &QToolButton::clicked, this, [this] { search(); });
    connect(grdUsers, &FlexGrid::DblClick, this, [this] { pickUser(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(twips(WidthTwips), twips(HeightTwips));

    txtEmployeeID->clear();
    txtEmployee->clear();
    Shell.PickedEmployeeCode.clear();
    Shell.PickedEmployeeName.clear();
    centreOnScreen(*this);
}

frmUser::~frmUser() = default;

void frmUser::search()
{
    if (SearchUsersFromWindow(*grdUsers, txtEmployeeID->text()))
        grdUsers->setFocus();
}

void frmUser::pickUser()
{
    if (!PickUser(*grdUsers, *txtEmployeeID, *txtEmployee))
        return;
    Shell.PickedEmployeeCode = grdUsers->TextMatrix(grdUsers->Row(), 1);
    Shell.PickedEmployeeName = grdUsers->TextMatrix(grdUsers->Row(), 2);
    accept();
}
