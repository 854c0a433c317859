-- @IDNum varchar(15)
-- The stay's transcription note lines with their status, by position: line
-- number, patient name, code, description, transcription number, amount,
-- status ("REVOKED"; the pharmacy's order number, which begins with OR, once
-- processed; "PENDING" otherwise).
SELECT n.LineID AS TRANSNUM,
       IFNULL(m.LastName || ', ' || IFNULL(m.FirstName, '') || ' ' || IFNULL(m.MiddleName, ''), '') AS PatientName,
       IFNULL(n.ItemID, '') AS Code, IFNULL(n.Description, '') AS Description, IFNULL(n.TransNum, '') AS AssessNum,
       n.Amount AS Amount,
       CASE WHEN n.Status IS NULL OR trim(n.Status) = '' THEN 'PENDING' ELSE n.Status END AS Status
FROM station.tbNurseTranscriptionNotes AS n
LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = n.HospNum
WHERE n.IDNum = trim(?1)
ORDER BY n.LineID;
