-- @IDNum varchar(15)
-- Whether billing still lets the account take late charges (admission or
-- out-patient visit); no row for an unknown stay.
SELECT IFNULL(p.IsReceivableUpdate, 0) AS IsReceivableUpdate
FROM patient_data.tbPatient AS p
WHERE p.IDNum = ?1
UNION ALL
SELECT IFNULL(o.IsReceivableUpdate, 0) AS IsReceivableUpdate
FROM patient_data.tbOutPatient AS o
WHERE o.IDnum = ?1;
