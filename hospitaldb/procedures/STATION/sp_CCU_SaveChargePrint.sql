-- One line of the charge slip about to be printed. The station's one staging
-- table holds it as staged; the workstation that staged it gives it its slip
-- number. A quantity such as 1/2 is taken as its value.
CREATE OR ALTER PROCEDURE dbo.sp_CCU_SaveChargePrint
    @ItemID varchar(20),
    @Amount varchar(30),
    @Quantity varchar(30),
    @RevenueID varchar(10),
    @Description varchar(255)
AS
BEGIN
    SET NOCOUNT ON;
    DECLARE @Slash int = CHARINDEX('/', @Quantity);
    DECLARE @Qty decimal(38, 10) =
        CASE WHEN @Slash > 0 AND CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4)) <> 0
             THEN CAST(LEFT(@Quantity, @Slash - 1) AS decimal(18, 4)) / CAST(SUBSTRING(@Quantity, @Slash + 1, 30) AS decimal(18, 4))
             ELSE CAST(@Quantity AS decimal(18, 4)) END;
    INSERT INTO dbo.tbCCUChargePrint (ItemID, Amount, Quantity, RevenueID, Description)
    VALUES (LTRIM(RTRIM(@ItemID)), CAST(@Amount AS decimal(19, 4)), @Qty, LTRIM(RTRIM(@RevenueID)), @Description);
END
