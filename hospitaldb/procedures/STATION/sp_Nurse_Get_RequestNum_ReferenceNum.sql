-- @IDNum varchar(15)
-- @UserID varchar(10)
-- @RequestNum varchar(20)
-- @Mode varchar(1)
-- Without a mode: the batch request number of the user's staged laboratory
-- lines of the admission (the first line's). Mode X: the reference number the
-- laboratory gave that batch; no row when it gave none. The lines are found
-- from the staging by their time stamp: a long stay has thousands of lines.
SELECT RequestNum, ReferenceNum FROM (
    SELECT f.Requestnum AS RequestNum, f.ReferenceNum AS ReferenceNum
    FROM station.tbNurse_StatRequest AS s
    CROSS JOIN station.tbNurseCommunicationFile AS f
      ON f.RequestDate = s.RequestDate AND f.UserID = s.UserID AND f.ItemID = s.ExamID
    WHERE ?4 = '' AND s.UserID = ?2 AND +f.IDNum = trim(?1) AND +f.RevenueID = 'LB' AND f.RecordStatus IS NULL
    ORDER BY CAST(f.Requestnum AS INTEGER)
    LIMIT 1)
UNION ALL
SELECT RequestNum, ReferenceNum FROM (
    SELECT f.Requestnum AS RequestNum, f.ReferenceNum AS ReferenceNum
    FROM station.tbNurseCommunicationFile AS f
    WHERE ?4 = 'X' AND f.Requestnum = ?3 AND f.IDNum = trim(?1) AND f.ReferenceNum IS NOT NULL
    LIMIT 1);
