-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @Amount varchar(30)
-- @Quantity varchar(30)
-- @TransDate datetime
-- @RevenueID varchar(10)
-- @UserID varchar(10)
-- @PatientType varchar(1)
-- @DrCr varchar(1)
-- @RoomID varchar(10)
-- @ChargeSlip varchar(20)
-- @ARCode varchar(20)
-- @SupervisorID varchar(10)
-- @Remarks varchar(500)
-- The credit of a posted charge line: the same line under the same slip with its
-- quantity and amount negated, the supervisor and the reason kept with it; on the
-- bill the charge went to (a visit's number ends in B).
-- Quantities and amounts keep their columns' four places, rounded as SQL Server rounds them.
INSERT INTO billing.tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount, TransDate,
    UserID, StationID, RoomID, ARCode, PatientType, DrCr, SupervisorID, Remarks)
SELECT trim(?2), trim(?1), trim(?12), trim(?7), trim(?3),
       (SELECT b.Description FROM billing.tbBillDailyBill AS b
        WHERE b.IDNum = trim(?2) AND b.Refnum = trim(?12) AND b.ItemID = trim(?3) AND b.RevenueID = trim(?7) LIMIT 1),
       -abs(tsql_decimal(?5, 4)), -abs(tsql_decimal(?4, 4)), ?6, ?8,
       (SELECT b.StationID FROM billing.tbBillDailyBill AS b
        WHERE b.IDNum = trim(?2) AND b.Refnum = trim(?12) AND b.ItemID = trim(?3) LIMIT 1),
       ?11, trim(?13), ?9, ?10, NULLIF(trim(?14), ''), ?15
WHERE substr(upper(trim(?2)), -1) <> 'B';
INSERT INTO billing.tbBillOPDailyOut (IDNum, HospNum, Refnum, ChargeSlip, RevenueID, ItemID, Description, Quantity, Amount,
    TransDate, UserID, StationID, RoomID, ARCode, PatientType, DrCr, SupervisorID, Remarks)
SELECT trim(?2), trim(?1), trim(?12), trim(?12), trim(?7), trim(?3),
       (SELECT b.Description FROM billing.tbBillOPDailyOut AS b
        WHERE b.IDNum = trim(?2) AND b.Refnum = trim(?12) AND b.ItemID = trim(?3) AND b.RevenueID = trim(?7) LIMIT 1),
       -abs(tsql_decimal(?5, 4)), -abs(tsql_decimal(?4, 4)), ?6, ?8,
       (SELECT b.StationID FROM billing.tbBillOPDailyOut AS b
        WHERE b.IDNum = trim(?2) AND b.Refnum = trim(?12) AND b.ItemID = trim(?3) LIMIT 1),
       ?11, trim(?13), ?9, ?10, NULLIF(trim(?14), ''), ?15
WHERE substr(upper(trim(?2)), -1) = 'B';
