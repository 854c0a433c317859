-- Stages the station's census of one day for the census report: one row for
-- every stay that was in the unit at some time that day, with its category:
-- DISCHARGED (left that day), ADMITTED (came that day and stayed), REMAINING
-- (in the unit from before the day and still there at its end).
CREATE OR ALTER PROCEDURE dbo.sp_Adm_CensusByStation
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
