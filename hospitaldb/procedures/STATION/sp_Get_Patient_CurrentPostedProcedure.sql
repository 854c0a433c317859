-- @IDNum varchar(15)
-- The operations posted to an admission that the insurer knows by an RVS code
-- (the bill lines whose item is an RVS code) and that are not revoked: what is
-- left of their lines, every credit counted once whatever sign it was stored
-- with (BILLING..BillLines), is above 0. One row per code: RVS code,
-- description, RUV points, operation date, hospital fee, professional fee,
-- case rate.
SELECT b.ItemID AS "RVS Code",
       IFNULL(MIN(pr.Description), MIN(b.Description)) AS Description,
       IFNULL(MIN(r.Unit), '') AS "RUV Points",
       strftime('%m/%d/%Y', MIN(b.TransDate)) AS "Operation Date",
       IFNULL(tsql_subtract(MIN(k.Amount), MIN(k.PF)), 0) AS "Hospital Fee",
       IFNULL(MIN(k.PF), 0) AS "Professional Fee",
       IFNULL(MIN(k.Package), '') AS "Case Rate"
FROM "billing$BillLines" AS b
JOIN medicare.tbMed_Procedures AS pr ON pr.rvscode = b.ItemID
LEFT JOIN medicare.tbmedrvs AS r ON r.node_key = b.ItemID
LEFT JOIN medicare.tbMedPackage AS k ON k.PACKAGEID = pr.PackageID
WHERE b.IDNum = trim(?1)
GROUP BY b.ItemID
HAVING SUM(b.Quantity) > 0
ORDER BY MIN(b.TransDate), b.ItemID;
