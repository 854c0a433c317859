:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- The drug component's stock-card reads, in INVENTORY: procedures of this
-- version's own, for reads that the hospital gives no procedure of its own.
-- Run after 03_INVENTORY_views.sql: they read StockCardLines, where a return
-- (C) or a cancellation (D) counts once and negative whatever sign it was
-- stored with.

USE INVENTORY;
GO

-- What was issued to a stay from a location and is not wholly cancelled or
-- returned: one row per charge slip and item (of one slip when given), the
-- quantity still with the patient, oldest issue first.
CREATE OR ALTER PROCEDURE dbo.nsc_Drug_ListIssued
    @IDNum varchar(15),
    @LocationID varchar(10),
    @ChargeSlip varchar(20) = ''
AS
BEGIN
    SET NOCOUNT ON;

    SELECT s.RefNum AS ChargeSlip, s.ItemId AS ItemID,
           LTRIM(RTRIM(ISNULL(i.ItemName, '') + ' ' + ISNULL(i.Description, ''))) AS ItemName,
           ISNULL(SUM(s.Quantity), 0) AS Issued,
           CONVERT(varchar(10), MIN(s.TransDate), 101) AS IssueDate
    FROM dbo.StockCardLines AS s
    LEFT JOIN dbo.tbInvItem AS i ON i.ItemID = s.ItemId
    WHERE s.IdNum = LTRIM(RTRIM(@IDNum)) AND s.LocationID = LTRIM(RTRIM(@LocationID)) AND ISNULL(s.RefNum, '') <> ''
      AND (LTRIM(RTRIM(ISNULL(@ChargeSlip, ''))) = '' OR s.RefNum = LTRIM(RTRIM(@ChargeSlip)))
    GROUP BY s.RefNum, s.ItemId, i.ItemName, i.Description
    HAVING ISNULL(SUM(s.Quantity), 0) > 0
    ORDER BY MIN(s.TransDate), s.RefNum, ItemName;
END
GO

-- The quantity of an item issued to a stay less what was cancelled or returned.
CREATE OR ALTER PROCEDURE dbo.nsc_Drug_QuantityIssued
    @IDNum varchar(15),
    @ItemID varchar(20)
AS
BEGIN
    SET NOCOUNT ON;

    SELECT ISNULL(SUM(s.Quantity), 0) AS Quantity
    FROM dbo.StockCardLines AS s
    WHERE s.IdNum = LTRIM(RTRIM(@IDNum)) AND s.ItemId = LTRIM(RTRIM(@ItemID));
END
GO

-- Every line posted to a stay from one location (20 the pharmacy, 21 the
-- central supply), in the order posted: issues, cancellations ("ADJUSTED")
-- and returns ("Returned", under their credit memo). Each line shows its own
-- size, without the credit's sign, which the transaction names; the amount
-- as "#,##0.00"; the last column tells the line in words (the list's tool tip).
CREATE OR ALTER PROCEDURE dbo.nsc_Drug_ListPosted
    @IDNum varchar(15),
    @Kind int = 2,
    @LocationID varchar(10) = '20'
AS
BEGIN
    SET NOCOUNT ON;

    SELECT CONVERT(varchar(10), s.TransDate, 101) + ' '
               + RIGHT('0' + CAST((DATEPART(hour, s.TransDate) + 11) % 12 + 1 AS varchar(2)), 2)
               + RIGHT(CONVERT(varchar(8), s.TransDate, 108), 6) + ' '
               + CASE WHEN DATEPART(hour, s.TransDate) < 12 THEN 'AM' ELSE 'PM' END AS [Trans. Date],
           CASE WHEN s.TransType = 'C' THEN ISNULL(s.CreditMemoNum, '') ELSE ISNULL(s.RefNum, '') END AS [Ref. #],
           ISNULL(s.UserID, '') AS [Issued by],
           LTRIM(RTRIM(ISNULL(i.ItemName, '') + ' ' + ISNULL(i.Description, ''))) AS [Item Name],
           s.ItemId AS [Item Code],
           CASE WHEN s.TransType = 'C' THEN 'Returned' WHEN s.TransType = 'D' THEN 'ADJUSTED' ELSE 'ISSUED' END AS [Transaction],
           ABS(ISNULL(s.Quantity, 0)) AS Quantity,
           CONVERT(varchar(30), CAST(ABS(ISNULL(s.Amount, 0)) AS money), 1) AS Amount,
           ISNULL(s.ReturnedBy, ISNULL(s.UserID, '')) AS Encoder,
           ISNULL(s.RefNum, '') AS [Charge Slip], ISNULL(s.Remarks, '') AS Remarks, ISNULL(s.RoomID, '') AS Room,
           s.SequenceNumber AS SequenceNumber,
           CASE WHEN s.TransType = 'C' THEN 'Returned from charge slip ' + ISNULL(s.RefNum, '') + ' under credit memo '
                    + ISNULL(s.CreditMemoNum, '') + CASE WHEN ISNULL(s.Remarks, '') = '' THEN '' ELSE ': ' + s.Remarks END
                WHEN s.TransType = 'D' THEN 'Cancelled on charge slip ' + ISNULL(s.RefNum, '')
                ELSE 'Issued on charge slip ' + ISNULL(s.RefNum, '') END AS Details
    FROM dbo.StockCardLines AS s
    LEFT JOIN dbo.tbInvItem AS i ON i.ItemID = s.ItemId
    WHERE s.IdNum = LTRIM(RTRIM(@IDNum)) AND s.LocationID = LTRIM(RTRIM(@LocationID))
    ORDER BY s.TransDate, s.SequenceNumber;
END
GO
