-- @IDNum varchar(15)
-- A row when the patient of the stay (admission or out-patient visit) is a
-- senior citizen: flagged in the master, or 60 years old or more today.
SELECT m.HospNum AS HospNum, m.SeniorCitizenID AS SeniorCitizenID
FROM patient_data.tbMaster AS m
WHERE m.HospNum IN (SELECT p.HospNum FROM patient_data.tbPatient AS p WHERE p.IDNum = ?1
                    UNION ALL
                    SELECT o.HospNum FROM patient_data.tbOutPatient AS o WHERE o.IDnum = ?1)
  AND (IFNULL(m.SeniorCitizen, 0) <> 0
       OR (m.BirthDate IS NOT NULL
           AND CAST(strftime('%Y', tsql_now()) AS INTEGER) - CAST(strftime('%Y', m.BirthDate) AS INTEGER)
               - (strftime('%m-%d', tsql_now()) < strftime('%m-%d', m.BirthDate)) >= 60))
LIMIT 1;
