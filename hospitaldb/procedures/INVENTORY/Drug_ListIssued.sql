-- @IDNum varchar(15)
-- @LocationID varchar(10)
-- @ChargeSlip varchar(20) = ''
-- What was issued to a stay from a location and is not wholly cancelled or
-- returned: one row per charge slip and item (of one slip when given), the
-- quantity still with the patient (INVENTORY..StockCardLines: a cancellation
-- or return counts once against the issue, whatever sign it was stored with),
-- oldest issue first.
SELECT s.RefNum AS ChargeSlip, s.ItemId AS ItemID,
       trim(IFNULL(i.ItemName, '') || ' ' || IFNULL(i.Description, '')) AS ItemName,
       IFNULL(SUM(s.Quantity), 0) AS Issued,
       strftime('%m/%d/%Y', MIN(s.TransDate)) AS IssueDate
FROM "inventory$StockCardLines" AS s
LEFT JOIN inventory.tbInvItem AS i ON i.ItemID = s.ItemId
WHERE s.IdNum = trim(?1) AND s.LocationID = trim(?2) AND IFNULL(s.RefNum, '') <> ''
  AND (trim(IFNULL(?3, '')) = '' OR s.RefNum = trim(?3))
GROUP BY s.RefNum, s.ItemId
HAVING Issued > 0
ORDER BY MIN(s.TransDate), s.RefNum, ItemName;
