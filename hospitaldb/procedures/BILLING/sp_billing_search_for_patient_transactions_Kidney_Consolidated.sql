-- @Other varchar(15)
-- @IDNum varchar(15)
-- The bill lines of an out-patient visit, in posting order: each as stored,
-- and last its amount as it counts (NetAmount, BILLING..BillLines: a credit
-- negative whatever sign it was stored with).
SELECT o.RevenueID AS RevenueID, o.Amount AS Amount, o.ItemID AS ItemID, o.DrCr AS DrCr, o.LGRP AS LGRP,
       n.Amount AS NetAmount
FROM billing.tbBillOPDailyOut AS o
JOIN "billing$OutPatientBillLines" AS n ON n.TransNum = o.TransNum
WHERE o.IDNum = ?2
ORDER BY o.TransDate, o.TransNum;
