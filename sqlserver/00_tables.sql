:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- Tables of this version, on the hospital's SQL Server. Run it first of all.
--
-- The program, its report files and this version's procedures read these
-- tables by these names; the hospital keeps what they hold elsewhere, under
-- names of its own, so this script creates them and the hospital fills them
-- (the README says with what). Each is created only where no table of that
-- name exists, and is then marked with the extended property nsc_CreatedBy,
-- so that the removal script drops only what this script created. Where a
-- table of the name exists already, the script checks that it has every
-- column the program reads and stops otherwise: it never alters it.

USE STATION;
GO

-- The employees who may change user rights (the user-rights window's gate).
IF OBJECT_ID(N'dbo.tbNurseRightsAdministrators', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbNurseRightsAdministrators (
        EmployeeID varchar(10) NOT NULL PRIMARY KEY
    );
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbNurseRightsAdministrators';
END
GO

-- Heart-station results, one row per examination, read by the heart-station
-- report files.
IF OBJECT_ID(N'dbo.tbNurseHSResult', N'U') IS NULL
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
IF OBJECT_ID(N'dbo.tbNurseNeuroResult', N'U') IS NULL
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
IF OBJECT_ID(N'dbo.tbNurseDischargeList', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbNurseDischargeList (
        StationID varchar(10) NULL,
        ReportDate datetime NULL,
        IDNum varchar(15) NULL,
        HospNum varchar(15) NULL,
        PatientName varchar(100) NULL,
        RoomID varchar(10) NULL,
        AdmissionDate datetime NULL,
        DischargeDate datetime NULL,
        AttendingDoctor varchar(100) NULL,
        DischargedBy varchar(10) NULL,
        HostName varchar(128) NULL
    );
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbNurseDischargeList';
END
GO

-- A table of the name that was there before must give what the program reads.
IF COL_LENGTH('dbo.tbNurseRightsAdministrators', 'EmployeeID') IS NULL
    OR COL_LENGTH('dbo.tbNurseHSResult', 'Measurements') IS NULL
    OR COL_LENGTH('dbo.tbNurseHSResult', 'PackageRequestNum') IS NULL
    OR COL_LENGTH('dbo.tbNurseNeuroResult', 'FileNumber') IS NULL
    OR COL_LENGTH('dbo.tbNurseNeuroResult', 'EMGData') IS NULL
    OR COL_LENGTH('dbo.tbNurseDischargeList', 'ReportDate') IS NULL
    RAISERROR('A table of STATION that this version reads exists already without the columns it reads. Nothing further was installed.', 16, 1);
GO

USE BUILD_FILE;
GO

-- Station names by code (the patient header, the room look-up).
IF OBJECT_ID(N'dbo.tbCoStation', N'U') IS NULL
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
IF OBJECT_ID(N'dbo.tbCoDosage', N'U') IS NULL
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
IF OBJECT_ID(N'dbo.tbCoLabSection', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbCoLabSection (
        SectionCode varchar(3) NOT NULL PRIMARY KEY,
        Section varchar(100) NOT NULL
    );
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbCoLabSection';
END
GO

IF COL_LENGTH('dbo.tbCoStation', 'Station') IS NULL
    OR COL_LENGTH('dbo.tbCoDosage', 'Frequency') IS NULL
    OR COL_LENGTH('dbo.tbCoLabSection', 'Section') IS NULL
    RAISERROR('A table of BUILD_FILE that this version reads exists already without the columns it reads. Nothing further was installed.', 16, 1);
GO

USE RADIOLOGY;
GO

-- Radiologists' names by code (the radiology result lists).
IF OBJECT_ID(N'dbo.tbRadiologist', N'U') IS NULL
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

IF COL_LENGTH('dbo.tbRadiologist', 'Middlename') IS NULL
    RAISERROR('A table of RADIOLOGY that this version reads exists already without the columns it reads. Nothing further was installed.', 16, 1);
GO

USE LABORATORY;
GO

-- Released laboratory results, one row per examination (the result lists,
-- the laboratory result viewer and the tabular view's graph).
IF OBJECT_ID(N'dbo.tbLabResult', N'U') IS NULL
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

IF COL_LENGTH('dbo.tbLabResult', 'Verified') IS NULL
    OR COL_LENGTH('dbo.tbLabResult', 'MedTech') IS NULL
    RAISERROR('A table of LABORATORY that this version reads exists already without the columns it reads. Nothing further was installed.', 16, 1);
GO

USE INVENTORY;
GO

-- The station's credit-memo and adjustment-slip counters: one row, the next
-- number of each.
IF OBJECT_ID(N'dbo.tbInvCounters', N'U') IS NULL
BEGIN
    CREATE TABLE dbo.tbInvCounters (
        CreditMemo int NOT NULL DEFAULT 0,
        AdjustmentSlip int NOT NULL DEFAULT 0
    );
    EXEC sys.sp_addextendedproperty N'nsc_CreatedBy', N'nursing station', N'SCHEMA', N'dbo', N'TABLE', N'tbInvCounters';
END
GO

IF COL_LENGTH('dbo.tbInvCounters', 'CreditMemo') IS NULL
    OR COL_LENGTH('dbo.tbInvCounters', 'AdjustmentSlip') IS NULL
    RAISERROR('A table of INVENTORY that this version reads exists already without the columns it reads. Nothing further was installed.', 16, 1);
GO
