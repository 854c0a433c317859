-- @IDNum varchar(15)
-- @RequestNum varchar(20)
-- The member examinations of a heart station package request, in the order
-- they were added to it.
SELECT h.RequestNum AS RequestNum, IFNULL(h.FormType, '') AS FormType, IFNULL(h.ExamName, '') AS ExamName
FROM station.tbNurseHSResult AS h
WHERE h.IDNum = ?1 AND h.PackageRequestNum = ?2
ORDER BY h.rowid;
