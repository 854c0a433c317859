-- @strID varchar(10)
-- @strIdNum varchar(15)
-- @strRefNum varchar(20)
-- Clears the print lines of a credit memo before it is printed again, whoever
-- printed it last.
DELETE FROM inventory.tbInvCMPrint
WHERE RefNum = ?3 AND IdNum = ?2;
