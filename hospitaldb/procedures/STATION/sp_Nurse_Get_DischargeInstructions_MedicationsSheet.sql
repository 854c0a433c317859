-- @IDNum varchar(15)
-- The discharge instructions and medication sheet of an admission, with the
-- patient's particulars: one row for a known admission, whether or not a
-- sheet was saved (TransNum 0 then). No column is Null: '' where nothing is
-- recorded. The final diagnosis is the history's.
SELECT IFNULL(m.CivilStatus, '') AS CivilStatus,
       IFNULL(m.Sex, '') AS Sex,
       CASE WHEN m.BirthDate IS NULL OR p.AdmissionDate IS NULL THEN ''
            ELSE CAST((CAST(strftime('%Y', p.AdmissionDate) AS int) - CAST(strftime('%Y', m.BirthDate) AS int)
                       - (strftime('%m-%d', p.AdmissionDate) < strftime('%m-%d', m.BirthDate))) AS text) END AS Age,
       trim(IFNULL(rtrim(d1.Lastname) || ', ' || rtrim(IFNULL(d1.Firstname, '')), '')
            || CASE WHEN d2.DoctorID IS NULL THEN ''
                    ELSE '; ' || rtrim(d2.Lastname) || ', ' || rtrim(IFNULL(d2.Firstname, '')) END) AS Physician,
       IFNULL(h.FinalDiagnosis, '') AS FinalDiagnosis,
       IFNULL(s.Instructions, '') AS Instructions,
       IFNULL(s.Medications, '') AS Medications,
       IFNULL(s.CheckUpTo, '') AS CheckUpTo,
       IFNULL(s.CheckUpInOn, '') AS CheckUpInOn,
       IFNULL(s.TransNum, 0) AS TransNum
FROM patient_data.tbPatient AS p
LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = p.HospNum
LEFT JOIN patient_data.tbPatientHistory AS h ON h.IDNum = p.IDNum
LEFT JOIN station.tbNurseDischargeSheet AS s ON s.IDNum = p.IDNum
LEFT JOIN build_file.tbCoDoctor AS d1 ON d1.DoctorID = p.AttendingDr1
LEFT JOIN build_file.tbCoDoctor AS d2 ON d2.DoctorID = p.AttendingDr2
WHERE p.IDNum = trim(?1);
