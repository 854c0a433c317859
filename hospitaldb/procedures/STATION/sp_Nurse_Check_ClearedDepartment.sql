-- @IDNum varchar(15)
-- @DepartmentID varchar(10)
-- The clearance of the stay by a department (or by the station, under its
-- code); no row while the department has not cleared the patient.
SELECT c.ClearDate AS ClearDate, c.ClearedBy AS ClearedBy
FROM station.tbNurseDepartmentClearance AS c
WHERE c.IDNum = ?1 AND c.RevenueID = ?2;
