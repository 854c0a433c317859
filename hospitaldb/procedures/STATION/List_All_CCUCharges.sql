-- Every charge line the station posted to the admission, revocations as
-- negative lines, in posting order. The stock card is the whole hospital's:
-- only the station's own issues (its C<digits>A slips) are listed, and no
-- returns (TransType C), which go back through their credit memo.
CREATE OR ALTER PROCEDURE dbo.List_All_CCUCharges
    @HospNum varchar(15),
    @IDNum varchar(15),
    @StationID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    -- The quantity as text without trailing zeros or point: 2.5000 -> 2.5,
    -- 3.0000 -> 3. Each place is tried on the number itself, which costs
    -- less than trimming its text.
    SELECT x.RevenueID, x.ItemID, x.Description,
           CASE WHEN x.Qty = ROUND(x.Qty, 0) THEN CONVERT(varchar(40), CAST(x.Qty AS decimal(18, 0)))
                WHEN x.Qty = ROUND(x.Qty, 1) THEN CONVERT(varchar(40), CAST(x.Qty AS decimal(18, 1)))
                WHEN x.Qty = ROUND(x.Qty, 2) THEN CONVERT(varchar(40), CAST(x.Qty AS decimal(18, 2)))
                WHEN x.Qty = ROUND(x.Qty, 3) THEN CONVERT(varchar(40), CAST(x.Qty AS decimal(18, 3)))
                ELSE CONVERT(varchar(40), CAST(x.Qty AS decimal(18, 4))) END AS QTY,
           x.Amount, x.ChargeSlip, x.TransDate, x.Marker,
           x.LocationID, x.PackageID
    FROM (
        SELECT b.RevenueID AS RevenueID, b.ItemID AS ItemID, b.Description AS Description,
               ISNULL(b.Quantity, 0) AS Qty, b.Amount AS Amount,
               b.ChargeSlip AS ChargeSlip, b.TransDate AS TransDate, ISNULL(b.EntryType, '') AS Marker,
               '' AS LocationID, ISNULL(b.PackageID, '') AS PackageID, b.Bill AS Source, b.TransNum AS Seq
        FROM BILLING.dbo.BillLines AS b
        -- The station is tested on the stay's own lines, which are few; read
        -- through its index it would be the whole station's, which are many.
        WHERE b.IDNum = @IDNum AND ISNULL(b.StationID, '') = @StationID
        UNION ALL
        SELECT s.RevenueID, s.ItemId, COALESCE(i.ItemName, s.ItemId),
               ISNULL(s.Quantity, 0), s.Amount, s.RefNum, s.TransDate, '',
               ISNULL(s.LocationID, ''), ISNULL(s.PackageID, ''), 'S', s.SequenceNumber
        FROM INVENTORY.dbo.StockCardLines AS s
        LEFT JOIN INVENTORY.dbo.tbInvItem AS i ON i.ItemID = s.ItemId
        WHERE s.IdNum = @IDNum AND ISNULL(s.TransType, '') <> 'C'
          AND s.RefNum LIKE 'C[0-9]%A' AND s.RefNum NOT LIKE 'C%[^0-9]%A'
    ) AS x
    ORDER BY x.TransDate, x.Source, x.Seq;
END
