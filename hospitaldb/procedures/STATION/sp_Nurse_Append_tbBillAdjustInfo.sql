-- @IDNum varchar(15)
-- @RevenueID varchar(10)
-- @ItemID varchar(20)
-- @Amount money
-- @SupervisorID varchar(10)
-- @Quantity decimal(18,4)
-- @Refnum varchar(20)
-- @Remarks varchar(500)
-- One adjustment record: a by-pass, a revocation or a return, with its reference.
INSERT INTO billing.tbBillAdjustInfo (IDNum, RevenueID, ItemID, Amount, SupervisorID, Quantity, Refnum, Remarks, TransDate)
VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, tsql_now());
