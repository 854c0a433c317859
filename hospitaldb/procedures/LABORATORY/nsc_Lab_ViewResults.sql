-- @IDNum varchar(15)
-- @RequestNum varchar(20)
-- @RefNum varchar(20)
-- The released results that the laboratory result viewer shows: those of one
-- examination by its request number or, without one, every result of a
-- charge slip; by section, then examination. Flag is "H" above the normal
-- range and "L" below it where both the result and the normal values read as
-- numbers ("3.5-5.1", "< 0.04", "> 1.0"), else empty.
WITH x AS (
    SELECT r.*, IFNULL(s.Section, '') AS SectionName, IFNULL(r.Exam, IFNULL(e.LabExam, '')) AS ExamName,
           trim(IFNULL(r.Result, '')) AS v, trim(IFNULL(r.NormalValue, '')) AS n
    FROM laboratory.tbLabResult AS r
    LEFT JOIN build_file.tbCoLabSection AS s ON s.SectionCode = r.SectionCode
    LEFT JOIN build_file.tbCoLabExam AS e ON e.LabexamID = r.LabexamID
    WHERE r.IDNum = ?1 AND IFNULL(r.Verified, 0) <> 0
      AND ((trim(?2) <> '' AND r.RequestNum = ?2) OR (trim(?2) = '' AND r.RefNum = ?3))
), y AS (
    SELECT x.*,
           CASE WHEN v <> '' AND v GLOB '*[0-9]*' AND v NOT GLOB '*[^0-9.]*' THEN CAST(v AS REAL) END AS value,
           CASE WHEN n GLOB '[<>]*' AND trim(substr(n, 2)) GLOB '[0-9]*' THEN CAST(trim(substr(n, 2)) AS REAL) END AS bound,
           CASE WHEN instr(n, '-') > 1 AND n NOT GLOB '*[^0-9. -]*' THEN CAST(trim(substr(n, 1, instr(n, '-') - 1)) AS REAL) END AS low,
           CASE WHEN instr(n, '-') > 1 AND n NOT GLOB '*[^0-9. -]*' THEN CAST(trim(substr(n, instr(n, '-') + 1)) AS REAL) END AS high
    FROM x
)
SELECT y.SectionName AS Section,
       y.ExamName AS Exam,
       y.v AS Result,
       IFNULL(y.Unit, '') AS Unit,
       y.n AS NormalValue,
       CASE WHEN y.value IS NULL THEN ''
            WHEN y.high IS NOT NULL AND y.value > y.high THEN 'H'
            WHEN y.low IS NOT NULL AND y.value < y.low THEN 'L'
            WHEN y.bound IS NOT NULL AND substr(y.n, 1, 1) = '<' AND y.value >= y.bound THEN 'H'
            WHEN y.bound IS NOT NULL AND substr(y.n, 1, 1) = '>' AND y.value <= y.bound THEN 'L'
            ELSE '' END AS Flag,
       y.ResultDate AS ResultDate,
       IFNULL(y.RequestNum, '') AS RequestNum,
       IFNULL(y.RefNum, '') AS RefNum,
       IFNULL(y.MedTech, '') AS MedTech,
       IFNULL(y.Pathologist, '') AS Pathologist
FROM y
ORDER BY y.SectionName, y.ExamName, y.ResultDate, y.ResultID;
