-- @StationID varchar(10)
-- Verified results of the station's patients still waiting to be printed,
-- laboratory and radiology alike, oldest first. A result leaves the list once
-- it is marked printed. Polled every few seconds by every workstation of the
-- station: each branch is one lookup of the station index among years of
-- printed results.
SELECT q.RequestNum AS RequestNum,
       q.RevenueID AS RevenueID,
       q.IDNum AS IDNum,
       q.HospNum AS HospNum,
       q.ExamName AS ExamName,
       q.ResultDate AS ResultDate,
       q.QueueID AS QueueID
FROM station.tbNurseResultQueue AS q
WHERE q.StationID = ?1 AND q.Printed = 0
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.IDNum, q.HospNum, q.ExamName, q.ResultDate, q.QueueID
FROM station.tbNurseResultQueue AS q
WHERE q.StationID = ?1 AND q.Printed IS NULL
ORDER BY ResultDate, QueueID;
