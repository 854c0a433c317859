-- @IDNum varchar(15)
-- Dates as "mm/dd/yyyy hh:mm:ss AM/PM". The admission's heart station examinations, oldest first. A package
-- request is listed with an empty form; its member examinations are not
-- listed on their own.
SELECT h.RequestNum AS "Request No.",
       IFNULL(h.ExamName, '') AS "EXAMINATION NAME",
       CASE WHEN h.TransDate IS NULL THEN NULL ELSE substr(h.TransDate, 6, 2) || '/' || substr(h.TransDate, 9, 2) || '/' || substr(h.TransDate, 1, 4) || ' ' || printf('%02d', (CAST(substr(h.TransDate, 12, 2) AS INTEGER) + 11) % 12 + 1) || substr(h.TransDate, 14, 6) || CASE WHEN substr(h.TransDate, 12, 2) < '12' THEN ' AM' ELSE ' PM' END END
           AS "TRANS. DATE",
       CASE WHEN h.ResultDate IS NULL THEN NULL ELSE substr(h.ResultDate, 6, 2) || '/' || substr(h.ResultDate, 9, 2) || '/' || substr(h.ResultDate, 1, 4) || ' ' || printf('%02d', (CAST(substr(h.ResultDate, 12, 2) AS INTEGER) + 11) % 12 + 1) || substr(h.ResultDate, 14, 6) || CASE WHEN substr(h.ResultDate, 12, 2) < '12' THEN ' AM' ELSE ' PM' END END
           AS "RESULT DATE",
       IFNULL(h.FormType, '') AS "Form",
       IFNULL(h.AttendingDoctor, '') AS "ATTN. DOCTOR",
       IFNULL(h.Cardiologist, '') AS "CARDIOLOGIST"
FROM station.tbNurseHSResult AS h
WHERE h.IDNum = ?1 AND IFNULL(h.PackageRequestNum, '') = ''
ORDER BY h.TransDate, h.rowid;
