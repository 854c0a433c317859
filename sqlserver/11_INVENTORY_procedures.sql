:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- The stock-card procedures of this version, in INVENTORY. Run after
-- 03_INVENTORY_views.sql.
--
-- Every procedure that reads figures of the stock card reads them from
-- StockCardLines, where a return (C) or a cancellation (D) counts once and
-- negative whatever sign it was stored with: nsc_Drug_ListIssued,
-- nsc_Drug_QuantityIssued, nsc_Drug_ListPosted (each line its own size, the
-- transaction naming the credit), nsc_Drug_ListPostedDrugs (credits read
-- negative), nsc_Pharma_GetActualAmount (the unit amount of the first issue, no
-- credit) and nsc_Pharma_GetCMPrint (which also returns the encoder's user ID).
-- nsc_Pharma_AppendCM dates a print line with the memo's return, so that a
-- reprint keeps the memo's date.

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

-- The pharmacy's issues of a drug to the stay under one request number (kind
-- 3, the only one sent), the date as "mm/dd/yyyy hh:mm:ss AM"; quantities and
-- amounts as they count (a credit negative).
CREATE OR ALTER PROCEDURE dbo.nsc_Drug_ListPostedDrugs
    @IDNum varchar(15),
    @Kind varchar(5),
    @DrugID varchar(20),
    @RequestNum varchar(20)
AS
BEGIN
    SET NOCOUNT ON;

    SELECT CONVERT(varchar(10), s.TransDate, 101) + ' '
               + RIGHT('0' + CAST((DATEPART(hour, s.TransDate) + 11) % 12 + 1 AS varchar(2)), 2)
               + RIGHT(CONVERT(varchar(8), s.TransDate, 108), 6) + ' '
               + CASE WHEN DATEPART(hour, s.TransDate) < 12 THEN 'AM' ELSE 'PM' END AS TransDate,
           s.ItemId AS ItemID, ISNULL(s.UserID, '') AS IssuedBy,
           LTRIM(RTRIM(ISNULL(i.ItemName, '') + ' ' + ISNULL(i.Description, ''))) AS ItemName,
           s.LocationID AS LocationID, ISNULL(s.RefNum, '') AS RefNum, s.Quantity AS Quantity, s.Amount AS Amount,
           ISNULL(s.RevenueID, '') AS RevenueID, ISNULL(s.DoctorCode, '') AS DoctorCode, ISNULL(s.RoomID, '') AS RoomID,
           s.SequenceNumber AS SequenceNumber,
           ISNULL(s.RequestNum, CAST(s.SequenceNumber AS varchar(20))) AS RequestNum
    FROM dbo.StockCardLines AS s
    LEFT JOIN dbo.tbInvItem AS i ON i.ItemID = s.ItemId
    WHERE s.IdNum = LTRIM(RTRIM(@IDNum)) AND s.ItemId = LTRIM(RTRIM(@DrugID)) AND s.LocationID = '20'
      AND ISNULL(s.RequestNum, CAST(s.SequenceNumber AS varchar(20))) = LTRIM(RTRIM(@RequestNum))
    ORDER BY s.TransDate;
END
GO

-- The unit amount of an item as it was issued on a charge slip (its first
-- issue there, no credit); no row when the slip did not issue it.
CREATE OR ALTER PROCEDURE dbo.nsc_Pharma_GetActualAmount
    @ChargeSlip varchar(20),
    @ItemID varchar(20)
AS
BEGIN
    SET NOCOUNT ON;

    SELECT TOP (1) CAST(s.Amount AS float) / s.Quantity AS Amount
    FROM dbo.StockCardLines AS s
    WHERE s.RefNum = LTRIM(RTRIM(@ChargeSlip)) AND s.ItemId = LTRIM(RTRIM(@ItemID)) AND s.IsCredit = 0
      AND s.Quantity > 0
    ORDER BY s.SequenceNumber;
END
GO

-- The returned lines of a credit memo, as its slip prints them: the item, the
-- quantity and amount as credits (negative), the charge slip of the issue,
-- who dispensed the issue and who encoded the return (names where the
-- employee is known, else the user ID), and the user ID of that encoder.
CREATE OR ALTER PROCEDURE dbo.nsc_Pharma_GetCMPrint
    @IDNum varchar(15),
    @CreditMemo varchar(20)
AS
BEGIN
    SET NOCOUNT ON;

    SELECT s.ItemId AS ItemID, ISNULL(s.Quantity, 0) AS Quantity, ISNULL(s.Amount, 0) AS Amount,
           ISNULL(s.RefNum, '') AS REFNUM,
           ISNULL((SELECT TOP (1) ISNULL(e.LastName, '') + ', ' + ISNULL(e.FirstName, '')
                   FROM dbo.StockCardLines AS x
                   JOIN STATION.dbo.tbEmployee AS e ON e.EmployeeID = x.UserID
                   WHERE x.IdNum = s.IdNum AND x.ItemId = s.ItemId AND x.RefNum = s.RefNum AND x.IsCredit = 0
                   ORDER BY x.SequenceNumber),
                  ISNULL((SELECT TOP (1) x.UserID
                          FROM dbo.StockCardLines AS x
                          WHERE x.IdNum = s.IdNum AND x.ItemId = s.ItemId AND x.RefNum = s.RefNum AND x.IsCredit = 0
                          ORDER BY x.SequenceNumber), '')) AS DispenserName,
           ISNULL((SELECT ISNULL(e.LastName, '') + ', ' + ISNULL(e.FirstName, '')
                   FROM STATION.dbo.tbEmployee AS e
                   WHERE e.EmployeeID = ISNULL(s.ReturnedBy, s.UserID)),
                  ISNULL(ISNULL(s.ReturnedBy, s.UserID), '')) AS Encoder,
           ISNULL(ISNULL(s.ReturnedBy, s.UserID), '') AS EncoderID
    FROM dbo.StockCardLines AS s
    WHERE s.IdNum = LTRIM(RTRIM(@IDNum)) AND s.CreditMemoNum = LTRIM(RTRIM(@CreditMemo))
    ORDER BY s.SequenceNumber;
END
GO

-- One print line of a credit memo (a returned item), dated as the memo: the
-- time of the return its stock card holds, so that a reprint on a later day
-- keeps the memo's date; the current time only while the card has no line yet.
CREATE OR ALTER PROCEDURE dbo.nsc_Pharma_AppendCM
    @strUserID varchar(10),
    @strRefNum varchar(20),
    @strDescription varchar(90),
    @intQuantity float,
    @monQuantity money,
    @strChargeSlip varchar(20),
    @intQtyIssued int,
    @strIdNum varchar(15)
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @MemoDate datetime;

    SELECT @MemoDate = MIN(s.TransDate)
    FROM dbo.tbInvStockCard AS s
    WHERE s.CreditMemoNum = @strRefNum AND s.IdNum = @strIdNum;

    INSERT INTO dbo.tbInvCMPrint
        (UserID, RefNum, Description, Quantity, Amount, ChargeSlip, QuantityIssued, IdNum, TransDate)
    VALUES (@strUserID, @strRefNum, LEFT(@strDescription, 90), @intQuantity, @monQuantity, @strChargeSlip,
            @intQtyIssued, @strIdNum, ISNULL(@MemoDate, GETDATE()));
END
GO
