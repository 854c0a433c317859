-- @RevenueID varchar(10)
-- @RateClass varchar(1)
-- @ExamID varchar(10)
-- The price of one examination at a price class (A to H) from its department's
-- catalogue: one row for a known examination (Null for any other letter), none
-- for an unknown one or a department without a catalogue.
SELECT CASE upper(trim(?2))
         WHEN 'A' THEN e.RateA WHEN 'B' THEN e.RateB WHEN 'C' THEN e.RateC WHEN 'D' THEN e.RateD
         WHEN 'E' THEN e.RateE WHEN 'F' THEN e.RateF WHEN 'G' THEN e.RateG WHEN 'H' THEN e.RateH
       END AS Amount
FROM (
  SELECT RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM build_file.tbCoLabExam
   WHERE upper(trim(?1)) = 'LB' AND LabexamID = trim(?3)
  UNION ALL
  SELECT RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM build_file.tbCoXrayExam
   WHERE upper(trim(?1)) = 'XR' AND XrayexamID = trim(?3)
  UNION ALL
  SELECT RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM build_file.tbCoUltraExam
   WHERE upper(trim(?1)) = 'US' AND UltraexamID = trim(?3)
  UNION ALL
  SELECT RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM build_file.tbCoCTExam
   WHERE upper(trim(?1)) = 'CT' AND CtExamID = trim(?3)
  UNION ALL
  SELECT RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM build_file.tbCoHSExam
   WHERE upper(trim(?1)) = 'HS' AND HSExamID = trim(?3)
  UNION ALL
  SELECT RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM build_file.tbCoNucExam
   WHERE upper(trim(?1)) = 'NU' AND NucExamID = trim(?3)
  UNION ALL
  SELECT RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM build_file.tbCoPTExam
   WHERE upper(trim(?1)) = 'PT' AND PTExamID = trim(?3)
  UNION ALL
  SELECT RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM build_file.tbCoRTSExam
   WHERE upper(trim(?1)) = 'PA' AND RTSExamID = trim(?3)
  UNION ALL
  SELECT RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM build_file.tbCoAudioExam
   WHERE upper(trim(?1)) = 'AU' AND AudioExamID = trim(?3)
  UNION ALL
  SELECT RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH FROM build_file.tbCoNeuroExam
   WHERE upper(trim(?1)) = 'NE' AND NeuroExamID = trim(?3)
) AS e
LIMIT 1;
