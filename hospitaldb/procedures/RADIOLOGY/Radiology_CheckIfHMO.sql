-- @IDNum varchar(15)
-- The plan class of the stay: "P" when an insurer plan covers it.
SELECT c.Class AS Class
FROM radiology.tbRadPatientClass AS c
WHERE c.IDNum = ?1;
