-- @IDNum varchar(15)
-- Dates as "mm/dd/yyyy hh:mm:ss AM/PM". The admission's rehabilitation results, oldest first.
SELECT r.RefNum AS "REF. NO", r.RequestNum AS "REQ. NO", r.ExamName AS "EXAM. NAME", CASE WHEN r.ResultDate IS NULL THEN NULL ELSE substr(r.ResultDate, 6, 2) || '/' || substr(r.ResultDate, 9, 2) || '/' || substr(r.ResultDate, 1, 4) || ' ' || printf('%02d', (CAST(substr(r.ResultDate, 12, 2) AS INTEGER) + 11) % 12 + 1) || substr(r.ResultDate, 14, 6) || CASE WHEN substr(r.ResultDate, 12, 2) < '12' THEN ' AM' ELSE ' PM' END END
           AS "RESULT DATE",
       r.result AS result, r.InitialEvaluation AS INITIALEVALUATION, r.Endorsement AS Endorsement
FROM station.tbNursePTResult AS r
WHERE r.IDNum = ?1
ORDER BY r.ResultDate, r.rowid;
