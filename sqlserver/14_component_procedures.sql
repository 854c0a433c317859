:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- The procedures of this version's own components: the discharge that the
-- patient component writes, the credit-memo number the drug component takes
-- and the laboratory result viewer's page. Run after 00_tables.sql.

USE PATIENT_DATA;
GO

-- The columns of the hospital's admissions and room stays that the discharge
-- writes (the README lists them): the script stops, naming each one missing,
-- before it creates anything.
DECLARE @Missing nvarchar(2000) = N'';
IF COL_LENGTH('dbo.tbPatient', 'DischargeDate') IS NULL SET @Missing = @Missing + N' tbPatient.DischargeDate';
IF COL_LENGTH('dbo.tbPatient', 'DischargeResult') IS NULL SET @Missing = @Missing + N' tbPatient.DischargeResult';
IF COL_LENGTH('dbo.tbPatient', 'DischargeDisposition') IS NULL SET @Missing = @Missing + N' tbPatient.DischargeDisposition';
IF COL_LENGTH('dbo.tbPatient', 'DischargedBy') IS NULL SET @Missing = @Missing + N' tbPatient.DischargedBy';
IF COL_LENGTH('dbo.tbPatient', 'RoomID') IS NULL SET @Missing = @Missing + N' tbPatient.RoomID';
IF COL_LENGTH('dbo.tbPatient', 'AttendingDr1') IS NULL SET @Missing = @Missing + N' tbPatient.AttendingDr1';
IF COL_LENGTH('dbo.tbRoomStay', 'IDNum') IS NULL SET @Missing = @Missing + N' tbRoomStay.IDNum';
IF COL_LENGTH('dbo.tbRoomStay', 'DateTo') IS NULL SET @Missing = @Missing + N' tbRoomStay.DateTo';
IF @Missing <> N''
    RAISERROR(N'A table of PATIENT_DATA that this version reads lacks columns the discharge writes:%s. Nothing further was installed.', 16, 1, @Missing);
GO

-- The discharge of an admission still in the hospital: the stay leaves its
-- last room (empty: the room it holds) under the attending doctor (empty: the
-- one it has), and the room stay still open ends with it. A stay discharged
-- already is refused.
CREATE OR ALTER PROCEDURE dbo.nsc_Adm_DischargePatient
    @IDNum varchar(15),
    @DischargeDate datetime,
    @DischargeResult varchar(50),
    @DischargeDisposition varchar(50),
    @UserID varchar(10),
    @RoomID varchar(10),
    @DoctorID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @ID varchar(15) = LTRIM(RTRIM(@IDNum));

    BEGIN TRANSACTION;

    -- Two workstations may both have seen the stay admitted: the locking read
    -- keeps the second waiting for the first's commit, and it is then refused
    -- rather than told it discharged a stay it did not.
    IF NOT EXISTS (SELECT 1 FROM dbo.tbPatient AS p WITH (UPDLOCK, HOLDLOCK)
                   WHERE p.IDNum = @ID AND p.DischargeDate IS NULL)
    BEGIN
        COMMIT TRANSACTION;
        RAISERROR('Admission %s is not in the hospital: it has been discharged already. Nothing was changed.', 16, 1, @ID);
        RETURN;
    END

    UPDATE dbo.tbPatient
    SET DischargeDate = @DischargeDate,
        DischargeResult = @DischargeResult,
        DischargeDisposition = @DischargeDisposition,
        DischargedBy = LTRIM(RTRIM(@UserID)),
        RoomID = CASE WHEN LTRIM(RTRIM(ISNULL(@RoomID, ''))) = '' THEN RoomID ELSE LTRIM(RTRIM(@RoomID)) END,
        AttendingDr1 = CASE WHEN LTRIM(RTRIM(ISNULL(@DoctorID, ''))) = '' THEN AttendingDr1
                            ELSE LTRIM(RTRIM(@DoctorID)) END
    WHERE IDNum = @ID AND DischargeDate IS NULL;

    UPDATE dbo.tbRoomStay SET DateTo = @DischargeDate
    WHERE IDNum = @ID AND DateTo IS NULL;

    COMMIT TRANSACTION;
END
GO

USE INVENTORY;
GO

-- Takes the current credit-memo number and moves the counter past it: an
-- UPDATE and then a SELECT of the moved row, in one transaction, so that two
-- workstations never take the same number. The move comes first: under READ
-- COMMITTED a read first holds nothing, and two workstations could both read
-- the same number before either moved the counter.
CREATE OR ALTER PROCEDURE dbo.nsc_Drug_TakeCreditMemo
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @Taken int;

    -- The update holds the counter's row until the commit: no other
    -- workstation takes the same number in between.
    BEGIN TRANSACTION;
    UPDATE dbo.tbInvCounters SET CreditMemo = CreditMemo + 1;
    SELECT @Taken = c.CreditMemo - 1 FROM dbo.tbInvCounters AS c;
    COMMIT TRANSACTION;

    SELECT @Taken AS CreditMemo;
END
GO

USE LABORATORY;
GO

-- The released results that the laboratory result viewer shows: those of one
-- examination by its request number or, without one, every result of a
-- charge slip; by section, then examination. Flag is H above the normal
-- range and L below it where both the result and the normal values read as
-- numbers (3.5-5.1, < 0.04, > 1.0), else empty.
CREATE OR ALTER PROCEDURE dbo.nsc_Lab_ViewResults
    @IDNum varchar(15),
    @RequestNum varchar(20),
    @RefNum varchar(20)
AS
BEGIN
    SET NOCOUNT ON;

    WITH x AS (
        SELECT r.ResultID, r.ResultDate, r.RequestNum, r.RefNum, r.Unit, r.MedTech, r.Pathologist,
               ISNULL(s.Section, '') AS SectionName, ISNULL(r.Exam, ISNULL(e.LabExam, '')) AS ExamName,
               LTRIM(RTRIM(ISNULL(r.Result, ''))) AS v, LTRIM(RTRIM(ISNULL(r.NormalValue, ''))) AS n
        FROM dbo.tbLabResult AS r
        LEFT JOIN BUILD_FILE.dbo.tbCoLabSection AS s ON s.SectionCode = r.SectionCode
        LEFT JOIN BUILD_FILE.dbo.tbCoLabExam AS e ON e.LabexamID = r.LabexamID
        WHERE r.IDNum = @IDNum AND ISNULL(r.Verified, 0) <> 0
          AND ((LTRIM(RTRIM(@RequestNum)) <> '' AND r.RequestNum = @RequestNum)
               OR (LTRIM(RTRIM(@RequestNum)) = '' AND r.RefNum = @RefNum))
    ), y AS (
        SELECT x.*,
               CASE WHEN v <> '' AND v NOT LIKE '%[^0-9.]%' AND v LIKE '%[0-9]%' THEN TRY_CONVERT(float, v) END AS value,
               CASE WHEN LEFT(n, 1) IN ('<', '>') THEN TRY_CONVERT(float, LTRIM(SUBSTRING(n, 2, 100))) END AS bound,
               CASE WHEN CHARINDEX('-', n) > 1 AND n NOT LIKE '%[^0-9. -]%'
                    THEN TRY_CONVERT(float, RTRIM(LEFT(n, CHARINDEX('-', n) - 1))) END AS low,
               CASE WHEN CHARINDEX('-', n) > 1 AND n NOT LIKE '%[^0-9. -]%'
                    THEN TRY_CONVERT(float, LTRIM(SUBSTRING(n, CHARINDEX('-', n) + 1, 100))) END AS high
        FROM x
    )
    SELECT y.SectionName AS Section,
           y.ExamName AS Exam,
           y.v AS Result,
           ISNULL(y.Unit, '') AS Unit,
           y.n AS NormalValue,
           CASE WHEN y.value IS NULL THEN ''
                WHEN y.high IS NOT NULL AND y.value > y.high THEN 'H'
                WHEN y.low IS NOT NULL AND y.value < y.low THEN 'L'
                WHEN y.bound IS NOT NULL AND LEFT(y.n, 1) = '<' AND y.value >= y.bound THEN 'H'
                WHEN y.bound IS NOT NULL AND LEFT(y.n, 1) = '>' AND y.value <= y.bound THEN 'L'
                ELSE '' END AS Flag,
           y.ResultDate AS ResultDate,
           ISNULL(y.RequestNum, '') AS RequestNum,
           ISNULL(y.RefNum, '') AS RefNum,
           ISNULL(y.MedTech, '') AS MedTech,
           ISNULL(y.Pathologist, '') AS Pathologist
    FROM y
    ORDER BY y.SectionName, y.ExamName, y.ResultDate, y.ResultID;
END
GO
