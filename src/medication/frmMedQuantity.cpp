#include "medication/frmMedQuantity.h"

#include "components/Components.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "db/Field.h"
#include "db/Recordset.h"
#include "db/Text.h"
#include "medication/MedicationNumbers.h"
#include "medication/frmAdministeredMeds.h"
#include "shell/modGlobals.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr quint32 OpenBox = 0xFFFFC0;
constexpr quint32 LockedBox = 0xE0E0E0;
const QString Notification = QStringLiteral("Notification");

void lockBox(QLineEdit& box, bool locked)
{
    box.setReadOnly(locked);
    setBackColor(box, locked ? LockedBox : OpenBox);
}

bool refuse(const QString& message, QLineEdit& box)
{
    MsgBox(message, vbInformation, Notification);
    box.setFocus();
    return false;
}

} // namespace

frmMedQuantity::frmMedQuantity(frmAdministeredMeds& owner) : QDialog(&owner), owner_(owner)
{
    setObjectName(QStringLiteral("frmMedQuantity"));
    setWindowTitle(QStringLiteral("Medicine - Advanced Quantity Entry"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips(5700), twips(5000));

    const auto caption = [this](const char* name, const QString& text, int left, int top, QWidget* parent) {
        auto* l = new QLabel(text, parent ? parent : this);
        l->setObjectName(QString::fromLatin1(name));
        setTwipsGeometry(*l, left, top, 2100, 285);
        return l;
    };
    caption("lblCaption_0", QStringLiteral("Medicine:"), 120, 180, nullptr);
    caption("lblCaption_1", QStringLiteral("Qty. Posted:"), 120, 600, nullptr);
    lblMedicine = new QLabel(this);
    lblMedicine->setObjectName(QStringLiteral("lblMedicine"));
    setTwipsGeometry(*lblMedicine, 1500, 150, 4050, 315);
    lblPosted = new QLabel(this);
    lblPosted->setObjectName(QStringLiteral("lblPosted"));
    setTwipsGeometry(*lblPosted, 1500, 570, 1200, 315);
    for (QLabel* l : {lblMedicine, lblPosted})
        l->setFrameShape(QFrame::Box);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraAmounts"));
    setTwipsGeometry(*frame, 120, 1000, 5430, 3000);
    const char* names[] = {"txtUnit", "txtAmtPosted", "txtCurrentAmt", "txtAmtAdministered"};
    const QString captions[] = {QStringLiteral("Unit of Measure:"), QStringLiteral("Posted Amount:"),
                                QStringLiteral("Current Amount.:"), QStringLiteral("Amount Administered:")};
    QLineEdit** boxes[] = {&txtUnit, &txtAmtPosted, &txtCurrentAmt, &txtAmtAdministered};
    QFont big = font();
    big.setPointSizeF(12);
    big.setBold(true);
    for (int i = 0; i < 4; ++i) {
        caption(QStringLiteral("lblAmount_%1").arg(i).toLatin1().constData(), captions[i], 120, 300 + i * 650, frame);
        auto* box = new QLineEdit(frame);
        box->setObjectName(QString::fromLatin1(names[i]));
        box->setFont(big);
        setTwipsGeometry(*box, 2400, 200 + i * 650, 2850, 480);
        lockBox(*box, false);
        *boxes[i] = box;
        if (i > 0)
            onKeyPress(*box, [](int& key) {
                if (key != vbKeyReturn)
                    NumberKeyFilter(key);
            });
    }
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    setTwipsGeometry(*cmdSave, 2700, 4230, 1300, 450);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    setTwipsGeometry(*cmdClose, 4200, 4230, 1300, 450);
    for (QPushButton* b : {cmdSave, cmdClose})
        b->setAutoDefault(false);

    connect(txtAmtPosted, &QLineEdit::textChanged, txtAmtAdministered, &QLineEdit::clear);
    connect(txtCurrentAmt, &QLineEdit::textChanged, txtAmtAdministered, &QLineEdit::clear);
    connect(txtAmtAdministered, &QLineEdit::textChanged, this, &frmMedQuantity::amountAdministeredChanged);
    connect(cmdSave, &QPushButton::clicked, this, &frmMedQuantity::save);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Centred on the window that opened it.
    move(owner.geometry().center() - rect().center());
}

void frmMedQuantity::setDrugName(const QString& drugName)
{
    DrugName = drugName;
    lblMedicine->setText(drugName);
    LoadLastAdvanceEntry();
}

void frmMedQuantity::setQtyPosted(int quantity)
{
    QtyPosted = quantity;
    lblPosted->setText(QString::number(quantity));
}

void frmMedQuantity::LoadLastAdvanceEntry()
{
    db::Recordset rs = readLastAdvanceEntry(sharedConnection(), IDNum, DrugID);
    const bool found = !rs.eof();
    for (QLineEdit* box : {txtUnit, txtAmtPosted, txtCurrentAmt})
        lockBox(*box, found);
    if (!found) {
        txtUnit->clear();
        txtAmtPosted->clear();
        txtCurrentAmt->clear();
        return;
    }
    const db::Field current = rs[QStringLiteral("CurrentAmount")];
    const db::Field given = rs[QStringLiteral("AmountAdministered")];
    txtUnit->setText(rs[QStringLiteral("Unit")].text());
    txtCurrentAmt->setText(current.isNull() || given.isNull()
                               ? QString()
                               : db::text::displayNumber(current.toDouble() - given.toDouble()));
    txtAmtPosted->setText(rs[QStringLiteral("PostedAmount")].text());
}

void frmMedQuantity::amountAdministeredChanged()
{
    if (txtAmtAdministered->text().isEmpty())
        return;
    if (number(txtCurrentAmt->text()) < number(txtAmtAdministered->text())) {
        MsgBox(QStringLiteral("Amount administered must not be greater than current amount."), vbInformation,
               Notification);
        txtAmtAdministered->clear();
    }
}

void frmMedQuantity::save()
{
    if (txtUnit->text().trimmed().isEmpty())
        return void(refuse(QStringLiteral("Please enter unit."), *txtUnit));
    if (txtCurrentAmt->text().trimmed().isEmpty())
        return void(refuse(QStringLiteral("Please enter current amount."), *txtCurrentAmt));
    if (txtAmtAdministered->text().trimmed().isEmpty())
        return void(refuse(QStringLiteral("Please enter amount administered."), *txtAmtAdministered));
    // The amounts are stored as numbers and the conversion divides by the
    // current amount: a fraction such as "1/2" or a used-up 0 cannot stand.
    const std::optional<double> current = plainQuantity(txtCurrentAmt->text());
    const std::optional<double> given = plainQuantity(txtAmtAdministered->text());
    if (!current || !given || (!txtAmtPosted->text().trimmed().isEmpty() && !plainQuantity(txtAmtPosted->text())))
        return void(refuse(QStringLiteral("Please enter the amounts as numbers."), *txtCurrentAmt));
    if (*current == 0)
        return void(refuse(QStringLiteral("The current amount is used up. Nothing more can be administered."),
                           *txtCurrentAmt));
    // The amounts are kept in columns of the quantities' size: one beyond them
    // would fail only at the administration's save, after the nurse confirmed.
    for (QLineEdit* box : {txtAmtPosted, txtCurrentAmt, txtAmtAdministered}) {
        if (!db::text::fitsQuantityColumn(plainQuantity(box->text()).value_or(0)))
            return void(refuse(QStringLiteral("The amount is too large. An amount must be less than 100000000000000."),
                               *box));
    }

    owner_.AdvanceQtyQuery = PendingAdvance{IDNum,
                                            DrugID,
                                            DrugName,
                                            txtUnit->text(),
                                            txtAmtPosted->text(),
                                            txtCurrentAmt->text(),
                                            txtAmtAdministered->text()};
    const double quantity =
        *given / *current * (number(owner_.lblMed[6]->text()) - number(owner_.lblMed[7]->text()));
    owner_.setQuantityLocked(true);
    owner_.txtQuantity->setText(db::text::displayNumber(quantity));
    owner_.lblEquivalent->clear();
    owner_.lblEquivalent->setText(QStringLiteral("= ") + txtAmtAdministered->text() + QLatin1Char(' ') +
                                  txtUnit->text());
    accept();
}
