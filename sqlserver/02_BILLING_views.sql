:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- The bills' views of this version, in BILLING. Run after 01_tables.sql.
--
-- What a bill line counts for. Both bills hold charges and credits (DrCr C,
-- a revocation) of the same item under the same slip; a credit counts once
-- and against the charge, whatever sign the program or the billing office
-- stored it with. Any other line (D, empty, or P, which the billing office's
-- fund and payment lines carry) counts as stored. Every reader of the bills'
-- figures reads them here, line by line. What is left of a posted line is the
-- sum of the lines of its key (account, slip, department, item), which the
-- verify procedures take themselves; no grouped view stands for it.

USE BILLING;
GO

-- Views of this version carry the extended property nsc_CreatedBy, which the
-- removal looks for. A view or table of one of these names without it is the
-- hospital's own: CREATE OR ALTER would replace it and the removal drop it,
-- so the script names it and stops before it creates anything. A view that
-- an install made before the mark is recognised by what it selects (the
-- pattern beside its name), taken as ours and marked where it is altered.
DECLARE @Theirs nvarchar(2000) = N'';
SELECT @Theirs = @Theirs + N' dbo.' + v.ViewName
FROM (VALUES (N'InPatientBillLines', N'%VIEW dbo.InPatientBillLines AS%END AS IsCredit,%FROM dbo.tbBillDailyBill AS b%'),
       (N'OutPatientBillLines', N'%VIEW dbo.OutPatientBillLines AS%END AS IsCredit,%FROM dbo.tbBillOPDailyOut AS o%'),
       (N'BillLines', N'%VIEW dbo.BillLines AS%FROM dbo.InPatientBillLines AS i%UNION ALL%FROM dbo.OutPatientBillLines AS o%')) AS v (ViewName, Earlier)
WHERE OBJECT_ID(N'dbo.' + v.ViewName) IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM sys.extended_properties AS p
                  WHERE p.major_id = OBJECT_ID(N'dbo.' + v.ViewName) AND p.minor_id = 0 AND p.name = N'nsc_CreatedBy')
  AND NOT EXISTS (SELECT 1 FROM sys.sql_modules AS m
                  WHERE m.object_id = OBJECT_ID(N'dbo.' + v.ViewName, N'V') AND m.definition LIKE v.Earlier);
IF @Theirs <> N''
    RAISERROR(N'BILLING has a view or table of its own named%s, without this version''s mark (the extended property nsc_CreatedBy). This version''s views of the bills take that name: the script would replace it and the removal would drop it. Rename the hospital''s object, and whatever reads it, then run the script again; where it is a view that an earlier install of this version made and someone changed since, mark it instead. Nothing further was installed.', 16, 1, @Theirs);
GO

-- The columns of the hospital's bills that these views read beyond the ones
-- every installation has (the README lists them): the script stops, naming
-- each one missing, before it creates anything.
DECLARE @Missing nvarchar(2000) = N'';
IF COL_LENGTH('dbo.tbBillDailyBill', 'TransNum') IS NULL SET @Missing = @Missing + N' tbBillDailyBill.TransNum';
IF COL_LENGTH('dbo.tbBillDailyBill', 'EntryType') IS NULL SET @Missing = @Missing + N' tbBillDailyBill.EntryType';
IF COL_LENGTH('dbo.tbBillDailyBill', 'TransType') IS NULL SET @Missing = @Missing + N' tbBillDailyBill.TransType';
IF COL_LENGTH('dbo.tbBillDailyBill', 'PatientType') IS NULL SET @Missing = @Missing + N' tbBillDailyBill.PatientType';
IF COL_LENGTH('dbo.tbBillDailyBill', 'SupervisorID') IS NULL SET @Missing = @Missing + N' tbBillDailyBill.SupervisorID';
IF COL_LENGTH('dbo.tbBillDailyBill', 'Remarks') IS NULL SET @Missing = @Missing + N' tbBillDailyBill.Remarks';
IF COL_LENGTH('dbo.tbBillDailyBill', 'LGRP') IS NULL SET @Missing = @Missing + N' tbBillDailyBill.LGRP';
IF COL_LENGTH('dbo.tbBillOPDailyOut', 'TransNum') IS NULL SET @Missing = @Missing + N' tbBillOPDailyOut.TransNum';
IF COL_LENGTH('dbo.tbBillOPDailyOut', 'EntryType') IS NULL SET @Missing = @Missing + N' tbBillOPDailyOut.EntryType';
IF COL_LENGTH('dbo.tbBillOPDailyOut', 'TransType') IS NULL SET @Missing = @Missing + N' tbBillOPDailyOut.TransType';
IF COL_LENGTH('dbo.tbBillOPDailyOut', 'PatientType') IS NULL SET @Missing = @Missing + N' tbBillOPDailyOut.PatientType';
IF COL_LENGTH('dbo.tbBillOPDailyOut', 'SupervisorID') IS NULL SET @Missing = @Missing + N' tbBillOPDailyOut.SupervisorID';
IF COL_LENGTH('dbo.tbBillOPDailyOut', 'Remarks') IS NULL SET @Missing = @Missing + N' tbBillOPDailyOut.Remarks';
IF COL_LENGTH('dbo.tbBillOPDailyOut', 'LGRP') IS NULL SET @Missing = @Missing + N' tbBillOPDailyOut.LGRP';
IF @Missing <> N''
    RAISERROR(N'A table of BILLING that this version reads lacks columns that the views of the bills read:%s. Nothing further was installed.', 16, 1, @Missing);
GO

-- Every line of the in-patient bill, counted: a credit negative, a charge as posted.
CREATE OR ALTER VIEW dbo.InPatientBillLines AS
SELECT 'I' AS Bill,
       b.TransNum AS TransNum,
       b.IDNum AS IDNum,
       b.HospNum AS HospNum,
       b.Refnum AS Refnum,
       b.Refnum AS ChargeSlip,
       b.RevenueID AS RevenueID,
       b.ItemID AS ItemID,
       b.Description AS Description,
       CASE WHEN b.DrCr = 'C' AND b.Quantity > 0 THEN -b.Quantity ELSE b.Quantity END AS Quantity,
       CASE WHEN b.DrCr = 'C' AND b.Amount > 0 THEN -b.Amount ELSE b.Amount END AS Amount,
       CASE WHEN b.DrCr = 'C' THEN 1 ELSE 0 END AS IsCredit,
       b.TransDate AS TransDate,
       b.UserID AS UserID,
       b.StationID AS StationID,
       b.RoomID AS RoomID,
       b.ARCode AS ARCode,
       b.DoctorCode AS DoctorCode,
       b.DoctorName AS DoctorName,
       b.PackageID AS PackageID,
       b.PatientType AS PatientType,
       b.TransType AS TransType,
       b.DrCr AS DrCr,
       b.LGRP AS LGRP,
       b.EntryType AS EntryType,
       b.SupervisorID AS SupervisorID,
       b.Remarks AS Remarks
FROM dbo.tbBillDailyBill AS b;
GO

IF NOT EXISTS (SELECT 1 FROM sys.extended_properties AS p
               WHERE p.major_id = OBJECT_ID(N'dbo.InPatientBillLines', N'V') AND p.minor_id = 0 AND p.name = N'nsc_CreatedBy')
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'VIEW', N'InPatientBillLines';
GO

-- Every line of the out-patient bill, counted alike; a line without a slip of
-- its own counts under its reference.
CREATE OR ALTER VIEW dbo.OutPatientBillLines AS
SELECT 'O' AS Bill,
       o.TransNum AS TransNum,
       o.IDNum AS IDNum,
       o.HospNum AS HospNum,
       o.Refnum AS Refnum,
       ISNULL(o.ChargeSlip, o.Refnum) AS ChargeSlip,
       o.RevenueID AS RevenueID,
       o.ItemID AS ItemID,
       o.Description AS Description,
       CASE WHEN o.DrCr = 'C' AND o.Quantity > 0 THEN -o.Quantity ELSE o.Quantity END AS Quantity,
       CASE WHEN o.DrCr = 'C' AND o.Amount > 0 THEN -o.Amount ELSE o.Amount END AS Amount,
       CASE WHEN o.DrCr = 'C' THEN 1 ELSE 0 END AS IsCredit,
       o.TransDate AS TransDate,
       o.UserID AS UserID,
       o.StationID AS StationID,
       o.RoomID AS RoomID,
       o.ARCode AS ARCode,
       o.DoctorCode AS DoctorCode,
       o.DoctorName AS DoctorName,
       o.PackageID AS PackageID,
       o.PatientType AS PatientType,
       o.TransType AS TransType,
       o.DrCr AS DrCr,
       o.LGRP AS LGRP,
       o.EntryType AS EntryType,
       o.SupervisorID AS SupervisorID,
       o.Remarks AS Remarks
FROM dbo.tbBillOPDailyOut AS o;
GO

IF NOT EXISTS (SELECT 1 FROM sys.extended_properties AS p
               WHERE p.major_id = OBJECT_ID(N'dbo.OutPatientBillLines', N'V') AND p.minor_id = 0 AND p.name = N'nsc_CreatedBy')
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'VIEW', N'OutPatientBillLines';
GO

-- Every line of both bills, counted; Bill says which bill holds it (I or O).
CREATE OR ALTER VIEW dbo.BillLines AS
SELECT i.Bill, i.TransNum, i.IDNum, i.HospNum, i.Refnum, i.ChargeSlip, i.RevenueID, i.ItemID,
       i.Description, i.Quantity, i.Amount, i.IsCredit, i.TransDate, i.UserID, i.StationID, i.RoomID,
       i.ARCode, i.DoctorCode, i.DoctorName, i.PackageID, i.PatientType, i.TransType, i.DrCr, i.LGRP,
       i.EntryType, i.SupervisorID, i.Remarks
FROM dbo.InPatientBillLines AS i
UNION ALL
SELECT o.Bill, o.TransNum, o.IDNum, o.HospNum, o.Refnum, o.ChargeSlip, o.RevenueID, o.ItemID,
       o.Description, o.Quantity, o.Amount, o.IsCredit, o.TransDate, o.UserID, o.StationID, o.RoomID,
       o.ARCode, o.DoctorCode, o.DoctorName, o.PackageID, o.PatientType, o.TransType, o.DrCr, o.LGRP,
       o.EntryType, o.SupervisorID, o.Remarks
FROM dbo.OutPatientBillLines AS o;
GO

IF NOT EXISTS (SELECT 1 FROM sys.extended_properties AS p
               WHERE p.major_id = OBJECT_ID(N'dbo.BillLines', N'V') AND p.minor_id = 0 AND p.name = N'nsc_CreatedBy')
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'VIEW', N'BillLines';
GO

-- An earlier installation may carry the grouped view of what is left of a
-- line; nothing reads it any more.
DROP VIEW IF EXISTS dbo.BillLinesLeft;
GO
