-- @strUserID varchar(10)
-- @strRefNum varchar(20)
-- @strDescription varchar(90)
-- @intQuantity float
-- @monQuantity money
-- @strChargeSlip varchar(20)
-- @intQtyIssued int
-- @strIdNum varchar(15)
-- One print line of a credit memo (a returned item).
INSERT INTO inventory.tbInvCMPrint
    (UserID, RefNum, Description, Quantity, Amount, ChargeSlip, QuantityIssued, IdNum, TransDate)
VALUES (?1, ?2, substr(?3, 1, 90), ?4, ?5, ?6, ?7, ?8, tsql_now());
