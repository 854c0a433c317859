-- @HospNum varchar(15)
-- @IDNum varchar(15)
-- @RevenueID varchar(10)
-- @ItemID varchar(20)
-- @QuantityIssued decimal(18,4)
-- @QuantityReturned decimal(18,4)
-- @Amount money
-- @ChargeSlip varchar(20)
-- @CreditMemo varchar(20)
-- @Remarks varchar(255)
-- @UserID varchar(10)
-- @StationID varchar(10)
-- @Reason varchar(max) = ''
-- A pending return request for the pharmacy (RecordStatus Null = pending).
INSERT INTO inventory.TBPHARMACOMMUNICATION
    (HospNum, IDNum, RevenueID, ItemID, Description, QuantityIssued, QuantityReturned, Amount,
     ChargeSlip, CreditMemo, Remarks, UserID, StationID, Reason, RequestDate, RecordStatus)
VALUES (?1, ?2, ?3, ?4,
        (SELECT i.ItemName FROM inventory.tbInvItem AS i WHERE i.ItemID = trim(?4)),
        ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, tsql_now(), NULL);
