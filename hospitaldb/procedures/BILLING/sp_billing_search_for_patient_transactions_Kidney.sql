-- @IDNum varchar(15)
-- @Other varchar(15)
-- The bill lines of a stay, in posting order: each as stored, and last its
-- amount as it counts (NetAmount, BILLING..BillLines: a credit negative
-- whatever sign it was stored with).
SELECT b.RevenueID AS RevenueID, b.Amount AS Amount, b.ItemID AS ItemID, b.DrCr AS DrCr, b.LGRP AS LGRP,
       n.Amount AS NetAmount
FROM billing.tbBillDailyBill AS b
JOIN "billing$InPatientBillLines" AS n ON n.TransNum = b.TransNum
WHERE b.IDNum = ?1
ORDER BY b.TransDate, b.TransNum;
