/*
 * Keeps four station procedures as SQLite query texts, keyed by procedure name, for the benchmarks
 * to run. Each text starts with one comment line per parameter, in the order its ?1..?n
 * placeholders number them, so the caller binds values in header order. Each body reads at least
 * one of the views "billing$BillLines" and "inventory$StockCardLines", so those views must exist
 * on the connection that runs it. Nothing here runs a query.
 */
#pragma once
// The station's procedures as the embedded server ran them when they were
// written in SQLite by hand, before the demo hospital's stand-ins became the
// T-SQL that runs now: the baseline the T-SQL bodies are timed against (the
// same rule; the benchmark compares the results before it times them).
// Each is its "-- @Name type" lines, then its SQLite with ?1..?n.
#include <map>
#include <string>

// The map is a function-local static, so it is built once, on the first call, and thread-safely
// under C++11; every later call returns the same object. Lookups use the exact, case-sensitive
// name. In sp_Nurse_GetPatientMedicines, QtyLeft hands what the card holds on a slip to its issues
// in SequenceNumber order. Take issues of 5 and then 3 on one slip whose card lines sum to 6: they
// get min(5, 6 - 0) = 5 and min(3, 6 - 5) = 1, with 0 as the floor. With no card line the sum is
// NULL, and the issue keeps QtyIssued.
inline const std::map<std::string, const char*>& handProcedures()
{
    // The slip test in two bodies takes only C, one or more digits, then A. 'C100023A' passes.
    // 'CA' fails the GLOB for want of a digit. 'C1XA' passes the GLOB but fails because its
    // middle, '1X', holds a non-digit. An aggregate without GROUP BY gives one all-NULL row when
    // no line matches, and HAVING COUNT(*) > 0 turns that row into none. QTY prints four decimals,
    // then trims the zeros and the point: 2.5 gives '2.5000' and then '2.5', while 3 gives
    // '3.0000', then '3.', then '3'.
    static const std::map<std::string, const char*> bodies = {
        {"sp_VerifyCCU_Charges", R"HAND(
-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @ChargeSlip varchar(20)
-- @RevenueID varchar(10)
-- What is left of a posted charge: the amount and quantity of the lines of its
-- key (the admission, the slip, the department and the item) after every
-- revoke, return and cancellation against it, as BILLING..BillLines and
-- INVENTORY..StockCardLines count them; no row when the admission has no such
-- charge. Only the station's own stock issues (under its "C<n>A" charge
-- slips) count: the others are not the station's to revoke.
SELECT SUM(Amount) AS Amount, SUM(Quantity) AS Quantity
FROM (
    SELECT b.Amount AS Amount, b.Quantity AS Quantity
    FROM "billing$BillLines" AS b
    WHERE b.IDNum = ?1 AND b.ItemID = ?2 AND b.ChargeSlip = ?3 AND b.RevenueID = ?4
    UNION ALL
    SELECT s.Amount, s.Quantity
    FROM "inventory$StockCardLines" AS s
    WHERE s.IdNum = ?1 AND s.ItemId = ?2 AND s.RefNum = ?3 AND s.Department = ?4
      AND s.RefNum GLOB 'C[0-9]*A' AND substr(s.RefNum, 2, length(s.RefNum) - 2) NOT GLOB '*[^0-9]*'
)
HAVING COUNT(*) > 0;
)HAND"},
        {"List_All_CCUCharges", R"HAND(
-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- @StationID varchar(10)
-- Every charge line the station posted to the admission, revocations as negative lines
-- whatever sign they were stored with (BILLING..BillLines, INVENTORY..StockCardLines),
-- in posting order: department, item, description, quantity as text, amount, charge slip,
-- posting time, marker (AUTO for lines the system posted itself), inventory location
-- (stock lines only) and package. The station test does not take the
-- station's index: a stay's own lines are few, the station's many.
-- The stock card is the whole hospital's: the station's own issues are the
-- ones under its charge slips ("C", the counter, "A"); a pharmacy or supply
-- issue to the stay goes back through its return and credit memo, not here,
-- and so do the returns themselves (TransType C).
SELECT RevenueID, ItemID, Description, QTY, Amount, ChargeSlip, TransDate, Marker, LocationID, PackageID
FROM (
    SELECT b.RevenueID AS RevenueID, b.ItemID AS ItemID, b.Description AS Description,
           rtrim(rtrim(printf('%.4f', b.Quantity), '0'), '.') AS QTY, b.Amount AS Amount, b.ChargeSlip AS ChargeSlip,
           b.TransDate AS TransDate, IFNULL(b.EntryType, '') AS Marker, '' AS LocationID,
           IFNULL(b.PackageID, '') AS PackageID, b.Bill AS Source, b.TransNum AS Seq
    FROM "billing$BillLines" AS b
    WHERE b.IDNum = ?2 AND +b.StationID = ?3
    UNION ALL
    SELECT s.RevenueID, s.ItemId, IFNULL(i.ItemName, s.ItemId), rtrim(rtrim(printf('%.4f', s.Quantity), '0'), '.'),
           s.Amount, s.RefNum, s.TransDate, '', IFNULL(s.LocationID, ''), IFNULL(s.PackageID, ''), 'S', s.SequenceNumber
    FROM "inventory$StockCardLines" AS s
    LEFT JOIN inventory.tbInvItem AS i ON i.ItemID = s.ItemId
    WHERE s.IdNum = ?2 AND IFNULL(s.TransType, '') <> 'C'
      AND s.RefNum GLOB 'C[0-9]*A' AND substr(s.RefNum, 2, length(s.RefNum) - 2) NOT GLOB '*[^0-9]*'
)
ORDER BY TransDate, Source, Seq;
)HAND"},
        {"sp_Nurse_GetPatientMedicines", R"HAND(
-- @IDNum varchar(15)
-- The stay's medicine list, one row per issue, by position: code, description,
-- dosage, quantity issued, quantity administered, request number, quantity
-- received from the patient, doctor's order date (null when none), unused and
-- going-home quantity, the issue's stock-card line (number, reference), and
-- last what is left of the issue after the returns and cancellations on its
-- slip (the sum of its lines as INVENTORY..StockCardLinesLeft has it, read from
-- the card's counted lines so that the card's index serves each row). Where one slip issued the item more than
-- once, what is left goes to its earliest issues first; an issue whose slip
-- has no line of the item on the card keeps its quantity.
SELECT m.DrugID AS Code, m.Description AS Description, IFNULL(m.Dosage, '') AS Dosage, m.QtyIssued AS Qty,
       IFNULL(m.QtyAdministered, 0) AS Administered, m.RequestNum AS Requestnum, IFNULL(m.QtyReceived, 0) AS QtyReceived,
       m.OrderDate AS OrderDate, IFNULL(m.QtyUnused, 0) AS Unused, m.SequenceNumber AS SequenceNumber, m.RefNum AS RefNum,
       IFNULL(MAX(0, MIN(IFNULL(m.QtyIssued, 0),
                         (SELECT SUM(s.Quantity) FROM "inventory$StockCardLines" AS s
                          WHERE s.IdNum = m.IDNum AND s.ItemId = m.DrugID AND s.RefNum = m.RefNum)
                         - IFNULL((SELECT SUM(IFNULL(e.QtyIssued, 0)) FROM station.tbNursePatientMedicines AS e
                                   WHERE e.IDNum = m.IDNum AND e.DrugID = m.DrugID AND e.RefNum = m.RefNum
                                     AND e.SequenceNumber < m.SequenceNumber), 0))),
              m.QtyIssued) AS QtyLeft
FROM station.tbNursePatientMedicines AS m
WHERE m.IDNum = trim(?1)
ORDER BY m.SequenceNumber;
)HAND"},
        {"sp_Check_RemoteControl_Charges", R"HAND(
-- @IDNum varchar(15)
-- What the stay still owes for the television remote control (the station's
-- item ICRC): its charges less its credits, on either bill, a credit counted
-- once whatever sign it was stored with (BILLING..BillLines). Always one row
-- (0 when nothing was charged).
SELECT IFNULL(SUM(b.Amount), 0) AS Amount
FROM "billing$BillLines" AS b
WHERE b.IDNum = ?1 AND b.ItemID = 'ICRC';
)HAND"},
    };
    // The reference is to the static itself, and the bodies point at string literals, so both stay
    // valid for the whole run.
    return bodies;
}
