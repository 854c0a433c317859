-- Moves an admission still in the hospital into another room at the moment
-- of the transfer and at the rate given (half the room's for an added bed):
-- the room stay still open ends then and the new one begins.
CREATE OR ALTER PROCEDURE dbo.sp_Adm_RoomTransfer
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
