-- @IDNum varchar(15)
-- @Kind varchar(5)
-- @DrugID varchar(20)
-- @RequestNum varchar(20)
-- The pharmacy's issues of a drug to the stay under one request number (kind
-- 3; the only one sent), by position: date ("mm/dd/yyyy hh:mm:ss AM"), code,
-- issued by, name, location, transaction (charge slip), quantity, amount,
-- revenue, doctor, room, stock-card line, request number. Quantities and
-- amounts as INVENTORY..StockCardLines counts them (a credit negative).
SELECT strftime('%m/%d/%Y ', s.TransDate) || printf('%02d', (CAST(strftime('%H', s.TransDate) AS INTEGER) + 11) % 12 + 1)
           || strftime(':%M:%S ', s.TransDate) || CASE WHEN CAST(strftime('%H', s.TransDate) AS INTEGER) < 12 THEN 'AM' ELSE 'PM' END AS TransDate,
       s.ItemId AS ItemID, IFNULL(s.UserID, '') AS IssuedBy, trim(IFNULL(i.ItemName, '') || ' ' || IFNULL(i.Description, '')) AS ItemName,
       s.LocationID AS LocationID, IFNULL(s.RefNum, '') AS RefNum, s.Quantity AS Quantity, s.Amount AS Amount,
       IFNULL(s.RevenueID, '') AS RevenueID, IFNULL(s.DoctorCode, '') AS DoctorCode, IFNULL(s.RoomID, '') AS RoomID,
       s.SequenceNumber AS SequenceNumber, IFNULL(s.RequestNum, CAST(s.SequenceNumber AS TEXT)) AS RequestNum
FROM "inventory$StockCardLines" AS s
LEFT JOIN inventory.tbInvItem AS i ON i.ItemID = s.ItemId
WHERE s.IdNum = trim(?1) AND s.ItemId = trim(?3) AND s.LocationID = '20'
  AND IFNULL(s.RequestNum, CAST(s.SequenceNumber AS TEXT)) = trim(?4)
ORDER BY s.TransDate;
