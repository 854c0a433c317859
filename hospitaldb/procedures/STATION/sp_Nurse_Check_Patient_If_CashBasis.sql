-- @IDNum varchar(15)
-- @PatientType varchar(1)
-- A row when the station's charges of the stay are on cash basis: the
-- admission's (I) or the visit's (O) station clearance is not given.
SELECT p2.IDNum AS IDNum
FROM patient_data.tbPatient2 AS p2
WHERE upper(trim(?2)) <> 'O' AND p2.IDNum = trim(?1) AND IFNULL(p2.OkeyCU, 0) = 0
UNION ALL
SELECT o.IDnum AS IDNum
FROM patient_data.tbOutPatient AS o
WHERE upper(trim(?2)) = 'O' AND o.IDnum = trim(?1) AND IFNULL(o.OkeyCU, 0) = 0;
