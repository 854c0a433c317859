-- @IDNum varchar(15)
-- The admission's released laboratory results for the tabular view, grouped
-- by section, then by examination, each examination's results by date: the
-- view puts a section's heading over its examinations and an examination's
-- results on one row, so the records of each must come together.
SELECT IFNULL(s.Section, '') AS Section,
       IFNULL(r.Exam, IFNULL(e.LabExam, '')) AS Exam,
       r.NormalValue AS NormalValue,
       r.LabexamID AS LabExamID,
       r.ResultDate AS Resultdate,
       r.Result AS result
FROM laboratory.tbLabResult AS r
LEFT JOIN build_file.tbCoLabSection AS s ON s.SectionCode = r.SectionCode
LEFT JOIN build_file.tbCoLabExam AS e ON e.LabexamID = r.LabexamID
WHERE r.IDNum = ?1 AND IFNULL(r.Verified, 0) <> 0
ORDER BY Section, Exam, r.ResultDate, r.ResultID;
