-- @ChargeSlip varchar(20)
-- @ItemID varchar(20)
-- The unit amount of an item as it was issued on a charge slip (the first
-- issue of it there); no row when the slip did not issue it.
SELECT CAST(s.Amount AS REAL) / s.Quantity AS Amount
FROM inventory.tbInvStockCard AS s
WHERE s.RefNum = trim(?1) AND s.ItemId = trim(?2) AND IFNULL(s.TransType, '') NOT IN ('C', 'D') AND s.Quantity > 0
ORDER BY s.SequenceNumber
LIMIT 1;
