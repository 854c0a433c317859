-- @HospNum varchar(15)
-- Verified X-ray results of the patient, newest first. The eighth column is the
-- interpretation shown when a row is clicked.
SELECT r.Requestnum AS "Request No.",
       IFNULL(e.XrayExam, '') AS "Examination",
       r.ResultDate AS "Result Date",
       IFNULL(r.IDNum, '') AS "Admission No.",
       IFNULL(r.XrayNum, '') AS "Xray No.",
       IFNULL(r.ControlNum, '') AS "Control No.",
       IFNULL(r.Radiologist, '') AS "Radiologist",
       IFNULL(r.Interpretation, '') AS "Interpretation"
FROM radiology.tbXRResult AS r
LEFT JOIN build_file.tbCoXrayExam AS e ON e.XrayexamID = r.ItemCode
WHERE r.HospNum = ?1 AND IFNULL(r.Verified, 0) <> 0
ORDER BY r.ResultDate DESC, r.ResultID DESC;
