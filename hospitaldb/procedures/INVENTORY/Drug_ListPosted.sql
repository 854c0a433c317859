-- @IDNum varchar(15)
-- @Kind int = 2
-- @LocationID varchar(10) = '20'
-- Every line posted to a stay from one location (20 the pharmacy, 21 the
-- central supply), in the order posted (kind 2, the only one sent): issues,
-- cancellations ("ADJUSTED") and returns ("Returned", under their credit memo). By position: 0 date, 1 reference (the credit memo on a
-- return), 2 issued by, 3 name, 4 code, 5 transaction, 6 quantity, 7 amount
-- ("#,##0.00"), 8 encoder, 9 charge slip, 10 remarks, 11 room, 12 stock-card
-- line, 13 the line told in words (the list's tool tip). Each line shows its
-- own size: the quantity and amount INVENTORY..StockCardLines counts, without
-- the credit's sign, which the transaction names.
SELECT strftime('%m/%d/%Y ', s.TransDate) || printf('%02d', (CAST(strftime('%H', s.TransDate) AS INTEGER) + 11) % 12 + 1)
           || strftime(':%M:%S ', s.TransDate) || CASE WHEN CAST(strftime('%H', s.TransDate) AS INTEGER) < 12 THEN 'AM' ELSE 'PM' END AS "Trans. Date",
       CASE WHEN s.TransType = 'C' THEN IFNULL(s.CreditMemoNum, '') ELSE IFNULL(s.RefNum, '') END AS "Ref. #",
       IFNULL(s.UserID, '') AS "Issued by",
       trim(IFNULL(i.ItemName, '') || ' ' || IFNULL(i.Description, '')) AS "Item Name",
       s.ItemId AS "Item Code",
       CASE WHEN s.TransType = 'C' THEN 'Returned' WHEN s.TransType = 'D' THEN 'ADJUSTED' ELSE 'ISSUED' END AS "Transaction",
       abs(IFNULL(s.Quantity, 0)) AS Quantity,
       printf('%,d', CAST(round(abs(IFNULL(s.Amount, 0)) * 100) AS INTEGER) / 100) || '.'
           || printf('%02d', CAST(round(abs(IFNULL(s.Amount, 0)) * 100) AS INTEGER) % 100) AS Amount,
       IFNULL(s.ReturnedBy, IFNULL(s.UserID, '')) AS Encoder,
       IFNULL(s.RefNum, '') AS "Charge Slip", IFNULL(s.Remarks, '') AS Remarks, IFNULL(s.RoomID, '') AS Room,
       s.SequenceNumber AS SequenceNumber,
       CASE WHEN s.TransType = 'C' THEN 'Returned from charge slip ' || IFNULL(s.RefNum, '') || ' under credit memo '
                || IFNULL(s.CreditMemoNum, '') || CASE WHEN IFNULL(s.Remarks, '') = '' THEN '' ELSE ': ' || s.Remarks END
            WHEN s.TransType = 'D' THEN 'Cancelled on charge slip ' || IFNULL(s.RefNum, '')
            ELSE 'Issued on charge slip ' || IFNULL(s.RefNum, '') END AS Details
FROM "inventory$StockCardLines" AS s
LEFT JOIN inventory.tbInvItem AS i ON i.ItemID = s.ItemId
WHERE s.IdNum = trim(?1) AND s.LocationID = trim(?3)
ORDER BY s.TransDate, s.SequenceNumber;
