-- @ChargeSlip varchar(20)
-- @IDNum varchar(15) = NULL
-- The charge slip staged again for printing: every stock and service line posted
-- under that slip to the stay (any stay when none is named), revocations included
-- and staged as credits whatever sign they were stored with.
DELETE FROM station.tbCCUChargePrint WHERE ChargeSlip = trim(?1);
INSERT INTO station.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
SELECT s.ItemId,
       CASE WHEN IFNULL(s.TransType, '') = 'D' THEN -abs(s.Amount) ELSE s.Amount END,
       CASE WHEN IFNULL(s.TransType, '') = 'D' THEN -abs(s.Quantity) ELSE s.Quantity END,
       s.RevenueID, IFNULL(i.ItemName, s.ItemId), s.RefNum
FROM inventory.tbInvStockCard AS s LEFT JOIN inventory.tbInvItem AS i ON i.ItemID = s.ItemId
WHERE s.RefNum = trim(?1) AND trim(?1) <> '' AND IFNULL(s.TransType, '') <> 'C'
  AND (IFNULL(trim(?2), '') = '' OR s.IdNum = trim(?2));
INSERT INTO station.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
SELECT b.ItemID, b.Amount, b.Quantity, b.RevenueID, b.Description, b.Refnum
FROM billing.tbBillDailyBill AS b WHERE b.Refnum = trim(?1) AND trim(?1) <> ''
  AND (IFNULL(trim(?2), '') = '' OR b.IDNum = trim(?2));
INSERT INTO station.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
SELECT o.ItemID, o.Amount, o.Quantity, o.RevenueID, o.Description, o.ChargeSlip
FROM billing.tbBillOPDailyOut AS o WHERE o.ChargeSlip = trim(?1) AND trim(?1) <> ''
  AND (IFNULL(trim(?2), '') = '' OR o.IDNum = trim(?2));
