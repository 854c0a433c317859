-- The same check for the receivable update: one rule, kept in sp_VerifyCCU_Charges.
CREATE OR ALTER PROCEDURE dbo.sp_VerifyNurse_Charges
    @IDNum varchar(15),
    @ItemID varchar(20),
    @ChargeSlip varchar(20),
    @RevenueID varchar(10)
AS
BEGIN
    SET NOCOUNT ON;
    EXEC dbo.sp_VerifyCCU_Charges @IDNum, @ItemID, @ChargeSlip, @RevenueID;
END
