-- @IDNum varchar(15)
-- @Height varchar(20)
-- @Weight varchar(20)
-- Height (cm) and weight (kg) of a stay, as typed; the history row is made
-- when missing.
INSERT OR IGNORE INTO patient_data.tbPatientHistory (IDNum) VALUES (trim(?1));
UPDATE patient_data.tbPatientHistory SET Height = ?2, Weight = ?3 WHERE IDNum = ?1;
