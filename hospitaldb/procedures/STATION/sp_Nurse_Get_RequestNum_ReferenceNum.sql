-- @IDNum varchar(15)
-- @UserID varchar(10)
-- @RequestNum varchar(20)
-- @Mode varchar(1)
-- Without a mode: the batch request number of the user's staged laboratory
-- lines of the admission (the first line's). Mode X: the reference number the
-- laboratory gave that batch; no row when it gave none.
SELECT RequestNum, ReferenceNum FROM (
    SELECT f.Requestnum AS RequestNum, f.ReferenceNum AS ReferenceNum
    FROM station.tbNurseCommunicationFile AS f
    JOIN station.tbNurse_StatRequest AS s
      ON s.UserID = f.UserID AND s.ExamID = f.ItemID AND s.RequestDate = f.RequestDate
    WHERE ?4 = '' AND f.IDNum = trim(?1) AND f.UserID = ?2 AND f.RevenueID = 'LB' AND f.RecordStatus IS NULL
    ORDER BY CAST(f.Requestnum AS INTEGER)
    LIMIT 1)
UNION ALL
SELECT RequestNum, ReferenceNum FROM (
    SELECT f.Requestnum AS RequestNum, f.ReferenceNum AS ReferenceNum
    FROM station.tbNurseCommunicationFile AS f
    WHERE ?4 = 'X' AND f.Requestnum = ?3 AND f.IDNum = trim(?1) AND f.ReferenceNum IS NOT NULL
    LIMIT 1);
