-- @IDNum varchar(15)
-- @HospNum varchar(15)
-- @DietID varchar(10)
-- @OrderDate datetime
-- @Remarks varchar(max)
-- @UserName varchar(100)
-- @ExtraMeal varchar(1) = ''
-- A new diet order: the stay's current diet and remarks, and a row of the
-- diet-order history (the diet list prints from both).
INSERT OR IGNORE INTO patient_data.tbPatient2 (IDNum) VALUES (trim(?1));
UPDATE patient_data.tbPatient2 SET DietID = trim(?3), DietRemarks = ?5 WHERE IDNum = ?1;
INSERT INTO patient_data.tbDietOrder (IDNum, HospNum, DietID, OrderDate, Remarks, UserName, ExtraMeal, TransDate)
VALUES (trim(?1), trim(?2), trim(?3), ?4, ?5, ?6, trim(?7), tsql_now());
