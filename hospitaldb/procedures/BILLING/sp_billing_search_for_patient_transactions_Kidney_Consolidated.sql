-- @Other varchar(15)
-- @IDNum varchar(15)
-- The bill lines of an out-patient visit, in posting order.
SELECT o.RevenueID AS RevenueID, o.Amount AS Amount, o.ItemID AS ItemID, o.DrCr AS DrCr, o.LGRP AS LGRP
FROM billing.tbBillOPDailyOut AS o
WHERE o.IDNum = ?2
ORDER BY o.TransDate, o.TransNum;
