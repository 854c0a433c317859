-- @IDNum varchar(15)
-- Dates as "mm/dd/yyyy hh:mm:ss AM/PM". The admission's nuclear-medicine results, oldest first.
SELECT r.TransNum AS "TRANS. NO.", r.ExamName AS "EXAM. NAME", CASE WHEN r.TransDate IS NULL THEN NULL ELSE substr(r.TransDate, 6, 2) || '/' || substr(r.TransDate, 9, 2) || '/' || substr(r.TransDate, 1, 4) || ' ' || printf('%02d', (CAST(substr(r.TransDate, 12, 2) AS INTEGER) + 11) % 12 + 1) || substr(r.TransDate, 14, 6) || CASE WHEN substr(r.TransDate, 12, 2) < '12' THEN ' AM' ELSE ' PM' END END
           AS "TRANS. DATE",
       CASE WHEN r.ResultDate IS NULL THEN NULL ELSE substr(r.ResultDate, 6, 2) || '/' || substr(r.ResultDate, 9, 2) || '/' || substr(r.ResultDate, 1, 4) || ' ' || printf('%02d', (CAST(substr(r.ResultDate, 12, 2) AS INTEGER) + 11) % 12 + 1) || substr(r.ResultDate, 14, 6) || CASE WHEN substr(r.ResultDate, 12, 2) < '12' THEN ' AM' ELSE ' PM' END END
           AS "RESULT DATE", r.DrLastName AS "DR. LASTNAME", r.DrFirstName AS "DR. FIRSTNAME",
       r.DrMiddleName AS "Dr. MiddleName", r.Interpretation AS Interpretation
FROM station.tbNurseNuclearResult AS r
WHERE r.IDNum = ?1
ORDER BY r.TransDate, r.rowid;
