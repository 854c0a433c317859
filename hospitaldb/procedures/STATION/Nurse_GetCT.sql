-- @HospNum varchar(15)
-- Verified CT results of the patient, newest first. The eighth column is the
-- interpretation shown when a row is clicked.
SELECT r.Requestnum AS "Request No.",
       IFNULL(e.CTExam, '') AS "Examination",
       r.ResultDate AS "Result Date",
       IFNULL(r.IDNum, '') AS "Admission No.",
       IFNULL(r.XrayNum, '') AS "Film No.",
       IFNULL(r.ControlNum, '') AS "Control No.",
       IFNULL(r.Radiologist, '') AS "Radiologist",
       IFNULL(r.Interpretation, '') AS "Interpretation"
FROM radiology.tbCTResult AS r
LEFT JOIN build_file.tbCoCTExam AS e ON e.CtExamID = r.ItemCode
WHERE r.HospNum = ?1 AND IFNULL(r.Verified, 0) <> 0
ORDER BY r.ResultDate DESC, r.ResultID DESC;
