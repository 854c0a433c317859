-- @SearchType varchar(1)
-- @LastName varchar(50)
-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- The patient list of the unit. C: the admissions and out-patient visits now
-- at the unit (not discharged); A: every stay of the hospital still admitted,
-- or, once something is typed, every stay that matches it. What is typed is a
-- prefix of the last name, the hospital number or the admission number;
-- several typed criteria narrow each other. Each branch is driven by an index
-- (the list is polled by every nurse, on a hospital of hundreds of thousands
-- of stays): the unit's list by the unit's current stays, which are never more
-- than its beds, whatever was typed; the whole hospital's by the most
-- selective typed criterion. CROSS JOIN keeps the one-row criteria as the
-- outer loop, so a branch whose criteria do not apply reads nothing; each
-- branch narrows by the other typed criteria itself, so the stays are not
-- gathered first and filtered again. The
-- prefixes compare under the columns' collation (case and trailing blanks
-- ignored), so the indexes on those columns serve them; in its dictionary
-- order a last name's range also holds the accented namesakes (PEÑA among
-- the PEN...), which the name's own first letters then leave out. Each branch reads the
-- patient's names with the stays: a last-name search reads them, with the
-- hospital numbers, from the name index itself.
-- Columns by position: hospital number, admission number, name, admission,
-- discharge and billing date-times ("mm/dd/yyyy hh:mm AM"), the cash-basis
-- flag (1: a department has put the account on cash basis) and its note (the
-- departments separated by ", ", the last followed by a comma that the list
-- drops). The unit is the CCU, or the acute stroke unit at the site whose
-- hospital settings name it (client code ZQK), as the program's station is.
WITH crit AS MATERIALIZED (
    SELECT upper(trim(?1)) AS kind, trim(?2) AS lastName, trim(?3) AS hospNum, trim(?4) AS idNum,
           CASE WHEN (SELECT upper(trim(clientname)) FROM patient_data.tbHospitalInfo LIMIT 1) = 'ZQK'
                THEN 'ACSU' ELSE 'CCU' END AS station
),
inpatients AS (
    SELECT p.HospNum, p.IDNum, p.AdmissionDate, p.DischargeDate, p.BillingDate, m.LastName, m.FirstName, m.MiddleName
    FROM crit CROSS JOIN patient_data.tbPatient AS p
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = p.HospNum
    WHERE crit.kind = 'C' AND p.StationID = crit.station AND p.DischargeDate IS NULL
      AND (crit.idNum = '' OR (p.IDNum >= crit.idNum AND p.IDNum < crit.idNum || char(1114111)))
      AND (crit.hospNum = '' OR (p.HospNum >= crit.hospNum AND p.HospNum < crit.hospNum || char(1114111)))
      AND (crit.lastName = '' OR (m.LastName >= crit.lastName AND m.LastName < crit.lastName || char(1114111)
      AND substr(m.LastName, 1, length(crit.lastName)) = crit.lastName COLLATE TSQL))
    UNION ALL
    SELECT p.HospNum, p.IDNum, p.AdmissionDate, p.DischargeDate, p.BillingDate, m.LastName, m.FirstName, m.MiddleName
    FROM crit CROSS JOIN patient_data.tbPatient AS p
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = p.HospNum
    WHERE crit.kind <> 'C' AND crit.idNum <> ''
      AND p.IDNum >= crit.idNum AND p.IDNum < crit.idNum || char(1114111)
      AND (crit.hospNum = '' OR (p.HospNum >= crit.hospNum AND p.HospNum < crit.hospNum || char(1114111)))
      AND (crit.lastName = '' OR (m.LastName >= crit.lastName AND m.LastName < crit.lastName || char(1114111)
      AND substr(m.LastName, 1, length(crit.lastName)) = crit.lastName COLLATE TSQL))
    UNION ALL
    SELECT p.HospNum, p.IDNum, p.AdmissionDate, p.DischargeDate, p.BillingDate, m.LastName, m.FirstName, m.MiddleName
    FROM crit CROSS JOIN patient_data.tbPatient AS p
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = p.HospNum
    WHERE crit.kind <> 'C' AND crit.idNum = '' AND crit.hospNum <> ''
      AND p.HospNum >= crit.hospNum AND p.HospNum < crit.hospNum || char(1114111)
      AND (crit.lastName = '' OR (m.LastName >= crit.lastName AND m.LastName < crit.lastName || char(1114111)
      AND substr(m.LastName, 1, length(crit.lastName)) = crit.lastName COLLATE TSQL))
    UNION ALL
    SELECT p.HospNum, p.IDNum, p.AdmissionDate, p.DischargeDate, p.BillingDate, m.LastName, m.FirstName, m.MiddleName
    FROM crit CROSS JOIN patient_data.tbMaster AS m CROSS JOIN patient_data.tbPatient AS p
    WHERE crit.kind <> 'C' AND crit.idNum = '' AND crit.hospNum = '' AND crit.lastName <> ''
      AND m.LastName >= crit.lastName AND m.LastName < crit.lastName || char(1114111)
      AND substr(m.LastName, 1, length(crit.lastName)) = crit.lastName COLLATE TSQL
      AND p.HospNum = m.HospNum
    UNION ALL
    SELECT p.HospNum, p.IDNum, p.AdmissionDate, p.DischargeDate, p.BillingDate, m.LastName, m.FirstName, m.MiddleName
    FROM crit CROSS JOIN patient_data.tbPatient AS p
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = p.HospNum
    WHERE crit.kind <> 'C' AND crit.idNum = '' AND crit.hospNum = '' AND crit.lastName = ''
      AND p.DischargeDate IS NULL
),
outpatients AS (
    SELECT o.HospNum, o.IDnum, o.AdmissionDate, o.DischargeDate, o.BillingDate, o.OkeyCU, m.LastName, m.FirstName, m.MiddleName
    FROM crit CROSS JOIN patient_data.tbOutPatient AS o
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = o.HospNum
    WHERE crit.kind = 'C' AND o.StationID = crit.station AND o.DischargeDate IS NULL
      AND (crit.idNum = '' OR (o.IDnum >= crit.idNum AND o.IDnum < crit.idNum || char(1114111)))
      AND (crit.hospNum = '' OR (o.HospNum >= crit.hospNum AND o.HospNum < crit.hospNum || char(1114111)))
      AND (crit.lastName = '' OR (m.LastName >= crit.lastName AND m.LastName < crit.lastName || char(1114111)
      AND substr(m.LastName, 1, length(crit.lastName)) = crit.lastName COLLATE TSQL))
    UNION ALL
    SELECT o.HospNum, o.IDnum, o.AdmissionDate, o.DischargeDate, o.BillingDate, o.OkeyCU, m.LastName, m.FirstName, m.MiddleName
    FROM crit CROSS JOIN patient_data.tbOutPatient AS o
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = o.HospNum
    WHERE crit.kind <> 'C' AND crit.idNum <> ''
      AND o.IDnum >= crit.idNum AND o.IDnum < crit.idNum || char(1114111)
      AND (crit.hospNum = '' OR (o.HospNum >= crit.hospNum AND o.HospNum < crit.hospNum || char(1114111)))
      AND (crit.lastName = '' OR (m.LastName >= crit.lastName AND m.LastName < crit.lastName || char(1114111)
      AND substr(m.LastName, 1, length(crit.lastName)) = crit.lastName COLLATE TSQL))
    UNION ALL
    SELECT o.HospNum, o.IDnum, o.AdmissionDate, o.DischargeDate, o.BillingDate, o.OkeyCU, m.LastName, m.FirstName, m.MiddleName
    FROM crit CROSS JOIN patient_data.tbOutPatient AS o
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = o.HospNum
    WHERE crit.kind <> 'C' AND crit.idNum = '' AND crit.hospNum <> ''
      AND o.HospNum >= crit.hospNum AND o.HospNum < crit.hospNum || char(1114111)
      AND (crit.lastName = '' OR (m.LastName >= crit.lastName AND m.LastName < crit.lastName || char(1114111)
      AND substr(m.LastName, 1, length(crit.lastName)) = crit.lastName COLLATE TSQL))
    UNION ALL
    SELECT o.HospNum, o.IDnum, o.AdmissionDate, o.DischargeDate, o.BillingDate, o.OkeyCU, m.LastName, m.FirstName, m.MiddleName
    FROM crit CROSS JOIN patient_data.tbMaster AS m CROSS JOIN patient_data.tbOutPatient AS o
    WHERE crit.kind <> 'C' AND crit.idNum = '' AND crit.hospNum = '' AND crit.lastName <> ''
      AND m.LastName >= crit.lastName AND m.LastName < crit.lastName || char(1114111)
      AND substr(m.LastName, 1, length(crit.lastName)) = crit.lastName COLLATE TSQL
      AND o.HospNum = m.HospNum
    UNION ALL
    SELECT o.HospNum, o.IDnum, o.AdmissionDate, o.DischargeDate, o.BillingDate, o.OkeyCU, m.LastName, m.FirstName, m.MiddleName
    FROM crit CROSS JOIN patient_data.tbOutPatient AS o
    LEFT JOIN patient_data.tbMaster AS m ON m.HospNum = o.HospNum
    WHERE crit.kind <> 'C' AND crit.idNum = '' AND crit.hospNum = '' AND crit.lastName = ''
      AND o.DischargeDate IS NULL
),
-- The note is built once per stay, and only for a stay on cash basis: the
-- list reads it twice, and a long list would build it for every row.
stays AS (
    SELECT p.HospNum, p.IDNum, p.AdmissionDate, p.DischargeDate, p.BillingDate, p.LastName, p.FirstName, p.MiddleName,
           CASE WHEN p2.OkeyCU = 0 OR p2.OkeyLab = 0 OR p2.OkeyXray = 0 OR p2.OkeyUltra = 0 OR p2.OkeyCT = 0 OR p2.OkeyHS = 0 OR p2.OkeyNU = 0 OR p2.OkeyPT = 0 OR p2.OkeyRTS = 0 OR p2.OkeyPH = 0 OR p2.OkeyCS = 0
                THEN 'CASH BASIS: ' || rtrim(
                         CASE WHEN p2.OkeyCU = 0 THEN 'CCU, ' ELSE '' END
                      || CASE WHEN p2.OkeyLab = 0 THEN 'LABORATORY, ' ELSE '' END
                      || CASE WHEN p2.OkeyXray = 0 THEN 'X-RAY, ' ELSE '' END
                      || CASE WHEN p2.OkeyUltra = 0 THEN 'ULTRASOUND, ' ELSE '' END
                      || CASE WHEN p2.OkeyCT = 0 THEN 'CT SCAN, ' ELSE '' END
                      || CASE WHEN p2.OkeyHS = 0 THEN 'HEART STATION, ' ELSE '' END
                      || CASE WHEN p2.OkeyNU = 0 THEN 'NUCLEAR MEDICINE, ' ELSE '' END
                      || CASE WHEN p2.OkeyPT = 0 THEN 'PHYSICAL THERAPY, ' ELSE '' END
                      || CASE WHEN p2.OkeyRTS = 0 THEN 'PULMONARY, ' ELSE '' END
                      || CASE WHEN p2.OkeyPH = 0 THEN 'PHARMACY, ' ELSE '' END
                      || CASE WHEN p2.OkeyCS = 0 THEN 'CENTRAL SUPPLY, ' ELSE '' END, ', ') || ','
                ELSE '' END AS cashNote
    FROM inpatients AS p LEFT JOIN patient_data.tbPatient2 AS p2 ON p2.IDNum = p.IDNum
    UNION ALL
    SELECT o.HospNum, o.IDnum, o.AdmissionDate, o.DischargeDate, o.BillingDate, o.LastName, o.FirstName, o.MiddleName,
           CASE WHEN o.OkeyCU = 0 THEN 'CASH BASIS: CCU,' ELSE '' END
    FROM outpatients AS o
)
SELECT HospNum AS "Hospital #",
       IDNum AS "ADM. Num.",
       trim(IFNULL(LastName, '')) || ', ' || trim(IFNULL(FirstName, '')) || ' ' || trim(IFNULL(MiddleName, ''))
           AS "Patient Name",
       IFNULL(tsql_ampm_datetime(AdmissionDate, 0), '') AS "Admission Date",
       IFNULL(tsql_ampm_datetime(DischargeDate, 0), '') AS "Discharged Date",
       IFNULL(tsql_ampm_datetime(BillingDate, 0), '') AS "Billing Date",
       CASE WHEN cashNote <> '' THEN 1 ELSE 0 END AS "CashBasis",
       cashNote AS "CashBasisNote"
FROM stays
-- By name, then admission, as the columns' collation orders them; one key
-- of bytes, so that sorting a whole hospital's namesakes compares bytes.
ORDER BY tsql_sortkey(LastName, FirstName, MiddleName, IDNum);
