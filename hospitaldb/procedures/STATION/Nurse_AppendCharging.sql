-- One charge line posted to the account under its charge slip: the
-- in-patient bill for a stay, the out-patient bill for a visit (a number
-- ending in B), whatever patient type the caller sends. A quantity such as
-- 1/2 is taken as its value.
CREATE OR ALTER PROCEDURE dbo.Nurse_AppendCharging
    @HospNum varchar(15),
    @IDNum varchar(15),
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @TransDate datetime,
    @RevenueID varchar(10),
    @RecordStatus varchar(1),
    @UserID varchar(10),
    @Description varchar(255),
    @PatientType varchar(1),
    @DrCr varchar(1),
    @RoomID varchar(10),
    @StationID varchar(10),
    @DoctorCode varchar(10),
    @ChargeSlip varchar(20),
    @ARCode varchar(20),
    @DoctorName varchar(100) = '',
    @PackageID varchar(20) = ''
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Slash int = CHARINDEX('/', @Quantity);
    DECLARE @Qty decimal(38, 10) =
        CASE WHEN @Slash > 0 AND CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4)) <> 0
             THEN CAST(LEFT(@Quantity, @Slash - 1) AS decimal(18, 4)) / CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4))
             ELSE CAST(@Quantity AS decimal(18, 4)) END;
    INSERT INTO BILLING.dbo.tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount,
        TransDate, UserID, StationID, RoomID, ARCode, DoctorCode, DoctorName, PackageID, PatientType, TransType, DrCr)
    SELECT LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@ChargeSlip)), LTRIM(RTRIM(@RevenueID)),
           LTRIM(RTRIM(@ItemID)), @Description, @Qty, CAST(@Amount AS decimal(19, 4)), @TransDate, @UserID,
           LTRIM(RTRIM(@StationID)), @RoomID, LTRIM(RTRIM(@ARCode)), LTRIM(RTRIM(@DoctorCode)), @DoctorName,
           NULLIF(LTRIM(RTRIM(@PackageID)), ''), @PatientType, @RecordStatus, @DrCr
    WHERE RIGHT(UPPER(LTRIM(RTRIM(@IDNum))), 1) <> 'B';
    INSERT INTO BILLING.dbo.tbBillOPDailyOut (IDNum, HospNum, Refnum, ChargeSlip, RevenueID, ItemID, Description,
        Quantity, Amount, TransDate, UserID, StationID, RoomID, ARCode, DoctorCode, DoctorName, PackageID, PatientType,
        TransType, DrCr)
    SELECT LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@ChargeSlip)), LTRIM(RTRIM(@ChargeSlip)),
           LTRIM(RTRIM(@RevenueID)), LTRIM(RTRIM(@ItemID)), @Description, @Qty, CAST(@Amount AS decimal(19, 4)),
           @TransDate, @UserID, LTRIM(RTRIM(@StationID)), @RoomID, LTRIM(RTRIM(@ARCode)), LTRIM(RTRIM(@DoctorCode)),
           @DoctorName, NULLIF(LTRIM(RTRIM(@PackageID)), ''), @PatientType, @RecordStatus, @DrCr
    WHERE RIGHT(UPPER(LTRIM(RTRIM(@IDNum))), 1) = 'B';
END
