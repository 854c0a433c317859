-- @IDNum varchar(15)
-- What the stay still owes for the television remote control (the station's
-- item ICRC): its charges less its credits, on either bill, a credit counted
-- once whatever sign it was stored with (BILLING..BillLines). Always one row
-- (0 when nothing was charged).
SELECT IFNULL(SUM(b.Amount), 0) AS Amount
FROM "billing$BillLines" AS b
WHERE b.IDNum = ?1 AND b.ItemID = 'ICRC';
