-- The credit of a posted charge line: the same line under the same slip with
-- its quantity and amount negated, the supervisor and the reason kept with
-- it; on the bill the charge went to (a visit's number ends in B).
CREATE OR ALTER PROCEDURE dbo.Nurse_UpdateCharging
    @HospNum varchar(15),
    @IDNum varchar(15),
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @TransDate datetime,
    @RevenueID varchar(10),
    @UserID varchar(10),
    @PatientType varchar(1),
    @DrCr varchar(1),
    @RoomID varchar(10),
    @ChargeSlip varchar(20),
    @ARCode varchar(20),
    @SupervisorID varchar(10),
    @Remarks varchar(500)
AS
BEGIN
    SET NOCOUNT ON;
    INSERT INTO BILLING.dbo.tbBillDailyBill (IDNum, HospNum, Refnum, RevenueID, ItemID, Description, Quantity, Amount,
        TransDate, UserID, StationID, RoomID, ARCode, PatientType, DrCr, SupervisorID, Remarks)
    SELECT LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@ChargeSlip)), LTRIM(RTRIM(@RevenueID)),
           LTRIM(RTRIM(@ItemID)),
           (SELECT TOP (1) b.Description FROM BILLING.dbo.tbBillDailyBill AS b
            WHERE b.IDNum = LTRIM(RTRIM(@IDNum)) AND b.Refnum = LTRIM(RTRIM(@ChargeSlip))
              AND b.ItemID = LTRIM(RTRIM(@ItemID)) AND b.RevenueID = LTRIM(RTRIM(@RevenueID))),
           -ABS(CAST(@Quantity AS decimal(18, 4))), -ABS(CAST(@Amount AS decimal(19, 4))), @TransDate, @UserID,
           (SELECT TOP (1) b.StationID FROM BILLING.dbo.tbBillDailyBill AS b
            WHERE b.IDNum = LTRIM(RTRIM(@IDNum)) AND b.Refnum = LTRIM(RTRIM(@ChargeSlip))
              AND b.ItemID = LTRIM(RTRIM(@ItemID))),
           @RoomID, LTRIM(RTRIM(@ARCode)), @PatientType, @DrCr, NULLIF(LTRIM(RTRIM(@SupervisorID)), ''), @Remarks
    WHERE RIGHT(UPPER(LTRIM(RTRIM(@IDNum))), 1) <> 'B';
    INSERT INTO BILLING.dbo.tbBillOPDailyOut (IDNum, HospNum, Refnum, ChargeSlip, RevenueID, ItemID, Description,
        Quantity, Amount, TransDate, UserID, StationID, RoomID, ARCode, PatientType, DrCr, SupervisorID, Remarks)
    SELECT LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@ChargeSlip)), LTRIM(RTRIM(@ChargeSlip)),
           LTRIM(RTRIM(@RevenueID)), LTRIM(RTRIM(@ItemID)),
           (SELECT TOP (1) b.Description FROM BILLING.dbo.tbBillOPDailyOut AS b
            WHERE b.IDNum = LTRIM(RTRIM(@IDNum)) AND b.Refnum = LTRIM(RTRIM(@ChargeSlip))
              AND b.ItemID = LTRIM(RTRIM(@ItemID)) AND b.RevenueID = LTRIM(RTRIM(@RevenueID))),
           -ABS(CAST(@Quantity AS decimal(18, 4))), -ABS(CAST(@Amount AS decimal(19, 4))), @TransDate, @UserID,
           (SELECT TOP (1) b.StationID FROM BILLING.dbo.tbBillOPDailyOut AS b
            WHERE b.IDNum = LTRIM(RTRIM(@IDNum)) AND b.Refnum = LTRIM(RTRIM(@ChargeSlip))
              AND b.ItemID = LTRIM(RTRIM(@ItemID))),
           @RoomID, LTRIM(RTRIM(@ARCode)), @PatientType, @DrCr, NULLIF(LTRIM(RTRIM(@SupervisorID)), ''), @Remarks
    WHERE RIGHT(UPPER(LTRIM(RTRIM(@IDNum))), 1) = 'B';
END
