-- @PatientType varchar(1)
-- @LastName varchar(50)
-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- Stays that may still take late charges: discharged or billed in-patient
-- admissions (A) or out-patient visits (O), found by what was typed (last-name
-- prefix, hospital number, admission number, several typed narrow each other).
-- Nothing typed lists nothing: the history of the whole hospital is no useful answer.
-- Each branch is driven by the most selective criterion so that it uses an
-- index, and reads the patient's names with the stays: a last-name search
-- reads them, with the hospital numbers, from the name index itself.
-- A last name's range in the collation's dictionary order also holds the
-- accented namesakes (PEÑA among the PEN...): the name's first letters,
-- compared under the collation (letter case aside), decide.
WITH stays AS (
    SELECT p.HospNum, p.IDNum, p.AdmissionDate, p.DischargeDate, p.BillingDate, m.LastName, m.FirstName, m.MiddleName
    FROM patient_data.tbPatient AS p
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = p.HospNum
    WHERE upper(trim(?1)) = 'A' AND trim(?4) <> '' AND p.IDNum = trim(?4)
    UNION ALL
    SELECT p.HospNum, p.IDNum, p.AdmissionDate, p.DischargeDate, p.BillingDate, m.LastName, m.FirstName, m.MiddleName
    FROM patient_data.tbPatient AS p
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = p.HospNum
    WHERE upper(trim(?1)) = 'A' AND trim(?4) = '' AND trim(?3) <> '' AND p.HospNum = trim(?3)
    UNION ALL
    SELECT p.HospNum, p.IDNum, p.AdmissionDate, p.DischargeDate, p.BillingDate, m.LastName, m.FirstName, m.MiddleName
    FROM patient_data.tbMaster AS m
    JOIN patient_data.tbPatient AS p ON p.HospNum = m.HospNum
    WHERE upper(trim(?1)) = 'A' AND trim(?4) = '' AND trim(?3) = '' AND trim(?2) <> ''
      AND m.LastName >= trim(?2) AND m.LastName < trim(?2) || char(1114111)
    UNION ALL
    SELECT o.HospNum, o.IDnum, o.AdmissionDate, o.DischargeDate, o.BillingDate, m.LastName, m.FirstName, m.MiddleName
    FROM patient_data.tbOutPatient AS o
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = o.HospNum
    WHERE upper(trim(?1)) = 'O' AND trim(?4) <> '' AND o.IDnum = trim(?4)
    UNION ALL
    SELECT o.HospNum, o.IDnum, o.AdmissionDate, o.DischargeDate, o.BillingDate, m.LastName, m.FirstName, m.MiddleName
    FROM patient_data.tbOutPatient AS o
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = o.HospNum
    WHERE upper(trim(?1)) = 'O' AND trim(?4) = '' AND trim(?3) <> '' AND o.HospNum = trim(?3)
    UNION ALL
    SELECT o.HospNum, o.IDnum, o.AdmissionDate, o.DischargeDate, o.BillingDate, m.LastName, m.FirstName, m.MiddleName
    FROM patient_data.tbMaster AS m
    JOIN patient_data.tbOutPatient AS o ON o.HospNum = m.HospNum
    WHERE upper(trim(?1)) = 'O' AND trim(?4) = '' AND trim(?3) = '' AND trim(?2) <> ''
      AND m.LastName >= trim(?2) AND m.LastName < trim(?2) || char(1114111)
)
SELECT s.HospNum AS "Hospital #",
       s.IDNum AS "Admission #",
       rtrim(trim(IFNULL(s.LastName, '')) || ', ' || trim(IFNULL(s.FirstName, '')) || ' ' || trim(IFNULL(s.MiddleName, ''))) AS "Patient Name",
       s.AdmissionDate AS "Admission Date",
       s.DischargeDate AS "Discharged Date",
       s.BillingDate AS "Billing Date"
FROM stays AS s
WHERE (s.DischargeDate IS NOT NULL OR s.BillingDate IS NOT NULL)
  AND (trim(?3) = '' OR s.HospNum = trim(?3) COLLATE TSQL)
  AND (trim(?2) = '' OR substr(s.LastName, 1, length(trim(?2))) = trim(?2) COLLATE TSQL)
ORDER BY "Patient Name" COLLATE TSQL, s.AdmissionDate DESC;
