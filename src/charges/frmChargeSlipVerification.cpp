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

#include <algorithm>

namespace {

// What the number box takes from the keys.
constexpr int kTypedLength = 8;

// Whether the leading number of a text carries an exponent ("1e9", "2.5E+3"),
// which reading it as a number would take in.
bool writtenWithExponent(const QString& text)
{
    const auto digitAt = [&text](qsizetype i) { return i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype i = 0;
    while (digitAt(i))
        ++i;
    if (i < text.size() && text[i] == u'.')
        do
            ++i;
        while (digitAt(i));
    if (i >= text.size() || (text[i] != u'e' && text[i] != u'E'))
        return false;
    ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    return digitAt(i);
}

} // namespace

frmChargeSlipVerification::frmChargeSlipVerification(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmChargeSlipVerification"));
    lblHeading = smallDialogFrame(*this, QStringLiteral("Charge Slip Sequence Number"), 4800, 2580, 4380);
    imgLegend = findChild<QToolButton*>(QStringLiteral("imgLegend"));
    imgSearch = new QToolButton(this);
    imgSearch->setObjectName(QStringLiteral("imgSearch"));
    imgSearch->hide();

    fieldCaption(*this, "Charge Slip #", 660);
    txtChargeSlip = entryBox(*this, "txtChargeSlip", 1740, 660, 1500);
    txtChargeSlip->setMaxLength(kTypedLength);
    // A number shown past the typed length (skipped on to 100000000, or read
    // so) shows whole; once edited, the box takes no more than it holds.
    connect(txtChargeSlip, &QLineEdit::textEdited, this, [this](const QString& text) {
        txtChargeSlip->setMaxLength(std::max(kTypedLength, int(text.size())));
    });
    fieldCaption(*this, "Nurse Station", 1080);
    lblStation[0] = readOnlyField(*this, "lblStation_0", 1740, 1080, 780);
    lblStation[1] = readOnlyField(*this, "lblStation_1", 2580, 1080, 2000);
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
        showNumber(rs[QStringLiteral("Chargeslip")].text().trimmed());
    lblStation[0]->setText(Shell.StationCode);
    lblStation[1]->setText(Shell.StationName);
    imgSearch->setEnabled(Components.CurrentUser && Components.CurrentUser->Station() == QLatin1String("ALL"));
    txtChargeSlip->setFocus();
}

bool frmChargeSlipVerification::VerifyAndStoreNextSlipNumber()
{
    db::Connection& conn = sharedConnection();
    // The counter holds whole numbers: "12.5" or "12/5" stands for slip 12, and
    // that is the number tested, stored and shown. Pasted text that is no
    // number at all would set the counter to 0; one written with an exponent
    // ("1e9", "9e18") is no slip number either, and most would not fit the
    // counter column.
    const QString typed = txtChargeSlip->text().trimmed();
    const auto notDigit = [](QChar c) { return c < u'0' || c > u'9'; };
    if ((!typed.isEmpty() && notDigit(typed.front())) || writtenWithExponent(typed)) {
        MsgBox(QStringLiteral("Please enter the charge slip number in digits."), vbInformation,
               QStringLiteral("Message"));
        return false;
    }
    if (!db::text::fitsIntColumn(cellNumber(typed))) { // the box takes 8 digits: a longer text set from outside
        MsgBox(QStringLiteral("The charge slip number is too large. Please enter a number below 2147483648."),
               vbInformation, QStringLiteral("Message"));
        return false;
    }
    if (std::any_of(typed.begin(), typed.end(), notDigit))
        showNumber(QString::number(qint64(cellNumber(typed))));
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
        showNumber(rs[QStringLiteral("Chargeslip")].text().trimmed());
        rs.close();
    }
    conn.execute(QStringLiteral("Update Station..tbCCUChargeSlip Set ChargeSlip =")
                 + plainNumber(cellNumber(txtChargeSlip->text().trimmed())) + QStringLiteral(";"));
    MsgBox(QStringLiteral("Available Charge Slip Number : ") + txtChargeSlip->text().trimmed(), vbInformation,
           QStringLiteral("Message"));
    return true;
}

void frmChargeSlipVerification::showNumber(const QString& number)
{
    txtChargeSlip->setMaxLength(std::max(kTypedLength, int(number.size())));
    txtChargeSlip->setText(number);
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
