-- @IDNum varchar(15)
-- @TransplantID varchar(5)
-- @DialysisID varchar(5)
-- @PatientType varchar(1)
-- Stores the transplant and dialysis codes of the stay. Only existing stay
-- rows are updated: a row made here would put a visit under cash basis.
UPDATE patient_data.tbPatient2
SET transplantID = trim(?2), dialysisID = trim(?3)
WHERE IDNum = ?1;
