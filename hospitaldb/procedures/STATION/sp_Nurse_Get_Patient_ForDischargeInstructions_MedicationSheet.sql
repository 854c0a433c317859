-- @StationID varchar(10)
-- The station's patients whose discharge instructions and medication sheet
-- is still to be entered: those cleared for discharge and not yet gone, and
-- those discharged today. A patient with a sheet is no longer listed.
-- Column 4 (the discharge time) is Null while the patient is still admitted.
SELECT s.IDNum AS IDNum,
       s.HospNum AS HospNum,
       rtrim(IFNULL(rtrim(m.LastName), '') || ', ' || IFNULL(rtrim(m.FirstName), '') || ' ' || IFNULL(rtrim(m.MiddleName), '')) AS "Patient Name",
       s.DischargeDate AS "Discharge Date",
       s.GoodUpTo AS "Good Up To",
       s.AdmissionDate AS "Admission Date",
       s.RoomID AS "Room",
       s.AttendingDr1 AS "Attending Doctor"
FROM (
    SELECT p.IDNum, p.HospNum, p.DischargeDate, n.GoodUpTo, p.AdmissionDate, p.RoomID, p.AttendingDr1
    FROM patient_data.tbPatient AS p
    JOIN station.TBNURSEDISCHARGENOTICE AS n ON n.IDNUM = p.IDNum
    WHERE p.StationID = ?1 AND p.DischargeDate IS NULL
      AND n.DateCleared IS NOT NULL AND n.RECORDSTATUS IN ('P', 'Y')
    UNION ALL
    SELECT p.IDNum, p.HospNum, p.DischargeDate, n.GoodUpTo, p.AdmissionDate, p.RoomID, p.AttendingDr1
    FROM patient_data.tbPatient AS p
    LEFT JOIN station.TBNURSEDISCHARGENOTICE AS n ON n.IDNUM = p.IDNum
    WHERE p.StationID = ?1
      AND p.DischargeDate >= date(tsql_now()) AND p.DischargeDate < date(tsql_now(), '+1 day')
) AS s
LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = s.HospNum
WHERE NOT EXISTS (SELECT 1 FROM station.tbNurseDischargeSheet AS d WHERE d.IDNum = s.IDNum)
ORDER BY s.DischargeDate IS NULL, s.DischargeDate, s.GoodUpTo, s.IDNum;
