-- @strUserID varchar(10)
-- @strRefNum varchar(20)
-- @strDescription varchar(90)
-- @intQuantity float
-- @monQuantity money
-- @strChargeSlip varchar(20)
-- @intQtyIssued int
-- @strIdNum varchar(15)
-- One print line of a credit memo (a returned item), dated as the memo: the
-- time of the return its stock card holds, so that a reprint on a later day
-- keeps the memo's date; the current time only while the card has no line yet.
INSERT INTO inventory.tbInvCMPrint
    (UserID, RefNum, Description, Quantity, Amount, ChargeSlip, QuantityIssued, IdNum, TransDate)
VALUES (?1, ?2, substr(?3, 1, 90), ?4, ?5, ?6, ?7, ?8,
        IFNULL((SELECT min(s.TransDate) FROM inventory.tbInvStockCard AS s
                WHERE s.CreditMemoNum = ?2 AND s.IdNum = ?8), tsql_now()));
