-- @ExamID varchar(10)
-- The member exams of a laboratory profile; no row when the exam is not one.
SELECT p.MemberExamID AS ExamID, m.LabExam AS ExamName, p.ProfileID AS ProfileID, x.LabExam AS ProfileName
FROM build_file.tbCoLabProfile AS p
LEFT JOIN build_file.tbCoLabExam AS m ON m.LabexamID = p.MemberExamID
LEFT JOIN build_file.tbCoLabExam AS x ON x.LabexamID = p.ProfileID
WHERE p.ProfileID = ?1
ORDER BY m.LabExam, p.MemberExamID;
