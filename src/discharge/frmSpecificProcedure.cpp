#include "discharge/frmSpecificProcedure.h"

#include "controls/FlexGrid.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "discharge/SpecificDescriptionParts.h"
#include "discharge/frmHBPSCaseRate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

frmSpecificProcedure::frmSpecificProcedure(frmHBPSCaseRate& order, QWidget* parent) : QDialog(parent), order_(order)
{
    setObjectName(QStringLiteral("frmSpecificProcedure"));
    setWindowTitle(QStringLiteral("Entry for ICD Description"));
    setFixedSize(twips(6600), twips(5400));
    buildDescriptionFrame(*this, 0xE08000);

    txtRVS = bandCode(*this, "RVS CODE : ", "txtRVS");
    auto* originalLabel = new QLabel(QStringLiteral("ORIGINAL RVS DESCRIPTION:"), this);
    setTwipsGeometry(*originalLabel, 240, 780, 6120, 255);
    txtOriginalProcedure = new QPlainTextEdit(this);
    txtOriginalProcedure->setObjectName(QStringLiteral("txtOriginalProcedure"));
    txtOriginalProcedure->setReadOnly(true);
    setBackColor(*txtOriginalProcedure, 0xFFFFC0);
    setTwipsGeometry(*txtOriginalProcedure, 240, 1050, 6120, 1080);
    auto* note = new QLabel(
        QStringLiteral("NOTE: Please use description above as your reference for the Final RVS Description."), this);
    note->setWordWrap(true);
    setForeColor(*note, 0xFF0000);
    setTwipsGeometry(*note, 240, 2190, 6120, 480);
    auto* finalLabel = new QLabel(QStringLiteral("FINAL RVS DESCRIPTION:"), this);
    setTwipsGeometry(*finalLabel, 240, 2730, 6120, 255);
    txtProcedure = new QPlainTextEdit(this);
    txtProcedure->setObjectName(QStringLiteral("txtProcedure"));
    setTwipsGeometry(*txtProcedure, 240, 3000, 6120, 1440);
    okCancelButtons(*this, cmdOk, cmdCancel, 4620, [this] { ok(); }, order_);
    upperCaseTyping(*txtProcedure);
}

void frmSpecificProcedure::ok()
{
    const QString text = txtProcedure->toPlainText();
    if (text.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the Final RVS Description."), vbInformation, QStringLiteral("Notification"));
        return;
    }
    FlexGrid& grid = *order_.mshflxICD;
    grid.setTextMatrix(grid.Row(), 3, text);
    accept();
}
