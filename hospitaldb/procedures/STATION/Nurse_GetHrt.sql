-- @IDNum varchar(15)
-- The admission's heart station examinations, oldest first. A package
-- request is listed with an empty form; its member examinations are not
-- listed on their own.
SELECT h.RequestNum AS "Request No.",
       IFNULL(h.ExamName, '') AS "EXAMINATION NAME",
       h.TransDate AS "TRANS. DATE",
       h.ResultDate AS "RESULT DATE",
       IFNULL(h.FormType, '') AS "Form",
       IFNULL(h.AttendingDoctor, '') AS "ATTN. DOCTOR",
       IFNULL(h.Cardiologist, '') AS "CARDIOLOGIST"
FROM station.tbNurseHSResult AS h
WHERE h.IDNum = ?1 AND IFNULL(h.PackageRequestNum, '') = ''
ORDER BY h.TransDate, h.rowid;
