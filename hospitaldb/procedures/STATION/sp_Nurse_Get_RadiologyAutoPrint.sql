-- @StationID varchar(10)
-- @Kind int
-- The station's verified radiology results still to be printed, oldest first:
-- kind 1 X-ray, 2 CT, 3 ultrasound. Read by position: patient, examination,
-- result date, charge slip, request number, admission number, hospital number,
-- room, sex, age, address, civil status, attending doctor, radiologist.
SELECT TRIM(IFNULL(m.LastName, '')) || ', ' || TRIM(IFNULL(m.FirstName, '')) || ' ' || TRIM(IFNULL(m.MiddleName, '')) AS "Patient Name",
       IFNULL(q.ExamName, '') AS "Examination",
       q.ResultDate AS "Result Date",
       IFNULL(q.ChargeSlip, '') AS "Charge Slip",
       q.RequestNum AS "Request No.",
       IFNULL(q.IDNum, '') AS "Admission No.",
       IFNULL(q.HospNum, '') AS "Hospital No.",
       IFNULL(p.RoomID, '') AS "Room",
       IFNULL(m.Sex, '') AS "Sex",
       IFNULL(CAST((julianday(IFNULL(p.AdmissionDate, q.ResultDate)) - julianday(m.BirthDate)) / 365.25 AS INTEGER), '') AS "Age",
       TRIM(IFNULL(m.Address, '') || CASE WHEN IFNULL(m.City, '') = '' THEN '' ELSE ', ' || m.City END) AS "Address",
       IFNULL(m.CivilStatus, '') AS "Civil Status",
       CASE WHEN d.DoctorID IS NULL THEN ''
            ELSE TRIM(IFNULL(d.Lastname, '')) || ', ' || TRIM(IFNULL(d.Firstname, '')) || ' ' || TRIM(IFNULL(d.Middlename, '')) END AS "Attending Doctor",
       IFNULL(q.Radiologist, '') AS "Radiologist"
FROM (SELECT * FROM station.tbNurseResultQueue WHERE StationID = ?1 AND Printed = 0 AND RevenueID = CASE ?2 WHEN 1 THEN 'XR' WHEN 2 THEN 'CT' WHEN 3 THEN 'US' END
      UNION ALL
      SELECT * FROM station.tbNurseResultQueue WHERE StationID = ?1 AND Printed IS NULL AND RevenueID = CASE ?2 WHEN 1 THEN 'XR' WHEN 2 THEN 'CT' WHEN 3 THEN 'US' END) AS q
LEFT JOIN patient_data.tbPatient AS p ON p.IDNum = q.IDNum
LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = q.HospNum
LEFT JOIN build_file.tbCoDoctor AS d ON d.DoctorID = p.AttendingDr1
ORDER BY q.ResultDate, q.QueueID;
