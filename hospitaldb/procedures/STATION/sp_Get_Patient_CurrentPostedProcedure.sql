-- @IDNum varchar(15)
-- The operations posted to an admission that the insurer knows by an RVS code
-- (the bill lines whose item is an RVS code, credits taken off), one row per
-- code: RVS code, description, RUV points, operation date, hospital fee,
-- professional fee, case rate.
SELECT b.ItemID AS "RVS Code",
       IFNULL(MIN(pr.Description), MIN(b.Description)) AS Description,
       IFNULL(MIN(r.Unit), '') AS "RUV Points",
       strftime('%m/%d/%Y', MIN(b.TransDate)) AS "Operation Date",
       IFNULL(tsql_subtract(MIN(k.Amount), MIN(k.PF)), 0) AS "Hospital Fee",
       IFNULL(MIN(k.PF), 0) AS "Professional Fee",
       IFNULL(MIN(k.Package), '') AS "Case Rate"
FROM billing.tbBillDailyBill AS b
JOIN medicare.tbMed_Procedures AS pr ON pr.rvscode = b.ItemID
LEFT JOIN medicare.tbmedrvs AS r ON r.node_key = b.ItemID
LEFT JOIN medicare.tbMedPackage AS k ON k.PACKAGEID = pr.PackageID
WHERE b.IDNum = trim(?1)
GROUP BY b.ItemID
HAVING SUM(CASE WHEN b.DrCr = 'C' THEN -IFNULL(b.Quantity, 1) ELSE IFNULL(b.Quantity, 1) END) > 0
ORDER BY MIN(b.TransDate), b.ItemID;
