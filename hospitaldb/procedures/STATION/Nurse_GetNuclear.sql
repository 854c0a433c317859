-- @IDNum varchar(15)
-- The admission's nuclear-medicine results, oldest first.
SELECT r.TransNum AS "TRANS. NO.", r.ExamName AS "EXAM. NAME", r.TransDate AS "TRANS. DATE",
       r.ResultDate AS "RESULT DATE", r.DrLastName AS "DR. LASTNAME", r.DrFirstName AS "DR. FIRSTNAME",
       r.DrMiddleName AS "Dr. MiddleName", r.Interpretation AS Interpretation
FROM station.tbNurseNuclearResult AS r
WHERE r.IDNum = ?1
ORDER BY r.TransDate, r.rowid;
