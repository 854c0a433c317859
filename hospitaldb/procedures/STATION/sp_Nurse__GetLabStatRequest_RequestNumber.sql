-- @IDNum varchar(15)
-- @UserID varchar(10)
-- @ReferenceNum varchar(20)
-- The user's staged laboratory lines with the request number each got; with
-- a reference number only the lines of that batch. Found from the staging by
-- their time stamp, not through the stay's (many) lines.
SELECT s.SectionID AS SectionID, s.Stat AS Stat, s.ExamID AS ExamID, s.SpecimenID AS SpecimenID,
       f.Requestnum AS RequestNum
FROM station.tbNurse_StatRequest AS s
CROSS JOIN station.tbNurseCommunicationFile AS f
  ON f.RequestDate = s.RequestDate AND f.UserID = s.UserID AND f.ItemID = s.ExamID
WHERE s.UserID = ?2 AND +f.IDNum = ?1 AND +f.RevenueID = 'LB' AND f.RecordStatus IS NULL
  AND (?3 = '' OR f.ReferenceNum = ?3)
ORDER BY CAST(f.Requestnum AS INTEGER);
