-- @IDNum varchar(15)
-- @DietID varchar(10)
-- @ADMDiagnosis varchar(max)
-- @ChiefComplaint varchar(max)
-- Admitting diagnosis and chief complaints of a stay (the history row is made
-- when missing). An empty diet code leaves the stay's diet as it is.
INSERT OR IGNORE INTO patient_data.tbPatientHistory (IDNum) VALUES (trim(?1));
UPDATE patient_data.tbPatientHistory SET ADMDiagnosis = ?3, ChiefComplaint = ?4 WHERE IDNum = ?1;
UPDATE patient_data.tbPatient2 SET DietID = trim(?2) WHERE IDNum = ?1 AND trim(?2) <> '';
