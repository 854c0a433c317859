-- When the item was processed by its department or posted to the account
-- today (server day): the latest such time; no row otherwise. Credit lines
-- (revocations, returns, cancellations), whatever sign they were stored with,
-- do not count as postings.
CREATE OR ALTER PROCEDURE dbo.Nurse_CheckExam_Posted
    @IDNum varchar(15),
    @ItemID varchar(20),
    @RevenueID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    SELECT TOP (1) x.ProcessDate
    FROM (
        SELECT f.ProcessDate AS ProcessDate
        FROM dbo.tbNurseCommunicationFile AS f
        WHERE f.IDNum = @IDNum AND f.ItemID = @ItemID AND f.RevenueID = @RevenueID AND f.RecordStatus = 'X'
          AND CAST(f.ProcessDate AS date) = CAST(GETDATE() AS date)
        UNION ALL
        SELECT b.TransDate
        FROM BILLING.dbo.BillLines AS b
        WHERE b.IDNum = @IDNum AND b.ItemID = @ItemID AND b.RevenueID = @RevenueID AND b.IsCredit = 0
          AND b.Quantity > 0 AND CAST(b.TransDate AS date) = CAST(GETDATE() AS date)
        UNION ALL
        SELECT s.TransDate
        FROM INVENTORY.dbo.StockCardLines AS s
        WHERE s.IdNum = @IDNum AND s.ItemId = @ItemID AND s.RevenueID = @RevenueID AND s.IsCredit = 0
          AND s.Quantity > 0 AND CAST(s.TransDate AS date) = CAST(GETDATE() AS date)
    ) AS x
    ORDER BY x.ProcessDate DESC;
END
