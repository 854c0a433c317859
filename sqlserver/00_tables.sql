:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- Tables of this version, on the hospital's SQL Server. Run it first of all.
--
-- The program, its report files and this version's procedures read these
-- tables by these names; the hospital keeps what they hold elsewhere, under
-- names of its own, so this script creates them and the hospital fills them
-- (the README says with what), or puts a view of the same name over its own
-- data. Each is created only where no table or view of that name exists, and
-- is then marked with the extended property nsc_CreatedBy, so that the
-- removal script drops only what this script created. Where a table or view
-- of the name exists already, the script checks that it has every column the
-- program, its report files and this version's procedures read, names the
-- missing ones and stops: it never alters it.

USE STATION;
GO

-- The employees who may change user rights (the user-rights window's gate).
IF OBJECT_ID(N'dbo.tbNurseRightsAdministrators', N'U') IS NULL AND OBJECT_ID(N'dbo.tbNurseRightsAdministrators', N'V') IS NULL
BEGIN
    CREATE TABLE dbo.tbNurseRightsAdministrators (
        EmployeeID varchar(10) NOT NULL PRIMARY KEY
    );
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbNurseRightsAdministrators';
END
GO

-- Heart-station results, one row per examination, read by the heart-station
-- report files.
IF OBJECT_ID(N'dbo.tbNurseHSResult', N'U') IS NULL AND OBJECT_ID(N'dbo.tbNurseHSResult', N'V') IS NULL
BEGIN
    CREATE TABLE dbo.tbNurseHSResult (
        RequestNum varchar(20) NOT NULL,
        IDNum varchar(15) NULL,
        HospNum varchar(15) NULL,
        ExamID varchar(20) NULL,
        ExamName varchar(255) NULL,
        TransDate datetime NULL,
        ResultDate datetime NULL,
        FormType varchar(5) NULL,
        PackageRequestNum varchar(20) NULL,
        AttendingDoctor varchar(100) NULL,
        Cardiologist varchar(100) NULL,
        ResidentID varchar(10) NULL,
        rhythm varchar(100) NULL,
        atrial varchar(50) NULL,
        ventric varchar(50) NULL,
        pwave varchar(100) NULL,
        pr_inter varchar(50) NULL,
        qrs varchar(50) NULL,
        st_seg varchar(100) NULL,
        twave varchar(100) NULL,
        qt_inter varchar(50) NULL,
        interpret varchar(max) NULL,
        ExamTime datetime NULL,
        bp varchar(20) NULL,
        WT varchar(20) NULL,
        Height varchar(20) NULL,
        result varchar(max) NULL,
        Measurements varchar(max) NULL
    );
    CREATE INDEX ix_tbNurseHSResult_RequestNum ON dbo.tbNurseHSResult (RequestNum);
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbNurseHSResult';
END
GO

-- Neurology (EEG, EMG/NCV) results, read by their two report files.
IF OBJECT_ID(N'dbo.tbNurseNeuroResult', N'U') IS NULL AND OBJECT_ID(N'dbo.tbNurseNeuroResult', N'V') IS NULL
BEGIN
    CREATE TABLE dbo.tbNurseNeuroResult (
        IDNum varchar(15) NULL,
        HospNum varchar(15) NULL,
        Code varchar(20) NULL,
        Description varchar(255) NULL,
        RequestDate datetime NULL,
        ChargeSlip varchar(20) NULL,
        RequestNum varchar(20) NULL,
        Section varchar(5) NULL,
        FileNumber varchar(20) NULL,
        Result varchar(max) NULL,
        NCVData varchar(max) NULL,
        EMGData varchar(max) NULL,
        Neurologist varchar(200) NULL
    );
    CREATE INDEX ix_tbNurseNeuroResult_FileNumber ON dbo.tbNurseNeuroResult (FileNumber);
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbNurseNeuroResult';
END
GO

-- The discharge list's staging, one row per stay, per workstation (HostName).
-- A name is staged "Last, First Middle" from three parts of 50 characters.
IF OBJECT_ID(N'dbo.tbNurseDischargeList', N'U') IS NULL AND OBJECT_ID(N'dbo.tbNurseDischargeList', N'V') IS NULL
BEGIN
    CREATE TABLE dbo.tbNurseDischargeList (
        StationID varchar(10) NULL,
        ReportDate datetime NULL,
        IDNum varchar(15) NULL,
        HospNum varchar(15) NULL,
        PatientName varchar(153) NULL,
        RoomID varchar(10) NULL,
        AdmissionDate datetime NULL,
        DischargeDate datetime NULL,
        AttendingDoctor varchar(153) NULL,
        DischargedBy varchar(10) NULL,
        HostName varchar(128) NULL
    );
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbNurseDischargeList';
END
GO

-- Every column that the program, its report files and this version's
-- procedures read, by table (or view) of this script's. Those that
-- 01_tables.sql adds to a table must be in a view already.
DECLARE @Missing nvarchar(2000) = N'';
SELECT @Missing = @Missing + CASE WHEN @Missing = N'' THEN N'' ELSE N', ' END + r.TableName + N'.' + r.ColumnName
FROM (VALUES
    (N'tbNurseRightsAdministrators', N'EmployeeID', 0),
    (N'tbNurseHSResult', N'RequestNum', 0),
    (N'tbNurseHSResult', N'IDNum', 0),
    (N'tbNurseHSResult', N'HospNum', 0),
    (N'tbNurseHSResult', N'ExamName', 0),
    (N'tbNurseHSResult', N'TransDate', 0),
    (N'tbNurseHSResult', N'ResultDate', 0),
    (N'tbNurseHSResult', N'AttendingDoctor', 0),
    (N'tbNurseHSResult', N'Cardiologist', 0),
    (N'tbNurseHSResult', N'rhythm', 0),
    (N'tbNurseHSResult', N'atrial', 0),
    (N'tbNurseHSResult', N'ventric', 0),
    (N'tbNurseHSResult', N'pwave', 0),
    (N'tbNurseHSResult', N'pr_inter', 0),
    (N'tbNurseHSResult', N'qrs', 0),
    (N'tbNurseHSResult', N'st_seg', 0),
    (N'tbNurseHSResult', N'twave', 0),
    (N'tbNurseHSResult', N'qt_inter', 0),
    (N'tbNurseHSResult', N'interpret', 0),
    (N'tbNurseHSResult', N'bp', 0),
    (N'tbNurseHSResult', N'WT', 0),
    (N'tbNurseHSResult', N'result', 0),
    (N'tbNurseHSResult', N'Measurements', 0),
    (N'tbNurseNeuroResult', N'IDNum', 0),
    (N'tbNurseNeuroResult', N'HospNum', 0),
    (N'tbNurseNeuroResult', N'Description', 0),
    (N'tbNurseNeuroResult', N'RequestDate', 0),
    (N'tbNurseNeuroResult', N'ChargeSlip', 0),
    (N'tbNurseNeuroResult', N'RequestNum', 0),
    (N'tbNurseNeuroResult', N'Section', 0),
    (N'tbNurseNeuroResult', N'FileNumber', 0),
    (N'tbNurseNeuroResult', N'Result', 0),
    (N'tbNurseNeuroResult', N'NCVData', 0),
    (N'tbNurseNeuroResult', N'EMGData', 0),
    (N'tbNurseNeuroResult', N'Neurologist', 1),
    (N'tbNurseDischargeList', N'StationID', 0),
    (N'tbNurseDischargeList', N'ReportDate', 0),
    (N'tbNurseDischargeList', N'IDNum', 0),
    (N'tbNurseDischargeList', N'HospNum', 0),
    (N'tbNurseDischargeList', N'PatientName', 0),
    (N'tbNurseDischargeList', N'RoomID', 0),
    (N'tbNurseDischargeList', N'AdmissionDate', 0),
    (N'tbNurseDischargeList', N'DischargeDate', 0),
    (N'tbNurseDischargeList', N'AttendingDoctor', 0),
    (N'tbNurseDischargeList', N'DischargedBy', 0),
    (N'tbNurseDischargeList', N'HostName', 1)
) AS r (TableName, ColumnName, AddedLater)
WHERE COL_LENGTH(N'dbo.' + r.TableName, r.ColumnName) IS NULL
    AND (r.AddedLater = 0 OR OBJECT_ID(N'dbo.' + r.TableName, N'V') IS NOT NULL);
IF @Missing <> N''
    RAISERROR(N'STATION has a table or view of this version''s name without columns that this version reads: %s. Add them (to a view: give them) and run the script again. Nothing further was installed.', 16, 1, @Missing);
GO

USE BUILD_FILE;
GO

-- Station names by code (the patient header, the room look-up).
IF OBJECT_ID(N'dbo.tbCoStation', N'U') IS NULL AND OBJECT_ID(N'dbo.tbCoStation', N'V') IS NULL
BEGIN
    CREATE TABLE dbo.tbCoStation (
        StationID varchar(10) NOT NULL PRIMARY KEY,
        Station varchar(100) NOT NULL,
        RevenueID varchar(10) NULL,
        Status char(1) NULL
    );
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbCoStation';
END
GO

-- Dosages and their daily frequency (the dosage pick list).
IF OBJECT_ID(N'dbo.tbCoDosage', N'U') IS NULL AND OBJECT_ID(N'dbo.tbCoDosage', N'V') IS NULL
BEGIN
    CREATE TABLE dbo.tbCoDosage (
        DosageID varchar(10) NOT NULL PRIMARY KEY,
        Dosage varchar(100) NOT NULL,
        Frequency int NULL
    );
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbCoDosage';
END
GO

-- Laboratory section names by code (the laboratory results).
IF OBJECT_ID(N'dbo.tbCoLabSection', N'U') IS NULL AND OBJECT_ID(N'dbo.tbCoLabSection', N'V') IS NULL
BEGIN
    CREATE TABLE dbo.tbCoLabSection (
        SectionCode varchar(3) NOT NULL PRIMARY KEY,
        Section varchar(100) NOT NULL
    );
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbCoLabSection';
END
GO

-- Every column that the program, its report files and this version's
-- procedures read, by table (or view) of this script's. Those that
-- 01_tables.sql adds to a table must be in a view already.
DECLARE @Missing nvarchar(2000) = N'';
SELECT @Missing = @Missing + CASE WHEN @Missing = N'' THEN N'' ELSE N', ' END + r.TableName + N'.' + r.ColumnName
FROM (VALUES
    (N'tbCoStation', N'StationID', 0),
    (N'tbCoStation', N'Station', 0),
    (N'tbCoDosage', N'DosageID', 0),
    (N'tbCoDosage', N'Dosage', 0),
    (N'tbCoDosage', N'Frequency', 0),
    (N'tbCoLabSection', N'SectionCode', 0),
    (N'tbCoLabSection', N'Section', 0)
) AS r (TableName, ColumnName, AddedLater)
WHERE COL_LENGTH(N'dbo.' + r.TableName, r.ColumnName) IS NULL
    AND (r.AddedLater = 0 OR OBJECT_ID(N'dbo.' + r.TableName, N'V') IS NOT NULL);
IF @Missing <> N''
    RAISERROR(N'BUILD_FILE has a table or view of this version''s name without columns that this version reads: %s. Add them (to a view: give them) and run the script again. Nothing further was installed.', 16, 1, @Missing);
GO

USE RADIOLOGY;
GO

-- Radiologists' names by code (the radiology result lists).
IF OBJECT_ID(N'dbo.tbRadiologist', N'U') IS NULL AND OBJECT_ID(N'dbo.tbRadiologist', N'V') IS NULL
BEGIN
    CREATE TABLE dbo.tbRadiologist (
        RadCode varchar(10) NOT NULL PRIMARY KEY,
        Lastname varchar(50) NULL,
        Firstname varchar(50) NULL,
        Middlename varchar(50) NULL
    );
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbRadiologist';
END
GO

-- Every column that the program, its report files and this version's
-- procedures read, by table (or view) of this script's. Those that
-- 01_tables.sql adds to a table must be in a view already.
DECLARE @Missing nvarchar(2000) = N'';
SELECT @Missing = @Missing + CASE WHEN @Missing = N'' THEN N'' ELSE N', ' END + r.TableName + N'.' + r.ColumnName
FROM (VALUES
    (N'tbRadiologist', N'RadCode', 0),
    (N'tbRadiologist', N'Lastname', 0),
    (N'tbRadiologist', N'Firstname', 0),
    (N'tbRadiologist', N'Middlename', 0)
) AS r (TableName, ColumnName, AddedLater)
WHERE COL_LENGTH(N'dbo.' + r.TableName, r.ColumnName) IS NULL
    AND (r.AddedLater = 0 OR OBJECT_ID(N'dbo.' + r.TableName, N'V') IS NOT NULL);
IF @Missing <> N''
    RAISERROR(N'RADIOLOGY has a table or view of this version''s name without columns that this version reads: %s. Add them (to a view: give them) and run the script again. Nothing further was installed.', 16, 1, @Missing);
GO

USE LABORATORY;
GO

-- Released laboratory results, one row per examination (the result lists,
-- the laboratory result viewer and the tabular view's graph).
IF OBJECT_ID(N'dbo.tbLabResult', N'U') IS NULL AND OBJECT_ID(N'dbo.tbLabResult', N'V') IS NULL
BEGIN
    CREATE TABLE dbo.tbLabResult (
        ResultID int IDENTITY(1, 1) NOT NULL PRIMARY KEY,
        RequestNum varchar(20) NULL,
        RefNum varchar(20) NULL,
        IDNum varchar(15) NOT NULL,
        HospNum varchar(15) NULL,
        LabexamID varchar(10) NOT NULL,
        SectionCode varchar(3) NULL,
        Exam varchar(100) NULL,
        NormalValue varchar(100) NULL,
        Result varchar(255) NULL,
        Unit varchar(20) NULL,
        ResultDate datetime NULL,
        Verified bit NULL,
        MedTech varchar(100) NULL,
        Pathologist varchar(100) NULL,
        StationID varchar(10) NULL
    );
    CREATE INDEX ix_tbLabResult_IDNum ON dbo.tbLabResult (IDNum, SectionCode, LabexamID, ResultDate);
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbLabResult';
END
GO

-- Every column that the program, its report files and this version's
-- procedures read, by table (or view) of this script's. Those that
-- 01_tables.sql adds to a table must be in a view already.
DECLARE @Missing nvarchar(2000) = N'';
SELECT @Missing = @Missing + CASE WHEN @Missing = N'' THEN N'' ELSE N', ' END + r.TableName + N'.' + r.ColumnName
FROM (VALUES
    (N'tbLabResult', N'ResultID', 0),
    (N'tbLabResult', N'RequestNum', 0),
    (N'tbLabResult', N'RefNum', 0),
    (N'tbLabResult', N'IDNum', 0),
    (N'tbLabResult', N'HospNum', 0),
    (N'tbLabResult', N'LabexamID', 0),
    (N'tbLabResult', N'SectionCode', 0),
    (N'tbLabResult', N'Exam', 0),
    (N'tbLabResult', N'NormalValue', 0),
    (N'tbLabResult', N'Result', 0),
    (N'tbLabResult', N'Unit', 0),
    (N'tbLabResult', N'ResultDate', 0),
    (N'tbLabResult', N'Verified', 0),
    (N'tbLabResult', N'MedTech', 0),
    (N'tbLabResult', N'Pathologist', 0)
) AS r (TableName, ColumnName, AddedLater)
WHERE COL_LENGTH(N'dbo.' + r.TableName, r.ColumnName) IS NULL
    AND (r.AddedLater = 0 OR OBJECT_ID(N'dbo.' + r.TableName, N'V') IS NOT NULL);
IF @Missing <> N''
    RAISERROR(N'LABORATORY has a table or view of this version''s name without columns that this version reads: %s. Add them (to a view: give them) and run the script again. Nothing further was installed.', 16, 1, @Missing);
GO

USE INVENTORY;
GO

-- The station's credit-memo and adjustment-slip counters: one row, the next
-- number of each. A return takes its memo's number from it, and without the
-- row none is saved, so the row comes with the table (below, once its columns
-- are checked).
IF OBJECT_ID(N'dbo.tbInvCounters', N'U') IS NULL AND OBJECT_ID(N'dbo.tbInvCounters', N'V') IS NULL
BEGIN
    CREATE TABLE dbo.tbInvCounters (
        CreditMemo int NOT NULL DEFAULT 0,
        AdjustmentSlip int NOT NULL DEFAULT 0
    );
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbInvCounters';
END
GO

-- Every column that the program, its report files and this version's
-- procedures read, by table (or view) of this script's. Those that
-- 01_tables.sql adds to a table must be in a view already.
DECLARE @Missing nvarchar(2000) = N'';
SELECT @Missing = @Missing + CASE WHEN @Missing = N'' THEN N'' ELSE N', ' END + r.TableName + N'.' + r.ColumnName
FROM (VALUES
    (N'tbInvCounters', N'CreditMemo', 0),
    (N'tbInvCounters', N'AdjustmentSlip', 0)
) AS r (TableName, ColumnName, AddedLater)
WHERE COL_LENGTH(N'dbo.' + r.TableName, r.ColumnName) IS NULL
    AND (r.AddedLater = 0 OR OBJECT_ID(N'dbo.' + r.TableName, N'V') IS NOT NULL);
IF @Missing <> N''
    RAISERROR(N'INVENTORY has a table or view of this version''s name without columns that this version reads: %s. Add them (to a view: give them) and run the script again. Nothing further was installed.', 16, 1, @Missing);
GO

-- The counters' row, both numbers at 1, in the table this script created:
-- with the table, and in one that an earlier install of this script created
-- without its row (every return was refused there: running this script again
-- mends it). A row already there keeps its numbers. A table or view of the
-- hospital's own is the hospital's to fill: the README says with what.
IF NOT EXISTS (SELECT 1 FROM dbo.tbInvCounters)
    AND EXISTS (SELECT 1 FROM sys.extended_properties
                WHERE class = 1 AND major_id = OBJECT_ID(N'dbo.tbInvCounters', N'U') AND minor_id = 0
                    AND name = N'nsc_CreatedBy')
    INSERT INTO dbo.tbInvCounters (CreditMemo, AdjustmentSlip) VALUES (1, 1);
GO
