-- @IDNum varchar(15)
-- @AttendingDr1 varchar(10)
-- @AttendingDr2 varchar(10)
-- @AttendingDr3 varchar(10)
-- @AttendingDr4 varchar(10)
-- @AttendingDr5 varchar(10)
-- @AdmittingDr varchar(10)
-- @ReferringDr varchar(10)
-- The doctors of an admission: attending doctors 1 and 2, 3 to 5 (kept in
-- AttendingDr5 to AttendingDr7), the admitting and the referring doctor. An
-- empty code leaves the position without a doctor.
UPDATE patient_data.tbPatient
SET AttendingDr1 = NULLIF(trim(?2), ''), AttendingDr2 = NULLIF(trim(?3), ''), AttendingDr5 = NULLIF(trim(?4), ''),
    AttendingDr6 = NULLIF(trim(?5), ''), AttendingDr7 = NULLIF(trim(?6), ''), AdmittingDr = NULLIF(trim(?7), ''),
    ReferringDr = NULLIF(trim(?8), '')
WHERE IDNum = trim(?1);
