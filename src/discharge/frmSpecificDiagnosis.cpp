#include "discharge/frmSpecificDiagnosis.h"

#include "controls/FlexGrid.h"
#include "controls/KeyFilters.h"
#include "controls/MsgBox.h"
#include "controls/Twips.h"
#include "controls/VbColor.h"
#include "discharge/CaseRateLookups.h"
#include "discharge/SpecificDescriptionParts.h"
#include "discharge/frmHBPSCaseRate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

frmSpecificDiagnosis::frmSpecificDiagnosis(frmHBPSCaseRate& order, QWidget* parent) : QDialog(parent), order_(order)
{
    setObjectName(QStringLiteral("frmSpecificDiagnosis"));
    setWindowTitle(QStringLiteral("Entry for ICD Description"));
    setFixedSize(twips(6600), twips(6360));
    buildDescriptionFrame(*this, 0xE05000);

    txtICD = bandCode(*this, "ICD CODE : ", "txtICD");
    auto* listLabel = new QLabel(QStringLiteral("LIST OF POSSIBLE DESCRIPTIONS FOR FINAL DIAGNOSIS:"), this);
    setTwipsGeometry(*listLabel, 240, 780, 6120, 255);
    flxDiagnoses = new FlexGrid(this);
    flxDiagnoses->setObjectName(QStringLiteral("flxDiagnoses"));
    setTwipsGeometry(*flxDiagnoses, 240, 1050, 6120, 2160);
    flxDiagnoses->setFixedCols(0);
    flxDiagnoses->setCols(1);
    flxDiagnoses->setRows(2);
    flxDiagnoses->setColWidth(0, toTwips(flxDiagnoses->viewport()->width()));
    flxDiagnoses->setTextMatrix(0, 0, QStringLiteral("Description"));
    auto* hint = new QLabel(QStringLiteral("Double-click the selected item."), this);
    setTwipsGeometry(*hint, 240, 3240, 3000, 255);
    setForeColor(*hint, 0x800000);
    auto* note = new QLabel(QStringLiteral("Note: You may edit description using the text box below."), this);
    setTwipsGeometry(*note, 240, 3480, 6120, 255);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    setTwipsGeometry(*line, 240, 3780, 6120, 30);
    auto* finalLabel = new QLabel(QStringLiteral("FINAL DIAGNOSIS:"), this);
    setTwipsGeometry(*finalLabel, 240, 3870, 3000, 255);
    txtFinal = new QPlainTextEdit(this);
    txtFinal->setObjectName(QStringLiteral("txtFinal"));
    setTwipsGeometry(*txtFinal, 240, 4140, 6120, 1320);
    setFinalEnabled(false);
    okCancelButtons(*this, cmdOk, cmdCancel, 5580, [this] { ok(); }, order_);
    upperCaseTyping(*txtFinal);

    connect(flxDiagnoses, &FlexGrid::DblClick, this, [this] {
        txtFinal->setPlainText(flxDiagnoses->TextMatrix(flxDiagnoses->Row(), 0));
        setFinalEnabled(true);
    });
}

void frmSpecificDiagnosis::setFinalEnabled(bool enabled)
{
    txtFinal->setEnabled(enabled);
    setBackColor(*txtFinal, enabled ? 0xFFFFFF : 0xC0C0C0);
}

void frmSpecificDiagnosis::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setFinalEnabled(!txtFinal->toPlainText().isEmpty());
}

void frmSpecificDiagnosis::SplitDiagnosis(const QString& description, const QString& icdCode)
{
    LoadSubDescriptions(*flxDiagnoses, description, icdCode, 0);
}

void frmSpecificDiagnosis::SetDiagnosis(const QString& description)
{
    flxDiagnoses->AddItem(description.trimmed());
    flxDiagnoses->RemoveItem(1);
}

void frmSpecificDiagnosis::ok()
{
    const QString text = txtFinal->toPlainText();
    if (text.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please provide description of final diagnosis."), vbInformation,
               QStringLiteral("Notification"));
        return;
    }
    FlexGrid& grid = *order_.mshflxICD;
    const int row = grid.Row();
    if (grid.TextMatrix(row, 2).isEmpty())
        grid.setTextMatrix(row, 3, text);
    grid.setTextMatrix(row, 0, text);
    accept();
}
