-- @IDNum varchar(15)
-- @DrugID varchar(20)
-- @Quantity decimal(18,4)
-- @RequestNum varchar(20)
-- @AdministeredDate datetime
-- @UserID varchar(10)
-- @EnteredBy varchar(10)
-- @TransRequestNum varchar(20)
-- @Remarks varchar(max)
-- One administration under a new transaction number, counted once on the
-- stay's medicine list: a request issued in more than one line takes it on
-- one line, the first issued that still holds the quantity, else the one with
-- the most left.
INSERT INTO station.tbNurse_AdministeredMedicines
    (TransNum, IDNum, DrugID, Quantity, RequestNum, AdministeredDate, UserID, EnteredBy, TransRequestNum, Remarks, EnteredDate)
VALUES (IFNULL((SELECT MAX(TransNum) FROM station.tbNurse_AdministeredMedicines), 0) + 1,
        trim(?1), trim(?2), ?3, trim(?4), ?5, ?6, ?7, trim(?8), ?9, tsql_now());
UPDATE station.tbNursePatientMedicines
SET QtyAdministered = IFNULL(QtyAdministered, 0) + ?3
WHERE rowid = (SELECT x.rowid FROM station.tbNursePatientMedicines AS x
               WHERE x.IDNum = trim(?1) AND x.DrugID = trim(?2) AND x.RequestNum = trim(?4)
               ORDER BY IFNULL(x.QtyIssued, 0) - IFNULL(x.QtyAdministered, 0) >= ?3 DESC,
                        CASE WHEN IFNULL(x.QtyIssued, 0) - IFNULL(x.QtyAdministered, 0) >= ?3 THEN x.SequenceNumber END,
                        IFNULL(x.QtyIssued, 0) - IFNULL(x.QtyAdministered, 0) DESC, x.SequenceNumber
               LIMIT 1);
