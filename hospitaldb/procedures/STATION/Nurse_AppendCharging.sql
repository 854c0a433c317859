-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @Amount varchar(30)
-- @Quantity varchar(30)
-- @TransDate datetime
-- @RevenueID varchar(10)
-- @RecordStatus varchar(1)
-- @UserID varchar(10)
-- @Description varchar(255)
-- @PatientType varchar(1)
-- @DrCr varchar(1)
-- @RoomID varchar(10)
-- @StationID varchar(10)
-- @DoctorCode varchar(10)
-- @ChargeSlip varchar(20)
-- @ARCode varchar(20)
-- @DoctorName varchar(100) = ''
-- @PackageID varchar(20) = ''
-- One charge line posted to the account under its charge slip: the in-patient bill
-- for a stay, the out-patient bill for a visit (a number ending in B), whatever
-- patient type the caller sends. A quantity such as 1/2 is taken as its value.
-- Quantities and amounts keep their columns' four places, rounded as SQL Server rounds them.
INSERT INTO billing.tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount, TransDate,
    UserID, StationID, RoomID, ARCode, DoctorCode, DoctorName, PackageID, PatientType, TransType, DrCr)
SELECT trim(?2), trim(?1), trim(?16), trim(?7), trim(?3), ?10,
       CASE WHEN instr(?5, '/') > 0 AND tsql_decimal(substr(?5, instr(?5, '/') + 1)) <> 0
            THEN tsql_decimal(tsql_decimal(substr(?5, 1, instr(?5, '/') - 1)) / tsql_decimal(substr(?5, instr(?5, '/') + 1)), 4)
            ELSE tsql_decimal(?5, 4) END,
       tsql_decimal(?4, 4), ?6, ?9, trim(?14), ?13, trim(?17), trim(?15), ?18, NULLIF(trim(?19), ''), ?11, ?8, ?12
WHERE substr(upper(trim(?2)), -1) <> 'B';
INSERT INTO billing.tbBillOPDailyOut (IDNum, HospNum, Refnum, ChargeSlip, RevenueID, ItemID, Description, Quantity, Amount,
    TransDate, UserID, StationID, RoomID, ARCode, DoctorCode, DoctorName, PackageID, PatientType, TransType, DrCr)
SELECT trim(?2), trim(?1), trim(?16), trim(?16), trim(?7), trim(?3), ?10,
       CASE WHEN instr(?5, '/') > 0 AND tsql_decimal(substr(?5, instr(?5, '/') + 1)) <> 0
            THEN tsql_decimal(tsql_decimal(substr(?5, 1, instr(?5, '/') - 1)) / tsql_decimal(substr(?5, instr(?5, '/') + 1)), 4)
            ELSE tsql_decimal(?5, 4) END,
       tsql_decimal(?4, 4), ?6, ?9, trim(?14), ?13, trim(?17), trim(?15), ?18, NULLIF(trim(?19), ''), ?11, ?8, ?12
WHERE substr(upper(trim(?2)), -1) = 'B';
