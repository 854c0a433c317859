-- @ChargeSlip varchar(20)
-- @ItemID varchar(20)
-- The unit amount of an item as it was issued on a charge slip (the first
-- issue of it there, INVENTORY..StockCardLines' lines that are no credit); no
-- row when the slip did not issue it.
SELECT CAST(s.Amount AS REAL) / s.Quantity AS Amount
FROM "inventory$StockCardLines" AS s
WHERE s.RefNum = trim(?1) AND s.ItemId = trim(?2) AND s.IsCredit = 0 AND s.Quantity > 0
ORDER BY s.SequenceNumber
LIMIT 1;
