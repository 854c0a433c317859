#include "discharge/frmClaimBillSLip.h"

#include "components/Components.h"
#include "components/ReportEngine.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/Twips.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "discharge/DischargeStatements.h"
#include "shell/actinguser.h"
#include "shell/globals.h"

#include <QLabel>

frmClaimBillSLip::frmClaimBillSLip(QWidget* parent)
    : QueueWindow("frmClaimBillSLip", QStringLiteral("Print Bill Claim Slip"), 8400, 6000, false, QString(), QString(),
                  false, parent)
{
    lblInfo->setStyleSheet(QStringLiteral("color: #80FF80; background: transparent;"));
    mshflexClaimBillSlip = makeQueueGrid(this, "mshflexClaimBillSlip", 240, 1080, 7920, 3780);
    connect(mshflexClaimBillSlip, &FlexGrid::DblClick, this, &frmClaimBillSLip::mshflexClaimBillSlip_DblClick);
    lblNote = new QLabel(QStringLiteral("Note :  Double-click the item to print the bill claim slip."), this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    setTwipsGeometry(*lblNote, 240, 4950, 5400, 285);
    addOption(0, this, QStringLiteral("Close"), 6120, 5340, 2040, 480);
    addOption(1, this, QStringLiteral("Save Discharge"), 3960, 5340, 2040, 480);
    imgOption[1]->hide();
    lblExit[1]->hide();
    lblExit[1]->setEnabled(false);
}

bool frmClaimBillSLip::Form_Load()
{
    return reportErrors([this] { LoadClaimSlips(); });
}

void frmClaimBillSLip::LoadClaimSlips()
{
    loadQueueGrid(*mshflexClaimBillSlip, {0, 800, 800, 2800, 800},
                  [] { return openClaimSlipQueue(sharedConnection(), Shell.StationCode); }, {});
}

void frmClaimBillSLip::lblExit_Click(int index)
{
    if (index == 0)
        reject();
}

void frmClaimBillSLip::mshflexClaimBillSlip_DblClick()
{
    FlexGrid& g = *mshflexClaimBillSlip;
    if (!g.isEnabled() || g.Row() < g.FixedRows())
        return;
    const QString idNum = g.TextMatrix(g.Row(), 1).trimmed();
    if (idNum.isEmpty())
        return;
    if (!ValidateActingUser(0, QStringLiteral("Invalid User Login! \r\n"
                                              "Are you sure you want to print this bill claim slip?")))
        return;
    db::Connection* conn = nullptr;
    bool begun = false;
    try {
        conn = &sharedConnection();
        // The slip is marked printed only once its report has opened and read
        // its rows (the nurse's ID among them): a print that fails leaves it
        // in the queue, unprinted.
        conn->beginTrans();
        begun = true;
        conn->execute(claimSlipPrintedStatement(idNum, Shell.ValidatedUserID));
        OpenReport(reportPath(QStringLiteral("Bill_Claim_Slip.rpt")), {idNum});
        currentReport()->render();
        conn->commitTrans();
        begun = false;
        ShowReport(false, QStringLiteral("Print Bill Claim Slip"), false, true);
    } catch (const std::exception& e) {
        if (begun) {
            try {
                conn->rollbackTrans();
            } catch (const std::exception&) {
                // the server has already given the transaction up
            }
        }
        ShowErrorMessage(e);
    }
}
