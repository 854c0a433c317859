:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- Table changes of this version, on the hospital's SQL Server. Run it after
-- 00_tables.sql, before the views and procedures that read the new columns. Each change is
-- guarded, so the script may run again without harm.
--
-- HostName (the workstation that staged a row, HOST_NAME()) on the staging
-- tables of the discharge list, the station census and the laboratory
-- request form: each workstation prints only what it staged itself, and a
-- clean-up on one leaves the same user's lines on another. A row staged by an
-- older version has none and is treated as any workstation's.
-- Neurologist: who read an EEG or EMG/NCV study and signs its result sheet.
-- ChargeSlip and HostName on the charge-slip print staging: the program
-- gives the rows the hospital's procedures stage their slip's number and its
-- own ID (the machine's name and a random part) in the same transaction, and
-- each print reads and clears only the rows of its slip that its program
-- staged; the two print staging tables
-- are read by slip and by assessment number, hence their indexes.
-- Each added column is marked with the extended property nsc_CreatedBy, so
-- that the removal script takes off only what this script added.

USE STATION;
GO

IF COL_LENGTH('dbo.tbNurseDischargeList', 'HostName') IS NULL
BEGIN
    ALTER TABLE dbo.tbNurseDischargeList ADD HostName varchar(128) NULL;
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbNurseDischargeList', N'COLUMN', N'HostName';
END
GO

-- The discharge list's staging holds a name of three 50-character parts
-- ("Last, First Middle"), 153 characters; an install made before it was so
-- wide created PatientName and AttendingDoctor at 100, and a longer name
-- would stop the list's staging. The table is this version's own (it carries
-- the mark of 00_tables.sql): its two columns are widened in place, rows and
-- all. A table of the hospital's own of that name is left as it is.
IF OBJECT_ID(N'dbo.tbNurseDischargeList', N'U') IS NOT NULL
   AND EXISTS (SELECT 1 FROM sys.extended_properties
               WHERE class = 1 AND major_id = OBJECT_ID(N'dbo.tbNurseDischargeList', N'U') AND minor_id = 0
                   AND name = N'nsc_CreatedBy')
   AND COL_LENGTH('dbo.tbNurseDischargeList', 'PatientName') < 153
    ALTER TABLE dbo.tbNurseDischargeList ALTER COLUMN PatientName varchar(153) NULL;
GO

IF OBJECT_ID(N'dbo.tbNurseDischargeList', N'U') IS NOT NULL
   AND EXISTS (SELECT 1 FROM sys.extended_properties
               WHERE class = 1 AND major_id = OBJECT_ID(N'dbo.tbNurseDischargeList', N'U') AND minor_id = 0
                   AND name = N'nsc_CreatedBy')
   AND COL_LENGTH('dbo.tbNurseDischargeList', 'AttendingDoctor') < 153
    ALTER TABLE dbo.tbNurseDischargeList ALTER COLUMN AttendingDoctor varchar(153) NULL;
GO

IF COL_LENGTH('dbo.tbNurseNeuroResult', 'Neurologist') IS NULL
BEGIN
    ALTER TABLE dbo.tbNurseNeuroResult ADD Neurologist varchar(200) NULL;
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbNurseNeuroResult', N'COLUMN', N'Neurologist';
END
GO

IF COL_LENGTH('dbo.tbCCUChargePrint', 'ChargeSlip') IS NULL
BEGIN
    ALTER TABLE dbo.tbCCUChargePrint ADD ChargeSlip varchar(20) NULL;
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbCCUChargePrint', N'COLUMN', N'ChargeSlip';
END
GO

IF COL_LENGTH('dbo.tbCCUChargePrint', 'HostName') IS NULL
BEGIN
    ALTER TABLE dbo.tbCCUChargePrint ADD HostName varchar(128) NULL;
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbCCUChargePrint', N'COLUMN', N'HostName';
END
GO

-- By slip and workstation: the statements that tag, read and clear a
-- workstation's staged rows seek to them by this index, and skip (READPAST)
-- the rows another workstation is staging, instead of scanning the table and
-- waiting on that workstation's uncommitted rows while it waits on theirs.
-- It replaces the index by slip alone of the first release.
DROP INDEX IF EXISTS ix_tbCCUChargePrint_ChargeSlip ON dbo.tbCCUChargePrint;
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes
               WHERE object_id = OBJECT_ID('dbo.tbCCUChargePrint') AND name = 'ix_tbCCUChargePrint_SlipHost')
    CREATE INDEX ix_tbCCUChargePrint_SlipHost ON dbo.tbCCUChargePrint (ChargeSlip, HostName);
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes
               WHERE object_id = OBJECT_ID('dbo.tbCCUAssessPrint') AND name = 'ix_tbCCUAssessPrint_AssessNum')
    CREATE INDEX ix_tbCCUAssessPrint_AssessNum ON dbo.tbCCUAssessPrint (AssessNum);
GO

USE PATIENT_DATA;
GO

IF COL_LENGTH('dbo.tbCensusByStation', 'HostName') IS NULL
BEGIN
    ALTER TABLE dbo.tbCensusByStation ADD HostName varchar(128) NULL;
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbCensusByStation', N'COLUMN', N'HostName';
END
GO

USE LABORATORY;
GO

IF COL_LENGTH('dbo.tbLabRequestForm', 'HostName') IS NULL
BEGIN
    ALTER TABLE dbo.tbLabRequestForm ADD HostName varchar(128) NULL;
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbLabRequestForm', N'COLUMN', N'HostName';
END
GO
