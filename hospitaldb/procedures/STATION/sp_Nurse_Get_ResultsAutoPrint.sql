-- @StationID varchar(10)
-- Verified results of the station's patients still waiting to be printed,
-- laboratory and radiology alike, oldest first. A result leaves the list once
-- it is marked printed. Polled every few seconds by every workstation of the
-- station: the two branches let the station index serve the lookup.
SELECT q.RequestNum AS RequestNum,
       q.RevenueID AS RevenueID,
       q.IDNum AS IDNum,
       q.HospNum AS HospNum,
       q.ExamName AS ExamName,
       q.ResultDate AS ResultDate
FROM station.tbNurseResultQueue AS q
WHERE q.StationID = ?1 AND (q.Printed = 0 OR q.Printed IS NULL)
ORDER BY q.ResultDate, q.QueueID;
