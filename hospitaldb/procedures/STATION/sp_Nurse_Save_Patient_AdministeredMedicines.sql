-- @IDNum varchar(15)
-- @DrugID varchar(20)
-- @Quantity decimal(18,4)
-- @RequestNum varchar(20)
-- @AdministeredDate datetime
-- @UserID varchar(10)
-- @EnteredBy varchar(10)
-- @TransRequestNum varchar(20)
-- @Remarks varchar(max)
-- One administration under a new transaction number, counted on the issue's
-- line of the stay's medicine list.
INSERT INTO station.tbNurse_AdministeredMedicines
    (TransNum, IDNum, DrugID, Quantity, RequestNum, AdministeredDate, UserID, EnteredBy, TransRequestNum, Remarks, EnteredDate)
VALUES (IFNULL((SELECT MAX(TransNum) FROM station.tbNurse_AdministeredMedicines), 0) + 1,
        trim(?1), trim(?2), ?3, trim(?4), ?5, ?6, ?7, trim(?8), ?9, tsql_now());
UPDATE station.tbNursePatientMedicines
SET QtyAdministered = IFNULL(QtyAdministered, 0) + ?3
WHERE IDNum = trim(?1) AND DrugID = trim(?2) AND RequestNum = trim(?4);
