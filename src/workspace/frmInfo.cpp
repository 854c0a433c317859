#include "workspace/frmInfo.h"

#include "components/clsPatientSearch.h"
#include "controls/FlexGrid.h"
#include "controls/Modal.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "db/Text.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "workspace/WorkspaceState.h"
#include "workspace/frmSearch.h"

#include <QDateTime>
#include <QFrame>
#include <QLabel>

namespace {

QString cell(const FlexGrid& list, int row, int col)
{
    return row > 0 && row < list.Rows() && col < list.Cols() ? list.TextMatrix(row, col) : QString();
}

// The room of the admission shown, never that of another one: the patient
// search component's current admission when it is this one, else the stay's row.
QString roomOf(const QString& idNum)
{
    const QString id = idNum.trimmed();
    if (id.isEmpty())
        return QString();
    if (Components.PatientSearch && Components.PatientSearch->Admission.isLoaded() &&
        Components.PatientSearch->Admission.IDNumber.trimmed().compare(id, Qt::CaseInsensitive) == 0)
        return Components.PatientSearch->Admission.Room.RoomID;
    db::Recordset rs =
        sharedConnection().open(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = ") + sql::quote(id));
    const QString room = rs.eof() ? QString() : rs[QStringLiteral("RoomID")].trimmed();
    rs.close();
    return room;
}

} // namespace

frmInfo::frmInfo(const FlexGrid& list, int row, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Patient Information"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips(5280), twips(2940));

    auto* band = new QFrame(this);
    setBackColor(*band, 0x800000);
    setTwipsGeometry(*band, 0, 0, 5280, 600);
    lblPatient = new QLabel(band);
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    lblPatient->setAlignment(Qt::AlignCenter);
    QFont name(QStringLiteral("Courier New"));
    name.setPointSize(12);
    name.setBold(true);
    lblPatient->setFont(name);
    setForeColor(*lblPatient, 0xFFFF80);
    setTwipsGeometry(*lblPatient, 60, 120, 5160, 360);

    const char* captions[] = {"Hospital Number", "Admission Number", "Admission Date ", "Room Number"};
    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(captions[i]), this);
        setTwipsGeometry(*caption, 240, 780 + i * 500, 1800, 300);
        lblInfo[i] = new QLabel(this);
        lblInfo[i]->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
        lblInfo[i]->setFrameShape(QFrame::Panel);
        lblInfo[i]->setFrameShadow(QFrame::Sunken);
        setTwipsGeometry(*lblInfo[i], 2040, 750 + i * 500, 3000, 330);
    }

    lblInfo[0]->setText(cell(list, row, 1));
    lblInfo[1]->setText(cell(list, row, 2));
    lblPatient->setText(cell(list, row, 3));
    const QString admitted = cell(list, row, 4);
    const QDateTime when = db::text::parseDateTime(admitted.trimmed());
    lblInfo[2]->setText(when.isValid() ? formatDateTimeAmPm(when) : admitted);
    lblInfo[3]->setText(roomOf(lblInfo[1]->text()));
}

void ShowPatientInfo()
{
    frmSearch* list = frmSearch::Loaded();
    if (!list || !list->mshflexList)
        return;
    try {
        frmInfo window(*list->mshflexList, Workspace.InfoListRow);
        showModal(window);
    } catch (const std::exception& e) {
        ShowErrorMessage(e);
    }
}
