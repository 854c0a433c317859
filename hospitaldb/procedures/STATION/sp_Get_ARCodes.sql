-- @RevenueID varchar(10)
-- @StationID varchar(10)
-- @Kind varchar(5)
-- The receivable account code of a department for a station and a kind of
-- entry (1 charge, 2 revocation, 3 receivable entry).
SELECT c.ARCode AS ARCode
FROM station.tbNurseARCodes AS c
WHERE c.RevenueID = ?1 AND c.StationID = ?2 AND c.Kind = ?3;
