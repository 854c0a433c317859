-- @IDNum varchar(15)
-- The operations posted to an admission that the insurer knows by an RVS code
-- (the bill lines whose item is an RVS code) and that are not revoked: what is
-- left of their lines, every credit counted once whatever sign it was stored
-- with (BILLING..BillLines), is above 0; a line stored without a quantity
-- counts as one. One row per code: RVS code, description, RUV points,
-- operation date, hospital fee, professional fee, case rate. The operation
-- date is the posting that stands: credits take off the earliest postings
-- first, so an operation revoked and posted again shows the later date.
WITH lines AS (
    SELECT b.ItemID AS ItemID, b.Description AS Description, b.TransDate AS TransDate, b.TransNum AS Seq,
           b.Bill AS Bill, b.IsCredit AS IsCredit,
           IFNULL(b.Quantity, CASE WHEN b.IsCredit = 1 THEN -1 ELSE 1 END) AS Quantity
    FROM "billing$BillLines" AS b
    WHERE b.IDNum = trim(?1) AND b.ItemID IN (SELECT pr.rvscode FROM medicare.tbMed_Procedures AS pr)
),
postings AS (
    SELECT l.ItemID AS ItemID, l.TransDate AS TransDate,
           SUM(l.Quantity) OVER (PARTITION BY l.ItemID ORDER BY l.TransDate, l.Bill, l.Seq
                                 ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS UpTo
    FROM lines AS l
    WHERE l.IsCredit = 0
),
operations AS (
    SELECT l.ItemID AS ItemID, MIN(l.Description) AS Description, SUM(l.Quantity) AS Quantity,
           -IFNULL(SUM(CASE WHEN l.IsCredit = 1 THEN l.Quantity END), 0) AS Credited
    FROM lines AS l
    GROUP BY l.ItemID
),
standing AS (
    SELECT o.ItemID AS ItemID, o.Description AS Description,
           (SELECT MIN(p.TransDate) FROM postings AS p WHERE p.ItemID = o.ItemID AND p.UpTo > o.Credited) AS PostedAt
    FROM operations AS o
    WHERE o.Quantity > 0
)
SELECT s.ItemID AS "RVS Code",
       IFNULL(MIN(pr.Description), s.Description) AS Description,
       IFNULL(MIN(r.Unit), '') AS "RUV Points",
       strftime('%m/%d/%Y', s.PostedAt) AS "Operation Date",
       IFNULL(tsql_subtract(MIN(k.Amount), MIN(k.PF)), 0) AS "Hospital Fee",
       IFNULL(MIN(k.PF), 0) AS "Professional Fee",
       IFNULL(MIN(k.Package), '') AS "Case Rate"
FROM standing AS s
JOIN medicare.tbMed_Procedures AS pr ON pr.rvscode = s.ItemID
LEFT JOIN medicare.tbmedrvs AS r ON r.node_key = s.ItemID
LEFT JOIN medicare.tbMedPackage AS k ON k.PACKAGEID = pr.PackageID
GROUP BY s.ItemID
ORDER BY s.PostedAt, s.ItemID;
