:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- The stock card's view of this version, in INVENTORY. Run after 01_tables.sql.
--
-- What a stock-card line counts for. The card holds issues to a patient and
-- their credits under the issue's reference: a return (TransType C) and a
-- cancellation or revoke (D). A credit counts once and against the issue,
-- whatever sign it was stored with. Department is the issuing department a
-- line counts under: the supply room (CS; its returns are CC) or the pharmacy
-- (PH; its returns PC), as the charge lists show it. Every reader of the
-- card's figures reads them here, line by line; what is left of an issue is
-- the sum of the lines of its key (account, reference, department, item).

USE INVENTORY;
GO

-- Views of this version carry the extended property nsc_CreatedBy, which the
-- removal looks for. A view or table of one of these names without it is the
-- hospital's own: CREATE OR ALTER would replace it and the removal drop it,
-- so the script names it and stops before it creates anything. A view that
-- an install made before the mark is recognised by what it selects (the
-- pattern beside its name), taken as ours and marked where it is altered.
DECLARE @Theirs nvarchar(2000) = N'';
SELECT @Theirs = @Theirs + N' dbo.' + v.ViewName
FROM (VALUES (N'StockCardLines', N'%VIEW dbo.StockCardLines AS%END AS IsCredit,%END AS Department%FROM dbo.tbInvStockCard AS s%')) AS v (ViewName, Earlier)
WHERE OBJECT_ID(N'dbo.' + v.ViewName) IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM sys.extended_properties AS p
                  WHERE p.major_id = OBJECT_ID(N'dbo.' + v.ViewName) AND p.minor_id = 0 AND p.name = N'nsc_CreatedBy')
  AND NOT EXISTS (SELECT 1 FROM sys.sql_modules AS m
                  WHERE m.object_id = OBJECT_ID(N'dbo.' + v.ViewName, N'V') AND m.definition LIKE v.Earlier);
IF @Theirs <> N''
    RAISERROR(N'INVENTORY has a view or table of its own named%s, without this version''s mark (the extended property nsc_CreatedBy). This version''s view of the stock card take that name: the script would replace it and the removal would drop it. Rename the hospital''s object, and whatever reads it, then run the script again; where it is a view that an earlier install of this version made and someone changed since, mark it instead. Nothing further was installed.', 16, 1, @Theirs);
GO

-- The columns of the hospital's stock card that the view reads beyond the
-- ones every installation has (the README lists them): the script stops,
-- naming each one missing, before it creates anything.
DECLARE @Missing nvarchar(2000) = N'';
IF COL_LENGTH('dbo.tbInvStockCard', 'TransKind') IS NULL SET @Missing = @Missing + N' tbInvStockCard.TransKind';
IF COL_LENGTH('dbo.tbInvStockCard', 'ReturnedBy') IS NULL SET @Missing = @Missing + N' tbInvStockCard.ReturnedBy';
IF COL_LENGTH('dbo.tbInvStockCard', 'RequestNum') IS NULL SET @Missing = @Missing + N' tbInvStockCard.RequestNum';
IF @Missing <> N''
    RAISERROR(N'A table of INVENTORY that this version reads lacks columns that the view of the stock card reads:%s. Nothing further was installed.', 16, 1, @Missing);
GO

-- Every line of the card, its quantity and amount as they count: a credit negative.
CREATE OR ALTER VIEW dbo.StockCardLines AS
SELECT s.SequenceNumber AS SequenceNumber,
       s.HospNum AS HospNum,
       s.IdNum AS IdNum,
       s.ItemId AS ItemId,
       s.TransDate AS TransDate,
       s.RefNum AS RefNum,
       CASE WHEN (s.TransType = 'C' OR s.TransType = 'D') AND s.Quantity > 0 THEN -s.Quantity ELSE s.Quantity END AS Quantity,
       CASE WHEN (s.TransType = 'C' OR s.TransType = 'D') AND s.Amount > 0 THEN -s.Amount ELSE s.Amount END AS Amount,
       CASE WHEN s.TransType = 'C' OR s.TransType = 'D' THEN 1 ELSE 0 END AS IsCredit,
       s.QuantityIssued AS QuantityIssued,
       s.UserID AS UserID,
       s.DoctorCode AS DoctorCode,
       s.LocationID AS LocationID,
       s.RoomID AS RoomID,
       s.RevenueID AS RevenueID,
       s.TransType AS TransType,
       s.PatientType AS PatientType,
       s.TransKind AS TransKind,
       s.PackageID AS PackageID,
       s.CreditMemoNum AS CreditMemoNum,
       s.QuantityRec AS QuantityRec,
       s.HomeMeds AS HomeMeds,
       s.Remarks AS Remarks,
       s.RequestNum AS RequestNum,
       s.ReturnedBy AS ReturnedBy,
       CASE WHEN s.RevenueID = 'CS' OR s.RevenueID = 'CC' THEN 'CS' WHEN s.RevenueID = 'PH' OR s.RevenueID = 'PC' THEN 'PH'
            ELSE s.RevenueID END AS Department
FROM dbo.tbInvStockCard AS s;
GO

IF NOT EXISTS (SELECT 1 FROM sys.extended_properties AS p
               WHERE p.major_id = OBJECT_ID(N'dbo.StockCardLines', N'V') AND p.minor_id = 0 AND p.name = N'nsc_CreatedBy')
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'VIEW', N'StockCardLines';
GO

-- An earlier installation may carry the grouped view of what is left of an
-- issue; nothing reads it any more.
DROP VIEW IF EXISTS dbo.StockCardLinesLeft;
GO
