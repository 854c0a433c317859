-- @IDNum varchar(15)
-- What the stay still owes for the television remote control (the station's
-- item ICRC): its charges less its credits, which are written as negative
-- amounts. Always one row (0 when nothing was charged).
SELECT IFNULL(SUM(b.Amount), 0) AS Amount
FROM (SELECT Amount FROM billing.tbBillDailyBill WHERE IDNum = ?1 AND ItemID = 'ICRC'
      UNION ALL
      SELECT Amount FROM billing.tbBillOPDailyOut WHERE IDNum = ?1 AND ItemID = 'ICRC') AS b;
