-- @IDNum varchar(15)
-- The admission's rehabilitation results, oldest first.
SELECT r.RefNum AS "REF. NO", r.RequestNum AS "REQ. NO", r.ExamName AS "EXAM. NAME", r.ResultDate AS "RESULT DATE",
       r.result AS result, r.InitialEvaluation AS INITIALEVALUATION, r.Endorsement AS Endorsement
FROM station.tbNursePTResult AS r
WHERE r.IDNum = ?1
ORDER BY r.ResultDate, r.rowid;
