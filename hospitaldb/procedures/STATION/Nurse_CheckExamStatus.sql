-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @RevenueID varchar(10)
-- The open request line (not processed, not revoked) of the same item for
-- the admission, the latest first; no row when nothing is pending.
SELECT f.RequestDate AS Requestdate
FROM station.tbNurseCommunicationFile AS f
WHERE f.IDNum = ?1 AND f.ItemID = ?2 AND f.RevenueID = ?3
  AND trim(IFNULL(f.RecordStatus, '')) = ''
ORDER BY f.RequestDate DESC
LIMIT 1;
