-- @IDNum varchar(15)
-- The return requests of a stay sent to the pharmacy, newest first, by
-- position: when requested, charge slip, item, description, quantity
-- returned, net amount, status, credit memo. The status: PENDING while the
-- pharmacy has not acted; POSTED for the record of a return the station
-- posted itself (its credit memo is on the stock card); REVOKED once the
-- station took it back; PROCESSED once the pharmacy acted. The stock card is
-- read for the return's own line (TransType C under its memo), not for a figure.
SELECT strftime('%m/%d/%Y ', c.RequestDate) || printf('%02d', (CAST(strftime('%H', c.RequestDate) AS INTEGER) + 11) % 12 + 1)
           || strftime(':%M:%S ', c.RequestDate) || CASE WHEN CAST(strftime('%H', c.RequestDate) AS INTEGER) < 12 THEN 'AM' ELSE 'PM' END AS "Date/Time Requested",
       c.ChargeSlip AS "Ref. No.", c.ItemID AS Code,
       COALESCE(trim(i.ItemName || ' ' || IFNULL(i.Description, '')), c.Description, '') AS Description,
       IFNULL(c.QuantityReturned, 0) AS Qty, printf('%.2f', IFNULL(c.Amount, 0)) AS "Net Amount",
       CASE WHEN IFNULL(c.RecordStatus, '') = 'R' THEN 'REVOKED'
            WHEN IFNULL(c.RecordStatus, '') <> '' THEN 'PROCESSED'
            WHEN EXISTS (SELECT 1 FROM inventory.tbInvStockCard AS s
                         WHERE s.CreditMemoNum = c.CreditMemo AND s.ItemId = c.ItemID AND s.RefNum = c.ChargeSlip
                           AND s.IdNum = c.IDNum AND s.TransType = 'C') THEN 'POSTED'
            ELSE 'PENDING' END AS Status,
       IFNULL(c.CreditMemo, '') AS "Credit Memo"
FROM inventory.TBPHARMACOMMUNICATION AS c
LEFT JOIN inventory.tbInvItem AS i ON i.ItemID = c.ItemID
WHERE c.IDNum = trim(?1)
ORDER BY c.RequestDate DESC, c.TransNum DESC;
