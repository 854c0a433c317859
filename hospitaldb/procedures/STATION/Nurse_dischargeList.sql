-- Stages the patients the station discharged on one day for the discharges
-- report. The report reads the rows of the workstation that staged them, which
-- holds its last prepared list only. Another workstation's list stays (it may
-- be printing); rows without a workstation are an older version's and go too.
CREATE OR ALTER PROCEDURE dbo.Nurse_dischargeList
    @StationID varchar(10),
    @ReportDate datetime
AS
BEGIN
    SET NOCOUNT ON;
    DELETE FROM dbo.tbNurseDischargeList WHERE HostName = HOST_NAME() OR HostName IS NULL;
    INSERT INTO dbo.tbNurseDischargeList
        (StationID, ReportDate, IDNum, HospNum, PatientName, RoomID, AdmissionDate, DischargeDate, AttendingDoctor,
         DischargedBy, HostName)
    SELECT @StationID,
           CAST(CAST(@ReportDate AS date) AS datetime),
           p.IDNum,
           p.HospNum,
           RTRIM(ISNULL(RTRIM(m.LastName), '') + ', ' + ISNULL(RTRIM(m.FirstName), '') + ' '
                 + ISNULL(RTRIM(m.MiddleName), '')),
           p.RoomID,
           p.AdmissionDate,
           p.DischargeDate,
           CASE WHEN d.DoctorID IS NULL THEN ''
                ELSE RTRIM(ISNULL(RTRIM(d.Lastname), '') + ', ' + ISNULL(RTRIM(d.Firstname), '') + ' '
                           + ISNULL(RTRIM(d.Middlename), '')) END,
           p.DischargedBy,
           HOST_NAME()
    FROM PATIENT_DATA.dbo.tbPatient AS p
    LEFT JOIN PATIENT_DATA.dbo.tbMaster AS m ON m.HospNum = p.HospNum
    LEFT JOIN BUILD_FILE.dbo.tbCoDoctor AS d ON d.DoctorID = p.AttendingDr1
    WHERE p.StationID = @StationID
      AND p.DischargeDate >= CAST(@ReportDate AS date)
      AND p.DischargeDate < DATEADD(day, 1, CAST(@ReportDate AS date));
END
