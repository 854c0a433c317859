-- @DoctorID varchar(10)
-- @RateClass varchar(1)
-- The doctor's fee for a price class (A to H); Null for any other letter.
-- No row for an unknown doctor.
SELECT CASE upper(trim(?2))
         WHEN 'A' THEN d.RateA WHEN 'B' THEN d.RateB WHEN 'C' THEN d.RateC WHEN 'D' THEN d.RateD
         WHEN 'E' THEN d.RateE WHEN 'F' THEN d.RateF WHEN 'G' THEN d.RateG WHEN 'H' THEN d.RateH
       END AS Amount
FROM build_file.tbCoDoctor AS d
WHERE d.DoctorID = ?1;
