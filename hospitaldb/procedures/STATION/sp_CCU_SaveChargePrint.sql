-- One line of the charge slip about to be printed, under its slip number (the
-- slip prints only its own lines, whatever other workstations stage). A
-- quantity such as 1/2 is taken as its value.
CREATE OR ALTER PROCEDURE dbo.sp_CCU_SaveChargePrint
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @RevenueID varchar(10),
    @Description varchar(255),
    @ChargeSlip varchar(20) = NULL
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Slash int = CHARINDEX('/', @Quantity);
    DECLARE @Qty decimal(38, 10) =
        CASE WHEN @Slash > 0 AND CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4)) <> 0
             THEN CAST(LEFT(@Quantity, @Slash - 1) AS decimal(18, 4)) / CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4))
             ELSE CAST(@Quantity AS decimal(18, 4)) END;
    INSERT INTO dbo.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description, ChargeSlip)
    VALUES (LTRIM(RTRIM(@ItemID)), CAST(@Amount AS decimal(19, 4)), @Qty, LTRIM(RTRIM(@RevenueID)), @Description,
            NULLIF(LTRIM(RTRIM(@ChargeSlip)), ''));
END
