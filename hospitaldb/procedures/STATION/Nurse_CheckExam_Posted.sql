-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @RevenueID varchar(10)
-- When the item was processed by its department or posted to the account
-- today (server day): the latest such time; no row otherwise. Credit lines
-- (revocations, returns, cancellations: BILLING..BillLines and
-- INVENTORY..StockCardLines, whatever sign they were stored with) do not count
-- as postings.
SELECT f.ProcessDate AS ProcessDate
FROM station.tbNurseCommunicationFile AS f
WHERE f.IDNum = ?1 AND f.ItemID = ?2 AND f.RevenueID = ?3 AND f.RecordStatus = 'X'
  AND substr(f.ProcessDate, 1, 10) = substr(tsql_now(), 1, 10)
UNION ALL
SELECT b.TransDate
FROM "billing$BillLines" AS b
WHERE b.IDNum = ?1 AND b.ItemID = ?2 AND b.RevenueID = ?3 AND b.IsCredit = 0 AND b.Quantity > 0
  AND substr(b.TransDate, 1, 10) = substr(tsql_now(), 1, 10)
UNION ALL
SELECT s.TransDate
FROM "inventory$StockCardLines" AS s
WHERE s.IdNum = ?1 AND s.ItemId = ?2 AND s.RevenueID = ?3 AND s.IsCredit = 0 AND s.Quantity > 0
  AND substr(s.TransDate, 1, 10) = substr(tsql_now(), 1, 10)
ORDER BY 1 DESC
LIMIT 1;
