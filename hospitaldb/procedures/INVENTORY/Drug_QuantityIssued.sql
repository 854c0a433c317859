-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- The quantity of an item issued to a stay less what was cancelled or returned
-- (each counted once, whatever sign it was stored with).
SELECT IFNULL(SUM(CASE WHEN IFNULL(s.TransType, '') IN ('C', 'D') THEN -abs(IFNULL(s.Quantity, 0))
                       ELSE IFNULL(s.Quantity, 0) END), 0) AS Quantity
FROM inventory.tbInvStockCard AS s
WHERE s.IdNum = trim(?1) AND s.ItemId = trim(?2);
