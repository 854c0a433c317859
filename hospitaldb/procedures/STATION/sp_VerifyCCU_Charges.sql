-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @ChargeSlip varchar(20)
-- @RevenueID varchar(10)
-- What is left of a posted charge, as BILLING..BillLinesLeft and
-- INVENTORY..StockCardLinesLeft have it: its amount and quantity after every
-- revoke, return and cancellation against it; no row when the admission has no
-- such charge. The line's counted lines are summed here, key first, so that
-- the bills' and the card's indexes serve the look-up. Only the station's own
-- stock issues (under its "C<n>A" charge slips) count: the others are not the
-- station's to revoke.
SELECT SUM(Amount) AS Amount, SUM(Quantity) AS Quantity
FROM (
    SELECT b.Amount AS Amount, b.Quantity AS Quantity
    FROM bill_in_counted AS b
    WHERE b.IDNum = ?1 AND b.ItemID = ?2 AND b.ChargeSlip = ?3 AND b.RevenueID = ?4
    UNION ALL
    SELECT o.Amount, o.Quantity
    FROM bill_op_counted AS o
    WHERE o.IDNum = ?1 AND o.ItemID = ?2 AND o.ChargeSlip = ?3 AND o.RevenueID = ?4
    UNION ALL
    SELECT s.Amount, s.Quantity
    FROM stock_counted AS s
    WHERE s.IdNum = ?1 AND s.ItemId = ?2 AND s.RefNum = ?3
      AND s.RefNum GLOB 'C[0-9]*A' AND substr(s.RefNum, 2, length(s.RefNum) - 2) NOT GLOB '*[^0-9]*'
)
HAVING COUNT(*) > 0;
