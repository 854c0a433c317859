-- @IDNum varchar(15)
-- @PatientType varchar(1)
-- The special-patient code of the stay (0 ordinary, 1 or 9 special): the
-- admission for type "I", the out-patient visit otherwise. No row when the
-- stay is unknown.
SELECT IFNULL(p.isSpecial, 0) AS isSpecial
FROM patient_data.tbPatient AS p
WHERE upper(trim(?2)) = 'I' AND p.IDNum = ?1
UNION ALL
SELECT IFNULL(o.isSpecial, 0) AS isSpecial
FROM patient_data.tbOutPatient AS o
WHERE upper(trim(IFNULL(?2, ''))) <> 'I' AND o.IDnum = ?1;
