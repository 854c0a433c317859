:on error exit
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
GO
-- The admission procedures of this version, in PATIENT_DATA. Run after
-- 01_tables.sql, which adds tbCensusByStation.HostName.
--
-- nsc_sp_Adm_RoomTransfer raises an error and changes nothing when the room does
-- not exist, the admission is no longer in the hospital or the patient is in
-- that room already, so that no transfer is reported that did not happen.
-- nsc_sp_Adm_CensusByStation stages the census under the workstation that asks
-- for it (HOST_NAME()) and replaces only that workstation's rows of the day
-- (and those with no workstation, an older version's): each prints its own.

USE PATIENT_DATA;
GO

-- Moves an admission still in the hospital into another room at the moment
-- of the transfer and at the rate given (half the room's for an added bed):
-- the room stay still open ends then and the new one begins.
CREATE OR ALTER PROCEDURE dbo.nsc_sp_Adm_RoomTransfer
    @IDNum varchar(15),
    @RoomID varchar(10),
    @TransferDate datetime,
    @UserID varchar(10),
    @RoomRate money,
    @TransferType varchar(5),
    @StationID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @ID varchar(15) = LTRIM(RTRIM(@IDNum));
    DECLARE @Room varchar(10) = LTRIM(RTRIM(@RoomID));

    IF NOT EXISTS (SELECT 1 FROM dbo.tbRoom AS r WHERE r.RoomID = @Room)
    BEGIN
        RAISERROR('Room %s does not exist. The patient was not transferred.', 16, 1, @Room);
        RETURN;
    END
    IF NOT EXISTS (SELECT 1 FROM dbo.tbPatient AS p WHERE p.IDNum = @ID AND p.DischargeDate IS NULL)
    BEGIN
        RAISERROR('Admission %s is not in the hospital. The patient was not transferred.', 16, 1, @ID);
        RETURN;
    END
    IF EXISTS (SELECT 1 FROM dbo.tbPatient AS p
               WHERE p.IDNum = @ID AND p.DischargeDate IS NULL AND ISNULL(p.RoomID, '') = @Room)
    BEGIN
        RAISERROR('The patient is already in room %s.', 16, 1, @Room);
        RETURN;
    END

    BEGIN TRANSACTION;

    UPDATE dbo.tbRoomStay SET DateTo = @TransferDate
    WHERE IDNum = @ID AND DateTo IS NULL;

    INSERT INTO dbo.tbRoomStay (IDNum, RoomID, StationID, RoomRate, DateFrom, DateTo, UserID)
    SELECT p.IDNum, r.RoomID, r.StationID, @RoomRate, @TransferDate, NULL, LTRIM(RTRIM(@UserID))
    FROM dbo.tbPatient AS p
    JOIN dbo.tbRoom AS r ON r.RoomID = @Room
    WHERE p.IDNum = @ID AND p.DischargeDate IS NULL;

    UPDATE dbo.tbPatient
    SET RoomID = (SELECT r.RoomID FROM dbo.tbRoom AS r WHERE r.RoomID = @Room),
        StationID = (SELECT r.StationID FROM dbo.tbRoom AS r WHERE r.RoomID = @Room),
        RoomRate = @RoomRate
    WHERE IDNum = @ID AND DischargeDate IS NULL;

    COMMIT TRANSACTION;
END
GO

-- Stages the station's census of one day for the census report: one row for
-- every stay that was in the unit at some time that day, with its category:
-- DISCHARGED (left that day), ADMITTED (came that day and stayed), REMAINING
-- (in the unit from before the day and still there at its end).
CREATE OR ALTER PROCEDURE dbo.nsc_sp_Adm_CensusByStation
    @CensusDate datetime,
    @StationID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    SET XACT_ABORT ON;
    DECLARE @Day datetime = DATEADD(day, DATEDIFF(day, 0, @CensusDate), 0);
    DECLARE @NextDay datetime = DATEADD(day, 1, @Day);

    BEGIN TRANSACTION;

    DELETE FROM dbo.tbCensusByStation
    WHERE CensusDate = @Day AND (HostName = HOST_NAME() OR HostName IS NULL);

    INSERT INTO dbo.tbCensusByStation
        (StationID, CensusDate, Category, IDNum, HospNum, PatientName, RoomID, AdmissionDate, DischargeDate,
         AttendingDoctor, HostName)
    SELECT @StationID,
           @Day,
           CASE WHEN s.DischargeDate IS NOT NULL AND s.DischargeDate < @NextDay THEN 'DISCHARGED'
                WHEN s.AdmissionDate >= @Day THEN 'ADMITTED'
                ELSE 'REMAINING' END,
           s.IDNum,
           s.HospNum,
           RTRIM(ISNULL(RTRIM(m.LastName), '') + ', ' + ISNULL(RTRIM(m.FirstName), '') + ' '
                 + ISNULL(RTRIM(m.MiddleName), '')),
           s.RoomID,
           s.AdmissionDate,
           s.DischargeDate,
           CASE WHEN d.DoctorID IS NULL THEN ''
                ELSE RTRIM(ISNULL(RTRIM(d.Lastname), '') + ', ' + ISNULL(RTRIM(d.Firstname), '') + ' '
                           + ISNULL(RTRIM(d.Middlename), '')) END,
           HOST_NAME()
    FROM (
        -- still admitted, and stays that ended on or after the day
        SELECT p.IDNum, p.HospNum, p.RoomID, p.AdmissionDate, p.DischargeDate, p.AttendingDr1
        FROM dbo.tbPatient AS p
        WHERE p.StationID = @StationID AND p.DischargeDate IS NULL AND p.AdmissionDate < @NextDay
        UNION ALL
        SELECT p.IDNum, p.HospNum, p.RoomID, p.AdmissionDate, p.DischargeDate, p.AttendingDr1
        FROM dbo.tbPatient AS p
        WHERE p.StationID = @StationID AND p.DischargeDate >= @Day AND p.AdmissionDate < @NextDay
    ) AS s
    LEFT JOIN dbo.tbMaster AS m ON m.HospNum = s.HospNum
    LEFT JOIN BUILD_FILE.dbo.tbCoDoctor AS d ON d.DoctorID = s.AttendingDr1;

    COMMIT TRANSACTION;
END
GO
