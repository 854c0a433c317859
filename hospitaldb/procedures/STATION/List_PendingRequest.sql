-- @IDNum varchar(15)
-- The requests of the admission that no department has processed yet.
SELECT c.Requestnum AS Requestnum, c.RevenueID AS RevenueID, c.ItemID AS ItemID, c.Description AS Description,
       c.RequestDate AS RequestDate, c.StationID AS StationID
FROM station.tbNurseCommunicationFile AS c
WHERE c.IDNum = trim(?1) AND IFNULL(c.RecordStatus, '') = ''
ORDER BY c.RequestDate;
