-- @IDNum varchar(15)
-- The price class letter of an out-patient visit.
SELECT o.RateType AS RateType
FROM patient_data.tbOutPatient AS o
WHERE o.IDnum = ?1;
