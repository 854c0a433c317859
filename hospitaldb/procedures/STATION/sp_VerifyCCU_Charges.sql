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
