-- @ChargeSlip varchar(20)
-- @IDNum varchar(15) = NULL
-- The charge slip staged again for printing: every stock and service line posted
-- under that slip to the stay (any stay when none is named), revocations included
-- and staged as credits whatever sign they were stored with (BILLING..BillLines,
-- INVENTORY..StockCardLines). A return is not the slip's: its credit memo prints it.
DELETE FROM station.tbCCUChargePrint WHERE ChargeSlip = trim(?1);
INSERT INTO station.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
SELECT s.ItemId, s.Amount, s.Quantity, s.RevenueID, IFNULL(i.ItemName, s.ItemId), s.RefNum
FROM "inventory$StockCardLines" AS s LEFT JOIN inventory.tbInvItem AS i ON i.ItemID = s.ItemId
WHERE s.RefNum = trim(?1) AND trim(?1) <> '' AND IFNULL(s.TransType, '') <> 'C'
  AND (IFNULL(trim(?2), '') = '' OR s.IdNum = trim(?2))
ORDER BY s.SequenceNumber;
INSERT INTO station.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
SELECT b.ItemID, b.Amount, b.Quantity, b.RevenueID, b.Description, b.ChargeSlip
FROM "billing$BillLines" AS b WHERE b.ChargeSlip = trim(?1) AND trim(?1) <> '' AND b.IDNum = trim(?2)
ORDER BY b.Bill, b.TransNum;
INSERT INTO station.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
SELECT b.ItemID, b.Amount, b.Quantity, b.RevenueID, b.Description, b.ChargeSlip
FROM "billing$BillLines" AS b WHERE b.ChargeSlip = trim(?1) AND trim(?1) <> '' AND IFNULL(trim(?2), '') = ''
ORDER BY b.Bill, b.TransNum;
