-- The operations posted to an admission that the insurer knows by an RVS
-- code and that are not revoked: what is left of their lines is above 0; a
-- line stored without a quantity counts as one. One row per code. The
-- operation date is the earliest posting that stands: a credit takes off the
-- postings of its own charge slip, earliest first, so an operation revoked
-- and posted again shows the later date, and one posted on two slips and
-- revoked on the later keeps the earlier.
CREATE OR ALTER PROCEDURE dbo.sp_Get_Patient_CurrentPostedProcedure
    @IDNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;
    WITH lines AS (
        SELECT b.ItemID AS ItemID, b.Description AS Description, b.TransDate AS TransDate, b.TransNum AS Seq,
               b.Bill AS Bill, b.IsCredit AS IsCredit, ISNULL(b.ChargeSlip, '') AS ChargeSlip,
               ISNULL(b.Quantity, CASE WHEN b.IsCredit = 1 THEN -1 ELSE 1 END) AS Quantity
        FROM BILLING.dbo.BillLines AS b
        WHERE b.IDNum = LTRIM(RTRIM(@IDNum))
          AND b.ItemID IN (SELECT pr.rvscode FROM MEDICARE.dbo.tbMed_Procedures AS pr)
    ),
    postings AS (
        SELECT l.ItemID AS ItemID, l.ChargeSlip AS ChargeSlip, l.TransDate AS TransDate,
               SUM(l.Quantity) OVER (PARTITION BY l.ItemID, l.ChargeSlip ORDER BY l.TransDate, l.Bill, l.Seq
                                     ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS UpTo
        FROM lines AS l
        WHERE l.IsCredit = 0
    ),
    slipCredits AS (
        SELECT l.ItemID AS ItemID, l.ChargeSlip AS ChargeSlip, -SUM(l.Quantity) AS Credited
        FROM lines AS l
        WHERE l.IsCredit = 1
        GROUP BY l.ItemID, l.ChargeSlip
    ),
    standingPostings AS (
        SELECT p.ItemID AS ItemID, p.TransDate AS TransDate
        FROM postings AS p
        LEFT JOIN slipCredits AS c ON c.ItemID = p.ItemID AND c.ChargeSlip = p.ChargeSlip
        WHERE p.UpTo > ISNULL(c.Credited, 0)
    ),
    operations AS (
        SELECT l.ItemID AS ItemID, MIN(l.Description) AS Description, SUM(l.Quantity) AS Quantity
        FROM lines AS l
        GROUP BY l.ItemID
    ),
    standing AS (
        SELECT o.ItemID AS ItemID, o.Description AS Description,
               (SELECT MIN(p.TransDate) FROM standingPostings AS p WHERE p.ItemID = o.ItemID) AS PostedAt
        FROM operations AS o
        WHERE o.Quantity > 0
    ),
    listed AS (
        SELECT s.ItemID AS ItemID, COALESCE(MIN(pr.Description), s.Description) AS Description,
               CONVERT(varchar(40), CAST(MIN(r.Unit) AS decimal(18, 4))) AS Unit4, s.PostedAt AS PostedAt,
               ISNULL(MIN(k.Amount) - MIN(k.PF), 0) AS HospitalFee, ISNULL(MIN(k.PF), 0) AS ProfessionalFee,
               ISNULL(MIN(k.Package), '') AS CaseRate
        FROM standing AS s
        JOIN MEDICARE.dbo.tbMed_Procedures AS pr ON pr.rvscode = s.ItemID
        LEFT JOIN MEDICARE.dbo.tbmedrvs AS r ON r.node_key = s.ItemID
        LEFT JOIN MEDICARE.dbo.tbMedPackage AS k ON k.PACKAGEID = pr.PackageID
        GROUP BY s.ItemID, s.Description, s.PostedAt
    )
    -- RUV points as a number without trailing zeros or point (2.5000 -> 2.5), '' when none.
    SELECT l.ItemID AS [RVS Code],
           l.Description AS Description,
           ISNULL(REVERSE(SUBSTRING(REVERSE(l.Unit4), PATINDEX('%[^0]%', REVERSE(l.Unit4))
                  + CASE WHEN SUBSTRING(REVERSE(l.Unit4), PATINDEX('%[^0]%', REVERSE(l.Unit4)), 1) = '.' THEN 1 ELSE 0 END,
                  40)), '') AS [RUV Points],
           CONVERT(varchar(10), l.PostedAt, 101) AS [Operation Date],
           l.HospitalFee AS [Hospital Fee],
           l.ProfessionalFee AS [Professional Fee],
           l.CaseRate AS [Case Rate]
    FROM listed AS l
    ORDER BY l.PostedAt, l.ItemID;
END
