-- @RequestDate datetime
-- @StationID varchar(10)
-- The ward's print queue of a save: this server keeps none.
SELECT f.Requestnum AS RequestNum
FROM station.tbNurseCommunicationFile AS f
WHERE f.StationID = ?2 AND f.RequestDate = ?1 AND 0 = 1;
