-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- The quantity of an item issued to a stay less what was cancelled or returned
-- (INVENTORY..StockCardLines: each counted once, whatever sign it was stored with).
SELECT IFNULL(SUM(s.Quantity), 0) AS Quantity
FROM "inventory$StockCardLines" AS s
WHERE s.IdNum = trim(?1) AND s.ItemId = trim(?2);
