-- @HospNum varchar(15)
-- Verified ultrasound results of the patient, newest first. The eighth column is the
-- interpretation shown when a row is clicked.
SELECT r.Requestnum AS "Request No.",
       IFNULL(e.UltraExam, '') AS "Examination",
       r.ResultDate AS "Result Date",
       IFNULL(r.IDNum, '') AS "Admission No.",
       IFNULL(r.XrayNum, '') AS "Film No.",
       IFNULL(r.ControlNum, '') AS "Control No.",
       IFNULL(r.Radiologist, '') AS "Radiologist",
       IFNULL(r.Interpretation, '') AS "Interpretation"
FROM radiology.tbUlResult AS r
LEFT JOIN build_file.tbCoUltraExam AS e ON e.UltraexamID = r.ItemCode
WHERE r.HospNum = ?1 AND IFNULL(r.Verified, 0) <> 0
ORDER BY r.ResultDate DESC, r.ResultID DESC;
