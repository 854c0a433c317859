-- @IDNum varchar(15)
-- @ItemID varchar(20)
-- @ChargeSlip varchar(20)
-- @RevenueID varchar(10)
-- The amount still standing on a charge (its postings less its revocations and
-- returns); no row when the admission has no such charge. A credit (DrCr C or P
-- on the bill, a return C or cancellation D on the stock card) counts once
-- against the charge, whatever sign it was stored with. Only the station's own
-- stock issues (under its "C<n>A" charge slips) count: the others are not the
-- station's to revoke.
SELECT Amount FROM (
SELECT sum(a) AS Amount, count(*) AS n
FROM (
    SELECT CASE WHEN upper(IFNULL(b.DrCr, '')) IN ('C', 'P') THEN -abs(IFNULL(b.Amount, 0)) ELSE b.Amount END AS a
    FROM billing.tbBillDailyBill AS b
    WHERE b.IDNum = ?1 AND b.ItemID = ?2 AND b.Refnum = ?3 AND b.RevenueID = ?4
    UNION ALL
    SELECT CASE WHEN upper(IFNULL(o.DrCr, '')) IN ('C', 'P') THEN -abs(IFNULL(o.Amount, 0)) ELSE o.Amount END
    FROM billing.tbBillOPDailyOut AS o
    WHERE o.IDNum = ?1 AND o.ItemID = ?2 AND IFNULL(o.ChargeSlip, o.Refnum) = ?3 AND o.RevenueID = ?4
    UNION ALL
    SELECT CASE WHEN upper(IFNULL(s.TransType, '')) IN ('C', 'D') THEN -abs(IFNULL(s.Amount, 0)) ELSE s.Amount END
    FROM inventory.tbInvStockCard AS s
    WHERE s.IdNum = ?1 AND s.ItemId = ?2 AND s.RefNum = ?3
      AND s.RefNum GLOB 'C[0-9]*A' AND substr(s.RefNum, 2, length(s.RefNum) - 2) NOT GLOB '*[^0-9]*'
)
) WHERE n > 0;
