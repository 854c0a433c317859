-- @IDNum varchar(15)
-- Charges the admission's staged laboratory lines that have no batch yet:
-- one new reference number for them all, one laboratory request per line.
-- The lines are found from the staging (a few rows) by their time stamp:
-- CROSS JOIN keeps the staging the outer loop.
INSERT INTO laboratory.tbLabCounter (LastRefNum) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM laboratory.tbLabCounter);
UPDATE laboratory.tbLabCounter SET LastRefNum = LastRefNum + 1;
INSERT INTO laboratory.tbLabRequest
    (RefNum, RequestNum, IDNum, HospNum, LabexamID, SectionCode, Quantity, Amount, Stat, SpecimenID,
     DoctorID, StationID, UserID, RequestDate, Status)
SELECT (SELECT CAST(max(LastRefNum) AS TEXT) FROM laboratory.tbLabCounter),
       f.Requestnum, f.IDNum, f.HospNum, f.ItemID, s.SectionID, f.Quantity, f.Amount, s.Stat, s.SpecimenID,
       f.DoctorCode, f.StationID, f.UserID, f.RequestDate, 'C'
FROM station.tbNurse_StatRequest AS s
CROSS JOIN station.tbNurseCommunicationFile AS f
  ON f.RequestDate = s.RequestDate AND f.UserID = s.UserID AND f.ItemID = s.ExamID
WHERE +f.IDNum = ?1 AND +f.RevenueID = 'LB' AND f.RecordStatus IS NULL AND +f.ReferenceNum IS NULL;
UPDATE station.tbNurseCommunicationFile
SET ReferenceNum = (SELECT CAST(max(LastRefNum) AS TEXT) FROM laboratory.tbLabCounter)
WHERE rowid IN (SELECT f.rowid
                FROM station.tbNurse_StatRequest AS s
                CROSS JOIN station.tbNurseCommunicationFile AS f
                  ON f.RequestDate = s.RequestDate AND f.UserID = s.UserID AND f.ItemID = s.ExamID
                WHERE +f.IDNum = ?1 AND +f.RevenueID = 'LB' AND f.RecordStatus IS NULL AND +f.ReferenceNum IS NULL);
