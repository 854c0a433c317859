-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @ChargeSlip varchar(20)
-- @RevenueID varchar(10)
-- What is left of a posted charge (BILLING..BillLinesLeft, INVENTORY..StockCardLinesLeft):
-- its amount and quantity after every revoke, return and cancellation against
-- it; no row when the admission has no such charge. Only the station's own
-- stock issues (under its "C<n>A" charge slips) count: the others are not the
-- station's to revoke.
SELECT SUM(Amount) AS Amount, SUM(Quantity) AS Quantity
FROM (
    SELECT b.Amount AS Amount, b.Quantity AS Quantity
    FROM "billing$BillLinesLeft" AS b
    WHERE b.IDNum = ?1 AND b.ItemID = ?2 AND b.ChargeSlip = ?3 AND b.RevenueID = ?4
    UNION ALL
    SELECT s.Amount, s.Quantity
    FROM "inventory$StockCardLinesLeft" AS s
    WHERE s.IdNum = ?1 AND s.ItemId = ?2 AND s.RefNum = ?3
      AND s.RefNum GLOB 'C[0-9]*A' AND substr(s.RefNum, 2, length(s.RefNum) - 2) NOT GLOB '*[^0-9]*'
)
HAVING COUNT(*) > 0;
