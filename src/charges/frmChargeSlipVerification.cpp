#include "charges/frmChargeSlipVerification.h"

#include "charges/CaptionButton.h"
#include "charges/CellNumbers.h"
#include "components/Components.h"
#include "components/clsCurrentuser.h"
#include "controls/ErrorBox.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "shell/globals.h"
#include "shell/pricing.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

frmChargeSlipVerification::frmChargeSlipVerification(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChargeSlipVerification"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("frmChargeSlipVerification { border: 2px outset #7F9DB9; }"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    setFont(font);
    setFixedSize(twips(4800), twips(2580));

    lblHeading = new QLabel(QStringLiteral("Charge Slip Sequence Number"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    QFont heading = font;
    heading.setPointSize(11);
    heading.setBold(true);
    lblHeading->setFont(heading);
    setTwipsGeometry(*lblHeading, 240, 120, 4000, 375);

    imgLegend = new QToolButton(this);
    imgLegend->setObjectName(QStringLiteral("imgLegend"));
    imgLegend->setText(QStringLiteral("X"));
    imgLegend->setToolTip(QStringLiteral("Exit"));
    imgLegend->setAutoRaise(true);
    setTwipsGeometry(*imgLegend, 4380, 60, 360, 360);
    connect(imgLegend, &QToolButton::clicked, this, &QDialog::reject);
    imgSearch = new QToolButton(this);
    imgSearch->setObjectName(QStringLiteral("imgSearch"));
    imgSearch->hide();

    auto* slipLabel = new QLabel(QStringLiteral("Charge Slip #"), this);
    setTwipsGeometry(*slipLabel, 240, 660, 1400, 315);
    txtChargeSlip = new QLineEdit(this);
    txtChargeSlip->setObjectName(QStringLiteral("txtChargeSlip"));
    txtChargeSlip->setMaxLength(8);
    setTwipsGeometry(*txtChargeSlip, 1740, 660, 1500, 315);
    auto* stationLabel = new QLabel(QStringLiteral("Nurse Station"), this);
    setTwipsGeometry(*stationLabel, 240, 1080, 1400, 315);
    for (int i = 0; i < 2; ++i) {
        lblStation[i] = new QLabel(this);
        lblStation[i]->setObjectName(QStringLiteral("lblStation_%1").arg(i));
        lblStation[i]->setFrameShape(QFrame::Panel);
        lblStation[i]->setFrameShadow(QFrame::Sunken);
        setTwipsGeometry(*lblStation[i], i == 0 ? 1740 : 2580, 1080, i == 0 ? 780 : 2000, 315);
    }
    const char* captions[] = {"Close", "Save"};
    for (int i = 0; i < 2; ++i) {
        lblExit[i] = new CaptionButton(QString::fromLatin1(captions[i]), this);
        lblExit[i]->setObjectName(QStringLiteral("lblExit_%1").arg(i));
        setTwipsGeometry(*lblExit[i], i == 1 ? 1500 : 3060, 1860, 1320, 420);
        connect(lblExit[i], &CaptionButton::clicked, this, [this, i] { reportErrors([this, i] { lblExit_Click(i); }); });
    }
    onKeyPress(*txtChargeSlip, [this](int& keyAscii) {
        if (keyAscii == 0 || numericKeyOnly(keyAscii) != 0)
            return;
        keyAscii = 0;
        reportErrors([this] { VerifyAndStoreNextSlipNumber(); });
    });
    swallowApostrophe(*this);
}

frmChargeSlipVerification::~frmChargeSlipVerification() = default;

void frmChargeSlipVerification::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    reportErrors([this] { Form_Activate(); });
}

void frmChargeSlipVerification::Form_Activate()
{
    db::Recordset rs = sharedConnection().open(QStringLiteral("Select * from STATION..tbCCUChargeSlip "));
    if (!rs.eof())
        txtChargeSlip->setText(rs[QStringLiteral("Chargeslip")].text().trimmed());
    lblStation[0]->setText(Shell.StationCode);
    lblStation[1]->setText(Shell.StationName);
    imgSearch->setEnabled(Components.CurrentUser && Components.CurrentUser->Station() == QLatin1String("ALL"));
    txtChargeSlip->setFocus();
}

bool frmChargeSlipVerification::VerifyAndStoreNextSlipNumber()
{
    db::Connection& conn = sharedConnection();
    while (IsReferenceUsed(QStringLiteral("C") + txtChargeSlip->text().trimmed() + QStringLiteral("A"))) {
        db::Recordset rs = conn.openForUpdate(QStringLiteral("Select * from STATION..tbCCUChargeSlip "));
        if (rs.eof()) {
            // Nothing to advance: the used number could never be passed.
            MsgBox(QStringLiteral("No chargeslip sequence number set for CCU."), vbInformation,
                   QStringLiteral("Notification"));
            return false;
        }
        rs.setValue(QStringLiteral("Chargeslip"), qint64(cellNumber(txtChargeSlip->text())) + 1);
        rs.update();
        txtChargeSlip->setText(rs[QStringLiteral("Chargeslip")].text().trimmed());
        rs.close();
    }
    conn.execute(QStringLiteral("Update Station..tbCCUChargeSlip Set ChargeSlip =")
                 + plainNumber(cellNumber(txtChargeSlip->text().trimmed())) + QStringLiteral(";"));
    MsgBox(QStringLiteral("Available Charge Slip Number : ") + txtChargeSlip->text().trimmed(), vbInformation,
           QStringLiteral("Message"));
    return true;
}

void frmChargeSlipVerification::lblExit_Click(int index)
{
    if (index == 1 && !VerifyAndStoreNextSlipNumber())
        return;
    if (index == 1)
        accept();
    else
        reject();
}
