-- @IDNum varchar(15)
-- @CreditMemo varchar(20)
-- The returned lines of a credit memo, as its slip prints them: the item, the
-- quantity and amount as credits (negative), the charge slip of the issue,
-- who dispensed the issue and who encoded the return (names where the
-- employee is known, else the user ID), and the user ID of that encoder.
-- Quantities and amounts as INVENTORY..StockCardLines counts them.
SELECT s.ItemId AS ItemID, IFNULL(s.Quantity, 0) AS Quantity, IFNULL(s.Amount, 0) AS Amount,
       IFNULL(s.RefNum, '') AS REFNUM,
       IFNULL((SELECT IFNULL(e.LastName, '') || ', ' || IFNULL(e.FirstName, '')
               FROM "inventory$StockCardLines" AS x JOIN station.tbEmployee AS e ON e.EmployeeID = x.UserID
               WHERE x.IdNum = s.IdNum AND x.ItemId = s.ItemId AND x.RefNum = s.RefNum AND x.IsCredit = 0
               ORDER BY x.SequenceNumber LIMIT 1),
              IFNULL((SELECT x.UserID FROM "inventory$StockCardLines" AS x
                      WHERE x.IdNum = s.IdNum AND x.ItemId = s.ItemId AND x.RefNum = s.RefNum AND x.IsCredit = 0
                      ORDER BY x.SequenceNumber LIMIT 1), '')) AS DispenserName,
       IFNULL((SELECT IFNULL(e.LastName, '') || ', ' || IFNULL(e.FirstName, '') FROM station.tbEmployee AS e
               WHERE e.EmployeeID = IFNULL(s.ReturnedBy, s.UserID)),
              IFNULL(IFNULL(s.ReturnedBy, s.UserID), '')) AS Encoder,
       IFNULL(IFNULL(s.ReturnedBy, s.UserID), '') AS EncoderID
FROM "inventory$StockCardLines" AS s
WHERE s.IdNum = trim(?1) AND s.CreditMemoNum = trim(?2)
ORDER BY s.SequenceNumber;
