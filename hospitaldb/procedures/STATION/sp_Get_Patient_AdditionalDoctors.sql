-- @IDNum varchar(15)
-- The admission's third to fifth attending doctors with their names (empty
-- when the doctor master lacks the code).
SELECT x.ID AS ID,
       IFNULL(rtrim(IFNULL(rtrim(d.Lastname), '') || ', ' || IFNULL(rtrim(d.Firstname), '') || ' ' || IFNULL(rtrim(d.Middlename), '')), '') AS Name
FROM (SELECT AttendingDr5 AS ID, 1 AS k FROM patient_data.tbPatient WHERE IDNum = trim(?1)
      UNION ALL SELECT AttendingDr6, 2 FROM patient_data.tbPatient WHERE IDNum = trim(?1)
      UNION ALL SELECT AttendingDr7, 3 FROM patient_data.tbPatient WHERE IDNum = trim(?1)) AS x
LEFT JOIN build_file.tbCoDoctor AS d ON d.DoctorID = x.ID
WHERE trim(IFNULL(x.ID, '')) <> ''
ORDER BY x.k;
