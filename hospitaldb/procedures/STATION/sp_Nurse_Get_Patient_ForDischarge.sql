-- @StationID varchar(10)
-- The station's admissions that billing has cleared for discharge and that
-- are not discharged yet, the longest waiting (earliest Good Up To) first.
-- The clearance is the stamp billing puts on the discharge notice; a notice
-- billing sent back (R) or that the station has only saved or sent is not
-- cleared. Driven by the station's current patients, a few dozen rows.
SELECT p.IDNum AS IDNum,
       p.HospNum AS HospNum,
       rtrim(IFNULL(rtrim(m.LastName), '') || ', ' || IFNULL(rtrim(m.FirstName), '') || ' ' || IFNULL(rtrim(m.MiddleName), '')) AS "Patient Name",
       n.DateCleared AS "Date Cleared",
       n.GoodUpTo AS "Good Up To",
       p.AdmissionDate AS "Admission Date",
       p.RoomID AS "Room",
       p.AttendingDr1 AS "Attending Doctor"
FROM patient_data.tbPatient AS p
JOIN station.TBNURSEDISCHARGENOTICE AS n ON n.IDNUM = p.IDNum
LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = p.HospNum
WHERE p.StationID = ?1 AND p.DischargeDate IS NULL
  AND n.DateCleared IS NOT NULL AND n.RECORDSTATUS IN ('P', 'Y')
ORDER BY n.GoodUpTo IS NULL, n.GoodUpTo, p.IDNum;
