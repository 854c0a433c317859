-- @IDNum varchar(15)
-- @Other varchar(15)
-- The bill lines of a stay, in posting order.
SELECT b.RevenueID AS RevenueID, b.Amount AS Amount, b.ItemID AS ItemID, b.DrCr AS DrCr, b.LGRP AS LGRP
FROM billing.tbBillDailyBill AS b
WHERE b.IDNum = ?1
ORDER BY b.TransDate, b.TransNum;
