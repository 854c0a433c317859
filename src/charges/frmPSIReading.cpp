#include "charges/frmPSIReading.h"

#include "charges/CaptionButton.h"
#include "charges/CellNumbers.h"
#include "charges/ChargesState.h"
#include "charges/ChargesStatements.h"
#include "components/Components.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "shell/globals.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

const QString kNotification = QStringLiteral("Notification");

// A reading too long for a double counts as the largest one, as a long
// reading does: its consumption is held at the counter's largest value.
double reading(const QLineEdit* box)
{
    return std::min(cellNumber(box->text()), std::numeric_limits<double>::max());
}

void invalid(const char* text)
{
    MsgBox(QString::fromLatin1(text), vbCritical, kNotification);
}

} // namespace

frmPSIReading::frmPSIReading(FlexGrid* grid, int selectedRow, const QString& code, const QString& description,
                             QWidget* parent)
    : QDialog(parent), Grid(grid), SelectedRow(selectedRow), Code(code), Description(description)
{
    setObjectName(QStringLiteral("frmPSIReading"));
    lblHeading = smallDialogFrame(*this, QStringLiteral("OXYGEN PSI READING"), 5280, 3600, 4860);
    imgLegend = findChild<QToolButton*>(QStringLiteral("imgLegend"));

    fieldCaption(*this, "Code", 600);
    lblCode = readOnlyField(*this, "lblCode", 1800, 600, 3240);
    fieldCaption(*this, "Description", 960);
    lblDescription = readOnlyField(*this, "lblDescription", 1800, 960, 3240);
    fieldCaption(*this, "Tank #", 1380);
    txtTank = entryBox(*this, "txtTank", 1800, 1380, 1500);
    fieldCaption(*this, "Initial Reading", 1740);
    txtInitialReading = entryBox(*this, "txtInitialReading", 1800, 1740, 1500);
    fieldCaption(*this, "Last Reading", 2100);
    txtLastReading = entryBox(*this, "txtLastReading", 1800, 2100, 1500);
    for (QLineEdit* b : {txtTank, txtInitialReading, txtLastReading})
        b->setAlignment(Qt::AlignRight);
    fieldCaption(*this, "Qty. Consumed", 2460);
    lblConsumed = readOnlyField(*this, "lblConsumed", 1800, 2460, 1500);
    lblConsumed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const char* captions[] = {"Close", "Save"};
    for (int i = 0; i < 2; ++i) {
        lblExit[i] = new CaptionButton(QString::fromLatin1(captions[i]), this);
        lblExit[i]->setObjectName(QStringLiteral("lblExit_%1").arg(i));
        setTwipsGeometry(*lblExit[i], i == 1 ? 2160 : 3720, 2940, 1320, 420);
        connect(lblExit[i], &CaptionButton::clicked, this, [this, i] { reportErrors([this, i] { lblExit_Click(i); }); });
    }

    setTabOrder(txtTank, txtInitialReading);
    setTabOrder(txtInitialReading, txtLastReading);
    for (QLineEdit* b : {txtTank, txtInitialReading, txtLastReading}) {
        onKeyPress(*b, [](int& keyAscii) {
            if (keyAscii != vbKeyReturn)
                keyAscii = numericKeyOnly(keyAscii);
        });
    }
    onKeyDown(*txtTank, [this](int& keyCode, int) {
        if (keyCode == vbKeyReturn) {
            keyCode = 0;
            reportErrors([this] { LookupTank(); });
        }
    });
    onKeyDown(*txtInitialReading, [this](int& keyCode, int) {
        if (keyCode == vbKeyReturn) {
            keyCode = 0;
            initialReadingEnter();
        }
    });
    onKeyDown(*txtLastReading, [this](int& keyCode, int) {
        if (keyCode == vbKeyReturn) {
            keyCode = 0;
            lastReadingEnter();
        }
    });
    // The last box hands the focus back to the tank box.
    onKeyDown(*this, [this](int& keyCode, int shift) {
        if (keyCode == vbKeyTab && shift == 0 && txtLastReading->hasFocus()) {
            keyCode = 0;
            txtTank->setFocus();
        }
    });
    swallowApostrophe(*this);
    Form_Load();
}

frmPSIReading::~frmPSIReading() = default;

void frmPSIReading::Form_Load()
{
    lblCode->setText(QStringLiteral(" ") + Code);
    lblDescription->setText(QStringLiteral(" ") + Description);
    lblConsumed->clear();
    for (QLineEdit* b : {txtInitialReading, txtLastReading}) {
        b->clear();
        b->setReadOnly(true);
    }
    txtTank->clear();
    txtTank->setReadOnly(false);
    txtTank->setFocus();
}

void frmPSIReading::unlockReadings()
{
    for (QLineEdit* b : {txtInitialReading, txtLastReading}) {
        b->setEnabled(true);
        b->setReadOnly(false);
    }
}

void frmPSIReading::focusAndSelect(QLineEdit* box)
{
    box->setFocus();
    box->selectAll();
}

void frmPSIReading::LookupTank()
{
    txtInitialReading->clear();
    txtLastReading->clear();
    lblConsumed->clear();
    if (txtTank->text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter Tank #."), vbInformation, kNotification);
        return;
    }
    const bool siteQVR = Shell.SiteCode.trimmed().compare(QLatin1String("QVR"), Qt::CaseInsensitive) == 0;
    const auto found = LatestTankReading(sharedConnection(), Code, txtTank->text(), siteQVR);
    if (!found || found->initialR - found->lastR < 0) {
        unlockReadings();
        txtInitialReading->setFocus();
        return;
    }
    if (found->lastR <= 0) {
        if (siteQVR) {
            MsgBox(QStringLiteral("This Tank # is already consumed. Please enter a new Tank #."), vbInformation,
                   kNotification);
            txtTank->clear();
            txtInitialReading->setEnabled(false);
            txtLastReading->setEnabled(false);
            return;
        }
        unlockReadings();
        txtInitialReading->setFocus();
        return;
    }
    if (siteQVR && found->itemId != Code) {
        MsgBox(QStringLiteral("This tank number is for ") + found->itemName
                   + QStringLiteral(". Please make sure the right tank is entered and the corresponding measurement is "
                                    "correct."),
               vbInformation, kNotification);
        return;
    }
    txtInitialReading->setText(plainNumber(found->lastR));
    txtInitialReading->setReadOnly(true);
    txtInitialReading->setEnabled(false);
    txtTank->setText(found->tankNum);
    txtLastReading->setEnabled(true);
    txtLastReading->setReadOnly(false);
    txtLastReading->setFocus();
}

void frmPSIReading::initialReadingEnter()
{
    if (reading(txtInitialReading) <= 0) {
        invalid("INVALID Initial Reading! It should be > 0");
        return;
    }
    if (reading(txtLastReading) > reading(txtInitialReading)) {
        invalid("INVALID Initial Reading! It should be > Last Reading");
        focusAndSelect(txtInitialReading);
        return;
    }
    txtLastReading->setFocus();
}

void frmPSIReading::lastReadingEnter()
{
    if (reading(txtLastReading) < 0) {
        invalid("INVALID Last Reading! It should be >= 0");
        return;
    }
    if (reading(txtInitialReading) > reading(txtLastReading)) {
        lblConsumed->setText(plainNumber(reading(txtInitialReading) - reading(txtLastReading)));
        txtTank->setFocus();
        return;
    }
    invalid("INVALID Last Reading! It should be < Initial Reading");
    focusAndSelect(txtLastReading);
}

bool frmPSIReading::ValidateInitialReading()
{
    if (reading(txtInitialReading) <= 0) {
        invalid("INVALID Initial Reading! It should be greater than zero(0)");
        return false;
    }
    if (reading(txtLastReading) > reading(txtInitialReading)) {
        invalid("INVALID Initial Reading! It should be greater than the Last Reading");
        return false;
    }
    return true;
}

bool frmPSIReading::ValidateLastReading()
{
    if (txtLastReading->text().isEmpty() || reading(txtLastReading) < 0) {
        invalid("INVALID Last Reading! It should be zero or equal to zero(0).");
        return false;
    }
    if (reading(txtInitialReading) <= reading(txtLastReading)) {
        invalid("INVALID Last Reading! It should be less than the Initial Reading");
        return false;
    }
    lblConsumed->setText(plainNumber(reading(txtInitialReading) - reading(txtLastReading)));
    return true;
}

void frmPSIReading::lblExit_Click(int index)
{
    if (index == 1) {
        if (!ValidateInitialReading()) {
            focusAndSelect(txtInitialReading);
            return;
        }
        if (!ValidateLastReading()) {
            focusAndSelect(txtLastReading);
            return;
        }
        if (Grid) {
            Grid->setTextMatrix(SelectedRow, 12, txtInitialReading->text());
            Grid->setTextMatrix(SelectedRow, 13, txtLastReading->text());
            Grid->setTextMatrix(SelectedRow, 14, txtTank->text());
        }
        // Halves go to the even neighbour; a consumption beyond the counter's
        // range is held at its largest value.
        const double consumed = std::nearbyint(cellNumber(lblConsumed->text().trimmed()));
        Charges.PSIConsumed = consumed >= double(INT_MAX) ? INT_MAX : int(consumed);
        accept();
        return;
    }
    if (Grid) {
        Grid->setTextMatrix(SelectedRow, 11, QStringLiteral("0"));
        for (int c = 12; c <= 14; ++c)
            Grid->setTextMatrix(SelectedRow, c, QString());
    }
    Charges.PSIConsumed = 0;
    reject();
}

void frmPSIReading::imgLegend_Click()
{
    imgLegend->click();
}
