#include "charges/frmDoctorsFee.h"

#include "charges/CellNumbers.h"
#include "charges/ChargesStatements.h"
#include "components/Components.h"
#include "controls/ChildWindows.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/Modal.h"
#include "controls/Twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

frmDoctorsFee::frmDoctorsFee(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDoctorsFee"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(9.75);
    setFont(font);
    setFixedSize(twips(5625), twips(4320));

    lblDoctor = new QLabel(this);
    lblDoctor->setObjectName(QStringLiteral("lblDoctor"));
    lblDoctor->setStyleSheet(QStringLiteral("color: #800000;"));
    setTwipsGeometry(*lblDoctor, 600, 120, 4900, 375);

    mshFlexDoctorsFee = new FlexGrid(this);
    mshFlexDoctorsFee->setObjectName(QStringLiteral("mshFlexDoctorsFee"));
    setTwipsGeometry(*mshFlexDoctorsFee, 120, 600, 5355, 2400);
    mshFlexDoctorsFee->installEventFilter(this);
    connect(mshFlexDoctorsFee, &FlexGrid::DblClick, this, [this] { pick(); });

    fraMessage = new QGroupBox(QStringLiteral("Important Message"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    fraMessage->setFont(bold);
    fraMessage->setStyleSheet(QStringLiteral("QGroupBox { color: #004000; }"));
    setTwipsGeometry(*fraMessage, 120, 3060, 5355, 1080);
    lblMsg = new QLabel(QStringLiteral("Double click the list to select the professional fee of the doctor or Use the "
                                       "arrow keys Up/Down to choose then press Enter Key....."),
                        fraMessage);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->setFont(font);
    setTwipsGeometry(*lblMsg, 120, 270, 5100, 780);

    reportErrors([this] { LoadDoctorFees(); });
}

frmDoctorsFee::~frmDoctorsFee() = default;

bool frmDoctorsFee::SearchRecord()
{
    return HasDoctorFee(sharedConnection(), DoctorCode);
}

bool frmDoctorsFee::ShowPicker(QWidget* parent)
{
    frmDoctorsFee dialog(parent ? parent : hostWindow());
    return showModal(dialog) == QDialog::Accepted;
}

void frmDoctorsFee::LoadDoctorFees()
{
    FlexGrid& g = *mshFlexDoctorsFee;
    g.Clear();
    g.setCols(3);
    g.setRows(2);
    g.setColWidth(0, 0);
    g.setColWidth(1, 4000);
    g.setColWidth(2, 1000);
    lblDoctor->setText(QStringLiteral("List of Professional Fees of ") + DoctorName);
    const auto fees = DoctorFees(sharedConnection(), DoctorCode);
    g.setTextMatrix(0, 1, QStringLiteral("Description"));
    g.setTextMatrix(0, 2, QStringLiteral("Amount"));
    if (fees.empty()) {
        g.setEnabled(false);
        return;
    }
    g.setRows(int(fees.size()) + 1);
    for (size_t i = 0; i < fees.size(); ++i) {
        g.setTextMatrix(int(i) + 1, 1, fees[i].first);
        g.setTextMatrix(int(i) + 1, 2, fees[i].second);
    }
    g.setEnabled(true);
    g.setRow(1);
    g.setCol(1);
}

void frmDoctorsFee::pick()
{
    const FlexGrid& g = *mshFlexDoctorsFee;
    if (!g.isEnabled() || g.Row() < 1)
        return;
    SelectedDoctorFee = cellNumber(g.TextMatrix(g.Row(), 2));
    accept();
}

void frmDoctorsFee::reject()
{
    // A fee must be picked; only an empty list lets the nurse out.
    if (!mshFlexDoctorsFee->isEnabled())
        QDialog::reject();
}

bool frmDoctorsFee::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mshFlexDoctorsFee && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            pick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
