-- A request to move the admission into another room; the receiving station
-- confirms it from its notifications, which is when the patient moves. A room
-- that does not exist, an admission no longer in the hospital, or the room the
-- patient is already in fails the call: no request is reported sent that was
-- not written.
CREATE OR ALTER PROCEDURE dbo.NurseReq_RmTransfer
    @IDNum varchar(15),
    @RoomID varchar(10),
    @RequestDate datetime,
    @UserID varchar(10),
    @RoomRate money,
    @TransferType varchar(5)
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Problem nvarchar(2048);
    SELECT @Problem = CASE
        WHEN NOT EXISTS (SELECT 1 FROM PATIENT_DATA.dbo.tbRoom AS r WHERE r.RoomID = LTRIM(RTRIM(@RoomID)))
            THEN 'Room ' + ISNULL(LTRIM(RTRIM(@RoomID)), '') + ' does not exist. The request was not sent.'
        WHEN NOT EXISTS (SELECT 1 FROM PATIENT_DATA.dbo.tbPatient AS p
                         WHERE p.IDNum = LTRIM(RTRIM(@IDNum)) AND p.DischargeDate IS NULL)
            THEN 'Admission ' + ISNULL(LTRIM(RTRIM(@IDNum)), '') + ' is not in the hospital. The request was not sent.'
        WHEN NOT EXISTS (SELECT 1 FROM PATIENT_DATA.dbo.tbPatient AS p
                         JOIN PATIENT_DATA.dbo.tbRoom AS r ON r.RoomID = LTRIM(RTRIM(@RoomID))
                         WHERE p.IDNum = LTRIM(RTRIM(@IDNum)) AND p.DischargeDate IS NULL
                           AND ISNULL(p.RoomID, '') <> r.RoomID)
            THEN 'The patient is already in room ' + ISNULL(LTRIM(RTRIM(@RoomID)), '') + '. The request was not sent.'
        END;
    IF @Problem IS NOT NULL
        THROW 50000, @Problem, 1;
    INSERT INTO PATIENT_DATA.dbo.tbRoom_Transfer_Communication
        (IDNum, HospNum, RecordStatus, OriginalRoomID, DestinationRoomID, RoomRate, FromStation, ToStation,
         RequestDate, RequestedBy, TransferType)
    SELECT p.IDNum, p.HospNum, NULL, p.RoomID, r.RoomID, @RoomRate, p.StationID, r.StationID, @RequestDate,
           LTRIM(RTRIM(@UserID)), 'T'
    FROM PATIENT_DATA.dbo.tbPatient AS p
    JOIN PATIENT_DATA.dbo.tbRoom AS r ON r.RoomID = LTRIM(RTRIM(@RoomID))
    WHERE p.IDNum = LTRIM(RTRIM(@IDNum)) AND p.DischargeDate IS NULL AND ISNULL(p.RoomID, '') <> r.RoomID;
END
