#include "charges/ChargeSlips.h"

#include "charges/ChargesState.h"
#include "charges/ChargesStatements.h"
#include "components/Components.h"
#include "components/ReportEngine.h"
#include "controls/MsgBox.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Recordset.h"
#include "db/Sql.h"
#include "shell/globals.h"
#include "shell/modGlobals.h"
#include "shell/pricing.h"
#include "shell/settings.h"

std::optional<QString> AllocateChargeSlipNumber()
{
    auto number = TakeChargeSlipNumber();
    // Only this slip's staging and the lines staged without a number, which no
    // slip prints: other programs' slips may be printing. The rows another
    // program is staging are locked by its transaction until it has numbered
    // them: skipped, never waited for. READCOMMITTEDLOCK: where the database
    // reads committed rows from snapshots, READPAST is refused without it.
    if (number)
        sharedConnection().execute(QStringLiteral("Delete  STATION..tbCCUChargePrint With (READPAST, READCOMMITTEDLOCK) Where ChargeSlip = ")
                                   + sql::quote(*number)
                                   + QStringLiteral(" or ChargeSlip Is Null or ChargeSlip = ''"));
    return number;
}

void ShowNoChargeSlipCounter()
{
    MsgBox(QStringLiteral("No chargeslip sequence number set for CCU."), vbInformation, QStringLiteral("Notification"));
}

void ReleaseChargeSlipStaging(const QString& number)
{
    ReleaseStagedSlip(sharedConnection(), number);
}

std::optional<QString> TakeChargeSlipNumber()
{
    db::Connection& conn = sharedConnection();
    for (;;) {
        db::Recordset rs = conn.openForUpdate(QStringLiteral("Select * from STATION..tbCCUChargeSlip"));
        if (rs.eof())
            return std::nullopt; // the caller tells the nurse once it has rolled back
        const QString candidate = QStringLiteral("C") + rs[QStringLiteral("Chargeslip")].text().trimmed()
                                  + QStringLiteral("A");
        rs.setValue(QStringLiteral("Chargeslip"), rs[QStringLiteral("Chargeslip")].value().toLongLong() + 1);
        try {
            rs.update();
        } catch (const db::Error& e) {
            // Another workstation advanced the counter since it was read.
            if (e.message().startsWith(QStringLiteral("Row cannot be located for updating.")))
                continue;
            throw;
        }
        rs.close();
        if (IsReferenceUsed(candidate))
            continue;
        Charges.SlipNumberTaken = true;
        return candidate;
    }
}

void PrintChargeSlip(const ChargeSlipPrint& slip)
{
    if (!HospitalSettings.IsPrintChargeSlip) {
        ReleaseChargeSlipStaging(slip.number);
        return;
    }
    bool preprinted = false;
    if (!HospitalSettings.NurseNoPreprinted)
        preprinted = MsgBox(slip.reprint ? QStringLiteral("Reprint Charge Slip. [YES] Preprinted Form [NO] Blank Paper")
                                         : QStringLiteral("Print Charge Slip. [YES] Preprinted Form [NO] Blank Paper"),
                            vbYesNo + vbInformation + vbDefaultButton2, QStringLiteral("Message"))
                     == vbYes;
    ShowChargeSlip(slip, preprinted);
}

QString slipPrintedAt(bool reprint, const QString& postedAt)
{
    if (!reprint)
        return postedAt; // printed as the save ends
    GetServerDate();
    return chargeDateTime(Shell.ServerDateTime);
}

void ShowChargeSlip(const ChargeSlipPrint& slip, bool preprinted)
{
    const QString user = slip.userName;
    const ReportParams values{slip.number,
                              slip.patient,
                              slip.hospNum,
                              slip.age.trimmed() + QStringLiteral(" / ") + slip.sex.trimmed(),
                              slip.membership,
                              slip.guarantor,
                              slip.room,
                              slip.idNum,
                              slip.postedAt,
                              slipPrintedAt(slip.reprint, slip.postedAt),
                              slip.doctor,
                              slip.admissionType,
                              user,
                              QStringLiteral("(") + slip.userId.trimmed() + QStringLiteral(") ") + user,
                              user,
                              slip.reprint ? QStringLiteral("REPRINTED COPY") : QStringLiteral("ORIGINAL COPY"),
                              sharedConnection().workstationId()};
    // The viewer holds the rows once it shows the slip: a reprint stages the slip
    // again, so the staged lines go whether or not the slip could be shown.
    try {
        OpenReport(reportPath(preprinted ? QStringLiteral("Charge_Slip_New.RPT")
                                         : QStringLiteral("Charge_Slip_BlankForm.RPT")),
                   values);
        ShowReport(false, slip.reprint ? QStringLiteral("Reprint ChargeSlip") : QStringLiteral("Print ChargeSlip"),
                   false, false);
    } catch (...) {
        try {
            ReleaseChargeSlipStaging(slip.number);
        } catch (const db::Error&) { // the report's own failure is the one to tell
        }
        throw;
    }
    ReleaseChargeSlipStaging(slip.number);
}
