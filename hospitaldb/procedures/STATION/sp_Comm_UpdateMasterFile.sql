-- @RequestNum varchar(20)
-- @RevenueID varchar(10)
-- Marks a verified result printed: it leaves the station's print lists and
-- the results poll.
UPDATE station.tbNurseResultQueue
SET Printed = 1, PrintedDate = tsql_now()
WHERE RequestNum = ?1 AND RevenueID = ?2 AND IFNULL(Printed, 0) = 0;
