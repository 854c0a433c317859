#include "charges/PostedChargesList.h"

#include "charges/ChargesStatements.h"
#include "components/Components.h"
#include "controls/ErrorBox.h"
#include "controls/FlexGrid.h"
#include "controls/Twips.h"
#include "db/Recordset.h"
#include "shell/linelock.h"
#include "shell/modGlobals.h"
#include "shell/settings.h"

#include <cmath>

namespace {

void setWidths(FlexGrid& list, int width)
{
    list.setColWidth(0, 1);
    list.setColWidth(1, width / 15);
    list.setColWidth(2, width / 13);
    list.setColWidth(3, int(std::lround(list.ColWidth(1) * 7.5)));
    list.setColWidth(4, width / 20);
    list.setColWidth(5, HospitalSettings.IsShowAmount ? list.ColWidth(1) * 2 + 60 : 0);
    list.setColWidth(6, list.ColWidth(1) * 2 + 160);
    list.setColWidth(7, 2000);
}

} // namespace

bool LoadPostedChargesList(FlexGrid& list, const QString& hospNum, const QString& idNum, const QString& stationCode)
{
    list.setRedraw(false);
    list.Clear();
    list.setRows(2);
    for (int r = 0; r < list.Rows(); ++r)
        list.setRowForeColor(r, 0, 0), list.setRowBackColor(r, 0, 0);
    list.setFormatString(QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #"));
    list.setCols(8);
    const int width = toTwips(list.width());
    setWidths(list, width);
    bool rows = false;
    try {
        db::Recordset rs = OpenPostedCharges(sharedConnection(), hospNum, idNum, stationCode);
        rows = !rs.eof();
        if (rows) {
            list.setDataSource(rs);
            // The captions of the heading rather than the procedure's column
            // names; the columns after the slip (time, marker, location,
            // package) have none.
            list.setHeadings({"  ", "Dept. ", "Item. #", " Item   Description    ", "QTY", "Amount ", "ChargeSlip #"});
            setWidths(list, width);
        }
    } catch (...) {
        list.setRows(2);
        list.setEnabled(false);
        list.setRedraw(true);
        throw;
    }
    list.setEnabled(rows);
    list.setRedraw(true);
    return rows;
}

RevokeOutcome SaveRevoke(const std::function<std::optional<LineLeft>(db::Connection&)>& readLeft,
                         const PickedLine& picked,
                         const std::function<void(db::Connection&, const LineLeft& credit)>& write)
{
    RevokeOutcome outcome = RevokeOutcome::Failed;
    const bool revoked = RunInTransaction(
        [&](db::Connection& conn) {
            lockLines(conn, {lineLockKey(picked.idNum, picked.chargeSlip, picked.itemCode)});
            const RevokeVerdict verdict = PickedLineCredit(conn, picked, readLeft(conn));
            if (!verdict.credit)
                throw NothingLeftToRevoke(verdict.lineCreditedInFull);
            write(conn, *verdict.credit);
        },
        [&](const std::exception& e) {
            const auto* refused = dynamic_cast<const NothingLeftToRevoke*>(&e);
            if (!refused)
                ShowErrorMessage(e);
            else
                outcome = refused->lineCreditedInFull ? RevokeOutcome::LineCreditedInFull : RevokeOutcome::NothingLeft;
        });
    return revoked ? RevokeOutcome::Revoked : outcome;
}
