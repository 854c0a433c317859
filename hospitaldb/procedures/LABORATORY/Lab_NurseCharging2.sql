-- @IDNum varchar(15)
-- Charges the admission's staged laboratory lines that have no batch yet:
-- one new reference number for them all, one laboratory request per line.
INSERT INTO laboratory.tbLabCounter (LastRefNum) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM laboratory.tbLabCounter);
UPDATE laboratory.tbLabCounter SET LastRefNum = LastRefNum + 1;
INSERT INTO laboratory.tbLabRequest
    (RefNum, RequestNum, IDNum, HospNum, LabexamID, SectionCode, Quantity, Amount, Stat, SpecimenID,
     DoctorID, StationID, UserID, RequestDate, Status)
SELECT (SELECT CAST(max(LastRefNum) AS TEXT) FROM laboratory.tbLabCounter),
       f.Requestnum, f.IDNum, f.HospNum, f.ItemID, s.SectionID, f.Quantity, f.Amount, s.Stat, s.SpecimenID,
       f.DoctorCode, f.StationID, f.UserID, f.RequestDate, 'C'
FROM station.tbNurseCommunicationFile AS f
JOIN station.tbNurse_StatRequest AS s
  ON s.UserID = f.UserID AND s.ExamID = f.ItemID AND s.RequestDate = f.RequestDate
WHERE f.IDNum = ?1 AND f.RevenueID = 'LB' AND f.RecordStatus IS NULL AND f.ReferenceNum IS NULL;
UPDATE station.tbNurseCommunicationFile
SET ReferenceNum = (SELECT CAST(max(LastRefNum) AS TEXT) FROM laboratory.tbLabCounter)
WHERE IDNum = ?1 AND RevenueID = 'LB' AND RecordStatus IS NULL AND ReferenceNum IS NULL
  AND EXISTS (SELECT 1 FROM station.tbNurse_StatRequest AS s
              WHERE s.UserID = tbNurseCommunicationFile.UserID AND s.ExamID = tbNurseCommunicationFile.ItemID
                AND s.RequestDate = tbNurseCommunicationFile.RequestDate);
